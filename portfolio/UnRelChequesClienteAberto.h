#pragma once
// The cheques in the ticked situations per client, with the client's limit
// and the balance left after them; optionally by due and issue dates.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/report/Report.h"
#include "base/ui/Form.h"

#include <QStringList>
#include <memory>

namespace Ui {
class TFrRelChequesClienteAberto;
}

class TFrRelChequesClienteAberto : public Form {
    Q_OBJECT
public:
    explicit TFrRelChequesClienteAberto(QWidget* parent = nullptr);
    ~TFrRelChequesClienteAberto() override;

    void ListaSituacoes();
    // the ticked codes into the list; true when there is at least one
    bool MontarFiltroSituacoes();
    void ListarCheques();
    void MostrarPeriodos();
    void BuImprimirClick();
    void BuExcelClick();
    // the client's limit less the footer's total, "#,0.00;- #,0.00"
    static QString LbSaldoClientePrint(Currency limite, Currency total);

    report::Report& ppReport1() { return relatorio_; }
    const MemTable& CdItensMenu() const { return itens_; }
    const Query& QrRel() const { return qrRel_; }
    const QString& filtro() const { return filtro_; }

private:
    // the situations ticked and rows found, else the box that says why
    bool listar();

    std::unique_ptr<Ui::TFrRelChequesClienteAberto> ui_;
    MemTable itens_;
    Query qrRel_;
    QStringList codigos_;
    report::Report relatorio_;
    QString titulo_, empresa_, filtro_;
};
