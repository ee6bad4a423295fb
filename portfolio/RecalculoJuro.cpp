/*
 * Recalculates the interest of the listed cheques and stores just the rows whose values changed.
 * recalcular reads the cheques inside a write transaction, runs CalculoJuro on each, and collects
 * the changes as a JSON array. One UPDATE then expands that array and writes all the rows before
 * the commit. A null in the array means "keep the stored value", a convention shared by the code
 * that builds a row and the coalesce calls in the statement.
 */
#include "portfolio/RecalculoJuro.h"

#include "base/Progresso.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "portfolio/CalculoJuro.h"
#include "portfolio/EntradaRecebida.h"

#include <QHash>

namespace RecalculoJuro {

namespace {

// what the interest reads and stores
const char* const SelecaoJuro =
    "SELECT Cheque.id, Cheque.Emissao, Cheque.Vencimento, Cheque.Valor, Cheque.percJuro, Cheque.PercMulta, "
    "Cheque.ValorTaxa, Cheque.Operador, Cheque.ValorJuro, Cheque.ValorMulta, Cheque.ValorFinal";

// each changed cheque as [id, percJuro, PercMulta, ValorTaxa, ValorJuro, ValorMulta, ValorFinal]
const char* const Gravacao =
    "UPDATE Cheque SET percJuro = coalesce(n.pj, Cheque.percJuro), PercMulta = coalesce(n.pm, Cheque.PercMulta), "
    "ValorTaxa = coalesce(n.vt, Cheque.ValorTaxa), ValorJuro = coalesce(n.vj, Cheque.ValorJuro), "
    "ValorMulta = coalesce(n.vm, Cheque.ValorMulta), ValorFinal = coalesce(n.vf, Cheque.ValorFinal) "
    "FROM (SELECT value ->> 0 AS id, value ->> 1 AS pj, value ->> 2 AS pm, value ->> 3 AS vt, value ->> 4 AS vj, "
    "value ->> 5 AS vm, value ->> 6 AS vf FROM json_each(:dados)) AS n WHERE Cheque.id = n.id";

// an amount as a JSON number, exact to its four decimals
QString decimal(Currency c)
{
    const qint64 r = c.raw();
    // Negating the lowest qint64 would overflow, so 1 is added first, the sum negated, and the 1
    // restored in unsigned arithmetic.
    const quint64 a = r < 0 ? quint64(-(r + 1)) + 1 : quint64(r);
    // The sign is written apart because the whole part may be 0: raw -5000 gives "-0.5000". The
    // fraction is padded to four digits, so raw 50 gives "0.0050" and not "0.50".
    return (r < 0 ? QStringLiteral("-") : QString()) + QString::number(a / Currency::Scale) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % Currency::Scale, 4, 10, QLatin1Char('0'));
}

Currency moeda(const Field& f)
{
    return f.asCurrency();
}

} // namespace

QString origem()
{
    // The left joins keep cheques that have no origin or client; the inner join leaves out a
    // cheque whose situation is not in SitCheque. The joined tables are there for conditions to
    // refer to, as the selection above takes columns of Cheque alone.
    return QStringLiteral(" FROM Cheque INNER JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "
                          "LEFT JOIN Origem ON Origem.COD_ORI = Cheque.COD_ORI "
                          "LEFT JOIN Cliente ON Cliente.cod_cli = Cheque.cod_cli");
}

