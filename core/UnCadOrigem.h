/*
 * Declares the form whose record is kept elsewhere and reached through registro(), while the data
 * source and the name link are its own.
 */
#pragma once
// The register of the origins of cheques and titles (table Origem).

#include "base/ui/DataSource.h"
#include "base/ui/Form.h"
#include "core/CicloCadastro.h"

#include <memory>

namespace Ui {
class TFrCadOrigem;
}
class EditLink;
class TableRecord;

class TFrCadOrigem : public Form {
    Q_OBJECT
public:
    explicit TFrCadOrigem(QWidget* parent = nullptr);
    ~TFrCadOrigem() override;

    void EdCodEnter();
    void EdCodExit();
    void BuIncluirClick();
    void BuExcluirClick();
    void BuCancelarClick();
    void BuSairClick();
    void BuLocalizarClick();
    void LocalizarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    TableRecord& registro() const;

    // Ui::TFrCadOrigem is incomplete here, so the destructor must stay defined in the .cpp, where
    // the type is known.
    std::unique_ptr<Ui::TFrCadOrigem> ui_;
    DataSource fonte_;
    CicloCadastro* ciclo_;
    // Has an empty field name until a hook of the cycle sets it.
    EditLink* linkNome_;
};
