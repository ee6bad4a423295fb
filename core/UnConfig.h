#pragma once
// The settings form: the one row of table Config on four pages, and the
// picture of the main window (the choice in the settings file, the picture
// itself stored in the row).

#include "base/ui/DataSource.h"
#include "base/ui/Form.h"
#include "core/Configuracoes.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace Ui {
class TFrConfig;
}
class QButtonGroup;
class WriteTransaction;

class TFrConfig : public Form {
    Q_OBJECT
public:
    explicit TFrConfig(QWidget* parent = nullptr);
    ~TFrConfig() override;

    void HabilitarDesabilitarFigura();
    void BuAbrirClick();
    void BuSalvarClick();
    void BuFecharClick();

    // Gives every cheque whose sign differs the data module's JuroOperador
    // (nulls and DT_ALTERACAO kept), inside the caller's transaction; only a
    // sign of 1 or -1 is copied. The number of cheques changed.
    static int AtualizarOperador(WriteTransaction& t);

    // The refusal of a save when another installation changed the settings meanwhile.
    static QString MsgAlteradaPorOutra();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void guardarComoCarregada();
    void verificarNaoAlterada();

    std::unique_ptr<Ui::TFrConfig> ui_;
    DataSource fonte_;
    QButtonGroup* figura_;
    Configuracoes::Carregada carregada_;   // the row as the form loaded it
};
