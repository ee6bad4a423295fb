#pragma once
// The users register: a user's name, login, password, six record rights and
// the actions of the main window granted to him.

#include "base/db/MemTable.h"
#include "base/db/TableRecord.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrCadUsuarios;
}
class DataSource;
class CheckLink;
class EditLink;
class QListWidgetItem;

class TFrCadUsuarios : public Form {
    Q_OBJECT
public:
    explicit TFrCadUsuarios(QWidget* parent = nullptr);
    ~TFrCadUsuarios() override;

    void BuIncluirClick();
    void BuExcluirClick();
    void BuCancelarClick();
    void BUFecharClick();
    void LocalizarClick();

    TableRecord QrTbUsuario;
    MemTable CdItensMenu;

protected:
    void FormShow() override;
    bool FormKeyDown(QWidget* focused, QKeyEvent* event) override;

private:
    void EdCodEnter();
    void EdCodExit();
    void carregarUsuario();
    void MontarListaMenu();
    void CarregarMenuUsuario();
    void SalvarMenuUsuario();
    void habilitarDireitos(bool sim);
    int codigo() const;   // the typed code as a number; 0 when none

    std::unique_ptr<Ui::TFrCadUsuarios> ui_;
    DataSource* fonte_;
    bool senhaAlterada_ = false;
};
