#pragma once
// The compaction form: the database file compacted and put back under its name.

#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrRecuperarCompactar;
}

class TFrRecuperarCompactar : public Form {
    Q_OBJECT
public:
    explicit TFrRecuperarCompactar(QWidget* parent = nullptr);
    ~TFrRecuperarCompactar() override;

    void BuRecuperarClick();
    // Compacts the file; false (after saying why) when nothing changed.
    bool CompactarBanco(const QString& arquivo);

    static QString MsgFalhou(const QString& motivo);

private:
    std::unique_ptr<Ui::TFrRecuperarCompactar> ui_;
};
