#pragma once
// The lookup form: lists the code and name of the rows of a code table whose
// name contains the typed text, in name order, and hands the chosen code
// back in CodRetorno (empty when nothing was chosen).

#include "base/db/MemTable.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrPesquisa;
}

class TFrPesquisa : public Form {
    Q_OBJECT
public:
    explicit TFrPesquisa(QWidget* parent = nullptr);
    ~TFrPesquisa() override;

    // set by the opener before showing
    QString Tabela;
    QString Chave;
    QString Nome;

    void Atualizar();
    void BuOkClick();
    void BuCancelarClick();
    void BuAtualizarClick();

    bool FormKeyDown(QWidget* focused, QKeyEvent* event) override;

    const MemTable& lista() const { return lista_; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EdPesqNomeEnter();
    void EdPesqNomeChange(const QString& text);
    void GrResultadoEnter();
    void MostraNomeAtual();
    void limpaLista();

    std::unique_ptr<Ui::TFrPesquisa> ui_;
    MemTable lista_;
};
