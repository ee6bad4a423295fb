/*
 * Computes discount interest in exact integer arithmetic and moves discount batches between the
 * Cheque table and an in-memory list. The list's columns are created first; the save and the load
 * then address them by name. A row counts as valued once its interest is filled in, and the save
 * passes over the others. Saving checks each cheque against what the list shows, so a stale list
 * cancels the whole batch, and the list itself is changed only after the commit.
 */
#include "portfolio/DescontoCheque.h"

#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/Mensagem.h"
#include "core/Numeracao.h"
#include "portfolio/MovimentoCheques.h"

namespace DescontoCheque {

namespace {

// a / b rounded to the nearest integer, half to even (b > 0)
__int128 divideParaPar(__int128 a, __int128 b)
{
    // Division runs on the magnitude and the sign returns at the end, so -25 / 10 gives -2 just as
    // 25 / 10 gives 2.
    const bool neg = a < 0;
    if (neg)
        a = -a;
    __int128 q = a / b;
    const __int128 r = a % b;
    // Comparing twice the remainder with b avoids fractions. 25 / 10 leaves q = 2 and r = 5, a tie
    // with q even, so it stays 2; 35 / 10 leaves q = 3, odd, and becomes 4.
    if (2 * r > b || (2 * r == b && (q & 1)))
        ++q;
    return neg ? -q : q;
}

} // namespace

Currency juroQuatroCasas(Currency valor, Currency taxa, int dias)
{
    // A cheque due on or before the base date earns no interest, never a negative one.
    if (dias <= 0)
        return Currency();
    // raw units: valor·taxa·d / (30 · 100 · 10000) in 1/10000
    const __int128 num = __int128(valor.raw()) * __int128(taxa.raw()) * dias;
    // 1000.00 at 3.00 for 15 days: 10000000 × 30000 × 15 = 4500000000000, divided by 30000000,
    // gives 150000, which is 15.0000. The product needs the wide type: 100000000.00 at 10.00 for
    // 365 days reaches 3.65e19, beyond 64 bits.
    const __int128 den = __int128(30) * 100 * Currency::Scale;
    return Currency::fromRaw(int64_t(divideParaPar(num, den)));
}

Currency CalcularJuroDesconto(Currency valor, Currency taxa, int dias)
{
    return Arredonda(2, juroQuatroCasas(valor, taxa, dias));
}

void criarColunas(MemTable& t)
{
    // Clearing first lets the function run again on the same table without doubling its columns.
    // The names are those that salvar and carregarLote use, so a rename must be made in all three.
    t.clearColumns();
    t.addColumn(QStringLiteral("Numero"), ColType::Integer, QStringLiteral("Cheque"), 8, QStringLiteral("000000"));
    t.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 12, QStringLiteral(",0.00"));
    t.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Vencimento"), 12);
    t.addColumn(QStringLiteral("ID"), ColType::Integer);
    t.addColumn(QStringLiteral("Banco"), ColType::String, QStringLiteral("Banco"), 7);
    t.addColumn(QStringLiteral("Agencia"), ColType::String, QStringLiteral("Agência"), 8);
    t.addColumn(QStringLiteral("Conta"), ColType::String, QStringLiteral("Conta"), 10);
    t.addColumn(QStringLiteral("Correntista"), ColType::String, QStringLiteral("Correntista"), 25);
    t.addColumn(QStringLiteral("DataBaseDesconto"), ColType::Date, QStringLiteral("Data Base"), 12);
    t.addColumn(QStringLiteral("LoteDesconto"), ColType::Integer, QStringLiteral("Lote"), 7);
    t.addColumn(QStringLiteral("DiasJuroDesconto"), ColType::Integer, QStringLiteral("Dias"), 5);
    t.addColumn(QStringLiteral("ValorJuroDesconto"), ColType::Money, QStringLiteral("Juro"), 10, QStringLiteral(",0.00"));
    t.addColumn(QStringLiteral("ValorLiquidoDesconto"), ColType::Money, QStringLiteral("Líquido"), 12,
                QStringLiteral(",0.00"));
    t.addColumn(QStringLiteral("NomeCliente"), ColType::String, QStringLiteral("Nome do Cliente"), 25);
    t.addColumn(QStringLiteral("TaxaDesconto"), ColType::Money, QStringLiteral("Taxa"), 8, QStringLiteral(",0.00"));
}

