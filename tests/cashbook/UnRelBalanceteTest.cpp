// The trial balance over the seeded chart: the chain of accounts a movement
// counts in, the balance before the period, the register, the zero rows, the
// masks by whole groups; the steps, an error midway, the report and the sheet.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "FusoHorario.h"
#include "PlanoConsulta.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "XlsxSheet.h"
#include "app/RegistroForms.h"
#include "base/Clock.h"
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "base/ui/ValueCombo.h"
#include "base/db/Query.h"
#include "cashbook/MascaraPlanoConta.h"
#include "cashbook/MovContas.h"
#include "cashbook/UnRelBalancete.h"
#include "core/Indices.h"

#include <QApplication>
#include <QDateEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Members are public because the case lambdas reach mov and env through a BalanceteTest&. With
// protected members, a test class derived from this one could not do that through a reference to
// the base.
class BalanceteTest : public ::testing::Test {
public:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        RegistrarForms();
        // Gives the registers an opening balance that must not show up: the expected previous
        // balances, such as "0 100 0 100", come from movements alone.
        env.exec(QStringLiteral("UPDATE MOV_CAIXA SET SALDO_INICIAL_CAIXA = 1000"));
    }
    // a movement charged to the account of that mask (none: no account)
    void mov(int caixa, const char* data, const char* mascara, double entrada, double saida)
    {
        // The account is looked up by mask inside the insert. A mask that is not in the chart
        // makes the subquery NULL, so a mistyped one gives a movement without an account and no
        // error.
        const QString conta = mascara ? QStringLiteral("(SELECT COD_CDC FROM PLANOCONTAS WHERE MASC_CDC = '%1')")
                                            .arg(QLatin1String(mascara))
                                      : QStringLiteral("NULL");
        // Numbers placed by arg are written with a decimal point whatever the locale, so 12.34
        // reaches the SQL intact. conta goes in last, so nothing in it is taken for a further
        // place marker.
        env.exec(QStringLiteral("INSERT INTO MOVCONTAS (COD_TMOV, COD_CAIXA, COD_USU, HISTORICO, VLRENTRADA, VLRSAIDA, "
                                "DTACONTA, ID_PLANOCONTAS) VALUES (1, %1, 1, 'mov', %2, %3, '%4 00:00:00', %5)")
                     .arg(caixa).arg(entrada).arg(saida).arg(QLatin1String(data)).arg(conta));
    }
    // The script is queued first, because showModal returns only once the form has closed. Checks
    // on the form belong inside the script; results needed afterwards are copied into locals
    // captured by reference.
    void abre(std::function<void(TFrRelBalancete&)> script)
    {
        forms.then<TFrRelBalancete>(std::move(script));
        Forms::showModal(Forms::get<TFrRelBalancete>());
    }
    // Fills in the filters and runs the build through the button, as a user would. Register 0
    // stands for all of them.
    static void lista(TFrRelBalancete& f, int caixa, const QDate& ini, const QDate& fim)
    {
        child<ValueCombo>(&f, "CbCaixa")->setValue(QString::number(caixa));
        child<QDateEdit>(&f, "DtIni")->setDate(ini);
        child<QDateEdit>(&f, "DtFim")->setDate(fim);
        Drive::click(child<QPushButton>(&f, "BuListar"));
    }
    // mask: previous balance, in, out, balance
    static QMap<QString, QString> linhas(TFrRelBalancete& f)
    {
        // Keyed by mask, so rows compare without regard to their order in the grid. An expense of
        // 50 before the period reads "-50 0 0 -50".
        QMap<QString, QString> m;
        const MemTable& t = f.CdContas;
        for (int r = 0; r < t.rowCount(); ++r) {
            QStringList v;
            for (const char* c : {"SaldoAnterior", "Entradas", "Saida", "Saldo"})
                v << QString::number(t.field(r, QLatin1String(c)).asCurrency().toDouble());
            m.insert(t.value(r, QStringLiteral("masc")).toString(), v.join(u' '));
        }
        return m;
    }

    // env and forms are built before the zone and the clock, but SetUp runs after all four, so the
    // database is prepared under the fixed date and zone.
    TestEnv env;
    ScriptedForms forms;
    FusoHorario fuso{"America/Sao_Paulo"};
    ScopedClock dia{QDate(2018, 11, 20), QTime(10, 0)};
    const QDate ini{2018, 11, 4};   // summer time skipped this midnight
    const QDate fim{2018, 11, 30};
};

