/*
 * Drives the form that lists cheques by situation and checks the report it prints, the box it
 * shows and the defaults it opens with. A test queues a script with forms.then before calling
 * Forms::showModal; the script works the controls while the form is open, and the checks on
 * env.reports and env.dialogs follow once the form has closed. Rows, clock and report readers come
 * from the base fixture, so the dates and totals expected here depend on its data.
 */
#include "ChequesRelatorio.h"
#include "base/ui/ValueCombo.h"
#include "portfolio/UnRelChequesSit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace {

using Drive::child;

class RelChequesSit : public ChequesRelatorio {
protected:
    void listar(const QString& situacao, const QString& opcao, const QDate& ini, const QDate& fim)
    {
        TFrRelChequesSit& f = Forms::get<TFrRelChequesSit>();
        forms.then<TFrRelChequesSit>([&](TFrRelChequesSit& fr) {
            auto* sit = child<QComboBox>(&fr, "CbListaSituacao");
            sit->setCurrentIndex(sit->findText(situacao));
            // findText gives -1 for a text that is not in the list, which clears the selection;
            // the situation is then typed into the edit part instead of chosen.
            if (sit->currentIndex() < 0)
                sit->setEditText(situacao);
            child<ValueCombo>(&fr, "CbOpcao")->setValue(opcao);
            child<QDateEdit>(&fr, "DtIni")->setDate(ini);
            child<QDateEdit>(&fr, "DtFim")->setDate(fim);
            // Read before the click, so codigo is the code the form holds for the situation about
            // to be printed, and the tests can check it after the form has closed.
            codigo = fr.GetCodSitCheque();
            Drive::click(child<QPushButton>(&fr, "BuGeral"));
        });
        Forms::showModal(f);
    }
    QString codigo;
};

TEST_F(RelChequesSit, ShowingFillsTheSituationsInTheirOrderAndResetsTheOption)
{
    QStringList itens;
    QString opcao, ini, foco;
    forms.then<TFrRelChequesSit>([&](TFrRelChequesSit& f) {
        auto* sit = child<QComboBox>(&f, "CbListaSituacao");
        for (int i = 0; i < sit->count(); ++i)
            itens << sit->itemText(i);
        opcao = child<ValueCombo>(&f, "CbOpcao")->value().toString();
        ini = child<QDateEdit>(&f, "DtIni")->text();
        foco = focado();
        EXPECT_EQ(sit->currentIndex(), 0);
        // Leaves the option at "1", so that the "0" read at the second showing proves a reset and
        // not an untouched value.
        child<ValueCombo>(&f, "CbOpcao")->setValue(QStringLiteral("1"));
    });
    Forms::showModal(Forms::get<TFrRelChequesSit>());
    EXPECT_EQ(itens, (QStringList{"Devolvido", "Pendente", "Recebido", "Substituído"}));
    EXPECT_EQ(opcao, "0");
    EXPECT_EQ(ini, "10/01/2025");
    EXPECT_EQ(foco, "DtIni");
    forms.then<TFrRelChequesSit>([&](TFrRelChequesSit& f) { opcao = child<ValueCombo>(&f, "CbOpcao")->value().toString(); });
    Forms::showModal(Forms::get<TFrRelChequesSit>());
    EXPECT_EQ(opcao, "0");
}

TEST_F(RelChequesSit, TheOptionChoosesThePeriodAndTheTitleNamesTheSituation)
{
    struct Caso {
        const char* opcao;
        QDate ini, fim;
        const char* titulo;
        const char* total;
    };
    // The last two cases share one day and differ in the option: "0" finds the one cheque due on
    // 20/01, R$ 300,00, while "1" ignores the dates, finds 3 cheques worth R$ 800,00 and drops the
    // period from the title.
    const Caso casos[] = {
        {"0", QDate(2025, 1, 1), QDate(2025, 1, 31), "Relatório de Cheques que vencem entre 01/01/2025 e 31/01/2025 (Pendente)",
         "Total em Cheques: R$ 400,00 Nº de Cheques: 2"},
        {"0", QDate(2025, 1, 20), QDate(2025, 1, 20), "Relatório de Cheques que vencem em 20/01/2025 (Pendente)",
         "Total em Cheques: R$ 300,00 Nº de Cheques: 1"},
        {"1", QDate(2025, 1, 20), QDate(2025, 1, 20), "Relatório de Cheques (Pendente)",
         "Total em Cheques: R$ 800,00 Nº de Cheques: 3"},
    };
    size_t n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        listar(QStringLiteral("Pendente"), QString::fromLatin1(c.opcao), c.ini, c.fim);
        // Reports pile up over the cases, so the count grows by one per pass and n - 1 is the
        // report just printed.
        ASSERT_EQ(env.reports.printed.size(), ++n);
        const QString t = impresso(n - 1).simplified();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.total)));
        EXPECT_EQ(codigo, "1");
    }
    // month groups with their count
    const QString t = impresso(n - 1).simplified();
    EXPECT_TRUE(t.contains("janeiro - 2025 "));
    EXPECT_TRUE(t.contains("Total em Cheques do Mês: R$ 400,00 Nº de Cheques: 2"));
}

TEST_F(RelChequesSit, NoRowSaysNotFoundAndPrintsNothing)
{
    listar(QStringLiteral("Recebido"), QStringLiteral("0"), QDate(2025, 2, 1), QDate(2025, 2, 28));
    EXPECT_EQ(codigo, "2");
    EXPECT_TRUE(env.reports.printed.empty());
    EXPECT_EQ(env.dialogs.texts(), QStringList{"Não Encontrou!"});
}

// A month of two years: two groups.
TEST_F(RelChequesSit, JanuaryOfTwoYearsMakesTwoMonthGroups)
{
    manter("1, 5");
    // Code 1 is what choosing Pendente yields in the test above, so the rows of both years fall
    // under the listed situation; option "1" then keeps the one-day period from cutting either
    // year off.
    env.exec("UPDATE Cheque SET cod_sit = 1");
    listar(QStringLiteral("Pendente"), QStringLiteral("1"), QDate(2025, 1, 10), QDate(2025, 1, 10));
    doisJaneiros(impresso());
}

} // namespace
