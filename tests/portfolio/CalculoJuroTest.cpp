/*
 * Feeds CalcularJuro with hand-built Entrada values and compares the Resultado it returns: days
 * and months of the period, interest, fine, final value, the two panel texts and the rates to be
 * written back. Most tests start from a common March 2024 record and change just the fields under
 * test, with expected amounts worked out by hand. Today's date enters through the hoje field, so
 * the system clock plays no part. Rates that come back as empty optionals mean the record keeps
 * what it has.
 */
#include "FusoHorario.h"
#include "portfolio/CalculoJuro.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <cstdlib>
#include <ctime>
#include <optional>

using CalculoJuro::CalcularJuro;
using CalculoJuro::Entrada;
using CalculoJuro::Padroes;
using CalculoJuro::Resultado;

namespace {

// Amounts go in as text so that no binary fraction is rounded before the comparison. EXPECT is
// used because a fatal gtest assertion cannot stand in a function that returns a value; a text
// that fails to parse marks the test failed, names itself in the message, and the test runs on.
Currency m(const char* texto)
{
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QString::fromLatin1(texto), c)) << texto;
    return c;
}

// The worked example: 1.000,00 at 5 % a month, fine 2 %, fee 3,50, added to the
// value, dated 01/03 and due 01/04, period from emission to due date.
Entrada exemplo()
{
    Entrada e;
    e.emissao = QDate(2024, 3, 1);
    e.vencimento = QDate(2024, 4, 1);
    e.valor = m("1000.00");
    e.percJuro = m("5");
    e.percMulta = m("2");
    e.valorTaxa = m("3.50");
    // The operator is the sign given to the charges: 1 adds them to the value, -1 subtracts them
    // and 0 leaves the value as it is.
    e.operador = 1;
    e.campoJuro = QStringLiteral("Vencimento");
    // Has no effect on a "Vencimento" period; the settings that run up to today use it as their
    // end.
    e.hoje = QDate(2024, 5, 10);
    return e;
}

// 30 days from 01/03: one month exactly
Entrada umMes(const char* valor, const char* perc)
{
    Entrada e = exemplo();
    // A month counts as 30 days, so 01/03 to 31/03 gives exactly 1 and the interest is just value
    // x rate / 100, truncated to the cent.
    e.vencimento = QDate(2024, 3, 31);
    e.valor = m(valor);
    e.percJuro = m(perc);
    // With fine and fee at zero and no defaults set, the final value differs from the value by the
    // interest alone.
    e.percMulta = Currency();
    e.valorTaxa = Currency();
    return e;
}

} // namespace

TEST(CalculoJuro, WorkedExample)
{
    const Resultado r = CalcularJuro(exemplo());
    ASSERT_TRUE(r.calculado);
    EXPECT_EQ(r.dias, 31);
    // 31 / 30 = 1.03333, kept to four decimals. The interest is worked from this rounded figure
    // and not from the day count, so its precision shows in the cents.
    EXPECT_EQ(r.meses, m("1.0333"));
    EXPECT_EQ(r.valorJuro, m("51.66"));     // Int(1000 x 1.0333 x 5 = 5166.5) / 100
    EXPECT_EQ(r.valorMulta, m("20.00"));    // Round(1000 x 2 = 2000) / 100
    EXPECT_EQ(r.valorFinal, m("1075.16"));  // 1000 + 3.50 + 51.66 + 20.00
    EXPECT_EQ(r.painelJuro, QStringLiteral("Juro entre 01/03 e 01/04 ( 31 dias )  R$ 51,66"));
    EXPECT_EQ(r.painelFinal, QStringLiteral("Final R$ 1.075,16"));
    // The record already has all three amounts, so none is handed back for writing.
    EXPECT_FALSE(r.percJuro);
    EXPECT_FALSE(r.percMulta);
    EXPECT_FALSE(r.valorTaxa);
}

