#pragma once
// The instalments of one batch in a grid, corrected by the user; each row is
// written when the grid leaves it.

#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrLancLote;
}

class TFrLancLote : public Form {
    Q_OBJECT
public:
    explicit TFrLancLote(QWidget* parent = nullptr);
    ~TFrLancLote() override;

    // Lists the rows of the batch (QrListaLote), by instalment.
    void abrirLote(int lote);
    int lote() const { return lote_; }
    void BuOKClick();
    void BuCancelarClick();
    // Writes the row's cells when they changed, guarded by the row as listed;
    // false when a cell was refused or the row changed meanwhile (the batch is
    // then listed again).
    bool gravarLinha(int linha);

    static const QString MsgParcelaAlterada;

private:
    void listar();
    std::unique_ptr<Ui::TFrLancLote> ui_;
    int lote_ = 0;
    int alterada_ = -1;   // the row with unwritten changes
    bool carregando_ = false;
};
