#pragma once
// The masks of the chart of accounts: a top account has one group ("3"), a
// sub-account its parent's mask, a point and a group of its own ("3.1",
// "3.1.01"); its level is the number of groups.

#include <QString>
#include <QStringList>

namespace MascaraPlanoConta {

// The number of the group that follows "mae." in a direct child's mask
// ("3.1" and "3.1.10" give 10); -1 when the mask is no direct child of mae
// or its group is not a number ("3.10.01" is no child of "3.1").
int grupoFilho(const QString& mae, const QString& mascara);

// The mask of a new sub-account of mae given the masks of its existing
// children: the greatest group + 1, with at least two digits ("3.1.9" gives
// "3.1.10", "3.1.99" gives "3.1.100"); mae + ".01" when it has none.
QString proxima(const QString& mae, const QStringList& filhas);

// Whether mascara is mae itself or one of its sub-accounts, by whole groups:
// "3.1" holds "3.1" and "3.1.01.01", not "3.10" (both trimmed; no wildcard).
bool mesmaOuAbaixo(const QString& mae, const QString& mascara);
// The same rule as an SQL condition on a mask column against a named
// parameter holding the trimmed mask (both names the caller's own, fixed).
QString sqlMesmaOuAbaixo(const QString& coluna, const QString& parametro);
// Only the sub-accounts of the parameter's mask.
QString sqlAbaixo(const QString& coluna, const QString& parametro);
// The mask one level up ("3.1.01" gives "3.1"); empty for a top account.
QString mae(const QString& mascara);

// The number of groups of a mask ("3.1.01" is 3; "" is 0).
int nivel(const QString& mascara);

} // namespace MascaraPlanoConta
