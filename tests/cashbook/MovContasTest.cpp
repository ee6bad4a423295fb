// The cash book window: filters, list, balances, caption and the statement,
// over a small fixture of two registers.

#include "Consultas.h"
#include "FusoHorario.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/MovContas.h"
#include "cashbook/MovimentosCaixa.h"
#include "BancoAtualizado.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Each test gets its own environment with two registers and seven movements. Their dates lie
// before, on the edges of and after the period 5 to 8 March 2024, so that a wrong comparison at
// either end changes a balance or the list.
class MovContasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // The opening balances count in the previous balance: up to 4 March register 1 holds 100 +
        // 10,10 - 3,33 = 106,77 and register 2 still holds its 50.
        env.exec(QStringLiteral("UPDATE MOV_CAIXA SET SALDO_INICIAL_CAIXA = 100 WHERE COD_CAIXA = 1"));
        env.exec(QStringLiteral("UPDATE MOV_CAIXA SET SALDO_INICIAL_CAIXA = 50 WHERE COD_CAIXA = 2"));
        mov(1, "2024-03-01", "venda balcão", 10.10, 0);
        mov(1, "2024-03-04", "luz", 0, 3.33);
        mov(1, "2024-03-05", "venda", 20, 0);        // on the start date
        mov(2, "2024-03-05", "tarifa", 0, 7.77);
        mov(1, "2024-03-08", "luz", 0, 5.55);        // on the end date
        mov(2, "2024-03-09", "venda", 100, 0);       // after the period
        // If the entry-or-exit test of the amount filter were not bound to the register and date
        // conditions, this row would show up in the "valor" cases below.
        mov(2, "2024-04-20", "aluguel", 0, 5.55);    // the same exit amount, elsewhere
    }
    // Give an amount in one of entrada and saida and 0 in the other: entrada > 0 alone decides the
    // movement type and the account of the chart. historico is pasted into the SQL, so it must
    // hold neither a quote nor a % marker. The amounts are written with a decimal point whatever
    // the locale, since the markers carry no L.
    void mov(int caixa, const char* data, const char* historico, double entrada, double saida)
    {
        env.exec(QStringLiteral("INSERT INTO MOVCONTAS (COD_TMOV, COD_CAIXA, COD_USU, HISTORICO, VLRENTRADA, VLRSAIDA, "
                                "DTACONTA, ID_PLANOCONTAS) VALUES (%1, %2, 1, '%3', %4, %5, '%6 00:00:00', %7)")
                     .arg(entrada > 0 ? 1 : 2)
                     .arg(caixa)
                     .arg(QString::fromUtf8(historico))
                     .arg(entrada)
                     .arg(saida)
                     .arg(QLatin1String(data))
                     .arg(entrada > 0 ? 51 : 15));
    }
    // Returns the registry's form by reference, so the test does not own it. Showing it comes
    // first because the first showing sets the default period and fills the list.
    TFrMovContas& abre()
    {
        auto& f = Forms::get<TFrMovContas>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    // Sets all five filters on each call, so nothing carries over from the call before, and then
    // applies them with the button. caixa 0 selects "Todas"; an empty his or valor means no filter
    // on that field.
    void filtra(TFrMovContas& f, int caixa, const QDate& ini, const QDate& fim, const QString& his = {},
                const QString& valor = {})
    {
        child<ValueCombo>(&f, "CbCaixa")->setValue(QString::number(caixa));
        child<QDateEdit>(&f, "DtIni")->setDate(ini);
        child<QDateEdit>(&f, "DtFim")->setDate(fim);
        child<QLineEdit>(&f, "EdHis")->setText(his);
        child<QLineEdit>(&f, "EdValor")->setText(valor);
        Drive::click(child<QPushButton>(&f, "AdvGlowButton4"));
    }
    static QString box(Form& f, const char* n) { return child<QLineEdit>(&f, n)->text(); }
    static QColor cor(Form& f, const char* n) { return child<QLineEdit>(&f, n)->palette().color(QPalette::Text); }
    // Keeps the row order of the list, so comparing the result checks the order as well as the
    // selection.
    static QStringList historicos(TFrMovContas& f)
    {
        QStringList r;
        for (int i = 0; i < f.CdLista.rowCount(); ++i)
            r << f.CdLista.value(i, QStringLiteral("HISTORICO")).toString();
        return r;
    }

    // Declared before env and forms, so the fixed date is in force while they are built and until
    // they are gone. The default period is reckoned from this day.
    ScopedClock relogio{QDate(2024, 3, 8), QTime(10, 0)};
    TestEnv env;
    ScriptedForms forms;
};