Gravacao salvar(MemTable& cd, Connection* conexao)
{
    Gravacao g;
    // Rows that had no batch number when listed; they receive it on screen after the commit.
    std::vector<int> semLote;
    {
        // The inner block ends the transaction before the list is touched.
        WriteTransaction t(conexao);
        Connection* c = &t.connection();
        // 0 means that no number has been taken yet.
        int lote = 0;
        Query upd(c);
        // The WHERE clause repeats the listed values, so a cheque changed since then matches no
        // row. IS lets an unnumbered cheque (NULL) match its NULL; with = it would never be
        // updated.
        upd.setSql(QStringLiteral(
            "UPDATE Cheque SET DataBaseDesconto = :DataBaseDesconto, LoteDesconto = :LoteDesconto, "
            "TaxaDesconto = :TaxaDesconto, DiasJuroDesconto = :DiasJuroDesconto, "
            "ValorJuroDesconto = :ValorJuroDesconto, ValorLiquidoDesconto = :ValorLiquidoDesconto "
            "WHERE id = :id AND LoteDesconto IS :loteListado AND Valor = :valorListado "
            "AND Vencimento >= :vencListado AND Vencimento < :vencSeguinte"));
        Query existe(QStringLiteral("SELECT 1 FROM Cheque WHERE id = :id"), c);
        for (int r = 0; r < cd.rowCount(); ++r) {
            if (cd.field(r, QStringLiteral("ValorJuroDesconto")).isNull())
                continue;   // not valued: not written
            const QVariant listado = cd.value(r, QStringLiteral("LoteDesconto"));
            QVariant numero = listado;
            if (numero.isNull() || !numero.isValid()) {
                // Taken at the first unnumbered row and shared by the rest. With listed batches
                // 12, none, none and 40 as the next number, the first row keeps 12 and the other
                // two get 40. A list already numbered takes no number and returns lote 0.
                if (lote == 0)
                    lote = int(Numeracao::proximo(t, Numerado::LoteDesconto));
                numero = lote;
                semLote.push_back(r);
            }
            // One statement serves the whole loop, so the previous row's values are cleared first.
            upd.clearParams();
            upd.setParam(QStringLiteral("DataBaseDesconto"), cd.value(r, QStringLiteral("DataBaseDesconto")));
            upd.setParam(QStringLiteral("LoteDesconto"), numero);
            upd.setParam(QStringLiteral("TaxaDesconto"), cd.value(r, QStringLiteral("TaxaDesconto")));
            upd.setParam(QStringLiteral("DiasJuroDesconto"), cd.value(r, QStringLiteral("DiasJuroDesconto")));
            upd.setParam(QStringLiteral("ValorJuroDesconto"), cd.value(r, QStringLiteral("ValorJuroDesconto")));
            upd.setParam(QStringLiteral("ValorLiquidoDesconto"), cd.value(r, QStringLiteral("ValorLiquidoDesconto")));
            upd.setParam(QStringLiteral("id"), cd.value(r, QStringLiteral("ID")));
            // guarded by what the list saw: batch, value and due date
            upd.setParam(QStringLiteral("loteListado"), listado);
            upd.setParam(QStringLiteral("valorListado"), QVariant::fromValue(cd.field(r, QStringLiteral("Valor")).asCurrency()));
            const QDate venc = cd.field(r, QStringLiteral("Vencimento")).asDate();
            upd.setParam(QStringLiteral("vencListado"), venc);
            // The due date is compared as a day, from venc up to the day after, so a stored time
            // of day does not make the guard fail.
            upd.setParam(QStringLiteral("vencSeguinte"), venc.addDays(1));
            // The id selects one cheque, so a count of 0 means that it is gone or no longer as
            // listed; the query below tells the two apart.
            if (upd.exec() > 0) {
                ++g.gravados;
                continue;
            }
            // a row whose cheque no longer exists is skipped; one changed or
            // taken by another batch since the listing refuses the whole save
            existe.setParam(QStringLiteral("id"), cd.value(r, QStringLiteral("ID")));
            existe.open();
            if (!existe.isEmpty())
                throw DbError(MovimentoCheques::MsgListaDesatualizada());
        }
        // A throw in the loop skips this line, so the cheques updated before it are not kept
        // either.
        t.commit();
        g.lote = lote;
    }
    // the rows on screen get their number only once it is in the file
    for (int r : semLote)
        cd.setValue(r, QStringLiteral("LoteDesconto"), g.lote);
    return g;
}

void carregarLote(MemTable& cd, int lote)
{
    // The inner join leaves out cheques whose situation is not in SitCheque, while a cheque
    // without a client stays, with a null NomeCliente.
    Query q(QStringLiteral(
        "SELECT Cheque.id, Cheque.Valor, Cheque.Vencimento, Cheque.Cheque, Cheque.Banco, Cheque.Agencia, "
        "Cheque.Conta, Cheque.Nome, Cliente.Nome AS NomeCliente, Cheque.DataBaseDesconto, Cheque.LoteDesconto, "
        "Cheque.TaxaDesconto, Cheque.DiasJuroDesconto, Cheque.ValorJuroDesconto, Cheque.ValorLiquidoDesconto "
        "FROM Cheque INNER JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "
        "LEFT JOIN Cliente ON Cliente.cod_cli = Cheque.cod_cli "
        "WHERE Cheque.LoteDesconto = :lote ORDER BY Cliente.Nome, Cheque.DataBaseDesconto"));
    q.setParam(QStringLiteral("lote"), lote);
    q.open();
    for (; !q.eof(); q.next()) {
        // Rows are added after those already in the list; a caller that wants this batch alone
        // empties it first.
        const int r = cd.appendRow();
        cd.setValue(r, QStringLiteral("ID"), q.field(QStringLiteral("id")).value());
        cd.setValue(r, QStringLiteral("Valor"), QVariant::fromValue(q.field(QStringLiteral("Valor")).asCurrency()));
        cd.setValue(r, QStringLiteral("Vencimento"), q.field(QStringLiteral("Vencimento")).value());
        cd.setValue(r, QStringLiteral("Numero"), q.field(QStringLiteral("Cheque")).asInteger());
        cd.setValue(r, QStringLiteral("Banco"), q.field(QStringLiteral("Banco")).value());
        cd.setValue(r, QStringLiteral("Agencia"), q.field(QStringLiteral("Agencia")).value());
        cd.setValue(r, QStringLiteral("Conta"), q.field(QStringLiteral("Conta")).value());
        cd.setValue(r, QStringLiteral("Correntista"), q.field(QStringLiteral("Nome")).value());
        cd.setValue(r, QStringLiteral("NomeCliente"), q.field(QStringLiteral("NomeCliente")).value());
        // These names are the same in the table and the list. Values pass unconverted, so a null
        // interest stays null and a later salvar skips that row.
        for (const char* c : {"DataBaseDesconto", "LoteDesconto", "TaxaDesconto", "DiasJuroDesconto",
                              "ValorJuroDesconto", "ValorLiquidoDesconto"})
            cd.setValue(r, QLatin1String(c), q.field(QLatin1String(c)).value());
    }
}

} // namespace DescontoCheque
