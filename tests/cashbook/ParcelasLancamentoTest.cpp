// The rules of payable instalments: periods, due dates counted from the saved
// date, cheque numbers, the checks before writing, the instalments written in
// the caller's transaction and the paid state of several entries at once.

#include "Consultas.h"
#include "FusoHorario.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "base/Clock.h"
#include "base/db/DbError.h"
#include "base/db/WriteTransaction.h"
#include "cashbook/ParcelasLancamento.h"

#include <gtest/gtest.h>

using namespace ParcelasLancamento;

namespace {

// One row of the due-date table. The period is given as the text of the repeat option, so each row
// exercises periodoDoItem as well as vencimento; passos counts whole periods after salvo.
struct CasoVencimento {
    const char* item;
    QDate salvo;
    int passos;
    QDate esperado;
};

class Vencimentos : public ::testing::TestWithParam<CasoVencimento> {};

TEST_P(Vencimentos, EachInstalmentCountsFromTheSavedDate)
{
    const CasoVencimento& c = GetParam();
    // The option text goes through fromUtf8 because "Não se repete" holds a non-ASCII letter,
    // which a Latin-1 reading would turn into other characters.
    EXPECT_EQ(vencimento(c.salvo, periodoDoItem(QString::fromUtf8(c.item)), c.passos), c.esperado)
        << c.item << " +" << c.passos;
}

// Month ends show why each date is counted from the saved one: 31 January plus 1 gives 28
// February, yet plus 2 gives 31 March, where stepping on from February would give the 28th. A
// fortnight is 15 days, so 10 May plus 2 is 30 days later, 9 June. The 359 steps are what the last
// of 360 instalments needs, the largest count validar accepts. An item that doesn't repeat returns
// the saved date whatever the step.
INSTANTIATE_TEST_SUITE_P(
    Tabela, Vencimentos,
    ::testing::Values(CasoVencimento{"Sim, Mensalmente", QDate(2025, 1, 31), 1, QDate(2025, 2, 28)},
                      CasoVencimento{"Sim, Mensalmente", QDate(2025, 1, 31), 2, QDate(2025, 3, 31)},
                      CasoVencimento{"Sim, Mensalmente", QDate(2025, 1, 31), 3, QDate(2025, 4, 30)},
                      CasoVencimento{"Sim, Mensalmente", QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
                      CasoVencimento{"Sim, Anualmente", QDate(2025, 5, 10), 1, QDate(2026, 5, 10)},
                      CasoVencimento{"Sim, Anualmente", QDate(2025, 5, 10), 2, QDate(2027, 5, 10)},
                      CasoVencimento{"Sim, Semanalmente", QDate(2025, 5, 10), 1, QDate(2025, 5, 17)},
                      CasoVencimento{"Sim, Semanalmente", QDate(2025, 5, 10), 2, QDate(2025, 5, 24)},
                      CasoVencimento{"Sim, Quinzenalmente", QDate(2025, 5, 10), 2, QDate(2025, 6, 9)},
                      CasoVencimento{"Sim, Bimestralmente", QDate(2024, 12, 31), 1, QDate(2025, 2, 28)},
                      CasoVencimento{"Sim, Trimestralmente", QDate(2025, 11, 30), 1, QDate(2026, 2, 28)},
                      CasoVencimento{"Sim, Semestralmente", QDate(2025, 8, 31), 1, QDate(2026, 2, 28)},
                      CasoVencimento{"Sim, Mensalmente", QDate(2025, 1, 31), 359, QDate(2054, 12, 31)},
                      CasoVencimento{"Não se repete", QDate(2025, 1, 31), 3, QDate(2025, 1, 31)},
                      // a zone whose summer time skips midnight
                      CasoVencimento{"Sim, Mensalmente", QDate(2018, 10, 4), 1, QDate(2018, 11, 4)},
                      CasoVencimento{"Sim, Semanalmente", QDate(2018, 10, 28), 1, QDate(2018, 11, 4)}));

TEST(ParcelasLancamento, DueDatesHoldInAZoneWhoseSummerTimeSkipsMidnight)
{
    // In São Paulo the clocks went from 00:00 to 01:00 on 4 November 2018, so that day has no
    // midnight. Date arithmetic done through a local midnight could slip to another day there; the
    // cases below land on that day or start from it.
    FusoHorario fuso("America/Sao_Paulo");
    EXPECT_EQ(vencimento(QDate(2018, 10, 4), Periodo::Mensal, 1), QDate(2018, 11, 4));
    EXPECT_EQ(vencimento(QDate(2018, 10, 28), Periodo::Semanal, 1), QDate(2018, 11, 4));
    EXPECT_EQ(vencimento(QDate(2018, 11, 4), Periodo::Anual, 1), QDate(2019, 11, 4));
}

TEST(ParcelasLancamento, ChequeNumbers)
{
    // A number must be exactly six digits. Leading zeros survive the carry, as in 000009 to
    // 000010, and an empty result stands for both malformed input and a step past 999999.
    const std::tuple<const char*, int, const char*> casos[] = {
        {"000120", 1, "000121"}, {"000120", 2, "000122"}, {"999998", 1, "999999"}, {"999999", 1, ""},
        {"12345", 1, ""},        {"12a456", 1, ""},       {"", 1, ""},             {"000009", 1, "000010"}};
    for (const auto& [salvo, passos, esperado] : casos)
        EXPECT_EQ(cheque(QLatin1String(salvo), passos), QLatin1String(esperado)) << salvo << " +" << passos;
}

TEST(ParcelasLancamento, ChecksBeforeAnythingIsWritten)
{
    // vale is true when validar should return an empty text, its sign that the input is accepted.
    // The number only counts for cheques: the rows with cheque false pass with an empty one.
    struct Caso {
        int parcela, parcelas;
        bool cheque;
        const char* numero;
        bool vale;
    } casos[] = {{1, 1, false, "", true},         {1, 360, false, "", true},       {1, 361, false, "", false},
                 {0, 3, false, "", false},        {4, 3, false, "", false},        {3, 5, false, "", true},
                 {1, 100000, false, "", false},   {1, 3, true, "000120", true},    {1, 3, true, "12a456", false},
                 {1, 3, true, "12345", false},    {1, 2, true, "999999", false},   {1, 2, true, "999998", true}};
    // The cheque check looks ahead to the last instalment: 1 of 2 starting at 999998 ends on
    // 999999 and passes, while starting at 999999 would need a seventh digit and fails. The
    // current instalment must lie between 1 and the total, and the total may not exceed 360.
    for (const Caso& c : casos)
        EXPECT_EQ(validar(c.parcela, c.parcelas, c.cheque, QLatin1String(c.numero)).isEmpty(), c.vale)
            << c.parcela << "/" << c.parcelas << " " << c.numero;
}

class ParcelasBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.exec("INSERT INTO Cliente (cod_cli, nome, ID_CAT) VALUES (7, 'Fornecedor X', 2)");
    }
    // Inserts an unpaid entry with plain SQL, so the starting rows don't depend on the functions
    // under test. Bank, branch, account and CPF are filled even for a non-cheque entry, which lets
    // a test see whether gerar copies them. A null cheque is stored as SQL NULL.
    int lanca(const char* venc, int parcela, int parcelas, int pgto, const char* cheque)
    {
        // Each arg call fills the lowest marker left, so the chain follows the SQL, with pgto
        // before parcela, and not the parameter order.
        env.exec(QStringLiteral("INSERT INTO LANCAMENTOS (DT_VENCIMENTO, IN_PAGO, VALOR, ID_PGTO, COD_CLI, NR_PARCELA, "
                                "NR_PARCELAS, NRO_DOCUMENTO, DS_LANCAMENTO, Banco, Agencia, Conta, Cheque, CPF) VALUES "
                                "('%1 00:00:00', 'N', 100.5, %2, 7, %3, %4, 'DOC', 'Aluguel', '001', '12', '34', %5, "
                                "'12345678909')")
                     .arg(QLatin1String(venc))
                     .arg(pgto)
                     .arg(parcela)
                     .arg(parcelas)
                     .arg(cheque ? QStringLiteral("'%1'").arg(QLatin1String(cheque)) : QStringLiteral("NULL")));
        // Taking the highest id as the new row's relies on ids growing with each insert.
        return Consulta::valor(QStringLiteral("SELECT max(ID_LANCAMENTO) FROM LANCAMENTOS")).toInt();
    }
    // Declared before env so that the clock is set before the environment is built and restored
    // only after it is destroyed.
    ScopedClock relogio{QDate(2025, 1, 15), QTime(9, 0)};
    TestEnv env;
};

