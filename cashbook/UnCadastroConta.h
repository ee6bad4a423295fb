#pragma once
// The register of the bank accounts on which the business writes its own
// cheques (table CONTA), on the register cycle. Opened from the issued-cheque
// form; the saved code is left in CodRetorno.

#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrCadConta;
}
class CicloCadastro;

class TFrCadConta : public Form {
    Q_OBJECT
public:
    explicit TFrCadConta(QWidget* parent = nullptr);
    ~TFrCadConta() override;

    QString Descricao;
    QString Codigo;
    QString Tabela;

    TableRecord QrTbConta;

    void EdCodEnter();
    void EdCodExit();
    void BuIncluirClick();
    void BuExcluirClick();
    void BuCancelarClick();
    void BuFecharClick();
    void LocalizarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::unique_ptr<Ui::TFrCadConta> ui_;
    DataSource fonte_;
    CicloCadastro* ciclo_;
};
