#pragma once
// The cheques due in a period, by date or by bank; printed or copied into a
// sheet. The main window also prints the cheques due today through it.

#include "base/report/Report.h"
#include "base/ui/Form.h"

#include <QDateTime>
#include <memory>

namespace Ui {
class TFrRelCheques;
}

class TFrRelCheques : public Form {
    Q_OBJECT
public:
    explicit TFrRelCheques(QWidget* parent = nullptr);
    ~TFrRelCheques() override;

    Q_INVOKABLE void ListarCheques(bool Excel, const QDateTime& DtIni, const QDateTime& DtFim);
    Q_INVOKABLE void ListarChequesBanco(bool Excel, const QDateTime& DtIni, const QDateTime& DtFim);

    report::Report& ppReport1() { return porData_; }    // by date
    report::Report& ppReport2() { return porBanco_; }   // by bank
    const QString& titulo() const { return titulo_; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void listar(bool excel, const QDateTime& ini, const QDateTime& fim, bool banco);
    void montarPorData();
    void montarPorBanco();

    std::unique_ptr<Ui::TFrRelCheques> ui_;
    report::Report porData_, porBanco_;
    QString titulo_, empresa_;
};