// One set of filters with the list and the five boxes expected from it. The boxes hang together:
// periodo is receitas - despesas, and final is anterior + periodo.
struct CasoSaldo {
    const char* nome;
    int caixa;
    QDate ini, fim;
    const char* his;
    const char* valor;
    QStringList linhas;
    const char* anterior;
    const char* receitas;
    const char* despesas;
    const char* periodo;
    const char* final;
};

TEST_F(MovContasTest, BalancesFollowTheRegisterAndThePeriodAndTheFiltersTouchOnlyThePeriod)
{
    const QDate d5(2024, 3, 5), d8(2024, 3, 8);
    // Traced for "todas": before the 5th the registers hold 106,77 + 50 = 156,77; the period
    // brings 20,00 in and 7,77 + 5,55 = 13,32 out, which is 6,68, and so 163,45 at the end. In
    // "historico" the text filter cuts the period to -5,55 but leaves the previous balance at
    // 106,77. In "vazio" all seven movements lie before the period, so previous and final balance
    // are both 257,90.
    const CasoSaldo casos[] = {
        {"todas", 0, d5, d8, "", "", {"venda", "tarifa", "luz"}, "R$ 156,77", "R$ 20,00", "R$ 13,32", "R$ 6,68",
         "R$ 163,45"},
        {"caixa", 1, d5, d8, "", "", {"venda", "luz"}, "R$ 106,77", "R$ 20,00", "R$ 5,55", "R$ 14,45", "R$ 121,22"},
        {"banco", 2, d5, d8, "", "", {"tarifa"}, "R$ 50,00", "R$ 0,00", "R$ 7,77", "R$ -7,77", "R$ 42,23"},
        {"historico", 1, d5, d8, "LUZ", "", {"luz"}, "R$ 106,77", "R$ 0,00", "R$ 5,55", "R$ -5,55", "R$ 101,22"},
        // an exit of that amount on another register and another date stays out
        {"valor", 1, d5, d8, "", "5,55", {"luz"}, "R$ 106,77", "R$ 0,00", "R$ 5,55", "R$ -5,55", "R$ 101,22"},
        {"valor todas", 0, d5, d8, "", "5,55", {"luz"}, "R$ 156,77", "R$ 0,00", "R$ 5,55", "R$ -5,55", "R$ 151,22"},
        {"valor de entrada", 0, d5, d8, "", "20", {"venda"}, "R$ 156,77", "R$ 20,00", "R$ 0,00", "R$ 20,00",
         "R$ 176,77"},
        {"vazio", 0, QDate(2025, 1, 1), QDate(2025, 1, 31), "", "", {}, "R$ 257,90", "R$ 0,00", "R$ 0,00", "R$ 0,00",
         "R$ 257,90"},
        {"antes de tudo", 2, QDate(2024, 1, 1), QDate(2024, 1, 2), "", "", {}, "R$ 50,00", "R$ 0,00", "R$ 0,00",
         "R$ 0,00", "R$ 50,00"},
    };
    // One window serves all the cases, so a box or a list row left over from the case before would
    // be caught.
    TFrMovContas& f = abre();
    for (const CasoSaldo& c : casos) {
        SCOPED_TRACE(c.nome);
        filtra(f, c.caixa, c.ini, c.fim, QString::fromUtf8(c.his), QString::fromLatin1(c.valor));
        EXPECT_EQ(historicos(f), c.linhas);
        EXPECT_EQ(box(f, "EdSaldoAnterior"), QString::fromUtf8(c.anterior));
        EXPECT_EQ(box(f, "EdTotalReceita"), QString::fromUtf8(c.receitas));
        EXPECT_EQ(box(f, "EdTotalDespesa"), QString::fromUtf8(c.despesas));
        EXPECT_EQ(box(f, "EdSaldoPdo"), QString::fromUtf8(c.periodo));
        EXPECT_EQ(box(f, "EdSaldoFinal"), QString::fromUtf8(c.final));
        EXPECT_EQ(f.ppLbSaldoFinal, QString::fromUtf8(c.final));
    }
    // An empty period shows an empty list and zero totals without a message; only printing it
    // brings one up, as the statement test shows.
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(MovContasTest, TheBalancesAreExactCurrency)
{
    // 0,10 ten times is exactly 1,00, where a sum in double is not
    for (int i = 0; i < 10; ++i)
        mov(1, "2024-03-06", "troco", 0.1, 0);
    MovimentosCaixa::Filtro filtro;
    filtro.caixa = 1;
    filtro.inicio = QDate(2024, 3, 6);
    filtro.fim = QDate(2024, 3, 6);
    // Works below the window, on the listing query itself, so the raw sums are compared and not
    // their formatted text.
    Query q;
    MovimentosCaixa::prepararListagem(q, filtro);
    q.open();
    MemTable t;
    // The rows are copied into t before q is passed on to saldoAnterior, so the totals do not
    // depend on what that call does with the query.
    t.loadFrom(q);
    MovimentosCaixa::Saldos s;
    s.anterior = MovimentosCaixa::saldoAnterior(q, 1, filtro.inicio);
    s.receitas = t.sum(QStringLiteral("VLRENTRADA"));
    s.despesas = t.sum(QStringLiteral("VLRSAIDA"));
    EXPECT_EQ(s.receitas, Currency(1));
    EXPECT_EQ(s.despesas, Currency());
    // Register 1 holds 106,77 before the 5th and the sale of the 5th adds 20, which makes 126,77;
    // the ten coins of the 6th belong to the period and not here.
    EXPECT_EQ(s.anterior, Currency::parse(QStringLiteral("126,77")));
    EXPECT_EQ(s.final(), Currency::parse(QStringLiteral("127,77")));
}

TEST_F(MovContasTest, AMovementOnTheStartDateBelongsToThePeriodAlsoWhereMidnightIsSkipped)
{
    // On 4 November 2018 the clocks in São Paulo went from midnight straight to 01:00, so the
    // stored "2018-11-04 00:00:00" is no valid local time there. A comparison through local time
    // could move the row to another moment or lose it.
    FusoHorario fuso("America/Sao_Paulo");
    mov(1, "2018-11-03", "antes", 1, 0);
    mov(1, "2018-11-04", "no dia", 2, 0);
    TFrMovContas& f = abre();
    filtra(f, 1, QDate(2018, 11, 4), QDate(2018, 11, 4));
    EXPECT_EQ(historicos(f), QStringList{QStringLiteral("no dia")});
    // The opening 100 plus the 1 of the day before. The movement of the 4th is in the receipts
    // alone, so it is not counted twice.
    EXPECT_EQ(box(f, "EdSaldoAnterior"), QStringLiteral("R$ 101,00"));
    EXPECT_EQ(box(f, "EdTotalReceita"), QStringLiteral("R$ 2,00"));
    // A period of one day is captioned with "em" and a single date, a longer one with "entre" and
    // "até".
    EXPECT_EQ(child<QGroupBox>(&f, "GbLanc")->title(), QStringLiteral("Lançamentos no Caixa: Caixa em 04/11/2018"));
}

TEST_F(MovContasTest, TheFirstShowingListsTheLastWeekOfAllRegistersWithItsCaption)
{
    TFrMovContas& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Movimento de Contas"));
    // The start is seven days before the clock's date, so both ends included the period spans
    // eight days.
    EXPECT_EQ(child<QDateEdit>(&f, "DtIni")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(child<QDateEdit>(&f, "DtFim")->date(), QDate(2024, 3, 8));
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa")->currentText(), QStringLiteral("Todas"));
    // "Todas" and the two registers.
    EXPECT_EQ(child<ValueCombo>(&f, "CbCaixa")->count(), 3);
    EXPECT_TRUE(child<ValueCombo>(&f, "CbCaixa")->hasFocus());
    // Five of the seven movements: those of 9 March and 20 April come after the period.
    EXPECT_EQ(f.CdLista.rowCount(), 5);
    EXPECT_EQ(child<QGroupBox>(&f, "GbLanc")->title(),
              QStringLiteral("Lançamentos no Caixa: Todas entre 01/03/2024 até 08/03/2024"));
    filtra(f, 0, QDate(2024, 3, 5), QDate(2024, 3, 5));
    EXPECT_EQ(child<QGroupBox>(&f, "GbLanc")->title(), QStringLiteral("Lançamentos no Caixa: Todas em 05/03/2024"));
    // the grid's columns, in order
    auto* m = child<DbGrid>(&f, "RzDBGrid1")->memModel();
    QStringList titulos;
    for (int i = 0; i < m->columnCount(); ++i)
        titulos << m->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Data", "Conta", "Histórico", "Documento", "Receita", "Despesa", "Obs", "Caixa",
                                    "Usuário"}));
}

