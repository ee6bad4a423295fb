#pragma once
// The cheques of one situation, in a period or all of them; printed or
// copied into a sheet.

#include "base/report/Report.h"
#include "base/ui/Form.h"

#include <QDateTime>
#include <memory>

namespace Ui {
class TFrRelChequesSit;
}

class TFrRelChequesSit : public Form {
    Q_OBJECT
public:
    explicit TFrRelChequesSit(QWidget* parent = nullptr);
    ~TFrRelChequesSit() override;

    void ListarCheques(bool Excel, const QDateTime& DtIni, const QDateTime& DtFim);
    // the code of the situation the combo shows; "0" when none has that description
    QString GetCodSitCheque() const;

    report::Report& ppReport1() { return relatorio_; }
    const QString& titulo() const { return titulo_; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::unique_ptr<Ui::TFrRelChequesSit> ui_;
    report::Report relatorio_;
    QString titulo_, empresa_;
};