using Linhas = QMap<QString, QString>;

TEST_F(BalanceteTest, AMovementCountsOnItsAccountAndEveryAccountAboveIt)
{
    // movimentos fills an empty MOVCONTAS, caixa is the register asked for and esperado the whole
    // list expected, so a surplus row fails as much as a missing one.
    struct Caso {
        const char* nome;
        std::function<void(BalanceteTest&)> movimentos;
        int caixa;
        Linhas esperado;
    };
    const QString cadeia[] = {"3", "3.1", "3.1.01", "3.1.01.01"};
    auto naCadeia = [&](const char* v) {
        Linhas l;
        for (const QString& m : cadeia)
            l.insert(m, QLatin1String(v));
        return l;
    };
    // The balance is previous + in - out. Register 2 alone gives 7 + 0 - 30 = -23, and all
    // registers give 7 + 100 - 30 = 77. An account is listed when it has movement, even if it nets
    // to zero ("0 100 100 0"), and is left out when its movements fall after the period.
    const Caso casos[] = {
        {"a receipt in the period", [](BalanceteTest& t) { t.mov(1, "2018-11-04", "3.1.01.01", 100, 0); }, 0,
         naCadeia("0 100 0 100")},
        {"an expense the day before", [](BalanceteTest& t) { t.mov(1, "2018-11-03", "3.1.01.01", 0, 50); }, 0,
         naCadeia("-50 0 0 -50")},
        {"after the period", [](BalanceteTest& t) { t.mov(1, "2018-12-01", "3.1.01.01", 0, 50); }, 0, {}},
        {"in and out alike", [](BalanceteTest& t) {
             t.mov(1, "2018-11-10", "3.1.01.01", 100, 0);
             t.mov(2, "2018-11-30", "3.1.01.01", 0, 100);
         }, 0, naCadeia("0 100 100 0")},
        {"one register", [](BalanceteTest& t) {
             t.mov(1, "2018-11-10", "3.1.01.01", 100, 0);
             t.mov(2, "2018-11-10", "3.1.01.01", 0, 30);
             // Dated before the period starts on 04/11, so it goes to the previous balance and not
             // to the receipts.
             t.mov(2, "2018-11-01", "3.1.01.01", 7, 0);
         }, 2, naCadeia("7 0 30 -23")},
        {"all registers", [](BalanceteTest& t) {
             t.mov(1, "2018-11-10", "3.1.01.01", 100, 0);
             t.mov(2, "2018-11-10", "3.1.01.01", 0, 30);
             t.mov(2, "2018-11-01", "3.1.01.01", 7, 0);
         }, 0, naCadeia("7 100 30 77")},
        {"no account: none", [](BalanceteTest& t) { t.mov(1, "2018-11-10", nullptr, 100, 0); }, 0, {}},
        {"an inactive account counts", [](BalanceteTest& t) {
             // The loop empties MOVCONTAS but not the chart, so the account stays inactive for any
             // case added after this one.
             t.env.exec(QStringLiteral("UPDATE PLANOCONTAS SET ATIVO_CDC = 0 WHERE MASC_CDC = '3.1.01.01'"));
             t.mov(1, "2018-11-10", "3.1.01.01", 12.34, 0);
         }, 0, naCadeia("0 12.34 0 12.34")},
    };
    for (const Caso& c : casos) {
        // Cases share one database; without this, movements of earlier cases would add up.
        env.exec(QStringLiteral("DELETE FROM MOVCONTAS"));
        c.movimentos(*this);
        abre([&](TFrRelBalancete& f) {
            lista(f, c.caixa, ini, fim);
            EXPECT_EQ(linhas(f), c.esperado) << c.nome << " " << QStringList(linhas(f).values()).join(u'|').toStdString();
            // A filled list stands on its first row; an empty one has no current record, which is
            // -1.
            EXPECT_EQ(child<DbGrid>(&f, "DBGrid1")->currentRecord(), c.esperado.isEmpty() ? -1 : 0) << c.nome;
        });
    }
}

