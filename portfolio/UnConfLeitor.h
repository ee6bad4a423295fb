#pragma once
// The cheque reader's settings: the connection type and the serial port's
// parameters, kept in the settings file's section "Leitor".

#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrConfLeitor;
}

class TFrConfLeitor : public Form {
    Q_OBJECT
public:
    explicit TFrConfLeitor(QWidget* parent = nullptr);
    ~TFrConfLeitor() override;

    void CbTipoEnter();
    void CbTipoExit();
    void BuIncluirClick();

    // The ports the list offers: "COM1" to "COM5", then the USB serial
    // devices present (ttyUSB*, ttyACM*).
    static QStringList portasDisponiveis();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TFrConfLeitor> ui_;
};
