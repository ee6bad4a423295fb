#pragma once
// The report of the issued cheques of one account or of all, of one
// situation or all, optionally of a range of due dates, grouped by account.

#include "base/db/Query.h"
#include "base/report/Report.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrRelChequeEmi;
}

class TFrRelChequeEmi : public Form {
    Q_OBJECT
public:
    explicit TFrRelChequeEmi(QWidget* parent = nullptr);
    ~TFrRelChequeEmi() override;

    Query QrRelChequeEmi;
    report::Report& ppReportBanco() { return relatorio_; }
    const QString& titulo() const { return titulo_; }

    // excel: the sheet instead of the print
    void Listar(bool excel);
    void BuGeralClick();
    void BuExcelClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::unique_ptr<Ui::TFrRelChequeEmi> ui_;
    report::Report relatorio_;
    QString titulo_;
    QString empresa_;
};