TEST(CalculoJuro, AmountsTable)
{
    // An empty painelJuro goes with interest of 0, and an empty painelFinal with a negative final
    // value. The two are independent: the row ending at -10.10 still shows its interest.
    struct Caso {
        const char* nome;
        Entrada entrada;
        const char* juro;
        const char* multa;
        const char* final_;
        const char* painelJuro;
        const char* painelFinal;
    };
    // Takes the Entrada by value, so a row can alter its copy without touching grande or the other
    // rows.
    auto com = [](Entrada e, auto mudar) { mudar(e); return e; };

    // 100.000,00 x 12 months x 10 %: raw 10^9 x 120000 x 100000 = 1.2e19 > 2^63
    Entrada grande = exemplo();
    grande.emissao = QDate(2024, 1, 1);
    // 360 days are exactly 12 months, ending on 26/12 because 2024 is a leap year. The 2 % fine is
    // kept from the example: 100000 + 120000 + 2000 = 222000.
    grande.vencimento = QDate(2024, 1, 1).addDays(360);
    grande.valor = m("100000.00");
    grande.percJuro = m("10");
    grande.valorTaxa = Currency();

    // Interest is cut down to the cent while the fine rounds half to even, so the same 13.5 cents
    // give 0.13 of interest and 0.14 of fine. Fractions of a cent in the value itself survive in
    // valorFinal, as in 1.9999 + 0.01 = 2.0099; only the panel shows 2,01.
    const Caso casos[] = {
        {"exemplo", exemplo(), "51.66", "20.00", "1075.16",
         "Juro entre 01/03 e 01/04 ( 31 dias )  R$ 51,66", "Final R$ 1.075,16"},
        {"operador -1 desconta", com(exemplo(), [](Entrada& e) { e.operador = -1; }),
         "51.66", "20.00", "924.84",  // 1000 - (3.50 + 51.66 + 20.00)
         "Juro entre 01/03 e 01/04 ( 31 dias )  R$ 51,66", "Final R$ 924,84"},
        {"operador nulo", com(exemplo(), [](Entrada& e) { e.operador = 0; }),
         "51.66", "20.00", "1000.00",
         "Juro entre 01/03 e 01/04 ( 31 dias )  R$ 51,66", "Final R$ 1.000,00"},
        {"final negativo sem painel",
         com(umMes("10.00", "1"), [](Entrada& e) { e.operador = -1; e.valorTaxa = m("20"); }),
         "0.10", "0", "-10.10", "Juro entre 01/03 e 31/03 ( 30 dias )  R$ 0,10", ""},
        // 999.90 x 1 x 1 = 999.9 -> 999 -> 9.99
        {"juro truncado", umMes("999.90", "1"), "9.99", "0", "1009.89",
         "Juro entre 01/03 e 31/03 ( 30 dias )  R$ 9,99", "Final R$ 1.009,89"},
        // 0.4999 and 0.9999 of a cent drop; 1.9999 gives one cent
        {"0,4999 centavo", umMes("0.4999", "1"), "0", "0", "0.4999", "", "Final R$ 0,50"},
        {"0,9999 centavo", umMes("0.9999", "1"), "0", "0", "0.9999", "", "Final R$ 1,00"},
        {"1,9999 centavo", umMes("1.9999", "1"), "0.01", "0", "2.0099",
         "Juro entre 01/03 e 31/03 ( 30 dias )  R$ 0,01", "Final R$ 2,01"},
        // 15 days: M = 0.5; 1.9999 x 0.5 x 1 = 0.99995 exactly, never taken as 1
        {"0,99995 centavo", com(umMes("1.9999", "1"), [](Entrada& e) { e.vencimento = QDate(2024, 3, 16); }),
         "0", "0", "1.9999", "", "Final R$ 2,00"},
        // fine of exactly half a cent: 6.25 x 2 = 12.5 -> 12; 6.75 x 2 = 13.5 -> 14
        {"multa meio centavo para baixo", com(umMes("6.25", "2"), [](Entrada& e) { e.percMulta = m("2"); }),
         "0.12", "0.12", "6.49", "Juro entre 01/03 e 31/03 ( 30 dias )  R$ 0,12", "Final R$ 6,49"},
        {"multa meio centavo para cima", com(umMes("6.75", "2"), [](Entrada& e) { e.percMulta = m("2"); }),
         "0.13", "0.14", "7.02", "Juro entre 01/03 e 31/03 ( 30 dias )  R$ 0,13", "Final R$ 7,02"},
        // X = 1.0001 x 0.5 = 0.50005 -> 0.5000 (4 decimals, even) -> Round 0 -> no fine
        {"multa arredondada a 4 casas", com(umMes("1000.00", "1"), [](Entrada& e) {
             // The value given to umMes is replaced here. Interest is 1.0001 x 1 x 1 = 1.0001, cut
             // to one cent, so the missing fine comes from its own rounding and not from an
             // absence of interest.
             e.valor = m("1.0001"); e.percMulta = m("0.5"); }),
         "0.01", "0", "1.0101", "Juro entre 01/03 e 31/03 ( 30 dias )  R$ 0,01", "Final R$ 1,01"},
        // one day: M = 0.0333; 10 x 0.0333 x 1 = 0.333 -> 0; no fine, the fee still counts
        {"juro zero com taxa", com(umMes("10.00", "1"), [](Entrada& e) {
             // The fine depends on there being interest: taken alone it would be 10 x 2 = 20
             // cents, and the final value 12.70 instead of 12.50.
             e.vencimento = QDate(2024, 3, 2); e.percMulta = m("2"); e.valorTaxa = m("2.50"); }),
         "0", "0", "12.50", "", "Final R$ 12,50"},
        {"estouro de 64 bits", grande, "120000.00", "2000.00", "222000.00",
         "Juro entre 01/01 e 26/12 ( 360 dias )  R$ 120.000,00", "Final R$ 222.000,00"},
        {"estouro maior", com(grande, [](Entrada& e) { e.valor = m("1000000.00"); }),
         "1200000.00", "20000.00", "2220000.00",
         "Juro entre 01/01 e 26/12 ( 360 dias )  R$ 1.200.000,00", "Final R$ 2.220.000,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Resultado r = CalcularJuro(c.entrada);
        // A fatal failure here leaves the whole test, so the rows after it are not run.
        ASSERT_TRUE(r.calculado);
        EXPECT_EQ(r.valorJuro, m(c.juro));
        EXPECT_EQ(r.valorMulta, m(c.multa));
        EXPECT_EQ(r.valorFinal, m(c.final_));
        EXPECT_EQ(r.painelJuro, QString::fromUtf8(c.painelJuro));
        EXPECT_EQ(r.painelFinal, QString::fromUtf8(c.painelFinal));
    }
}

TEST(CalculoJuro, PeriodSettings)
{
    // dated 01/03, due 01/04, today 10/05
    struct Caso { const char* campo; QDate inicio; QDate fim; int dias; const char* meses; const char* juro; };
    // Emissao runs from emission to today and VencimentoHoje from due date to today; other texts,
    // the empty one included, fall back to emission to due date. For 39 days the months are 39 /
    // 30 = 1.3 and the interest 1000 x 1.3 x 5 = 6500 cents.
    const Caso casos[] = {
        {"Emissao", QDate(2024, 3, 1), QDate(2024, 5, 10), 70, "2.3333", "116.66"},        // 1000 x 2.3333 x 5 = 11666.5
        {"VencimentoHoje", QDate(2024, 4, 1), QDate(2024, 5, 10), 39, "1.3", "65.00"},
        {"Vencimento", QDate(2024, 3, 1), QDate(2024, 4, 1), 31, "1.0333", "51.66"},
        {"", QDate(2024, 3, 1), QDate(2024, 4, 1), 31, "1.0333", "51.66"},
        {"emissao", QDate(2024, 3, 1), QDate(2024, 4, 1), 31, "1.0333", "51.66"},   // exact name only
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        Entrada e = exemplo();
        e.campoJuro = QString::fromLatin1(c.campo);
        const Resultado r = CalcularJuro(e);
        ASSERT_TRUE(r.calculado);
        EXPECT_EQ(r.inicio, c.inicio);
        EXPECT_EQ(r.fim, c.fim);
        EXPECT_EQ(r.dias, c.dias);
        EXPECT_EQ(r.meses, m(c.meses));
        EXPECT_EQ(r.valorJuro, m(c.juro));
        // Swapping the dot for a comma is enough only while the expected interest stays below
        // 1000; a larger amount would also need the thousands separator.
        EXPECT_EQ(r.painelJuro, QStringLiteral("Juro entre %1 e %2 ( %3 dias )  R$ %4")
                                    .arg(c.inicio.toString("dd/MM"), c.fim.toString("dd/MM"))
                                    .arg(c.dias)
                                    .arg(QString::fromLatin1(c.juro).replace('.', ',')));
    }
}

TEST(CalculoJuro, StopsWritingNothing)
{
    // percJuro is the rate expected back for writing, empty when the record's own rate is left
    // alone.
    struct Caso { const char* nome; Entrada entrada; std::optional<Currency> percJuro; };
    auto com = [](auto mudar) { Entrada e = exemplo(); mudar(e); return e; };
    // Periods of zero or negative length, null dates, values not above zero and charging switched
    // off all stop the rule. A default replaces only a rate of exactly zero: -1 is not replaced by
    // the 5 on offer, and stops it too.
    const Caso casos[] = {
        {"emissão igual ao vencimento", com([](Entrada& e) { e.vencimento = e.emissao; }), {}},
        {"vencimento futuro, período VencimentoHoje",
         com([](Entrada& e) { e.campoJuro = "VencimentoHoje"; e.hoje = QDate(2024, 3, 20); }), {}},
        {"emissão futura, período Emissao",
         com([](Entrada& e) { e.campoJuro = "Emissao"; e.hoje = QDate(2024, 2, 1); }), {}},
        {"emissão nula", com([](Entrada& e) { e.emissao = QDate(); }), {}},
        {"vencimento nulo", com([](Entrada& e) { e.vencimento = QDate(); }), {}},
        {"valor zero", com([](Entrada& e) { e.valor = Currency(); }), {}},
        {"valor negativo", com([](Entrada& e) { e.valor = m("-10"); }), {}},
        {"cobrança desligada", com([](Entrada& e) { e.cobranca = false; }), {}},
        {"juro zero sem padrão", com([](Entrada& e) { e.percJuro = Currency(); }), {}},
        {"juro negativo", com([](Entrada& e) { e.percJuro = m("-1"); e.padroes.percJuroMensal = m("5"); }), {}},
        // the default rate is written before the period stops the rule
        {"padrão gravado, período vazio", com([](Entrada& e) {
             // The result can carry a rate even though calculado is false, so a caller that looks
             // at calculado alone would miss the 4 to be stored.
             e.percJuro = Currency(); e.padroes.percJuroMensal = m("4"); e.vencimento = e.emissao; }),
         m("4")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Resultado r = CalcularJuro(c.entrada);
        EXPECT_FALSE(r.calculado);
        EXPECT_TRUE(r.painelJuro.isEmpty());
        EXPECT_TRUE(r.painelFinal.isEmpty());
        EXPECT_EQ(r.percJuro, c.percJuro);
        EXPECT_FALSE(r.valorTaxa);
        EXPECT_FALSE(r.percMulta);
    }
}

TEST(CalculoJuro, DefaultsReplaceZeros)
{
    // The order here is rate, fine, fee, while grava below goes rate, fee, fine; mixing them up
    // swaps 2 and 3.50.
    const Padroes dm{m("5"), m("2"), m("3.50")};
    struct Caso {
        const char* nome;
        const char *percJuro, *percMulta, *valorTaxa;    // the record's
        std::optional<Currency> grava[3];                // written: percJuro, valorTaxa, percMulta
        const char* final_;
    };
    const Caso casos[] = {
        {"nada a trocar", "5", "2", "3.50", {{}, {}, {}}, "1075.16"},
        {"três padrões", "0", "0", "0", {m("5"), m("3.50"), m("2")}, "1075.16"},
        {"só o juro", "0", "2", "3.50", {m("5"), {}, {}}, "1075.16"},
        {"só a taxa", "5", "2", "0", {{}, m("3.50"), {}}, "1075.16"},
        {"só a multa", "5", "0", "3.50", {{}, {}, m("2")}, "1075.16"},
        {"valores do registro ficam", "1", "1", "1", {{}, {}, {}}, "1021.33"},  // 1000 + 1 + 10.33 + 10.00
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Entrada e = exemplo();
        e.percJuro = m(c.percJuro);
        e.percMulta = m(c.percMulta);
        e.valorTaxa = m(c.valorTaxa);
        e.padroes = dm;
        const Resultado r = CalcularJuro(e);
        ASSERT_TRUE(r.calculado);
        // Comparing optionals checks both things at once: an empty one equals only an empty one,
        // so an unneeded write fails as surely as a wrong amount.
        EXPECT_EQ(r.percJuro, c.grava[0]);
        EXPECT_EQ(r.valorTaxa, c.grava[1]);
        EXPECT_EQ(r.percMulta, c.grava[2]);
        EXPECT_EQ(r.valorFinal, m(c.final_));
    }

    // interest that truncates to 0: the fee default is taken, the fine's is not
    Entrada e = umMes("10.00", "1");
    // One day at 1 % on 10.00 gives 0.333 of a cent, cut to 0. umMes left fee and fine at zero, so
    // both defaults are candidates.
    e.vencimento = QDate(2024, 3, 2);
    e.padroes = dm;
    const Resultado r = CalcularJuro(e);
    ASSERT_TRUE(r.calculado);
    EXPECT_EQ(r.valorJuro, Currency());
    EXPECT_EQ(r.valorTaxa, m("3.50"));
    EXPECT_FALSE(r.percMulta);
    EXPECT_EQ(r.valorMulta, Currency());
    EXPECT_EQ(r.valorFinal, m("13.50"));
    EXPECT_TRUE(r.painelJuro.isEmpty());
    EXPECT_EQ(r.painelFinal, QStringLiteral("Final R$ 13,50"));
}

TEST(CalculoJuro, TitleUsesItsOwnRates)
{
    // The title form passes no defaults: dated 45 days ago, 1000 at 2 %, fine 2 %.
    Entrada e;
    e.hoje = QDate(2024, 5, 10);
    // 45 days are 1.5 months: 1000 x 1.5 x 2 = 3000 cents of interest. The fee is never set and
    // adds nothing to the total.
    e.emissao = e.hoje.addDays(-45);
    e.vencimento = e.hoje;
    e.valor = m("1000");
    e.percJuro = m("2");
    e.percMulta = m("2");
    e.operador = 1;
    e.campoJuro = QStringLiteral("Emissao");
    Resultado r = CalcularJuro(e);
    ASSERT_TRUE(r.calculado);
    EXPECT_EQ(r.meses, m("1.5"));
    EXPECT_EQ(r.valorJuro, m("30.00"));
    EXPECT_EQ(r.valorMulta, m("20.00"));
    EXPECT_EQ(r.valorFinal, m("1050.00"));
    EXPECT_EQ(r.painelJuro, QStringLiteral("Juro entre 26/03 e 10/05 ( 45 dias )  R$ 30,00"));
    EXPECT_EQ(r.painelFinal, QStringLiteral("Final R$ 1.050,00"));

    // a zero rate stays zero: nothing is computed
    e.percJuro = Currency();
    r = CalcularJuro(e);
    EXPECT_FALSE(r.calculado);
    EXPECT_FALSE(r.percJuro);
    EXPECT_TRUE(r.painelJuro.isEmpty());
    EXPECT_TRUE(r.painelFinal.isEmpty());
}

TEST(CalculoJuro, DaysAcrossASkippedMidnight)
{
    // In Sao Paulo 2018-11-04 began at 01:00; whole days are still whole days.
    FusoHorario fuso("America/Sao_Paulo");
    struct Caso { QDate emissao, vencimento; const char* campo; QDate hoje; int dias; const char* painel; };
    // From midnight on 03/11 to midnight on 05/11 only 47 hours pass, and 04/11 itself has 23, so
    // dividing elapsed hours by 24 and truncating would lose a day in each row. Two days are 2 /
    // 30 = 0.0667 months, rounded up in the fourth decimal.
    const Caso casos[] = {
        {QDate(2018, 11, 3), QDate(2018, 11, 5), "Vencimento", QDate(2018, 12, 1), 2,
         "Juro entre 03/11 e 05/11 ( 2 dias )  R$ 6,67"},   // 1000 x 0.0667 x 10 = 667
        {QDate(2018, 11, 4), QDate(2018, 11, 30), "Emissao", QDate(2018, 11, 5), 1,
         "Juro entre 04/11 e 05/11 ( 1 dias )  R$ 3,33"},
        {QDate(2018, 10, 1), QDate(2018, 11, 4), "VencimentoHoje", QDate(2018, 11, 5), 1,
         "Juro entre 04/11 e 05/11 ( 1 dias )  R$ 3,33"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.painel);
        Entrada e = exemplo();
        e.emissao = c.emissao;
        e.vencimento = c.vencimento;
        e.campoJuro = QString::fromLatin1(c.campo);
        e.hoje = c.hoje;
        e.percJuro = m("10");
        const Resultado r = CalcularJuro(e);
        ASSERT_TRUE(r.calculado);
        EXPECT_EQ(r.dias, c.dias);
        EXPECT_EQ(r.painelJuro, QString::fromUtf8(c.painel));
    }
}

#include "base/Formats.h"

TEST(CalculoJuro, PanelAmountsAsTheMask)
{
    // with operator 0 the final value is the value itself
    const char* const valores[] = {"0.0049", "0.005", "0.0051", "0.015", "1", "9.995", "999.99", "999.995",
                                   "1000", "12345.6789", "999999.995", "1234567.891", "100000000000"};
    for (const char* v : valores) {
        SCOPED_TRACE(v);
        Entrada e = exemplo();
        // A huge rate gives even the smallest value some interest to print: 0.0049 x 1.0333 x
        // 100000 is about 506 cents, or 5.06.
        e.percJuro = m("100000");
        e.operador = 0;
        e.valor = m(v);
        const Resultado r = CalcularJuro(e);
        ASSERT_TRUE(r.calculado);
        EXPECT_EQ(r.painelFinal, "Final " + Formats::formatCurrency(QStringLiteral("R$ #,#0.00"), m(v)));
        // Interest of zero leaves the panel empty, so its ending is compared only when there is an
        // amount.
        if (r.valorJuro > Currency()) {
            EXPECT_TRUE(r.painelJuro.endsWith("  " + Formats::formatCurrency(QStringLiteral("R$ #,#0.00"), r.valorJuro)))
                << qPrintable(r.painelJuro);
        }
    }
}
