/*
 * Runs the statements behind the charts on one Query that the caller lends and that is reused from
 * call to call. Each function closes it, replaces its text and parameters, and opens it again, so
 * the rows of the previous call are gone. The situation range is read out and the query closed;
 * the other functions leave it open for the caller to read.
 */
#include "portfolio/DadosGrafico.h"

#include "base/db/Query.h"

#include <QString>

namespace DadosGrafico {

namespace {

// Old parameters are cleared because the next statement may not have them: Dt1 and Dt2 exist only
// with a period.
void reabrir(Query& q, const QString& sql)
{
    q.close();
    q.clearParams();
    q.setSql(sql);
}

void periodo(Query& q, const Periodo& p)
{
    q.setParam(QStringLiteral("Dt1"), p.inicio);
    q.setParam(QStringLiteral("Dt2"), p.fim);
}

} // namespace

Faixa faixaSituacoes(Query& q)
{
    reabrir(q, QStringLiteral(" SELECT min(Cod_sit) as Sit1, max(Cod_sit) as Sit2 FROM SITCHEQUE "));
    q.open();
    // min and max without GROUP BY give one row even on an empty table. Codes 1 to 7 give the
    // range 0 to 7.
    const Faixa f{q.field(QStringLiteral("Sit1")).asInteger() - 1, q.field(QStringLiteral("Sit2")).asInteger()};
    q.close();
    return f;
}

void situacoes(Query& q)
{
    reabrir(q, QStringLiteral(" SELECT * FROM SITCHEQUE ORDER BY DESC_SIT "));
    q.open();
}

void porSituacao(Query& q, const std::optional<Periodo>& p)
{
    // Grouping by the trimmed text merges situations whose descriptions differ only in outer
    // spaces.
    reabrir(q, QStringLiteral(" SELECT Trim(DESC_SIT) AS Sit, Sum(Cheque.Valor) AS Total, Count(Cheque.Valor) AS Qtd "
                              " FROM SitCheque INNER JOIN Cheque ON SitCheque.COD_SIT = Cheque.COD_SIT "));
    if (p) {
        q.addLine(QStringLiteral(" WHERE Vencimento between :Dt1 and :Dt2 "));
        periodo(q, *p);
    }
    q.addLine(QStringLiteral(" GROUP BY Trim(DESC_SIT) ORDER BY Trim(DESC_SIT) "));
    q.open();
}

void porMes(Query& q, Total total, const std::optional<Periodo>& p, int sit1, int sit2)
{
    // the month of the stored text: "2025-3", grouped and ordered by year, then month
    reabrir(q, QStringLiteral(" SELECT CAST(substr(Cheque.Vencimento, 1, 4) AS INTEGER) || '-' || "
                              " CAST(substr(Cheque.Vencimento, 6, 2) AS INTEGER) AS AnoMes, ") +
                   (total == Total::Valores ? QStringLiteral(" Sum(Cheque.Valor) AS Total ")
                                            : QStringLiteral(" Count(Cheque.ID) AS Total ")) +
                   QStringLiteral(" FROM SitCheque INNER JOIN Cheque ON SitCheque.COD_SIT = Cheque.COD_SIT "));
    if (p) {
        q.addLine(QStringLiteral(" WHERE Vencimento between :Dt1 and :Dt2 AND CHEQUE.COD_SIT between :Sit1 And :Sit2  "));
        periodo(q, *p);
    } else {
        // every date: one pass over the table beats the situation index and a row lookup per cheque
        q.addLine(QStringLiteral(" WHERE +CHEQUE.COD_SIT between :Sit1 And :Sit2  "));
    }
    // Grouping uses the padded "2025-03", whose text order is date order; by the displayed form,
    // "2025-10" would come before "2025-3".
    q.addLine(QStringLiteral(" GROUP BY substr(Cheque.Vencimento, 1, 7) ORDER BY substr(Cheque.Vencimento, 1, 7) "));
    // Both WHERE forms name Sit1 and Sit2, so they are set outside the branch.
    q.setParam(QStringLiteral("Sit1"), sit1);
    q.setParam(QStringLiteral("Sit2"), sit2);
    q.open();
}

} // namespace DadosGrafico