TEST_F(BalanceteTest, ChildrenGoByWholeGroupsNotByABarePrefix)
{
    // Each new mask is a trap: "3.10" begins with the text "3.1" but is its sibling, "30" begins
    // with "3" but is another top account, and "3_1" holds a character that LIKE reads as "any one
    // character".
    env.exec(QStringLiteral("INSERT INTO PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC, ATIVO_CDC) VALUES "
                            "('3.10', 'DÉCIMA', 2, 1), ('3.10.01', 'Filha da décima', 3, 1), ('30', 'TRINTA', 1, 1), "
                            "('3_1', 'SUBLINHADO', 1, 1)"));
    mov(1, "2018-11-10", "3.1.01.01", 100, 0);
    mov(1, "2018-11-10", "3.10.01", 40, 0);
    mov(1, "2018-11-10", "30", 5, 0);
    abre([&](TFrRelBalancete& f) {
        lista(f, 0, ini, fim);
        // "3" gathers both branches, 100 + 40 = 140, while "3.1" keeps its own 100. "3_1" has no
        // movement of its own and must not pick up those of "3.1", so it is absent.
        EXPECT_EQ(linhas(f), (Linhas{{"3", "0 140 0 140"},
                                     {"3.1", "0 100 0 100"},
                                     {"3.1.01", "0 100 0 100"},
                                     {"3.1.01.01", "0 100 0 100"},
                                     {"3.10", "0 40 0 40"},
                                     {"3.10.01", "0 40 0 40"},
                                     {"30", "0 5 0 5"}}));
    });
}

// The rule exists twice, as an SQL condition and as a C++ function. Changing one without the other
// would make them disagree about which accounts belong together, so both run over the whole chart
// for the same parents.
TEST_F(BalanceteTest, TheMaskRuleInSqlMatchesTheFunction)
{
    // The trailing space in "3.10.01 " checks that both forms treat padding alike.
    env.exec(QStringLiteral("INSERT INTO PLANOCONTAS (MASC_CDC, DESC_CDC, NIVEL_CDC, ATIVO_CDC) VALUES "
                            "('3.10', 'DÉCIMA', 2, 1), ('3.10.01 ', 'Filha', 3, 1), ('30', 'TRINTA', 1, 1)"));
    // "3_1" and "3.%" contain LIKE wildcards, which must count as plain characters.
    for (const char* mae : {"3", "3.1", "3.10", "3_1", "3.%"}) {
        Query q(QStringLiteral("SELECT MASC_CDC FROM PLANOCONTAS WHERE ") +
                MascaraPlanoConta::sqlMesmaOuAbaixo(QStringLiteral("MASC_CDC"), QStringLiteral("m")) +
                QStringLiteral(" ORDER BY MASC_CDC"));
        q.setParam(QStringLiteral("m"), QString::fromLatin1(mae));
        q.open();
        QStringList sql;
        for (; !q.eof(); q.next())
            sql << q.field(QStringLiteral("MASC_CDC")).asString();
        // Same ORDER BY as above, so the two lists can be compared element by element.
        Query todas(QStringLiteral("SELECT MASC_CDC FROM PLANOCONTAS ORDER BY MASC_CDC"));
        todas.open();
        QStringList funcao;
        for (; !todas.eof(); todas.next())
            if (MascaraPlanoConta::mesmaOuAbaixo(QString::fromLatin1(mae), todas.field(QStringLiteral("MASC_CDC")).asString()))
                funcao << todas.field(QStringLiteral("MASC_CDC")).asString();
        EXPECT_EQ(sql, funcao) << mae;
        EXPECT_EQ(sql.contains(QStringLiteral("30")), false) << mae;
    }
}

