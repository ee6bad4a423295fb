#pragma once
// The deposit of pending cheques: the cheques that match a filter are listed,
// picked into a second list and moved together to a destination situation,
// under one operation number; the custody remittance may follow.

#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <memory>

namespace Ui {
class TFrDeposito;
}
class EscolhaPendentes;
class ListaEscolha;
class MemTable;

class TFrDeposito : public Form {
    Q_OBJECT
public:
    explicit TFrDeposito(QWidget* parent = nullptr);
    ~TFrDeposito() override;

    void BuListarClick();
    void BuAlterarChequeClick();
    void BuDepositarClick();

    // codes of the combos' choices as text; "0" for "Todas"
    QString GetCodOrigemCheque() const;
    QString getSituacaoOrigem() const;
    QString getSituacaoDestino() const;

    ListaEscolha& lista();
    const MemTable& CdChPendentes() const;
    const MemTable& CdDepositar() const;
    // the operation number of the last deposit
    int codOperacao() const { return codOperacao_; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void DepositarCheques();
    void GerarRemessa();

    std::unique_ptr<Ui::TFrDeposito> ui_;
    std::unique_ptr<EscolhaPendentes> escolha_;
    Query QrListaCheques;
    int codOperacao_ = 0;
};