std::optional<int> recalcular(const FiltroPesquisa::Condicoes& c, const QSet<qint64>& listados, bool cobranca,
                              Progresso& progresso, Connection* connection)
{
    int gravados = 0;
    WriteTransaction t(connection);
    // read again inside the transaction: a cheque deleted since is not there,
    // and another installation's change is the input, never overwritten
    QString sql = QLatin1String(SelecaoJuro) + origem();
    // With an empty filter all joined cheques are read, and `listados` alone narrows them down.
    if (!c.vazio())
        sql += QStringLiteral(" WHERE ") + c.where();
    Query q(sql, connection);
    for (const auto& [nome, valor] : c.parametros)
        q.setParam(nome, valor);
    q.open();
    Query upd(QLatin1String(Gravacao), connection);
    QString dados = QStringLiteral("[");
    // the columns by position and the settings once, not per row
    QHash<QString, int> colunas;
    for (int i = 0; i < q.fieldCount(); ++i)
        colunas.insert(q.fieldNames().at(i), i);
    // A name not found in exactly this spelling falls back to the query's own lookup. The lambda
    // holds references, so it must not outlive q and colunas.
    const EntradaRecebida::LerCampo campo = [&q, &colunas](const QString& n) {
        const auto it = colunas.constFind(n);
        return it == colunas.cend() ? q.field(n) : q.field(it.value());
    };
    const QString campoJuro = EntradaRecebida::campoJuroAtual();
    progresso.inicio(q.recordCount(), QStringLiteral("Recalculando os juros..."));
    int feitos = 0;
    for (q.first(); !q.eof(); q.next()) {
        // Nothing has been written at this point, as the only UPDATE comes after the loop;
        // cancelling discards just the calculations.
        if (progresso.cancelado()) {
            progresso.fim();
            return std::nullopt;   // the transaction rolls back
        }
        // Counted before the test on `listados`, so skipped rows advance the bar too and it can
        // reach recordCount().
        progresso.avanco(++feitos);
        const QVariant id = campo(QStringLiteral("id")).value();
        // A cheque that matches the filter now but was not in the caller's set is left alone.
        if (!listados.contains(id.toLongLong()))
            continue;
        const CalculoJuro::Resultado r = CalculoJuro::CalcularJuro(
            EntradaRecebida::entradaJuroCheque(campo, cobranca, campoJuro));
        // Starts false for each cheque; any one of the six values that differs is enough to write
        // the row.
        bool mudou = false;
        // the new value when the rule gives one that differs; null keeps the stored one
        auto valor = [&](const char* nome, const std::optional<Currency>& novo) -> QString {
            if (!novo)
                return QStringLiteral("null");
            // A stored null counts as a change even when the new value is 0. With 10 stored and 10
            // calculated, the value still goes into the row text but does not mark it as changed.
            const Field f = campo(QLatin1String(nome));
            if (f.isNull() || moeda(f) != *novo)
                mudou = true;
            return decimal(*novo);
        };
        // These three results are plain amounts that cannot say "none", so when nothing was
        // calculated they are turned into null and the stored ones survive.
        auto calculado = [&](Currency v) { return r.calculado ? std::optional<Currency>(v) : std::nullopt; };
        // The order must match the positions 0 to 6 that the UPDATE reads; swapping two values
        // would store them in each other's column. A row may look like
        // [7,2.0000,null,null,10.0000,0.0000,510.0000].
        const QString linha = QLatin1Char('[') + QString::number(id.toLongLong()) + QLatin1Char(',') +
                              valor("percJuro", r.percJuro) + QLatin1Char(',') +
                              valor("PercMulta", r.percMulta) + QLatin1Char(',') +
                              valor("ValorTaxa", r.valorTaxa) + QLatin1Char(',') +
                              valor("ValorJuro", calculado(r.valorJuro)) + QLatin1Char(',') +
                              valor("ValorMulta", calculado(r.valorMulta)) + QLatin1Char(',') +
                              valor("ValorFinal", calculado(r.valorFinal)) + QLatin1Char(']');
        // Can only be tested here, since building the row is what sets the flag.
        if (!mudou)
            continue;
        // gravados also serves as the separator test: no comma before the first row kept.
        if (gravados > 0)
            dados += QLatin1Char(',');
        dados += linha;
        ++gravados;
    }
    // With no changes the lone "[" is dropped and no UPDATE runs, but the transaction is still
    // closed by the commit.
    if (gravados > 0) {
        // the changed rows in one statement; the values come as one parameter
        dados += QLatin1Char(']');
        upd.setParam(QStringLiteral("dados"), dados);
        upd.exec();
    }
    t.commit();
    progresso.fim();
    // 0 means the run finished and found nothing to change, unlike nullopt, which means it was
    // cancelled.
    return gravados;
}

} // namespace RecalculoJuro
