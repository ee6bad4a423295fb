#pragma once
// The list of every client with telephones and e-mail; printed or copied into a sheet.

#include "base/report/Report.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrRelClientes;
}

class TFrRelClientes : public Form {
    Q_OBJECT
public:
    explicit TFrRelClientes(QWidget* parent = nullptr);
    ~TFrRelClientes() override;

    void ListarClientes(bool Excel);
    // Residencial, Fone, celular and telefone, the empty ones left out, joined by " / "
    static QString ppMemoFonePrint(const QString& residencial, const QString& fone, const QString& celular,
                                   const QString& telefone);

    report::Report& ppReport1() { return relatorio_; }

private:
    std::unique_ptr<Ui::TFrRelClientes> ui_;
    report::Report relatorio_;
};
