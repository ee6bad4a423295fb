#pragma once
// The about box: the program's name and version and the maker's contact address.

#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrSobre;
}

class TFrSobre : public Form {
    Q_OBJECT
public:
    explicit TFrSobre(QWidget* parent = nullptr);
    ~TFrSobre() override;

    // The version of the running program ("1.0").
    static QString versao();
    // Opens a new mail to the address shown.
    void LbEmailClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TFrSobre> ui_;
};
