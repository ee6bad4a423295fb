#pragma once
// The cheques of an issuer or a client, found by CPF, CNPJ, name or note;
// listed in a grid, then printed or copied into a sheet.

#include "base/db/MemTable.h"
#include "base/report/Report.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrRelChequesCPF;
}

class TFrRelChequesCPF : public Form {
    Q_OBJECT
public:
    explicit TFrRelChequesCPF(QWidget* parent = nullptr);
    ~TFrRelChequesCPF() override;

    void ListarChequesCPF();

    report::Report& ppReport1() { return relatorio_; }
    const QString& titulo() const { return titulo_; }
    const MemTable& grade() const { return grade_; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void habilitar(bool on);

    std::unique_ptr<Ui::TFrRelChequesCPF> ui_;
    MemTable grade_;
    report::Report relatorio_;
    QString titulo_, empresa_;
};
