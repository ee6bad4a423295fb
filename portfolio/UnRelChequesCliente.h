#pragma once
// Every cheque of one client, grouped by due month; printed or copied into a sheet.

#include "base/report/Report.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrRelChequesCliente;
}

class TFrRelChequesCliente : public Form {
    Q_OBJECT
public:
    explicit TFrRelChequesCliente(QWidget* parent = nullptr);
    ~TFrRelChequesCliente() override;

    void ListarCheques(const QString& Codigo, bool Excel);
    void EdCodCliEnter();
    void EdCodCliExit();
    void Localizar1Click();

    report::Report& ppReport1() { return relatorio_; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void botao(bool excel);

    std::unique_ptr<Ui::TFrRelChequesCliente> ui_;
    report::Report relatorio_;
    QString titulo_, empresa_;
};
