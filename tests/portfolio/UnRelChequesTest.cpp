/*
 * Checks the cheque report by date and by bank, its spreadsheet, the query behind it and the main
 * window's shortcut that prints the cheques due today. The form's Tag picks the layout, 0 for
 * dates and 1 for banks, and has to be set before the form is shown. Most tests go through listar,
 * which queues a script, shows the form and leaves the result in env.reports or env.dialogs; the
 * shortcut tests trigger the menu action, and the query test calls ListarCheques directly.
 * Expected totals rest on the cheques that the base fixture stores.
 */
#include "ChequesRelatorio.h"
#include "FusoHorario.h"
#include "PlanoConsulta.h"
#include "XlsxSheet.h"
#include "base/db/Connection.h"
#include "core/Indices.h"
#include "core/UnDm.h"
#include "portfolio/UnRelCheques.h"

#include <QAction>
#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using Drive::child;

class RelCheques : public ChequesRelatorio {
protected:
    // shows the form with that Tag, sets the period and presses the button
    void listar(int tag, const QDate& ini, const QDate& fim, const char* botao = "BuGeral")
    {
        TFrRelCheques& f = Forms::get<TFrRelCheques>();
        // Set before the showing, which picks the caption from it. The form is fetched again by
        // later calls, so a Tag left from an earlier one would otherwise decide the layout.
        f.Tag = tag;
        forms.then<TFrRelCheques>([&](TFrRelCheques& fr) {
            child<QDateEdit>(&fr, "DtIni")->setDate(ini);
            child<QDateEdit>(&fr, "DtFim")->setDate(fim);
            Drive::click(child<QPushButton>(&fr, botao));
        });
        Forms::showModal(f);
    }
    // Runs of blanks and line breaks become one space, so an expected text can span neighbouring
    // fields of the report without depending on its layout.
    static QString semEspacos(QString t) { return t.simplified(); }
};

TEST_F(RelCheques, ShowingSetsTheCaptionByTagAndThePeriodToToday)
{
    struct Caso {
        int tag;
        const char* caption;
    };
    for (Caso c : {Caso{0, "Relatório de Cheques"}, Caso{1, "Relatório de Cheques por Banco"}}) {
        TFrRelCheques& f = Forms::get<TFrRelCheques>();
        f.Tag = c.tag;
        QString caption, ini, fim;
        forms.then<TFrRelCheques>([&](TFrRelCheques& fr) {
            caption = fr.windowTitle();
            ini = child<QDateEdit>(&fr, "DtIni")->text();
            fim = child<QDateEdit>(&fr, "DtFim")->text();
        });
        Forms::showModal(f);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(ini, "10/01/2025");
        EXPECT_EQ(fim, "10/01/2025");
    }
}

