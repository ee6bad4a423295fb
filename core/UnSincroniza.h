#pragma once
// The export and import of received cheques between installations: the page
// "Exportar" lists this installation's cheques (all, or those entered or
// changed in a period) and writes them into a file; the page "Importar" reads
// such a file, checks it whole, and merges it into this database in one write
// transaction (whole or nothing).

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"
#include "core/PacoteCheques.h"

#include <memory>

namespace Ui {
class TFrSincronizar;
}

class TFrSincronizar : public Form {
    Q_OBJECT
public:
    explicit TFrSincronizar(QWidget* parent = nullptr);
    ~TFrSincronizar() override;

    Query QrListaCheque;
    MemTable CdListaCheques;   // the export's list: what the grid shows and the file holds
    MemTable CdArquivo;        // the opened file's cheques as the grid shows them

    void BuPesquisarClick();
    void BuExportarClick();
    void BuAbrirClick();
    void BuImportarClick();
    void RzDBGrid1TitleClick(int coluna);
    void RzDBGrid2TitleClick(int coluna);

    // The opened file, in file order (what the import walks).
    const PacoteCheques::Pacote& arquivo() const { return pacote_; }
    bool importando() const { return importando_; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void FormCreate();
    void colunasGrade(MemTable& t);
    void fechaArquivo();
    void habilita(bool sim);

    std::unique_ptr<Ui::TFrSincronizar> ui_;
    std::vector<PacoteCheques::Campo> campos_;
    PacoteCheques::Pacote pacote_;
    QString pastaDestino_;
    QString pastaOrigem_;
    bool listaAberta_ = false;
    bool importando_ = false;
};
