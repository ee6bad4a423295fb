// The report of the issued cheques, rendered to PDF and read back.

#include "BancoAtualizado.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/UnRelChequeEmi.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Shared ground for the report tests: a fresh copy of the database, three accounts and four
// cheques, under a fixed clock. The clock is declared first, so it is already set when the
// environment and the forms are built, and is still set while they are taken down.
class RelChequeEmi : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // two accounts of one holder without bank names, and a third
        env.exec("INSERT INTO CONTA (COD_CON, NOMEC_CON, NOMEBAN_CON, AGENCIA_CON, CONTA_CON) VALUES "
                 "(1, 'Bia', NULL, NULL, '111'), (2, 'Bia', NULL, NULL, '222'), (3, 'Ana', 'BB', '01', '333')");
        // In account 1 the two orders are opposed: cheque 12 falls due on 1 April, before cheque
        // 11 on the 30th. Sorting by number and sorting by due date therefore give different
        // lists. Cheque 21 has no situation at all.
        env.exec("INSERT INTO ChequeEmi (COD_CON, Cheque, Destino, Emissao, Vencimento, Valor, cod_sit) VALUES "
                 "(1, 12, 'aluguel', '2024-03-01 00:00:00', '2024-04-01 00:00:00', 100, 1),"
                 "(1, 11, 'luz', '2024-03-01 00:00:00', '2024-04-30 00:00:00', 50, 1),"
                 "(2, 21, 'água', '2024-03-01 00:00:00', '2024-04-05 00:00:00', 30, NULL),"
                 "(3, 31, 'gás', '2024-03-01 00:00:00', '2024-06-05 00:00:00', 7, 2)");
    }
    TFrRelChequeEmi& abre()
    {
        auto& f = Forms::get<TFrRelChequeEmi>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    QString imprime(TFrRelChequeEmi& f)
    {
        // Emptied first, so that an empty result means this click printed nothing, not that an
        // earlier report was read again.
        env.reports.printed.clear();
        Drive::click(child<QPushButton>(&f, "BuGeral"));
        return env.reports.printed.empty() ? QString() : env.reports.printed.back().text();
    }

    // The form's starting dates are counted from this day: 1 April less 7 days is 25 March, and a
    // month ahead is 1 May.
    ScopedClock relogio{QDate(2024, 4, 1), QTime(10, 0)};
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(RelChequeEmi, TheFormStartsOnTheFirstAccountByHolderAndAWeekBackToAMonthAhead)
{
    TFrRelChequeEmi& f = abre();
    EXPECT_EQ(child<QDateEdit>(&f, "DtIni")->date(), QDate(2024, 3, 25));
    EXPECT_EQ(child<QDateEdit>(&f, "DtFim")->date(), QDate(2024, 5, 1));
    // Ana sorts before Bia, so account 3 is chosen although its code is the highest. The entry for
    // all accounts sits at index 0 but is not the starting choice.
    EXPECT_EQ(child<ValueCombo>(&f, "CbConta")->value().toString(), QStringLiteral("3"));
    EXPECT_EQ(child<ValueCombo>(&f, "CbConta")->itemText(0), QStringLiteral("Todas as Contas"));
    EXPECT_EQ(child<ValueCombo>(&f, "CbSituacao")->currentText(), QStringLiteral("Todas"));
    const QString t = imprime(f);
    EXPECT_TRUE(t.contains(QStringLiteral("Ana - BB (01) 333"))) << t.toStdString();
    // "aluguel" is a cheque of account 1, so its absence shows that the chosen account limits the
    // list.
    EXPECT_FALSE(t.contains(QStringLiteral("aluguel")));
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Cheques Emitidos")));
    f.close();
}

TEST_F(RelChequeEmi, EachAccountIsItsOwnGroupWithItsTotalsAndACheckOfUnknownSituationIsListed)
{
    TFrRelChequeEmi& f = abre();
    child<ValueCombo>(&f, "CbConta")->setCurrentIndex(0);
    const QString t = imprime(f);
    // Both accounts belong to Bia, and grouping by holder would merge them. Their null bank and
    // agency print as nothing, which leaves "Bia - () 111".
    EXPECT_EQ(t.count(QStringLiteral("Bia - () 111")), 1) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("Bia - () 222")), 1);
    EXPECT_EQ(t.count(QStringLiteral("Total em Cheques da Conta:")), 3);
    // Account 1 gives 100 + 50 = 150, and 150 + 30 + 7 = 187 overall. The 7 falls due on 5 June,
    // past the form's end date of 1 May, so the dates do not limit the list here; "água" is the
    // cheque with the null situation.
    for (const char* s : {"R$ 150,00", "R$ 30,00", "R$ 7,00", "Total em Cheques:", "R$ 187,00", "água"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // by number within the account, then by due date
    EXPECT_LT(t.indexOf(QStringLiteral("000011")), t.indexOf(QStringLiteral("000012")));
    child<ValueCombo>(&f, "CbOrdem")->setValue(QStringLiteral("Vencimento"));
    const QString v = imprime(f);
    EXPECT_GT(v.indexOf(QStringLiteral("000011")), v.indexOf(QStringLiteral("000012")));
    f.close();
}

TEST_F(RelChequeEmi, ARangeOfDueDatesIncludesBothEndsAndTitlesTheReport)
{
    TFrRelChequeEmi& f = abre();
    child<ValueCombo>(&f, "CbConta")->setCurrentIndex(0);
    child<QCheckBox>(&f, "CbSepararData")->setChecked(true);
    child<QDateEdit>(&f, "DtIni")->setDate(QDate(2024, 4, 1));
    // The range starts on the due date of "aluguel" and ends on that of "água", so an exclusive
    // comparison at either end would lose one of them. "luz", due on the 30th, stays out.
    child<QDateEdit>(&f, "DtFim")->setDate(QDate(2024, 4, 5));
    const QString t = imprime(f);
    EXPECT_TRUE(t.contains(QStringLiteral("Cheques Emitidos que vencem entre 01/04/2024 e 05/04/2024")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("aluguel")));
    EXPECT_TRUE(t.contains(QStringLiteral("água")));
    EXPECT_FALSE(t.contains(QStringLiteral("luz")));

    child<QDateEdit>(&f, "DtIni")->setDate(QDate(2025, 1, 1));
    child<QDateEdit>(&f, "DtFim")->setDate(QDate(2025, 1, 2));
    EXPECT_TRUE(imprime(f).isEmpty());
    // The whole list is compared, so the report printed before must not have raised a message
    // either.
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Não encontrou cheques")});
    EXPECT_TRUE(child<ValueCombo>(&f, "CbConta")->hasFocus());
    f.close();
}

} // namespace