TEST_F(BalanceteTest, EachStepIsOneGroupedStatementReadFromAnIndexAlone)
{
    // Has to come before the listing, since the query plans checked below depend on the indexes
    // being there.
    Indices::CriarIndices();
    mov(1, "2018-11-10", "3.1.01.01", 100, 0);
    sqlite3* db = env.dm().ADOConnection1.handle();
    // Runs without and with the register condition, as the two can lead to different plans.
    for (int caixa : {0, 1}) {
        QStringList sqls;
        abre([&](TFrRelBalancete& f) { sqls = PlanoConsulta::executadas(db, [&] { lista(f, caixa, ini, fim); }); });
        // A statement for each account would show up here as a larger count, growing with the
        // chart.
        const QStringList movimentos = sqls.filter(QStringLiteral("MOVCONTAS"));
        EXPECT_EQ(movimentos.size(), 2) << caixa;
        // neither the whole table nor a row lookup per movement
        static const QRegularExpression leitura(QStringLiteral("^(SCAN m\\b|SEARCH m USING INDEX)"));
        // SQLite writes "USING COVERING INDEX" when the index holds all the columns needed, and
        // the pattern lets that through. "SEARCH m USING INDEX" means a further read of the table
        // for each match, and "SCAN m" a pass over everything; either one fails the check.
        for (const QString& sql : movimentos)
            EXPECT_EQ(PlanoConsulta::varreduras(db, sql, leitura).join(u'/').toStdString(), "") << sql.toStdString();
    }
}

TEST_F(BalanceteTest, TheFormOpensFromTheCashBookOnItsPeriodAndIsFreedOnClose)
{
    QDate criadoIni, criadoFim;
    // Inserted last but first by name, so its place right after "Todas" shows that the combo is
    // sorted by name and not by code.
    env.exec(QStringLiteral("INSERT INTO MOV_CAIXA (DESC_CAIXA) VALUES ('Aaa Banco')"));
    auto& cx = Forms::get<TFrMovContas>();
    ScriptedForms::showAndActivate(cx);
    // A period unlike the form's own default, so the dates found in the balance can only have come
    // from the cash book.
    child<QDateEdit>(&cx, "DtIni")->setDate(QDate(2018, 10, 2));
    child<QDateEdit>(&cx, "DtFim")->setDate(QDate(2018, 10, 9));
    QStringList caixas;
    forms.then<TFrRelBalancete>([&](TFrRelBalancete& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Balancete do plano de contas"));
        EXPECT_EQ(child<QDateEdit>(&f, "DtIni")->date(), QDate(2018, 10, 2));
        EXPECT_EQ(child<QDateEdit>(&f, "DtFim")->date(), QDate(2018, 10, 9));
        EXPECT_TRUE(child<ValueCombo>(&f, "CbCaixa")->hasFocus());
        EXPECT_FALSE(child<QProgressBar>(&f, "RzProgressBar1")->isVisible());
        auto* cb = child<ValueCombo>(&f, "CbCaixa");
        for (int i = 0; i < cb->count(); ++i)
            caixas << cb->itemText(i);
        EXPECT_EQ(cb->value().toString(), QStringLiteral("0"));
    });
    // Asserted, since a click on a disabled button would open nothing and leave the script
    // waiting.
    ASSERT_TRUE(child<QPushButton>(&cx, "BuImprReceitasDespesas")->isEnabled());
    Drive::click(child<QPushButton>(&cx, "BuImprReceitasDespesas"));
    EXPECT_EQ(caixas.first(), QStringLiteral("Todas"));
    EXPECT_EQ(caixas.at(1), QStringLiteral("Aaa Banco"));   // by name
    // Freed on closing, so the abre below gets a new form and not one still holding the October
    // dates.
    EXPECT_FALSE(Forms::exists<TFrRelBalancete>());
    cx.close();

    // created alone: the first of this month to today
    abre([&](TFrRelBalancete& f) {
        criadoIni = child<QDateEdit>(&f, "DtIni")->date();
        criadoFim = child<QDateEdit>(&f, "DtFim")->date();
    });
    // The fixed clock says 20/11/2018, which gives 01/11 to 20/11.
    EXPECT_EQ(criadoIni, QDate(2018, 11, 1));
    EXPECT_EQ(criadoFim, QDate(2018, 11, 20));
}

