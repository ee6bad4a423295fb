/*
 * Reads payable entries and their lists, and changes entries singly or by batch. A batch row is
 * edited by optimistic locking: the caller keeps the values listada took when the row was shown
 * and passes them to gravarParcela, which updates only if they still match and returns the new
 * values for the next edit. ligarAoLote writes inside the caller's transaction, while
 * documentosDosCheques opens and commits its own.
 */
#include "cashbook/Lancamentos.h"

#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"

#include <iterator>

namespace Lancamentos {

namespace {

// The order is a contract: listada returns the values in it and gravarParcela binds them as :l0 to
// :l4, so a change here needs the same change in that UPDATE's conditions.
const char* const ColunasListadas[] = {"NR_PARCELA", "NRO_DOCUMENTO", "DT_VENCIMENTO", "VALOR", "DS_LANCAMENTO"};

Query aberta(const QString& sql)
{
    Query q(sql);
    q.open();
    return q;
}

} // namespace

bool abrir(TableRecord& r, int id)
{
    r.open(QStringLiteral("WHERE ID_LANCAMENTO = :id"), {{QStringLiteral("id"), id >= 1 ? id : -1}});
    return !r.isEmpty();
}

Query ler(const QVariant& id)
{
    Query q(QStringLiteral("SELECT * FROM LANCAMENTOS WHERE ID_LANCAMENTO = :id"));
    q.setParam(QStringLiteral("id"), id);
    q.open();
    return q;
}

void ligarAoLote(WriteTransaction& t, int id, int lote)
{
    // Uses the connection of t, so the link to the batch is kept or undone together with the
    // caller's other writes.
    Query u(QStringLiteral("UPDATE LANCAMENTOS SET ID_LOTE = :lote WHERE ID_LANCAMENTO = :id"), &t.connection());
    u.setParam(QStringLiteral("lote"), lote);
    u.setParam(QStringLiteral("id"), id);
    u.exec();
}

QString sqlFormasPagamento()
{
    return QStringLiteral("SELECT ID_PGTO, NOME_PGTO FROM CONTAS_FORMA_PGTO ORDER BY NOME_PGTO");
}

Query formasPagamento()
{
    return aberta(sqlFormasPagamento());
}

Query fornecedores()
{
    return aberta(QStringLiteral("SELECT COD_CLI, nome FROM cliente WHERE ID_CAT = 2 ORDER BY nome"));
}

Query origens()
{
    return aberta(QStringLiteral("SELECT COD_ORI, DESC_ORI FROM Origem ORDER BY DESC_ORI"));
}

QString sqlClientesComLancamentos()
{
    return QStringLiteral("SELECT COD_CLI, NOME FROM CLIENTE WHERE COD_CLI IN (SELECT COD_CLI FROM LANCAMENTOS) ORDER BY NOME");
}

Query lote(int lote)
{
    Query q(QStringLiteral("SELECT * FROM LANCAMENTOS WHERE ID_LOTE = :lote ORDER BY NR_PARCELA"));
    q.setParam(QStringLiteral("lote"), lote);
    q.open();
    return q;
}

QVariantList listada(const Query& q)
{
    QVariantList v;
    for (const char* c : ColunasListadas)
        v << q.field(QLatin1String(c)).value();
    return v;
}

std::optional<QVariantList> gravarParcela(const QVariant& id, const Parcela& p, const QVariantList& antes)
{
    // guarded by the row as listed: another installation's change is never written over
    Query u(QStringLiteral("UPDATE LANCAMENTOS SET NR_PARCELA = :par, NRO_DOCUMENTO = :doc, DT_VENCIMENTO = :venc, "
                           "VALOR = :valor, DS_LANCAMENTO = :ds WHERE ID_LANCAMENTO = :id AND NR_PARCELA IS :l0 "
                           "AND NRO_DOCUMENTO IS :l1 AND DT_VENCIMENTO IS :l2 AND VALOR IS :l3 AND DS_LANCAMENTO IS :l4"));
    // The conditions use IS rather than =, because NULL = NULL is not true in SQL and a row with
    // an empty column could never be matched. A value missing from antes is bound as null, so it
    // matches only a null column.
    for (int i = 0; i < int(std::size(ColunasListadas)); ++i)
        u.setParam(QStringLiteral("l%1").arg(i), i < antes.size() ? antes[i] : QVariant());
    u.setParam(QStringLiteral("par"), p.parcela);
    u.setParam(QStringLiteral("doc"), p.documento);
    u.setParam(QStringLiteral("venc"), p.vencimento);
    u.setParam(QStringLiteral("valor"), QVariant::fromValue(p.valor));
    u.setParam(QStringLiteral("ds"), p.descricao);
    u.setParam(QStringLiteral("id"), id);
    // No row updated means that the row is gone or that one of the five columns no longer holds
    // its listed value.
    if (u.exec() != 1)
        return std::nullopt;
    // Read back instead of built from p, so the list holds the values as the database stores them
    // and can serve as antes next time.
    return listada(ler(id));
}

void documentosDosCheques(int lote)
{
    Query q(QStringLiteral("SELECT ID_PGTO FROM LANCAMENTOS WHERE ID_LOTE = :lote ORDER BY NR_PARCELA LIMIT 1"));
    q.setParam(QStringLiteral("lote"), lote);
    q.open();
    // The row with the lowest NR_PARCELA decides for the whole batch. An empty batch or another
    // payment form returns before a write transaction is opened.
    if (q.isEmpty() || q.field(QStringLiteral("ID_PGTO")).asInteger() != 3)
        return;
    WriteTransaction t;
    Query u(QStringLiteral("UPDATE LANCAMENTOS SET NRO_DOCUMENTO = Cheque WHERE ID_LOTE = :lote "
                           "AND Cheque IS NOT NULL AND NRO_DOCUMENTO <> Cheque"),
            &t.connection());
    u.setParam(QStringLiteral("lote"), lote);
    u.exec();
    t.commit();
}

} // namespace Lancamentos
