#pragma once
// The login form: checks login and password and puts the user's code, name
// and rights into the data module. Tag 1 after a valid login; leaving it in
// any other way ends the program.

#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrLogin;
}

class TFrLogin : public Form {
    Q_OBJECT
public:
    explicit TFrLogin(QWidget* parent = nullptr);
    ~TFrLogin() override;

    void BUEntrarClick();
    void BuSairClick();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void EdLoginExit();
    bool ValidarLogin();
    void SairSistema();

    std::unique_ptr<Ui::TFrLogin> ui_;
    bool saindo_ = false;
};
