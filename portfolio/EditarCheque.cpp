#include "portfolio/EditarCheque.h"

#include "core/ServicosCheque.h"

using ServicosCheque::PedidoCheque;

bool editarChequeDeposito(int idCheque)
{
    PedidoCheque p;
    p.quemChamou = QStringLiteral("Deposito");
    p.tag = 2;
    p.idCheque = QString::number(idCheque);
    return ServicosCheque::abrirCheque(p);
}

bool editarChequePesquisa(const ChequeDaPesquisa& c)
{
    PedidoCheque p;
    p.quemChamou = QStringLiteral("Pesquisa");
    p.tag = 2;
    p.idCheque = QString::number(c.id);
    p.cliente = c.cliente;
    p.banco = c.banco;
    p.agencia = c.agencia;
    p.conta = c.conta;
    p.ncheque = c.numero;
    return ServicosCheque::abrirCheque(p);
}

bool novoChequeDaPesquisa(const QString& cliente)
{
    PedidoCheque p;
    p.quemChamou = cliente.isEmpty() ? QStringLiteral("Menu") : QStringLiteral("PesquisaChequeNovo");
    p.tag = 0;
    p.cliente = cliente;
    return ServicosCheque::abrirCheque(p);
}
