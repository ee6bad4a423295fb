/*
 * Builds the request that opens the cheque form, for an existing cheque or a new one, and passes
 * back whether it opened. An existing cheque goes with tag 2 and its id as text, a new one with
 * tag 0 and no id. The list variant reads the current row and then goes through the same path as
 * the search.
 */
#include "portfolio/EditarCheque.h"

#include "core/FormPesquisa.h"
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

int editarChequeDaLista(const FormPesquisa& pesquisa)
{
    if (!pesquisa.aberta())
        return 0;
    // The id is checked before the other columns are read, since a list without a current row
    // gives no usable value.
    const QVariant id = pesquisa.valorAtual(QStringLiteral("id"));
    if (!id.isValid() || id.isNull())
        return 0;
    ChequeDaPesquisa c;
    c.id = id.toInt();
    c.cliente = pesquisa.valorAtual(QStringLiteral("cod_cli")).toString();
    c.banco = pesquisa.valorAtual(QStringLiteral("Banco")).toString();
    c.agencia = pesquisa.valorAtual(QStringLiteral("Agencia")).toString();
    c.conta = pesquisa.valorAtual(QStringLiteral("Conta")).toString();
    c.numero = pesquisa.valorAtual(QStringLiteral("Cheque")).toString();
    return editarChequePesquisa(c) ? c.id : 0;
}

bool novoChequeDaPesquisa(const QString& cliente)
{
    PedidoCheque p;
    p.quemChamou = cliente.isEmpty() ? QStringLiteral("Menu") : QStringLiteral("PesquisaChequeNovo");
    p.tag = 0;
    p.cliente = cliente;
    return ServicosCheque::abrirCheque(p);
}