TEST_F(RelCheques, ByDateGroupsByMonthAndDayWithTheirTotals)
{
    // The sums check one another: January 2025 is 300,50 on day 10 plus 300,00 on day 20, so
    // 600,50 with 3 cheques. February adds 400,00 with 1, which leaves 200,00 and 3 cheques of the
    // 1.200,50 and 7 for the other months.
    listar(0, QDate(2025, 1, 1), QDate(2026, 12, 31));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_TRUE(env.reports.printed[0].preview);
    const QString t = semEspacos(impresso());
    EXPECT_TRUE(t.contains("Relatório de Cheques que vencem entre 01/01/2025 e 31/12/2026")) << t.toStdString();
    EXPECT_TRUE(t.contains("Comércio Exemplo Ltda"));
    for (const char* s : {"janeiro - 2025", "sexta-feira, 10 de janeiro de 2025", "Total do dia 10 de janeiro: R$ 300,50",
                          "segunda-feira, 20 de janeiro de 2025", "Total do dia 20 de janeiro: R$ 300,00",
                          "Total em Cheques do Mês: R$ 600,50 Nº de Cheques do Mês: 3", "fevereiro - 2025",
                          "Total em Cheques do Mês: R$ 400,00 Nº de Cheques do Mês: 1", "janeiro - 2026",
                          "Total em Cheques: R$ 1.200,50 Nº de Cheques: 7", "Abel Nunes", "Pendente", "Substituído",
                          "Página 1 de 1", "10/01/2025 09:30:00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // no situation, no row; the detail's amount in its own mask
    EXPECT_FALSE(t.contains("Sem Situação"));
    EXPECT_TRUE(t.contains("200,50"));
    EXPECT_EQ(env.reports.printed[0].settings.documentName, "Relatório de Cheques");
    EXPECT_TRUE(env.reports.printed[0].settings.email.enabled);   // the program's output settings
}

TEST_F(RelCheques, ByBankLeavesOutUnregisteredBanksAndRestartsTheMonthInEachBank)
{
    env.exec("INSERT INTO BANCO (COD_BAN, DESC_BAN) VALUES ('237', 'Bradesco')");
    // Cheque 2, R$ 200,50, moves to the bank just registered, so two banks have cheques on 10
    // January. The bank totals 630,00 and 200,50 add up to 830,50 with 5 cheques, against 7 for
    // the same period by date, where the bank does not matter.
    env.exec("UPDATE Cheque SET Banco = '237' WHERE id = 2");
    listar(1, QDate(2025, 1, 1), QDate(2026, 12, 31));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const QString t = semEspacos(impresso());
    EXPECT_TRUE(t.contains("Relatório de Cheques por Banco que vencem entre 01/01/2025 e 31/12/2026"));
    for (const char* s : {"Banco do Brasil", "Bradesco", "10 - janeiro - 2025", "Total do dia 10: R$ 100,00",
                          "Total do dia 10: R$ 200,50", "Total em Cheques do Banco: R$ 630,00",
                          "Total em Cheques do Banco: R$ 200,50", "Total em Cheques: R$ 830,50 Nº de Cheques: 5"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // in the banks' order, Bradesco's January alone
    EXPECT_LT(t.indexOf("Total em Cheques do Banco: R$ 630,00"), t.indexOf("Bradesco"));
    // A month total carried over from one bank to the next would give 100,00 + 200,50 = 300,50;
    // the two separate amounts show that it starts again at zero.
    EXPECT_TRUE(t.contains("Total em Cheques do Mês: R$ 200,50"));
    EXPECT_TRUE(t.contains("Total em Cheques do Mês: R$ 100,00"));
}

TEST_F(RelCheques, OneDayGivesTheSingleDateTitleAndNoRowSaysNotFound)
{
    listar(0, QDate(2025, 1, 20), QDate(2025, 1, 20));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_TRUE(semEspacos(impresso()).contains("Relatório de Cheques que vencem em 20/01/2025"));
    listar(0, QDate(2025, 1, 21), QDate(2025, 1, 22));
    // Still the one report of the first call: an empty period brings the box and no blank page.
    EXPECT_EQ(env.reports.printed.size(), 1u);
    EXPECT_EQ(env.dialogs.texts(), QStringList{"Não Encontrou!"});
}

TEST_F(RelCheques, ExcelCopiesTheRowsWithTheResultColumnsInOrder)
{
    listar(0, QDate(2025, 1, 10), QDate(2025, 1, 10), "BuExcel");
    EXPECT_TRUE(env.reports.printed.empty());
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    // The spreadsheet's path is taken from the address the program asked to open, so the test
    // reads the very file the user would see. Column M is the 13th, the last of the 13 names
    // expected below.
    XlsxSheet s(env.dialogs.urls[0].toLocalFile());
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(cabecalhoDaPlanilha('M'), (QStringList{"NomeCli", "Banco", "NomeBan", "Agencia", "Conta", "Cheque", "Emissao", "Vencimento", "Mes",
                                "Valor", "Destino", "DESC_SIT", "NomeCorrentista"}));
    EXPECT_EQ(s.rowCount(), 3);   // cheques 1 and 2; 6 has no situation
}

TEST_F(RelCheques, TheListOfADayReadsTheDueDateIndexAndJoinsByKeys)
{
    Indices::CriarIndices();   // as the main window's creation does
    // Collects the statements run by the call, made without showing the form. A null QTime beside
    // a valid date means midnight to QDateTime, so both ends of the period are the start of 10
    // January.
    QStringList sqls = PlanoConsulta::executadas(DM->ADOConnection1.handle(), [&] {
        Forms::get<TFrRelCheques>().ListarCheques(true, QDateTime(QDate(2025, 1, 10), QTime()), QDateTime(QDate(2025, 1, 10), QTime()));
    });
    // The column name singles out the report's own select. Exactly one must match, because its
    // plan is the one read next.
    QStringList relatorio = sqls.filter("NomeCorrentista");
    ASSERT_EQ(relatorio.size(), 1);
    // SQLite's plan starts a step with SCAN when it walks through a whole table or index and with
    // SEARCH when it looks rows up by key; an empty list means that no step walks through one.
    EXPECT_EQ(PlanoConsulta::varreduras(DM->ADOConnection1.handle(), relatorio[0], QRegularExpression("^SCAN")), QStringList());
}

TEST_F(RelCheques, TheMainWindowPrintsTheChequesDueTodayWithoutShowingTheForm)
{
    auto m = std::make_unique<TFrMenu>();
    m->show();
    QAction* dia = m->acao("RelChequeDia");
    ASSERT_TRUE(dia->isEnabled());
    dia->trigger();
    EXPECT_TRUE(forms.shown.isEmpty());
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const QString t = semEspacos(impresso());
    EXPECT_TRUE(t.contains("Relatório de Cheques que vencem em 10/01/2025"));
    EXPECT_TRUE(t.contains("Total em Cheques: R$ 300,50 Nº de Cheques: 2"));
    // none due: the box, nothing printed
    relogio.set(QDate(2025, 1, 11));
    dia->trigger();
    EXPECT_EQ(env.reports.printed.size(), 1u);
    EXPECT_EQ(env.dialogs.texts(), QStringList{"Não Encontrou!"});
    m.reset();
}

TEST_F(RelCheques, TheChequesOfTheDayWhereSummerTimeSkipsMidnight)
{
    // In this zone the clocks went from 00:00 straight to 01:00 on 4 November 2018, so the
    // midnight stored in Vencimento does not exist as a local time. Cheques 1 and 3 are due that
    // day and must be found; cheque 2, due the day before, must stay out, or the total would be
    // 600,50 instead of 400,00.
    FusoHorario fuso("America/Sao_Paulo");
    relogio.set(QDate(2018, 11, 4), QTime(10, 0));
    env.exec("UPDATE Cheque SET Vencimento = '2018-11-04 00:00:00' WHERE id IN (1, 3)");
    env.exec("UPDATE Cheque SET Vencimento = '2018-11-03 00:00:00' WHERE id = 2");
    auto m = std::make_unique<TFrMenu>();
    m->show();
    m->acao("RelChequeDia")->trigger();
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const QString t = semEspacos(impresso());
    EXPECT_TRUE(t.contains("Relatório de Cheques que vencem em 04/11/2018"));
    EXPECT_TRUE(t.contains("domingo, 04 de novembro de 2018"));
    EXPECT_TRUE(t.contains("Total em Cheques: R$ 400,00 Nº de Cheques: 2"));
    m.reset();
}

// Months break on year and month: January of two years with nothing between are two groups.
TEST_F(RelCheques, JanuaryOfTwoYearsMakesTwoMonthGroups)
{
    manter("1, 5");
    env.exec("UPDATE Cheque SET cod_sit = 1");
    listar(0, QDate(2025, 1, 1), QDate(2026, 12, 31));
    listar(1, QDate(2025, 1, 1), QDate(2026, 12, 31));
    ASSERT_EQ(env.reports.printed.size(), 2u);
    // Report 0 is the one by date and report 1 the one by bank; both must break the month on the
    // year as well, and the trace tells which of them failed.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        doisJaneiros(impresso(i));
    }
}

} // namespace
