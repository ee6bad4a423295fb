/*
 * Keeps one agreement per bank, agency and account in table Convenio, and finds the cheques of one
 * deposit through the situation log. The reads return a Query that is already open, so the caller
 * goes straight to its rows. The save looks the agreement up first, then inserts or updates inside
 * one WriteTransaction, and hands back the code either way. An agency or account left empty
 * travels as NULL throughout.
 */
#include "portfolio/Convenios.h"

#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/Numeracao.h"

namespace Convenios {

namespace {

// An empty optional becomes a null QVariant, bound as NULL; a present 0 stays 0 and is a different
// key.
QVariant paraParametro(const std::optional<qint64>& n)
{
    return n ? QVariant(*n) : QVariant();
}

} // namespace

Query todos()
{
    Query q(QStringLiteral(" Select * from Convenio "));
    q.open();
    return q;
}

Query ler(qint64 codigo)
{
    Query q(QStringLiteral(" Select * from Convenio where COD_CON = :cod "));
    q.setParam(QStringLiteral("cod"), codigo);
    q.open();
    return q;
}

qint64 gravar(const Dados& d)
{
    qint64 codigo = 0;
    WriteTransaction t;
    // IS, unlike =, matches NULL with NULL, so an agreement saved without an agency is found again
    // instead of being inserted twice. The bank uses =, as it is plain text.
    Query q(QStringLiteral(" Select * from Convenio "
                           " WHERE COD_BAN = :b "
                           "   and AGENCIA IS :a "
                           "   and CONTA   IS :c "));
    q.setParam(QStringLiteral("b"), d.banco);
    q.setParam(QStringLiteral("a"), paraParametro(d.agencia));
    q.setParam(QStringLiteral("c"), paraParametro(d.conta));
    q.open();
    if (q.isEmpty()) {
        // The number is taken in the same transaction as the insert, so both are committed
        // together.
        codigo = Numeracao::proximo(t, Numerado::Convenio);
        Query ins(QStringLiteral(" INSERT INTO Convenio (COD_CON, COD_BAN, CONTA, CONTADV, AGENCIA, AGENCIADV, NOME) "
                                 " VALUES (:cod, :ban, :conta, :contadv, :agencia, :agenciadv, :nome) "));
        ins.setParam(QStringLiteral("cod"), codigo);
        ins.setParam(QStringLiteral("ban"), d.banco);
        ins.setParam(QStringLiteral("conta"), paraParametro(d.conta));
        ins.setParam(QStringLiteral("contadv"), d.contaDv);
        ins.setParam(QStringLiteral("agencia"), paraParametro(d.agencia));
        ins.setParam(QStringLiteral("agenciadv"), d.agenciaDv);
        ins.setParam(QStringLiteral("nome"), d.nome);
        ins.exec();
    } else {
        codigo = q.field(QStringLiteral("COD_CON")).asLargeInt();
        // Bank, agency and account are the search key, so the update leaves them alone.
        Query upd(QStringLiteral(" UPDATE Convenio SET CONTADV = :contadv, AGENCIADV = :agenciadv, NOME = :nome "
                                 " WHERE COD_CON = :cod "));
        upd.setParam(QStringLiteral("cod"), codigo);
        upd.setParam(QStringLiteral("contadv"), d.contaDv);
        upd.setParam(QStringLiteral("agenciadv"), d.agenciaDv);
        upd.setParam(QStringLiteral("nome"), d.nome);
        upd.exec();
    }
    t.commit();
    return codigo;
}

Query chequesDoDeposito(const QDate& dia, int codSitDestino)
{
    // The day is a half-open range: for 10 March, from 10 March up to but not including 11 March,
    // which also takes log entries that carry a time. The left joins drop no cheque that lacks a
    // situation or an origin row.
    Query q(QStringLiteral(" Select Cheque.* from ((Cheque "
                           "   inner join LogCheque on Cheque.id = LogCheque.ID_CHEQUE) "
                           "   left join SitCheque on SitCheque.COD_SIT = Cheque.cod_sit) "
                           "   left join Origem on Origem.COD_ORI = Cheque.COD_ORI "
                           " where LogCheque.DataDeposito >= :Dt and LogCheque.DataDeposito < :Dt1 "
                           "   and LogCheque.COD_SIT_DESTINO = :CodSitDestino "
                           " order by Cheque.Vencimento, Cheque.Nome, Cheque.Cheque "));
    q.setParam(QStringLiteral("Dt"), dia);
    q.setParam(QStringLiteral("Dt1"), dia.addDays(1));
    q.setParam(QStringLiteral("CodSitDestino"), codSitDestino);
    q.open();
    return q;
}

} // namespace Convenios
