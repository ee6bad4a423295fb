#pragma once
// The register of the cash registers and bank accounts of the cash book
// (table MOV_CAIXA), on the register cycle.

#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrCadCaixa;
}
class CicloCadastro;

class TFrCadCaixa : public Form {
    Q_OBJECT
public:
    explicit TFrCadCaixa(QWidget* parent = nullptr);
    ~TFrCadCaixa() override;

    TableRecord QrTbCaixa;

    void EdCodEnter();
    void EdCodExit();
    void BuOKClick();
    void BuExcluirClick();
    void BuFecharClick();
    void LocalizarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::unique_ptr<Ui::TFrCadCaixa> ui_;
    DataSource fonte_;
    CicloCadastro* ciclo_;
};