TEST_F(MovContasTest, ANegativeBalanceIsRedAndAPositiveOneBlue)
{
    TFrMovContas& f = abre();
    filtra(f, 2, QDate(2024, 3, 5), QDate(2024, 3, 8), {}, {});
    // The previous balance is the untouched opening 50 and the period is -7,77, so both colours
    // appear in one showing.
    EXPECT_EQ(cor(f, "EdSaldoAnterior"), QColor(0, 0, 255));
    EXPECT_EQ(cor(f, "EdSaldoPdo"), QColor(255, 0, 0));
    // With 50 the final balance would be 42,23. Lowering the opening to 1 makes it 1 - 7,77 =
    // -6,77 while the previous balance stays positive. The filter has to be applied again for the
    // window to read the new value.
    env.exec(QStringLiteral("UPDATE MOV_CAIXA SET SALDO_INICIAL_CAIXA = 1 WHERE COD_CAIXA = 2"));
    filtra(f, 2, QDate(2024, 3, 5), QDate(2024, 3, 8), {}, {});
    EXPECT_EQ(box(f, "EdSaldoFinal"), QStringLiteral("R$ -6,77"));
    EXPECT_EQ(cor(f, "EdSaldoFinal"), QColor(255, 0, 0));
    EXPECT_EQ(cor(f, "EdSaldoAnterior"), QColor(0, 0, 255));
}