TEST_F(ParcelasBanco, InstalmentsFourAndFiveOfAnEntrySavedAsThreeFallOneAndTwoMonthsAfter)
{
    const int id = lanca("2025-01-31", 3, 5, 2, nullptr);
    WriteTransaction t;
    // Saved as 3 of 5, the entry lacks only 4 and 5, hence two new rows. The 9 is the batch number
    // expected back in ID_LOTE.
    EXPECT_EQ(gerar(t, id, 9, Periodo::Mensal, 1), 2);
    t.commit();
    // In SQLite, joining NULL with || makes the whole text NULL, so ifnull keeps a missing batch
    // visible as a dash.
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT NR_PARCELA || ' ' || substr(DT_VENCIMENTO, 1, 10) || ' ' || "
                                             "ifnull(ID_LOTE, '-') || ' ' || NRO_DOCUMENTO FROM LANCAMENTOS "
                                             "WHERE ID_LANCAMENTO > %1 ORDER BY NR_PARCELA").arg(id)),
              (QStringList{"4 2025-02-28 9 DOC", "5 2025-03-31 9 DOC"}));
    // not a cheque: no bank data copied, no payment date
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS WHERE ID_LANCAMENTO > %1 AND "
                                             "(Banco IS NOT NULL OR DT_PAGAMENTO IS NOT NULL OR VALOR <> 100.5)").arg(id))
                  .toInt(),
              0);
}

