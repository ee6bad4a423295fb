/*
 * Builds a cheque table in memory and lays out a two-level grouped report over it, with no
 * database and no random values, so each run works on the same data. cheques() fills the table on
 * its first call and hands out that same table afterwards; montar() describes the report over
 * whatever table it is given. The two are tied by column names, so a renamed column has to change
 * in both. The rows are produced in due-date order, which keeps the rows of a month and of a day
 * next to each other.
 */
#pragma once
// Shared by the report benchmarks: 50,000 cheques of a year in a list, and the
// grouped report (month and day, sums and counts) over them, the yardstick the
// program's own reports are measured against.

#include "base/db/MemTable.h"
#include "base/report/Report.h"

#include <QDate>

namespace RelatorioAgrupado {

constexpr int Rows = 50000;

// cheques of a year, in due-date order: 12 columns of every kind
inline MemTable& cheques()
{
    // Built once, on the first call. The reference returned is not const, so a change made by one
    // caller is seen by the next.
    static MemTable t = [] {
        MemTable m;
        m.addColumn(QStringLiteral("NomeCli"), ColType::String, QStringLiteral("Cliente"));
        m.addColumn(QStringLiteral("Banco"), ColType::String);
        m.addColumn(QStringLiteral("Agencia"), ColType::String, QStringLiteral("Agência"));
        m.addColumn(QStringLiteral("Conta"), ColType::String);
        m.addColumn(QStringLiteral("Cheque"), ColType::String);
        m.addColumn(QStringLiteral("Emissao"), ColType::Date, QStringLiteral("Emissão"));
        m.addColumn(QStringLiteral("Vencimento"), ColType::Date);
        m.addColumn(QStringLiteral("Mes"), ColType::Integer);
        m.addColumn(QStringLiteral("Valor"), ColType::Money);
        m.addColumn(QStringLiteral("Taxa"), ColType::Float);
        m.addColumn(QStringLiteral("NomeCorrentista"), ColType::String, QStringLiteral("Correntista"));
        m.addColumn(QStringLiteral("Destino"), ColType::String);
        const QDate start(2024, 1, 1);
        for (int i = 0; i < Rows; ++i) {
            int r = m.appendRow();
            // Integer division spreads the rows over the 366 days of 2024 without ever going back:
            // rows 0 to 136 fall on 1 January, row 137 on 2 January (137 * 366 / 50000 = 1), and
            // row 49,999 on 31 December.
            QDate venc = start.addDays(i * 366 / Rows);
            // The numbers 0 to 11 are positions in the addColumn order above; a column inserted
            // there shifts them.
            m.setValue(r, 0, QStringLiteral("Cliente número %1 da carteira").arg(i % 997));
            m.setValue(r, 1, QStringLiteral("%1").arg(i % 400, 3, 10, QChar('0')));
            m.setValue(r, 2, QStringLiteral("%1").arg(i % 9000, 4, 10, QChar('0')));
            // Row 20,000 gives 140000 % 100000 = 40000, padded to "040000-0".
            m.setValue(r, 3, QStringLiteral("%1-%2").arg(i * 7 % 100000, 6, 10, QChar('0')).arg(i % 10));
            m.setValue(r, 4, QStringLiteral("%1").arg(i % 1000000, 6, 10, QChar('0')));
            m.setValue(r, 5, venc.addDays(-30));
            m.setValue(r, 6, venc);
            m.setValue(r, 7, venc.month());
            // Widened to 64 bits before the multiplication. The raw amounts start at 10,000 and
            // grow by 1,234 a row, so none is zero or negative.
            m.setValue(r, 8, QVariant::fromValue(Currency::fromRaw(int64_t(i % 50000) * 1234 + 10000)));
            m.setValue(r, 9, (i % 300) / 100.0);
            m.setValue(r, 10, QStringLiteral("Correntista %1 de tal e qual").arg(i % 5003));
            // Every seventh row gets a long text, to give the wrapped Destino column of the report
            // something to wrap.
            m.setValue(r, 11, i % 7 == 0 ? QStringLiteral("Depositado na conta da empresa no banco do brasil, "
                                                          "agência central, para cobrir o fornecedor")
                                         : QStringLiteral("Carteira"));
        }
        return m;
    }();
    return t;
}

// The grouped report over t.
inline void montar(report::Report& r, MemTable& t)
{
    r.setDocumentName(QStringLiteral("Relatório de Cheques"));
    r.setOrientation(QPageLayout::Landscape);
    r.setData(t);
    r.title().text(QStringLiteral("Relatório de Cheques que vencem entre 01/01/2024 e 31/12/2024"), 0).bold().italic().size(14);
    r.title().text(QStringLiteral("Empresa de Teste"), 0).top(7).bold().italic();
    r.title().line().atBottom();
    auto& ph = r.pageHeader().bold();
    // heads and xs are paired by index, and the loop's 9 is their common length. "Valor" is added
    // apart because it is right-aligned; it fills the gap between 130 and 180.
    const char* heads[] = {"Cliente", "Banco", "Agência", "Conta", "Cheque", "Emissão", "Vencimento", "Correntista", "Destino"};
    const double xs[] = {0, 48, 60, 75, 95, 110, 130, 180, 225};
    for (int i = 0; i < 9; ++i)
        ph.text(QString::fromUtf8(heads[i]), xs[i], 20);
    ph.text(QStringLiteral("Valor"), 150, 27).right();
    ph.line().atBottom();
    auto& mes = r.addGroup(QStringLiteral("Mes")).keepTogether();
    // Mes is only a month number, so the heading prints Vencimento, which also carries the year.
    mes.header().field(QStringLiteral("Vencimento"), 0, 80).format(QStringLiteral("mmmm - yyyy")).bold().italic();
    mes.footer().text(QStringLiteral("Total em Cheques do Mês:"), 90, 55);
    // Same position and width as Valor in the detail, so the totals stand under the amounts. The
    // day footer and the summary do the same.
    mes.footer().sum(QStringLiteral("Valor"), 150, 27).format(QStringLiteral("$#,0.00;-$#,0.00")).right();
    mes.footer().text(QStringLiteral("Nº de Cheques do Mês:"), 190, 45);
    mes.footer().count(240, 20).right();
    auto& dia = r.addGroup(QStringLiteral("Vencimento")).keepTogether();
    dia.header().field(QStringLiteral("Vencimento"), 5, 100).format(QStringLiteral("dddd', 'dd' de 'mmmm' de 'yyyy")).italic();
    // The quoted parts are literal text, so one field prints both the label and the date.
    dia.footer().field(QStringLiteral("Vencimento"), 90, 55).format(QStringLiteral("'Total do dia 'dd' de 'mmmm':"));
    dia.footer().sum(QStringLiteral("Valor"), 150, 27).format(QStringLiteral("$#,0.00;-$#,0.00")).right();
    auto& d = r.detail();
    // Each column starts at the x of its heading and ends short of the next one: Banco ends at 48
    // + 11 = 59 and Agencia starts at 60. The last ends at 225 + 59 = 284, the same right edge as
    // the page count below (200 + 84).
    d.field(QStringLiteral("NomeCli"), 0, 47);
    d.field(QStringLiteral("Banco"), 48, 11);
    d.field(QStringLiteral("Agencia"), 60, 14);
    d.field(QStringLiteral("Conta"), 75, 19);
    d.field(QStringLiteral("Cheque"), 95, 14);
    d.field(QStringLiteral("Emissao"), 110, 19);
    d.field(QStringLiteral("Vencimento"), 130, 19);
    d.field(QStringLiteral("Valor"), 150, 27).format(QStringLiteral("#,0.00;(#,0.00)")).right();
    d.field(QStringLiteral("NomeCorrentista"), 180, 44).wrap();
    d.field(QStringLiteral("Destino"), 225, 59).wrap();
    d.line().atBottom().thickness(0.1).dotted();
    r.summary().text(QStringLiteral("Total em Cheques:"), 90, 55).bold();
    r.summary().sum(QStringLiteral("Valor"), 150, 27).format(QStringLiteral("$#,0.00;-$#,0.00")).right().bold();
    r.summary().text(QStringLiteral("Nº de Cheques:"), 190, 45).bold();
    r.summary().count(240, 20).right().bold();
    r.pageFooter().line();
    r.pageFooter().printDateTime(0, 60).top(1);
    r.pageFooter().pageOfPages(200, 84).top(1).right();

}

} // namespace RelatorioAgrupado
