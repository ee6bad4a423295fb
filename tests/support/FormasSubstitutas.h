#pragma once
// Shared by the tests of the searches: forms standing in for the cheque form
// and the title form, that keep what their openers hand them (the request,
// and the client field's text) and do nothing else.

#include "base/ui/Form.h"
#include "core/ServicosCheque.h"

#include <QLineEdit>

class ChequeRecebido : public Form, public ServicosCheque::RecebePedidoCheque {
    Q_OBJECT
public:
    ChequeRecebido()
    {
        setObjectName(QStringLiteral("FrCheque"));
        (new QLineEdit(this))->setObjectName(QStringLiteral("EdCodCli"));
    }
    void receberPedido(const ServicosCheque::PedidoCheque& p) override
    {
        pedido = p;
        findChild<QLineEdit*>(QStringLiteral("EdCodCli"))->setText(p.cliente);
    }
    ServicosCheque::PedidoCheque pedido;
};

class TituloRecebido : public Form, public ServicosCheque::RecebePedidoTitulo {
    Q_OBJECT
public:
    TituloRecebido()
    {
        setObjectName(QStringLiteral("FrTitulo"));
        (new QLineEdit(this))->setObjectName(QStringLiteral("EdCodCli"));
    }
    void receberPedido(const ServicosCheque::PedidoTitulo& p) override
    {
        pedido = p;
        findChild<QLineEdit*>(QStringLiteral("EdCodCli"))->setText(p.cliente);
    }
    ServicosCheque::PedidoTitulo pedido;
};
