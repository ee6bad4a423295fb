/*
 * Reads PLANOCONTAS for the account form: the full list, the children of a mask and two yes-or-no
 * questions. Parameters are bound by name after a query is built and before open().
 * MascaraPlanoConta::sqlAbaixo decides what lies below a mask, for both mascarasFilhas and
 * temSubContas.
 */
#include "cashbook/PlanoContas.h"

#include "base/db/Query.h"
#include "cashbook/MascaraPlanoConta.h"

namespace PlanoContas {

Query contasPorDescricao()
{
    Query q(QStringLiteral(" SELECT COD_CDC, RTrim(MASC_CDC) AS MASC_CDC, RTrim(DESC_CDC) AS DESC_CDC, NIVEL_CDC "
                           " FROM PLANOCONTAS ORDER BY DESC_CDC "));
    q.open();
    return q;
}

// nivel is the children's level, not the parent's; without it deeper descendants could come too.
// The order is that of text, not of numbers.
QStringList mascarasFilhas(const QString& mascara, int nivel)
{
    // the parent's mask, a point and one group, one level below
    Query q(QStringLiteral(" SELECT RTrim(MASC_CDC) AS Mascara FROM PLANOCONTAS WHERE ") +
            MascaraPlanoConta::sqlAbaixo(QStringLiteral("MASC_CDC"), QStringLiteral("mascara")) +
            QStringLiteral(" AND NIVEL_CDC = :nivel ORDER BY MASC_CDC DESC "));
    q.setParam(QStringLiteral("mascara"), mascara);
    q.setParam(QStringLiteral("nivel"), nivel);
    q.open();
    QStringList filhas;
    for (; !q.eof(); q.next())
        filhas << q.field(QStringLiteral("Mascara")).asString();
    return filhas;
}

bool mascaraEmUso(const QString& mascara, int codigo)
{
    // Leaving out codigo lets an account be saved again under its own mask.
    Query q(QStringLiteral(" SELECT 1 FROM PLANOCONTAS WHERE RTrim(MASC_CDC) = :mascara AND COD_CDC <> :cod "));
    q.setParam(QStringLiteral("mascara"), mascara);
    q.setParam(QStringLiteral("cod"), codigo);
    q.open();
    return !q.isEmpty();
}

bool temSubContas(const QString& mascara)
{
    Query filhos(QStringLiteral(" SELECT 1 FROM PLANOCONTAS WHERE ") +
                 MascaraPlanoConta::sqlAbaixo(QStringLiteral("MASC_CDC"), QStringLiteral("mascara")) +
                 QStringLiteral(" LIMIT 1 "));
    filhos.setParam(QStringLiteral("mascara"), mascara);
    filhos.open();
    return !filhos.isEmpty();
}

} // namespace PlanoContas
