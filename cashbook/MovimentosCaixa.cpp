/*
 * Builds the cash book's SQL, works out the balance before a period and words its texts, without
 * touching a window. prepararListagem only fills the caller's query, while saldoAnterior runs two
 * statements on it and leaves it closed. For the movement form, valorAoAbrir starts from the
 * choice of valorEditavel and corrects it for rows whose amount lies in the other box.
 */
#include "cashbook/MovimentosCaixa.h"

#include "base/Formats.h"
#include "base/db/Query.h"

namespace MovimentosCaixa {

void prepararListagem(Query& q, const Filtro& f)
{
    // The conditions below add their parameters only when they apply, so those of an earlier
    // filter must go, or they would stay without a place in the new statement.
    q.close();
    q.clearSql();
    q.clearParams();
    // the shown columns first, in the grid's order
    q.addLine(QStringLiteral(" SELECT m.DTACONTA, RTrim(p.DESC_CDC) AS DESC_CDC, RTrim(m.HISTORICO) AS HISTORICO, "));
    q.addLine(QStringLiteral("   RTrim(m.NRODOCUMENTO) AS NRODOCUMENTO, m.VLRENTRADA, m.VLRSAIDA, RTrim(m.Obs) AS Obs, "));
    q.addLine(QStringLiteral("   RTrim(c.DESC_CAIXA) AS DESC_CAIXA, RTrim(u.NOME_USU) AS NOME_USU, "));
    q.addLine(QStringLiteral("   m.Dthora, m.ID_MOVCONTAS, m.COD_TMOV, m.COD_ORI, m.COD_CAIXA, "));
    q.addLine(QStringLiteral("   RTrim(o.DESC_ORI) AS DESC_ORI, RTrim(p.MASC_CDC) AS MASC_CDC "));
    q.addLine(QStringLiteral(" FROM MOVCONTAS m "));
    // Outer joins keep a movement that lacks a register, origin, user or account. An inner join
    // would drop its row, and with it its amount from totals summed over the list.
    q.addLine(QStringLiteral("   LEFT JOIN MOV_CAIXA c ON c.COD_CAIXA = m.COD_CAIXA "));
    q.addLine(QStringLiteral("   LEFT JOIN Origem o ON o.COD_ORI = m.COD_ORI "));
    q.addLine(QStringLiteral("   LEFT JOIN Usuario u ON u.COD_USU = m.COD_USU "));
    q.addLine(QStringLiteral("   LEFT JOIN PLANOCONTAS p ON p.COD_CDC = m.ID_PLANOCONTAS "));
    q.addLine(QStringLiteral(" WHERE m.DTACONTA BETWEEN :Dt1 AND :Dt2 "));
    q.setParam(QStringLiteral("Dt1"), f.inicio);
    q.setParam(QStringLiteral("Dt2"), f.fim);
    if (f.caixa != 0) {
        q.addLine(QStringLiteral("   AND m.COD_CAIXA = :Caixa "));
        q.setParam(QStringLiteral("Caixa"), f.caixa);
    }
    if (!f.historico.isEmpty()) {
        q.addLine(QStringLiteral("   AND m.HISTORICO LIKE :His "));
        q.setParam(QStringLiteral("His"), QStringLiteral("%") + f.historico + QStringLiteral("%"));
    }
    if (f.valor > Currency()) {
        // one condition: an entry or an exit of that amount, within the other conditions
        q.addLine(QStringLiteral("   AND (m.VLRENTRADA = :V1 OR m.VLRSAIDA = :V2) "));
        q.setParam(QStringLiteral("V1"), QVariant::fromValue(f.valor));
        q.setParam(QStringLiteral("V2"), QVariant::fromValue(f.valor));
    }
    q.addLine(QStringLiteral(" ORDER BY m.DTACONTA, m.ID_MOVCONTAS "));
}

// With initial balances of 100, and 250 of entries and 80 of exits before inicio, the result is
// 270. The query must not be one whose rows are still in use, since it is closed and refilled.
Currency saldoAnterior(Query& q, int caixa, const QDate& inicio)
{
    q.close();
    q.clearParams();
    q.setSql(caixa == 0 ? QStringLiteral(" SELECT Sum(SALDO_INICIAL_CAIXA) AS Saldo FROM MOV_CAIXA ")
                        : QStringLiteral(" SELECT Sum(SALDO_INICIAL_CAIXA) AS Saldo FROM MOV_CAIXA "
                                         " WHERE COD_CAIXA = :Caixa "));
    if (caixa != 0)
        q.setParam(QStringLiteral("Caixa"), caixa);
    q.open();
    // A Sum without GROUP BY returns one row even when nothing matches, so the field is read
    // without a test for rows.
    const Currency saldo = q.field(QStringLiteral("Saldo")).asCurrency();
    q.close();
    // The second statement names its own parameters, so it starts from an empty set.
    q.clearParams();
    // Strictly before inicio: the listing's BETWEEN already takes in the first day, and with <=
    // its movements would count twice in the final balance.
    q.setSql(QStringLiteral(" SELECT Sum(VLRENTRADA) AS SaldoEntrada, Sum(VLRSAIDA) AS SaldoSaida FROM MOVCONTAS "
                            " WHERE DTACONTA < :Dt1 ") +
             (caixa == 0 ? QString() : QStringLiteral(" AND COD_CAIXA = :Caixa ")));
    q.setParam(QStringLiteral("Dt1"), inicio);
    if (caixa != 0)
        q.setParam(QStringLiteral("Caixa"), caixa);
    q.open();
    const Currency entradas = q.field(QStringLiteral("SaldoEntrada")).asCurrency();
    const Currency saidas = q.field(QStringLiteral("SaldoSaida")).asCurrency();
    q.close();
    return saldo + entradas - saidas;
}

QString titulo(const QString& caixa, const QDate& inicio, const QDate& fim)
{
    const QString f = QStringLiteral("dd/MM/yyyy");
    QString t = QStringLiteral("Lançamentos no Caixa: ") + caixa;
    if (inicio == fim)
        t += QStringLiteral(" em ") + inicio.toString(f);
    else
        t += QStringLiteral(" entre ") + inicio.toString(f) + QStringLiteral(" até ") + fim.toString(f);
    return t;
}

QString textoSaldo(Currency v)
{
    return Formats::formatCurrency(QStringLiteral("R$ ,0.00;R$ -,0.00"), v);
}

Valor valorEditavel(int tipo, Currency saida)
{
    switch (tipo) {
    case 1:
        return Valor::Receita;
    case 2:
        return Valor::Despesa;
    // The amount decides for type 0: an exit of 30 gives Despesa, an exit of 0 gives Receita.
    case 0:
        return saida > Currency() ? Valor::Despesa : Valor::Receita;
    default:
        return Valor::Nenhum;
    }
}

Valor valorAoAbrir(int tipo, Currency entrada, Currency saida, bool existente)
{
    const Valor v = valorEditavel(tipo, saida);
    // Type 2 with an entry of 50 and no exit opens on Receita, so the amount can be edited where
    // it stands. When both boxes are empty or both filled the choice by type remains, and Nenhum
    // is never changed. A new row skips the correction.
    if (existente) {
        if (v == Valor::Despesa && saida.isZero() && entrada > Currency())
            return Valor::Receita;
        if (v == Valor::Receita && entrada.isZero() && saida > Currency())
            return Valor::Despesa;
    }
    return v;
}

Query ultimoDoUsuario(int tipo, int usuario)
{
    // The last movement is the one with the greatest key, not the latest date. Without any, Max
    // gives NULL, the comparison matches nothing and the result is empty.
    Query q(QStringLiteral(" SELECT ID_MOVCONTAS, COD_ORI, COD_CAIXA, ID_PLANOCONTAS FROM MOVCONTAS "
                           " WHERE ID_MOVCONTAS = (SELECT Max(ID_MOVCONTAS) AS Ultimo FROM MOVCONTAS "
                           "   WHERE COD_TMOV = :pTipo AND COD_USU = :CodUsuario) "));
    q.setParam(QStringLiteral("pTipo"), tipo);
    q.setParam(QStringLiteral("CodUsuario"), usuario);
    q.open();
    // Handed over already open, so the caller reads it directly.
    return q;
}

} // namespace MovimentosCaixa
