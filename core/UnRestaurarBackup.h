#pragma once
// The restore form: a checked backup copied into the database, then every schema step.

#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrRestaurarBackup;
}

class TFrRestaurarBackup : public Form {
    Q_OBJECT
public:
    explicit TFrRestaurarBackup(QWidget* parent = nullptr);
    ~TFrRestaurarBackup() override;

    void RzBuAbrirClick();
    void RzBuSalvarClick();
    // Copies the backup of EdOrigem into the database file.
    void RecuperaArquivo();

    static QString MsgRecusado(const QString& arquivo, const QString& motivo);

    // milliseconds of each of the two waits (tests set 0)
    static int espera;

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TFrRestaurarBackup> ui_;
    QString pastaInicial_;
};
