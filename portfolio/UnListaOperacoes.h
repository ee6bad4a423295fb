#pragma once
// The moves of cheques of a period grouped into operations: the cheques of
// one operation, the cancel of one cheque's move, the printed operation and
// list, and the custody remittance of an operation.

#include "base/db/MemTable.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrOperacoes;
}
namespace report {
class Report;
}

class TFrOperacoes : public Form {
    Q_OBJECT
public:
    explicit TFrOperacoes(QWidget* parent = nullptr);
    ~TFrOperacoes() override;

    void BuListarClick();
    void BuGerarRemessaClick();
    void BuImprimirGrupoClick();
    void BuVisualizarClick();
    void BuExcluirChequeClick();

    // the operations and the cheques of the current one
    MemTable QrListaOperacaoes;
    MemTable QrDetalhes;

protected:
    void FormShow() override;

private:
    void ListaDetalhes();
    void ExcluirCheque(int idLog, int idCheque, int codSitListada);
    report::Report& relatorioCheques();
    report::Report& relatorioGrupos();

    std::unique_ptr<Ui::TFrOperacoes> ui_;
    std::unique_ptr<report::Report> ppReport1;
    std::unique_ptr<report::Report> ppReportGrupos;
    bool listado_ = false;
};
