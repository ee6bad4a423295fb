#pragma once
// The users register: a user's name, login, password, six record rights and
// the actions of the main window granted to him.

#include "base/db/MemTable.h"
#include "base/db/TableRecord.h"
#include "base/ui/Form.h"
#include "core/CicloCadastro.h"

#include <memory>

namespace Ui {
class TFrCadUsuarios;
}
class DataSource;
class CheckLink;
class EditLink;
class QListWidgetItem;
class WriteTransaction;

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

    // The box after a password was removed by emptying its field.
    static QString MsgSenhaRemovida(qint64 codigo, const QString& nome);

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Ganchos();
    void limparSenha();
    void MontarListaMenu();
    void CarregarMenuUsuario();
    void SalvarMenuUsuario(WriteTransaction& t);
    void habilitarDireitos(bool sim);
    qint64 codigo() const;   // the typed code as a number; 0 when none

    std::unique_ptr<Ui::TFrCadUsuarios> ui_;
    DataSource* fonte_;
    CicloCadastro* ciclo_;
    bool senhaAlterada_ = false;   // the password field was edited, also to empty
    bool senhaRemovida_ = false;
};
