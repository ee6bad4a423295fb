#pragma once
// The backup form: a checked copy of the database into a dated file of a folder.

#include "base/ui/Form.h"
#include "core/ManutencaoBanco.h"

#include <memory>

namespace Ui {
class TFrBackup;
}

class TFrBackup : public Form {
    Q_OBJECT
public:
    explicit TFrBackup(QWidget* parent = nullptr);
    ~TFrBackup() override;

    void RzBuAbrirClick();
    void RzBuSalvarClick();
    // Writes the backup file of today into the folder of EdDestino.
    ManutencaoBanco::Resultado SalvarArquivo();

    static QString MsgFalhou(const ManutencaoBanco::Resultado& r);

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TFrBackup> ui_;
};