TEST_F(MovContasTest, ATitleClickOrdersByThatColumnAndThenByKey)
{
    TFrMovContas& f = abre();
    filtra(f, 0, QDate(2024, 3, 1), QDate(2024, 3, 31));
    auto* grade = child<DbGrid>(&f, "RzDBGrid1");
    // The header's signal is emitted directly, which stands for a click on the title. viewColumn
    // turns the field name into the column's place in the grid, so the test does not depend on the
    // column order.
    grade->horizontalHeader()->sectionClicked(grade->memModel()->viewColumn(QStringLiteral("HISTORICO")));
    EXPECT_EQ(historicos(f), (QStringList{"luz", "luz", "tarifa", "venda", "venda", "venda balcão"}));
    // The click before left "tarifa" ahead of "venda". On the date they tie at the 5th, and only
    // the key puts "venda" first again; a stable sort by date alone would keep "tarifa" in front.
    grade->horizontalHeader()->sectionClicked(grade->memModel()->viewColumn(QStringLiteral("DTACONTA")));
    EXPECT_EQ(historicos(f), (QStringList{"venda balcão", "luz", "venda", "tarifa", "luz", "venda"}));
    // both "luz" rows and the two of the 5th keep the key order
    EXPECT_LT(f.CdLista.value(2, QStringLiteral("ID_MOVCONTAS")).toInt(),
              f.CdLista.value(3, QStringLiteral("ID_MOVCONTAS")).toInt());
}

