/*
 * Treats account masks as trimmed text split at points, in memory and in SQL conditions, so that a
 * parent's mask counts as a prefix only when a point follows it. proxima numbers a new child
 * through grupoFilho, and sqlMesmaOuAbaixo wraps sqlAbaixo.
 */
#include "cashbook/MascaraPlanoConta.h"

namespace MascaraPlanoConta {

int grupoFilho(const QString& mae, const QString& mascara)
{
    const QString m = mascara.trimmed();
    const QString prefixo = mae.trimmed() + QLatin1Char('.');
    if (!m.startsWith(prefixo) || m.size() == prefixo.size())
        return -1;
    const QString grupo = m.mid(prefixo.size());
    // Tested digit by digit because toInt would also take a sign; a deeper mask fails here too, on
    // its second point.
    for (QChar c : grupo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const int n = grupo.toInt(&ok);
    return ok ? n : -1;
}

QString proxima(const QString& mae, const QStringList& filhas)
{
    int maior = 0;
    // The -1 of a mask that is no direct child never wins over 0. Gaps are not refilled: "3.1.01"
    // and "3.1.04" give "3.1.05".
    for (const QString& f : filhas)
        maior = qMax(maior, grupoFilho(mae, f));
    return mae.trimmed() + QLatin1Char('.') + QStringLiteral("%1").arg(maior + 1, 2, 10, QLatin1Char('0'));
}

bool mesmaOuAbaixo(const QString& mae, const QString& mascara)
{
    const QString m = mascara.trimmed();
    const QString a = mae.trimmed();
    // The size test comes first, so that at(a.size()) stays inside m.
    return m == a || (m.size() > a.size() && m.startsWith(a) && m.at(a.size()) == QLatin1Char('.'));
}

QString sqlMesmaOuAbaixo(const QString& coluna, const QString& parametro)
{
    return QStringLiteral(" (RTrim(%1) = :%2 OR %3) ").arg(coluna, parametro, sqlAbaixo(coluna, parametro));
}

QString sqlAbaixo(const QString& coluna, const QString& parametro)
{
    return QStringLiteral("substr(%1, 1, length(:%2) + 1) = :%2 || '.'").arg(coluna, parametro);
}

QString mae(const QString& mascara)
{
    const QString m = mascara.trimmed();
    const qsizetype p = m.lastIndexOf(QLatin1Char('.'));
    return p < 0 ? QString() : m.left(p);
}

int nivel(const QString& mascara)
{
    const QString m = mascara.trimmed();
    return m.isEmpty() ? 0 : int(m.count(QLatin1Char('.'))) + 1;
}

} // namespace MascaraPlanoConta