TEST_F(ParcelasBanco, ChequeInstalmentsTakeTheNextNumbersAsTheirDocument)
{
    const int id = lanca("2025-05-10", 1, 3, 3, "000120");
    WriteTransaction t;
    EXPECT_EQ(gerar(t, id, id, Periodo::Semanal, 1), 2);
    t.commit();
    // The source row's document is 'DOC', so 000121 and 000122 in NRO_DOCUMENTO prove that cheques
    // replace it instead of copying it.
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Cheque || ' ' || NRO_DOCUMENTO || ' ' || Banco || ' ' || CPF || "
                                             "' ' || substr(DT_VENCIMENTO, 1, 10) FROM LANCAMENTOS "
                                             "WHERE ID_LANCAMENTO > %1 ORDER BY NR_PARCELA").arg(id)),
              (QStringList{"000121 000121 001 12345678909 2025-05-17", "000122 000122 001 12345678909 2025-05-24"}));
}

TEST_F(ParcelasBanco, AnEntryOfOneInstalmentAddsNoRowAndABadChequeNumberWritesNothing)
{
    const int um = lanca("2025-05-10", 1, 1, 2, nullptr);
    const int ruim = lanca("2025-05-10", 1, 3, 3, "12a456");
    {
        // The transaction is never committed and ends with this block, before the rows are
        // counted; the two left are those lanca inserted.
        WriteTransaction t;
        EXPECT_EQ(gerar(t, um, um, Periodo::Mensal, 1), 0);
        EXPECT_THROW(gerar(t, ruim, ruim, Periodo::Mensal, 1), DbError);
    }
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS")).toInt(), 2);
}

TEST_F(ParcelasBanco, SettingPaidCountsOnlyTheEntriesThatChangeAndIsOneTransaction)
{
    const int a = lanca("2025-01-10", 1, 1, 2, nullptr);
    const int b = lanca("2025-01-11", 1, 1, 2, nullptr);
    const int c = lanca("2025-01-12", 1, 1, 2, nullptr);
    // Entry c is already paid with an earlier date, so asking for all three to be paid must count
    // only a and b.
    env.exec(QStringLiteral("UPDATE LANCAMENTOS SET IN_PAGO = 'S', DT_PAGAMENTO = '2025-01-01 08:00:00' WHERE "
                            "ID_LANCAMENTO = %1").arg(c));
    // Half past nine differs from the fixture's nine o'clock, so the stored payment and change
    // times must come from this argument.
    const QDateTime quando(QDate(2025, 1, 15), QTime(9, 30, 15));
    EXPECT_EQ(marcarPago({a, b, c}, true, quando), 2);
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT IN_PAGO || ' ' || DT_PAGAMENTO || ' ' || DT_ALTERACAO FROM "
                                             "LANCAMENTOS WHERE ID_LANCAMENTO IN (%1, %2) ORDER BY ID_LANCAMENTO").arg(a).arg(b)),
              (QStringList{"S 2025-01-15 09:30:15 2025-01-15 09:30:15", "S 2025-01-15 09:30:15 2025-01-15 09:30:15"}));
    EXPECT_EQ(marcarPago({}, true, quando), 0);
    // Unpaying has to clear the payment date as well as the flag.
    EXPECT_EQ(marcarPago({c}, false, quando), 1);
    EXPECT_TRUE(Consulta::valor(QStringLiteral("SELECT DT_PAGAMENTO FROM LANCAMENTOS WHERE ID_LANCAMENTO = %1").arg(c))
                    .isNull());
    // a failure on the second row leaves the first unpaid too
    env.exec("CREATE TRIGGER falha BEFORE UPDATE ON LANCAMENTOS WHEN NEW.ID_LANCAMENTO = " + QString::number(b) +
             " BEGIN SELECT RAISE(ABORT, 'falhou'); END");
    // RAISE(ABORT) undoes only the failing statement, so if rows are updated one by one, restoring
    // a depends on the surrounding transaction being rolled back.
    EXPECT_THROW(marcarPago({a, b}, false, quando), DbError);
    // The two still paid are a and b; c was set to unpaid above.
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LANCAMENTOS WHERE IN_PAGO = 'S'")).toInt(), 2);
}

} // namespace
