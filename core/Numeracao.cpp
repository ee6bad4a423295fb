/*
 * Gives the next number of a column as its greatest value plus 1. Both forms of proximo turn their
 * argument into a table and column name from a fixed list, and maiorMaisUm then runs the query on
 * the transaction's own connection. Nothing is reserved, so the row that uses the number has to be
 * written before that transaction ends.
 */
#include "core/Numeracao.h"

#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/TabelasCodigo.h"

#include <QMetaType>
#include <QVariant>

namespace {

struct ColunaNumerada {
    Numerado id;
    const char* tabela;
    const char* coluna;
};

// A new value of Numerado needs its row here; without one, achar throws when the number is asked
// for.
const ColunaNumerada Colunas[] = {
    {Numerado::OperacaoLog, "LogCheque", "COD_OPERACAO"},
    {Numerado::LoteDesconto, "Cheque", "LoteDesconto"},
    {Numerado::Convenio, "Convenio", "COD_CON"},
    {Numerado::Bordero, "Bordero", "COD_BOR"},
    {Numerado::Cliente, "Cliente", "cod_cli"},
};

const ColunaNumerada& achar(Numerado id)
{
    for (const ColunaNumerada& c : Colunas)
        if (c.id == id)
            return c;
    throw DbError(QStringLiteral("Coluna numerada desconhecida."));
}

QString nome(const char* identificador)
{
    return QLatin1Char('"') + QString::fromLatin1(identificador) + QLatin1Char('"');
}

// tabela and coluna are names of the fixed lists, never outside input
qint64 maiorMaisUm(WriteTransaction& t, const char* tabela, const char* coluna)
{
    if (!t.active())
        throw DbError(QStringLiteral("O próximo número só pode ser tomado dentro de uma gravação em andamento."));
    Query q(QStringLiteral("SELECT MAX(%1) AS ultimo FROM %2").arg(nome(coluna), nome(tabela)), &t.connection());
    q.open();
    const Field f = q.field(QStringLiteral("ultimo"));
    // MAX is null when the table has no rows or the column holds only nulls.
    if (f.isNull())
        return 1;
    const QVariant& v = f.value();
    // SQLite sorts text above numbers, so one stored text can be the greatest value: "41 " gives
    // 42, while "A1" throws.
    if (v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
        return n + 1;
    }
    return f.asLargeInt() + 1;
}

} // namespace

namespace Numeracao {

qint64 proximo(WriteTransaction& t, Numerado coluna)
{
    const ColunaNumerada& c = achar(coluna);
    return maiorMaisUm(t, c.tabela, c.coluna);
}

qint64 proximo(WriteTransaction& t, const TabelaCodigo& tabela)
{
    // BANCO, for example, has text codes and is refused here.
    if (!tabela.codigoInteiro)
        throw DbError(QStringLiteral("Os códigos da tabela \"%1\" não são numerados.").arg(QLatin1String(tabela.tabela)));
    return maiorMaisUm(t, tabela.tabela, tabela.codigo);
}

QString tabela(Numerado coluna)
{
    return QString::fromLatin1(achar(coluna).tabela);
}

QString coluna(Numerado coluna)
{
    return QString::fromLatin1(achar(coluna).coluna);
}

} // namespace Numeracao
