#pragma once
// The register of one person (client or supplier, table Cliente): five pages
// of data, the user's client rights, the warning of his returned cheques,
// the cheque form opened for him, and a one-page printout.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrCliente;
}
class CicloCadastro;
class LookupComboLink;
class TableRecord;
namespace report { class Report; }

class TFrCliente : public Form {
    Q_OBJECT
public:
    explicit TFrCliente(QWidget* parent = nullptr);
    ~TFrCliente() override;

    // The category a new person starts in (0: "Cliente"); set by an opener,
    // forgotten after each showing.
    int IdCat = 0;

    Query QrListaTipo;

    void EdCodEnter();
    void EdCodExit();
    void BuIncluirClick();
    void BucancelarClick();
    void BuExcluirClick();
    void BuChequeClick();
    void BuVisualizarClick();
    void BuLocalizarClick();
    void Localizar1Click();
    void BuFecharClick();

    // The printout of the current row (filled and laid out, not printed).
    void montarRelatorio(report::Report& r);

    static QString MsgSemPermissao();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ganchos();
    void proporCodigo();
    void botoesDoRegistro(bool existente);
    TableRecord& registro() const;

    std::unique_ptr<Ui::TFrCliente> ui_;
    DataSource fonte_;
    CicloCadastro* ciclo_;
    LookupComboLink* linkTipo_;
    MemTable impressao_;
};

extern TFrCliente* FrCliente;