TEST_F(BalanceteTest, TheGridShowsItsTitlesHidesTheLevelAndBoldsTheTop)
{
    mov(1, "2018-11-10", "3.1.01.01", 100, 0);
    abre([&](TFrRelBalancete& f) {
        lista(f, 0, ini, fim);
        auto* g = child<DbGrid>(&f, "DBGrid1");
        QStringList titulos;
        // Hidden columns are skipped: the model has one more field than the titles listed, the
        // level.
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                titulos << g->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, (QStringList{"Código", "Cod Plano", "Descrição da Conta", "Saldo Anterior", "Entradas",
                                        "Saídas", "Saldo Atual"}));
        // Asks the delegate for the style it would paint with. The option starts with the grid's
        // own font, so bold can only have been added by the delegate.
        auto negrito = [&](int r) {
            QStyleOptionViewItem o;
            o.initFrom(g);
            auto* d = static_cast<QStyledItemDelegate*>(g->itemDelegate());
            // the protected virtual reached through a pointer to member, on the grid's own delegate
            struct Abre : QStyledItemDelegate {
                // Naming the member through Abre satisfies the access rule for protected members.
                // The pointer still belongs to QStyledItemDelegate, and the call through it is
                // virtual, so the override of the grid's delegate runs.
                static void iniciar(const QStyledItemDelegate* d, QStyleOptionViewItem* o, const QModelIndex& i)
                {
                    (d->*(&Abre::initStyleOption))(o, i);
                }
            };
            Abre::iniciar(d, &o, g->model()->index(r, 2));
            return o.font.bold();
        };
        EXPECT_TRUE(negrito(0));    // "3"
        EXPECT_FALSE(negrito(1));   // "3.1"
    });
}

TEST_F(BalanceteTest, TheReportShowsNegativesInBracketsAndZerosBlank)
{
    // Dated the day before the period: it gives a negative previous balance with no receipts or
    // expenses, which covers brackets and blanks in one row.
    mov(1, "2018-11-03", "3.1.01.01", 0, 50);
    mov(1, "2018-11-10", "4.1.01", 1234.5, 0);
    abre([&](TFrRelBalancete& f) {
        lista(f, 0, ini, fim);
        Drive::click(child<QPushButton>(&f, "BuVisualizar"));
    });
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_TRUE(env.reports.printed[0].preview);
    EXPECT_EQ(env.reports.printed[0].settings.documentName, QStringLiteral("Balancete"));
    const QString t = env.reports.printed[0].text();
    for (const char* s : {"Balancete", "Cod", "Conta", "Saldo Anterior", "Entradas", "Saídas", "Saldo Final",
                          "Salários", "Página 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << t.toStdString();
    // simplified squeezes the gaps between columns to single spaces. The blank amounts vanish that
    // way, and the two bracketed balances end up side by side.
    QString salarios;
    for (const QString& l : t.split(u'\n'))
        if (l.contains(QStringLiteral("3.1.01.01")))
            salarios = l.simplified();
    // previous and final balance, in and out blank
    EXPECT_EQ(salarios, QStringLiteral("3.1.01.01 Salários (R$ 50,00) (R$ 50,00)")) << salarios.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("R$ 1.234,50")));
}

