#pragma once
// The search of the cheque log row by row: the moves of a period with a dozen
// filters, their report by day and the sheet.

#include "base/FiltroPesquisa.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrPesqOperacoes;
}
namespace report {
class Report;
}
class FormPesquisa;
class MemTable;

class TFrPesqOperacoes : public Form {
    Q_OBJECT
public:
    explicit TFrPesqOperacoes(QWidget* parent = nullptr);
    ~TFrPesqOperacoes() override;

    void BuListarClick();
    void BuImprimirClick();
    void BuExcelClick();

    MemTable& CdListaCheques();
    // the title text of the last search
    const QString& titulo() const { return titulo_; }

    static std::vector<FiltroPesquisa::Filtro> filtros();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void ListaOrigem();
    void ListaSituacao();
    void ListaUsuarios();
    report::Report& ppReport1();

    std::unique_ptr<Ui::TFrPesqOperacoes> ui_;
    FormPesquisa* pesquisa_;
    Query QrListaCheque;
    QString titulo_;
    std::unique_ptr<report::Report> relatorio_;
};
