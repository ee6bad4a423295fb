#pragma once
// The list of the chart of accounts, ordered by mask, from which accounts
// are added under the selected one or changed. Created anew at each opening;
// it frees itself when it closes.

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrCadPlanoConta;
}
namespace report {
class Report;
}

class TFrCadPlanoConta : public Form {
    Q_OBJECT
public:
    explicit TFrCadPlanoConta(QWidget* parent = nullptr);
    ~TFrCadPlanoConta() override;

    Query QrCDC;
    MemTable CdCDC;   // the grid's rows
    QString Ordem;    // the current order: a column, possibly followed by " DESC"

    void ListarPlanoContas();
    void BuNovaClick();
    void BuAlterarClick();
    void BuVisualizarClick();
    void OrdenarPor(const QString& coluna);   // a click on a column title

    // The report of the list in its current order.
    void montarRelatorio(report::Report& r);

    bool FormKeyDown(QWidget* focused, QKeyEvent* event) override;

protected:
    void FormShow() override;

private:
    void abrirConta(bool nova);
    std::unique_ptr<Ui::TFrCadPlanoConta> ui_;
};
