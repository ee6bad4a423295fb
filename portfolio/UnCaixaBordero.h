#pragma once
// The discount of pending cheques into a borderô of the Caixa: the cheques are
// picked as in the deposit, moved to the chosen situation, recorded in the
// borderô and its form is printed.

#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrCaixaBordero;
}
class EscolhaPendentes;
class ListaEscolha;
class MemTable;

class TFrCaixaBordero : public Form {
    Q_OBJECT
public:
    explicit TFrCaixaBordero(QWidget* parent = nullptr);
    ~TFrCaixaBordero() override;

    void BuListarClick();
    void BuAlterarChequeClick();
    void BuDepositarClick();
    void BuEditarBorderoClick();
    void BuNovoBorderoClick();
    void EdCodBorderoEnter();
    void EdCodBorderoExit();

    ListaEscolha& lista();
    const MemTable& CdChPendentes() const;
    const MemTable& CdDepositar() const;

    static QString MsgInformeBordero();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    qint64 codigoBordero() const;
    void abrirCadastro(int tag);
    bool descontar();

    std::unique_ptr<Ui::TFrCaixaBordero> ui_;
    std::unique_ptr<EscolhaPendentes> escolha_;
    Query QrListaCheques;
};