TEST_F(MovContasTest, AClosedCashDayStopsEntriesExitsAndTransfers)
{
    // The day closed is the clock's date, 8 March 2024.
    env.exec(QStringLiteral("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-03-08 00:00:00', 'Sim')"));
    TFrMovContas& f = abre();
    for (const char* b : {"BuEntrada", "BuSaida", "BuTransferencia"})
        Drive::click(child<QPushButton>(&f, b));
    // None of the three buttons opened a form, so no script is queued for them; the block shows
    // only as one message for each click.
    EXPECT_TRUE(forms.shown.isEmpty());
    EXPECT_EQ(env.dialogs.countText(QStringLiteral("Caixa FECHADO, não pode mais alterar/cadastrar os cheques")), 3);
    // a listed movement is still opened for a change
    forms.then([](Form&) {});
    auto* grade = child<DbGrid>(&f, "RzDBGrid1");
    Drive::focus(grade);
    Drive::key(grade, Qt::Key_E);
    EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrMovLanc")});
}

TEST_F(MovContasTest, ANewRegisterJoinsTheComboWhichGoesBackToAllAndTheListStays)
{
    TFrMovContas& f = abre();
    filtra(f, 1, QDate(2024, 3, 5), QDate(2024, 3, 8));
    const QStringList antes = historicos(f);
    forms.then([](Form& c) {
        // The focus moves as a user's would: into the code, then on to the description, so
        // whatever the form does on leaving the code happens before the description is typed.
        Drive::focus(child<QLineEdit>(&c, "EdCod"));
        child<QLineEdit>(&c, "EdCod")->setText(QStringLiteral("3"));
        Drive::focus(child<QLineEdit>(&c, "EdDescricao"));
        Drive::type(child<QLineEdit>(&c, "EdDescricao"), QStringLiteral("Aplicação"));
        Drive::click(child<QPushButton>(&c, "BuOK"));
    });
    Drive::click(child<QToolButton>(&f, "BuCadastraCaixa"));
    auto* cb = child<ValueCombo>(&f, "CbCaixa");
    EXPECT_EQ(cb->currentText(), QStringLiteral("Todas"));
    EXPECT_GE(cb->findText(QStringLiteral("Aplicação")), 0);
    // The combo is back on "Todas", but the list still holds the rows of register 1: it changes
    // when the filter is applied, not when the combo does.
    EXPECT_EQ(historicos(f), antes);
}

TEST_F(MovContasTest, TheStatementGroupsByRegisterWithTheWindowsBalances)
{
    TFrMovContas& f = abre();
    filtra(f, 0, QDate(2024, 3, 5), QDate(2024, 3, 31));
    Drive::click(child<QPushButton>(&f, "AdvGlowButton1"));
    // Asserted, not only expected, because the lines below index printed[0].
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_TRUE(env.reports.printed[0].preview);
    const QString t = env.reports.printed[0].text();
    EXPECT_TRUE(t.contains(QStringLiteral("Extrato"))) << t.toStdString();
    // one group per register, even though the list mixes them by date
    EXPECT_EQ(t.count(QStringLiteral("Conta Corrente Banco")), 1) << t.toStdString();
    // The line break before the name finds the heading at the start of a line and not the word
    // inside other text.
    const int caixa = t.indexOf(QStringLiteral("\nCaixa"));
    const int banco = t.indexOf(QStringLiteral("Conta Corrente Banco"));
    ASSERT_GE(caixa, 0);
    EXPECT_LT(caixa, banco);
    EXPECT_LT(t.indexOf(QStringLiteral("luz")), banco);
    EXPECT_GT(t.indexOf(QStringLiteral("tarifa")), banco);
    EXPECT_TRUE(t.contains(QStringLiteral("05/03/24")));
    EXPECT_TRUE(t.contains(QStringLiteral("R$ 100,00")));   // the bank's entry of the 9th
    EXPECT_EQ(t.count(QStringLiteral("Saldo Final:")), 2);
    // 156,77 before the period, plus 20,00 and 100,00, less 7,77 and 5,55. It is the balance of
    // all the registers together, not of the group it stands under.
    EXPECT_EQ(t.count(QStringLiteral("R$ 263,45")), 2);      // the window's final balance under each group
    EXPECT_TRUE(t.contains(QStringLiteral("Página 1 de 1")));

    filtra(f, 0, QDate(2030, 1, 1), QDate(2030, 1, 2));
    Drive::click(child<QPushButton>(&f, "AdvGlowButton1"));
    // Still the one report from before: an empty period prints nothing and gives a message
    // instead.
    EXPECT_EQ(env.reports.printed.size(), 1u);
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Não tem lançamentos")});
}

} // namespace
