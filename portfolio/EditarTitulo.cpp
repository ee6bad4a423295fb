/*
 * Builds the title form's requests: tag 2 with the id and number for an existing title, tag 0 with
 * just the client, possibly empty, for a new one.
 */
#include "portfolio/EditarTitulo.h"

#include "core/ServicosCheque.h"

using ServicosCheque::PedidoTitulo;

bool editarTituloPesquisa(const TituloDaPesquisa& t)
{
    PedidoTitulo p;
    p.quemChamou = QStringLiteral("Pesquisa");
    p.tag = 2;
    p.cliente = t.cliente;
    p.nTitulo = t.numero;
    p.idTitulo = QString::number(t.id);
    return ServicosCheque::abrirTitulo(p);
}

bool novoTituloDaPesquisa(const QString& cliente)
{
    PedidoTitulo p;
    p.quemChamou = cliente.isEmpty() ? QStringLiteral("Menu") : QStringLiteral("Cliente");
    p.tag = 0;
    p.cliente = cliente;
    return ServicosCheque::abrirTitulo(p);
}