TEST_F(BalanceteTest, TheSheetKeepsTheFieldNames)
{
    mov(1, "2018-11-10", "3.1.01.01", 100, 0);
    abre([&](TFrRelBalancete& f) {
        lista(f, 0, ini, fim);
        Drive::click(child<QPushButton>(&f, "BuExcel"));
    });
    // The sheet is reached through the link the form asked to open, so there must be exactly one.
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    XlsxSheet s(env.dialogs.urls.back().toLocalFile());
    ASSERT_TRUE(s.ok());
    QStringList cabecalho;
    // Eight columns, A to H, under the field names and not the grid's titles; the level, hidden in
    // the grid, is exported as the last.
    for (char c = 'A'; c <= 'H'; ++c)
        cabecalho << s.cell(QString(QLatin1Char(c)) + QStringLiteral("1")).value;
    EXPECT_EQ(cabecalho, (QStringList{"Cod", "masc", "conta", "SaldoAnterior", "Entradas", "Saida", "Saldo", "Nivel"}));
    // The header plus the four accounts of the chain. Row 5 is therefore the deepest one, with its
    // mask in column B and its receipts in column E.
    EXPECT_EQ(s.rowCount(), 5);
    EXPECT_EQ(s.cell(QStringLiteral("B5")).value, QStringLiteral("3.1.01.01"));
    EXPECT_DOUBLE_EQ(s.cell(QStringLiteral("E5")).value.toDouble(), 100.0);
}

TEST_F(BalanceteTest, NoInputRunsWhileTheListIsBuilt)
{
    mov(1, "2018-11-10", "3.1.01.01", 100, 0);
    abre([&](TFrRelBalancete& f) {
        auto* fechar = child<QPushButton>(&f, "BuFechar");
        // a click on "Fechar" waiting when the build begins is dropped
        const QPoint p = fechar->rect().center();
        // Posted, not sent, so press and release wait in the queue until events are next
        // processed, which may be during the build. Qt takes ownership of posted events. Both are
        // needed, because a button acts on the release.
        QCoreApplication::postEvent(fechar, new QMouseEvent(QEvent::MouseButtonPress, p, fechar->mapToGlobal(p),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(fechar, new QMouseEvent(QEvent::MouseButtonRelease, p, fechar->mapToGlobal(p),
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        lista(f, 0, ini, fim);
        // Lets anything still queued be delivered before the checks; a click merely postponed
        // would close the form here.
        Drive::settle();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.CdContas.rowCount(), 4);
        EXPECT_FALSE(child<QProgressBar>(&f, "RzProgressBar1")->isVisible());
    });
}

TEST_F(BalanceteTest, AnErrorMidwayLeavesNoHalfListAndTheButtonsBack)
{
    mov(1, "2018-11-10", "3.1.01.01", 100, 0);
    abre([&](TFrRelBalancete& f) {
        // A good list first, so that the empty one expected later shows the old rows were cleared
        // and not that none were ever there.
        lista(f, 0, ini, fim);
        ASSERT_EQ(f.CdContas.rowCount(), 4);
        // the accounts still read, the movements no longer
        env.exec(QStringLiteral("ALTER TABLE MOVCONTAS RENAME TO MOVCONTAS_X"));
        lista(f, 0, ini, fim);
        // The name is put back before the checks, so the table is whole again whatever they find.
        env.exec(QStringLiteral("ALTER TABLE MOVCONTAS_X RENAME TO MOVCONTAS"));
        // Neither the four earlier rows nor the part built before the error may remain, as they
        // could be taken for a result.
        EXPECT_EQ(f.CdContas.rowCount(), 0);
        EXPECT_EQ(child<DbGrid>(&f, "DBGrid1")->model()->rowCount(), 0);
        EXPECT_FALSE(child<QProgressBar>(&f, "RzProgressBar1")->isVisible());
        for (const char* b : {"BuListar", "BuVisualizar", "BuExcel", "BuFechar"})
            EXPECT_TRUE(child<QPushButton>(&f, b)->isEnabled()) << b;
    });
    // The error reaches the user as a single message. The name it must contain shows that it is
    // the failure provoked here and not some other one.
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.texts().first().contains(QStringLiteral("MOVCONTAS"))) << env.dialogs.texts().first().toStdString();
}

} // namespace
