#pragma once
// The code register: edits one row of a table of a code and a description
// (the banks, the situations): proposes the next free code, loads a row by
// its code, inserts, alters and deletes, and hands the saved code back in
// CodRetorno.

#include "base/ui/DataSource.h"
#include "base/ui/Form.h"
#include "core/CicloCadastro.h"

#include <memory>

namespace Ui {
class TFrCadastroGeral;
}
class EditLink;
class TableRecord;
struct TabelaCodigo;

class TFrCadastroGeral : public Form {
    Q_OBJECT
public:
    explicit TFrCadastroGeral(QWidget* parent = nullptr);
    ~TFrCadastroGeral() override;

    // set by the opener before showing (with the caption and CodRetorno)
    QString Tabela;
    QString Codigo;
    QString Descricao;

    void EdCodEnter();
    void EdCodExit();
    void BuIncluirClick();
    void BuExcluirClick();
    void BuCancelarClick();
    void BuSairClick();
    void LocalizarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    TableRecord* registro() const;
    void preparaRegistro();

    std::unique_ptr<Ui::TFrCadastroGeral> ui_;
    const TabelaCodigo* tabela_ = nullptr;   // the checked table of this showing
    DataSource fonte_;
    CicloCadastro* ciclo_;
    EditLink* linkNome_;
};
