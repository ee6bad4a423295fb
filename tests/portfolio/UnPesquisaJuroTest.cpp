// The interest search against a small database: its filters, the list, and
// the recompute that stores the interest of every listed cheque, all or
// nothing, with its inputs read inside its transaction.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "Digitar.h"
#include "EntradaFiltro.h"
#include "FusoHorario.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/FiltroPesquisa.h"
#include "base/Progresso.h"
#include "base/db/Connection.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/FormPesquisa.h"
#include "core/UnDm.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnPesquisaJuro.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Tests run the interest search form against a small database of three cheques with the clock
// fixed, so each stored amount can be stated to the cent. A test opens the form through the
// fixture, drives it by its widgets or calls the listing and the recompute directly, then reads
// the Cheque table with SQL rather than trusting what the form shows. Tests of a refused,
// cancelled or repeated run take a snapshot of the table before and compare it after. The PrintTo
// overload lets the test framework print a QString as readable text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

using Drive::child;

namespace {

// what the recompute stores, per cheque: "percJuro/PercMulta/ValorTaxa/ValorJuro/ValorMulta/ValorFinal"
QString juros(int id)
{
    return Consulta::texto(QStringLiteral("SELECT printf('%.2f/%.2f/%.2f/%.2f/%.2f/%.2f', percJuro, PercMulta, "
                                          "ValorTaxa, ValorJuro, ValorMulta, ValorFinal) FROM Cheque WHERE id = %1")
                               .arg(id));
}

// Snapshot of what the recompute might touch in every cheque, as one string. NULL becomes '-', so
// a row that was never computed differs from one holding zeros. DT_ALTERACAO is included, so a
// changed modification time also breaks the comparison. Two equal snapshots mean that no interest
// column changed.
QString todos()
{
    return Consulta::texto(QStringLiteral(
        "SELECT group_concat(id || ':' || ifnull(percJuro,'-') || '/' || ifnull(PercMulta,'-') || '/' || "
        "ifnull(ValorTaxa,'-') || '/' || ifnull(ValorJuro,'-') || '/' || ifnull(ValorMulta,'-') || '/' || "
        "ifnull(ValorFinal,'-') || '/' || ifnull(DT_ALTERACAO,'-'), ' ') FROM (SELECT * FROM Cheque ORDER BY id)"));
}

// cancels after `depois` steps
class CancelaDepois final : public Progresso {
public:
    // With `depois` = 0 it reports cancelled before any step, since feito_ starts at 0.
    explicit CancelaDepois(int depois) : depois_(depois) {}
    void inicio(qint64, const QString&) override {}
    // Keeps the last position reported, not a count of calls; the cancellation therefore depends
    // on the numbers the recompute passes in.
    void avanco(qint64 feito, const QString&) override { feito_ = feito; }
    void fim() override {}
    // Once the threshold is reached the answer stays true for as long as the reported position
    // does not go back.
    bool cancelado() const override { return feito_ >= depois_; }

private:
    int depois_;
    qint64 feito_ = 0;
};

// Three cheques cover the cases of the calculation: own rates added, zero rates replaced by the
// defaults and subtracted, and a different situation due a month later. Cheques 1 and 2 run 31
// days from issue to due date, cheque 3 runs 30. The expected figures in the tests follow from
// these rows, so changing a value, rate or date here means reworking them.
class PesquisaJuro : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database is prepared first, then the data module is created on it; env.dm() is used
        // from here on.
        usaBancoAtualizado(env);
        env.createDm();
        // The default rates are 3 % a month, a 1 % fine and a charge of 2. They differ from cheque
        // 1's own 5, 2 and 3.5, so a result shows which set was used.
        env.exec("UPDATE Config SET UsarCobranca = 1, CampoJuro = 'Vencimento', PercJuroMes = 3, PercMulta = 1, "
                 "ValorTaxa = 2");
        // The row was changed by plain SQL, so the configuration query is reread before the
        // interest variables are derived from it. In the opposite order they would be worked out
        // from the old row.
        env.dm().QrConfig.refresh();
        env.dm().AtualizarVariaveisJuro();
        env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana'), (2, 'Bruno')");
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')");
        // 1: the worked example (5 %, 2 %, 3,50 added); 2: zero rates take the defaults, subtracted;
        // 3: another situation, a month later
        env.exec("INSERT INTO Cheque (id, cod_cli, Nome, Banco, Agencia, Conta, Cheque, Valor, Emissao, Vencimento, "
                 "cod_sit, COD_ORI, CPF, CNPJ, Destino, Observacao, ProximaCobranca, percJuro, PercMulta, ValorTaxa, "
                 "Operador, DT_CADASTRO, DT_ALTERACAO) VALUES "
                 "(1, 1, 'Maria', '001', '0012', '123-4', '000045', 1000, '2024-03-01 00:00:00', "
                 "'2024-04-01 00:00:00', 1, 1, '123.456.789-09', NULL, 'Depósito BB', 'urgente', NULL, 5, 2, 3.5, 1, "
                 "'2024-03-01 10:00:00', '2024-03-02 10:00:00'),"
                 "(2, 2, 'João', '237', '0100', '999', '000046', 1000, '2024-03-01 00:00:00', "
                 "'2024-04-01 00:00:00', 1, 2, NULL, '11.222.333/0001-81', 'Carteira', NULL, '2024-06-01 00:00:00', "
                 "0, 0, 0, -1, '2024-03-01 10:00:00', '2024-03-03 10:00:00'),"
                 "(3, 1, 'Pedro', '341', '0200', '777', '000200', 500, '2024-04-01 00:00:00', "
                 "'2024-05-01 00:00:00', 2, 1, NULL, NULL, NULL, NULL, NULL, 5, 0, 0, 1, "
                 "'2024-04-01 10:00:00', '2024-04-04 10:00:00')");
    }

    // Gets the form from the registry and shows it. Calling it again in the same test is how a
    // second showing is simulated.
    TFrPesJuro& abre()
    {
        TFrPesJuro& f = Forms::get<TFrPesJuro>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QLineEdit* edit(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static MaskEdit* mask(Form& f, const char* n) { return child<MaskEdit>(&f, n); }
    static ValueCombo* combo(Form& f, const char* n) { return child<ValueCombo>(&f, n); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    // Returns the ids in list order, so comparing them checks the sorting as well as the
    // filtering.
    static QList<int> ids(TFrPesJuro& f)
    {
        QList<int> r;
        for (int i = 0; i < f.CdListaCheques().rowCount(); ++i)
            r << f.CdListaCheques().value(i, QStringLiteral("id")).toInt();
        return r;
    }
    static int logs() { return Consulta::valor(QStringLiteral("SELECT count(*) FROM LogCheque")).toInt(); }

    // Declared before env and forms, so the clock is already fixed when they are constructed and
    // stays fixed until they are destroyed. Moving it below them would let their construction see
    // the real date.
    ScopedClock relogio{QDate(2024, 4, 20), QTime(10, 0)};
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(PesquisaJuro, EachFilterMakesItsConditionParameterAndCaption)
{
    using FiltroPesquisa::Entrada;
    // One row per filter: the control, what is typed in it, and the condition, first parameter and
    // caption it must produce. An invalid `valor` means the parameter's value is not compared, as
    // for the amount and the date ranges.
    struct Caso {
        const char* controle;
        Entrada entrada;
        const char* condicao;
        const char* parametro;
        QVariant valor;
        const char* legenda;
    };
    const QDate hoje(2024, 4, 20);
    // The rows must stand in the same order as the form's filters, because they are paired by
    // index. For the holder, the spaces typed around " Sil " stay in the search pattern but not in
    // the caption.
    const Caso casos[] = {
        {"EdTitular", EntradaFiltro::texto(" Sil "), "Cheque.Nome LIKE :Titular", "Titular", "% Sil %",
         " do titular Sil"},
        {"MeCPF", EntradaFiltro::texto("123.456.789-09"), "Cheque.CPF = :CPF", "CPF", "123.456.789-09",
         " do CPF 123.456.789-09"},
        {"MeCNPJ", EntradaFiltro::texto("11.222.333/0001-81"), "Cheque.CNPJ = :CNPJ", "CNPJ", "11.222.333/0001-81",
         " do CNPJ 11.222.333/0001-81"},
        {"EdAgencia", EntradaFiltro::texto("0012"), "Cheque.Agencia = :Agencia", "Agencia", "0012",
         " Agência Nro 0012"},
        {"EdConta", EntradaFiltro::texto("123-4"), "Cheque.Conta = :Conta", "Conta", "123-4", " Conta Nro 123-4"},
        {"EdnumChq", EntradaFiltro::texto("000045"), "Cheque.Cheque = :NumCheque", "NumCheque", "000045",
         " Cheque Nro 000045"},
        {"EdValorCheque", EntradaFiltro::texto("1234,5"), "ValorRef", "ValorRef", QVariant(), " no valor de R$ 1.234,50"},
        {"MeDtVenctoINI", EntradaFiltro::texto("01/04/2024"), "Cheque.Vencimento", "Dt1", QVariant(),
         " com Vencimento entre 01/04/2024 e 30/04/2024"},
        {"MeDtEmiINI", EntradaFiltro::texto("01/04/2024"), "Cheque.Emissao", "Dt3", QVariant(),
         " com Emissão entre 01/04/2024 e 30/04/2024"},
        {"MeDtProxCobranIni", EntradaFiltro::texto("01/04/2024"), "Cheque.ProximaCobranca", "Dt5", QVariant(),
         " com Próxima Cobrança entre 01/04/2024 e 30/04/2024"},
        {"CbOrigem", EntradaFiltro::combo(" Balcão ", "2"), "Cheque.COD_ORI = :Origem", "Origem", "2",
         " Origem: Balcão"},
        {"EdDestino", EntradaFiltro::texto("BB"), "Cheque.Destino LIKE :Destino", "Destino", "%BB%", " Destino: BB"},
        {"EdObs", EntradaFiltro::texto("urg"), "Cheque.Observacao LIKE :Obs", "Obs", "%urg%", " Obs: urg"},
        {"CbSituacao", EntradaFiltro::combo("Pendente", "1"), "Cheque.cod_sit = :Situacao", "Situacao", "1",
         " Situação: Pendente"},
        {"CbCliente", EntradaFiltro::combo("Ana", "1"), "Cheque.cod_cli = :Cliente", "Cliente", "1", " Cliente: Ana"},
    };
    const auto filtros = TFrPesJuro::filtros();
    // Stops the test on a different count, since the loop below indexes casos by the position in
    // filtros and would otherwise run past its end.
    ASSERT_EQ(std::size(casos), filtros.size());
    for (size_t i = 0; i < filtros.size(); ++i) {
        const Caso& c = casos[i];
        EXPECT_EQ(filtros[i].controle, QLatin1String(c.controle)) << "the order of the filters";
        // Name of the control holding the end of a range; empty for a filter with a single
        // control.
        const QString fim = filtros[i].controle2;
        // Stands in for the form: the control under test gives its entry, the end of its range
        // gives 30/04/2024, and everything else reads as empty text with the value "0", which
        // makes no condition. That is why exactly one condition is expected.
        auto leitor = [&](const QString& controle) {
            if (controle == QLatin1String(c.controle))
                return c.entrada;
            if (!fim.isEmpty() && controle == fim)
                return EntradaFiltro::texto(QStringLiteral("30/04/2024"));
            return EntradaFiltro::combo(QString(), QStringLiteral("0"));
        };
        const auto r = FiltroPesquisa::montar(filtros, leitor, QStringLiteral("Relação de Cheques"), hoje);
        ASSERT_EQ(r.condicoes.size(), 1) << c.controle;
        // Only a fragment of the condition is looked for, so the range filters are checked by
        // their column name and not by their full text.
        EXPECT_TRUE(r.condicoes[0].contains(QLatin1String(c.condicao))) << c.controle << " " << r.condicoes[0].toStdString();
        // Captions contain accented letters and are decoded as UTF-8; the control and parameter
        // names are plain ASCII, so Latin-1 is enough for those.
        EXPECT_EQ(r.legenda, QStringLiteral("Relação de Cheques") + QString::fromUtf8(c.legenda)) << c.controle;
        ASSERT_FALSE(r.parametros.empty());
        EXPECT_EQ(r.parametros[0].first, QLatin1String(c.parametro)) << c.controle;
        if (c.valor.isValid()) {
            EXPECT_EQ(r.parametros[0].second.toString(), c.valor.toString()) << c.controle;
        }
        // one end alone: no condition
        if (!fim.isEmpty()) {
            // Same reader without the end of the range: the start is filled in, the end reads as
            // empty, and the whole result must be empty.
            auto umaPonta = [&](const QString& controle) {
                return controle == QLatin1String(c.controle) ? c.entrada : EntradaFiltro::combo(QString(), "0");
            };
            EXPECT_TRUE(FiltroPesquisa::montar(filtros, umaPonta, QString(), hoje).vazio()) << c.controle;
        }
    }
    // a value of 0 is no filter
    auto zero = [](const QString& controle) {
        return controle == QLatin1String("EdValorCheque") ? EntradaFiltro::texto("0")
                                                          : EntradaFiltro::combo(QString(), "0");
    };
    EXPECT_TRUE(FiltroPesquisa::montar(filtros, zero, QString(), hoje).vazio());
}

TEST_F(PesquisaJuro, ASearchWithoutFiltersStoresTheInterestOfEveryCheque)
{
    // Log rows are counted before the form opens, so the later comparison covers the whole search.
    const int log = logs();
    TFrPesJuro& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pesquisa Cheques Recebidos com Juros"));
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_FALSE(botao(f, b)->isEnabled()) << b;
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_TRUE(env.dialogs.messages.empty());
    // All three rows are written because none holds results yet. Cheque 1: 1000 x 5 % x 31/30 =
    // 51.666, stored as 51.66; with the fine of 20.00 and the charge of 3.50 the total is 1075.16.
    // Cheque 2 takes its amounts off: 1000 - 30.99 - 10.00 - 2.00 = 957.01.
    EXPECT_EQ(f.gravados(), 3);
    // the worked example, added
    EXPECT_EQ(juros(1), QStringLiteral("5.00/2.00/3.50/51.66/20.00/1075.16"));
    // zero rates: the defaults are stored; subtracted (Operador -1)
    EXPECT_EQ(juros(2), QStringLiteral("3.00/1.00/2.00/30.99/10.00/957.01"));
    // a fine of 0 takes the default too; due in May, from April: 30 days
    EXPECT_EQ(Consulta::texto("SELECT printf('%.2f', PercMulta) FROM Cheque WHERE id = 3"), QStringLiteral("1.00"));
    // the change time stays, no log row
    EXPECT_EQ(Consulta::texto("SELECT DT_ALTERACAO FROM Cheque WHERE id = 2"), QStringLiteral("2024-03-03 10:00:00"));
    EXPECT_EQ(logs(), log);
    // the list shows what was stored, with its totals
    EXPECT_EQ(ids(f), (QList<int>{2, 1, 3}));   // by name: João, Maria, Pedro
    // Row 1 is cheque 1, by the name order just checked.
    EXPECT_EQ(f.CdListaCheques().value(1, QStringLiteral("ValorFinal")).value<Currency>(), Currency::parse("1075.16"));
    EXPECT_EQ(edit(f, "EdTotalJuro")->text().isEmpty(), false);
    EXPECT_EQ(edit(f, "EdRegistros")->text(), QStringLiteral("3"));
    for (const char* b : {"BuEditar", "BuImprimir", "BuExcel"})
        EXPECT_TRUE(botao(f, b)->isEnabled()) << b;

    // the same search again on the same day writes no row
    const QString antes = todos();
    // Cheque 2 now holds the defaults 3, 1 and 2 instead of zeros, and must give the same amounts
    // from them as it did the first time.
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_EQ(f.gravados(), 0);
    EXPECT_EQ(todos(), antes);
    f.reject();
}

TEST_F(PesquisaJuro, OrderRelistsWithoutRecomputing)
{
    TFrPesJuro& f = abre();
    Drive::click(botao(f, "BuLocalizar"));
    // Changes the rate behind the form's back. A recompute would now store 1000 x 10 % x 31/30 =
    // 103.33 for cheque 1, so the 51.66 expected below shows that changing the order only lists
    // again.
    env.exec("UPDATE Cheque SET percJuro = 10 WHERE id = 1");
    const QString antes = todos();
    child<QComboBox>(&f, "CbOrdem")->setCurrentIndex(1);
    EXPECT_EQ(ids(f), (QList<int>{3, 2, 1}));   // latest due date first, then by name
    EXPECT_EQ(todos(), antes);
    // Row 2 is cheque 1, last in the new order: cheque 3 is due in May, then João comes before
    // Maria.
    EXPECT_EQ(f.CdListaCheques().value(2, QStringLiteral("ValorJuro")).value<Currency>(), Currency::parse("51.66"));
    f.reject();
}

TEST_F(PesquisaJuro, FiltersOnTheFormAndTheRememberedCombos)
{
    // Written before the form is shown, because the combo takes its remembered value on showing.
    env.dm().ArqIni.writeString("Pesquisa", "CbCliente", "1");
    TFrPesJuro& f = abre();
    EXPECT_EQ(combo(f, "CbCliente")->value().toString(), QStringLiteral("1"));
    mask(f, "MeDtVenctoINI")->setEditText(QStringLiteral("01/04/2024"));
    Drive::click(botao(f, "BuLocalizar"));   // one end: no range
    // Client 1 owns cheques 1 and 3. Cheque 3 is due in May, and its presence also shows that the
    // lone start date did not restrict anything.
    EXPECT_EQ(ids(f), (QList<int>{1, 3}));
    EXPECT_EQ(f.legenda(), QStringLiteral("Relação de Cheques Cliente: Ana"));
    // only the listed cheques are stored
    EXPECT_EQ(Consulta::texto("SELECT ifnull(ValorFinal, '-') FROM Cheque WHERE id = 2"), QStringLiteral("-"));
    mask(f, "MeDtVenctoFIM")->setEditText(QStringLiteral("30/04/2024"));
    // Zero in the amount, like "0" in the origin and client combos, counts as no filter; the dates
    // and the situation are what remain in the caption.
    edit(f, "EdValorCheque")->setText(QStringLiteral("0"));
    combo(f, "CbSituacao")->setValue(QStringLiteral("1"));
    combo(f, "CbOrigem")->setValue(QStringLiteral("0"));
    combo(f, "CbCliente")->setValue(QStringLiteral("0"));
    Drive::click(botao(f, "BuLocalizar"));
    // The range leaves out cheque 3, due on 1 May; the client filter is gone, so cheque 2 is back.
    EXPECT_EQ(ids(f), (QList<int>{2, 1}));
    EXPECT_EQ(f.legenda(),
              QStringLiteral("Relação de Cheques com Vencimento entre 01/04/2024 e 30/04/2024 Situação: Pendente"));
    // Closing the form comes before the settings are read, as the situation and origin are
    // expected to have been saved by then.
    f.reject();
    EXPECT_EQ(env.dm().ArqIni.readString("Pesquisa", "CbSituacao"), QStringLiteral("1"));
    EXPECT_EQ(env.dm().ArqIni.readString("Pesquisa", "CbOrigem"), QStringLiteral("0"));
    // The combo was set to "0" before closing, yet the setting still holds the "1" written at the
    // start.
    EXPECT_EQ(env.dm().ArqIni.readString("Pesquisa", "CbCliente"), QStringLiteral("1"));   // only read

    // showing again empties the text filters and keeps the dates and the value
    edit(f, "EdTitular")->setText(QStringLiteral("x"));
    // These edits are made on the closed form and read back through g, so the test relies on the
    // registry handing out the same form again.
    edit(f, "EdValorCheque")->setText(QStringLiteral("10"));
    TFrPesJuro& g = abre();
    EXPECT_TRUE(edit(g, "EdTitular")->text().isEmpty());
    EXPECT_EQ(mask(g, "MeDtVenctoFIM")->editText(), QStringLiteral("30/04/2024"));
    EXPECT_EQ(edit(g, "EdValorCheque")->text(), QStringLiteral("10"));
    // Showing the form again does not bring back the previous result: the list is closed until the
    // next search.
    EXPECT_FALSE(g.mecanismo().aberta());
    g.reject();
}

TEST_F(PesquisaJuro, DueDatesHoldWhereSummerTimeSkipsMidnight)
{
    // In São Paulo the clocks went from 00:00 to 01:00 on 4 November 2018, so that day has no
    // local midnight. A due date treated as local midnight could become invalid or move, and then
    // miss a range or change the day count.
    FusoHorario fuso("America/Sao_Paulo");
    // Takes over from the fixture's clock for this test, making the due date the current day.
    ScopedClock dia{QDate(2018, 11, 4), QTime(10, 0)};
    env.exec("UPDATE Cheque SET Vencimento = '2018-11-04 00:00:00', Emissao = '2018-10-05 00:00:00' WHERE id = 1");
    TFrPesJuro& f = abre();
    // Both ends are the same day, so cheque 1 is found only if its date and both limits still name
    // that day.
    mask(f, "MeDtVenctoINI")->setEditText(QStringLiteral("04/11/2018"));
    mask(f, "MeDtVenctoFIM")->setEditText(QStringLiteral("04/11/2018"));
    Drive::click(botao(f, "BuLocalizar"));
    EXPECT_EQ(ids(f), QList<int>{1});
    // From 5 October to 4 November is 30 days, so the interest is 1000 x 5 % = 50.00 exactly. One
    // day lost to the clock change would give 48.33.
    EXPECT_EQ(juros(1), QStringLiteral("5.00/2.00/3.50/50.00/20.00/1073.50"));   // 30 days: one month
    f.reject();
}

TEST_F(PesquisaJuro, WithTheSwitchOffNothingChanges)
{
    // the cheque form shown once with collection off
    env.exec("UPDATE Config SET UsarCobranca = 0");
    // As in SetUp, the SQL change takes effect through this reread and the recalculation of the
    // variables.
    env.dm().QrConfig.refresh();
    env.dm().AtualizarVariaveisJuro();
    TFrCheque& cheque = Forms::get<TFrCheque>();
    ScriptedForms::showAndActivate(cheque);
    cheque.reject();
    // Precondition of the test: the cheque form must have taken in that collection is off before
    // the search form is opened.
    ASSERT_FALSE(cheque.juroVisivel());
    const QString antes = todos();
    TFrPesJuro& f = abre();
    Drive::click(botao(f, "BuLocalizar"));
    // The search still lists all three cheques; what the switch turns off is the storing.
    EXPECT_EQ(f.CdListaCheques().rowCount(), 3);
    EXPECT_EQ(f.gravados(), 0);
    EXPECT_EQ(todos(), antes);
    f.reject();
}

TEST_F(PesquisaJuro, AFailureOnTheThirdUpdateLeavesEveryRowAsItWas)
{
    // Cheque 3 is last in the list order 2, 1, 3, so the refusal comes after the others have been
    // updated. RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so
    // the earlier two updates disappear only if the whole transaction is rolled back.
    env.exec("CREATE TRIGGER falha BEFORE UPDATE OF ValorJuro ON Cheque WHEN NEW.id = 3 "
             "BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END");
    const QString antes = todos();
    TFrPesJuro& f = abre();
    Drive::click(botao(f, "BuLocalizar"));
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.last().text.startsWith(QStringLiteral("Não foi possível gravar os juros: ")));
    EXPECT_TRUE(env.dialogs.last().text.contains(QStringLiteral("gravação recusada")));
    EXPECT_EQ(todos(), antes);
    // the list stays as listed
    EXPECT_TRUE(f.mecanismo().aberta());
    EXPECT_EQ(ids(f), (QList<int>{2, 1, 3}));
    f.reject();
}

TEST_F(PesquisaJuro, AnotherInstallationHoldingTheLockGetsTheBusyBoxAndNothingIsStored)
{
    const QString antes = todos();
    TFrPesJuro& f = abre();
    // Shortens the wait for the lock to 100 ms on the form's own connection, so the busy answer
    // comes quickly. It must be set before the click.
    sqlite3_busy_timeout(env.dm().ADOConnection1.handle(), 100);
    // A second, separate connection to the same file plays the other installation; locks do not
    // work between statements of one connection.
    sqlite3* outra = Connection::openRaw(env.path(QStringLiteral("Cheques.her")), false);
    // BEGIN IMMEDIATE takes the write lock at once but lets others read, so the search can still
    // list the cheques and is stopped when it tries to write.
    ASSERT_EQ(sqlite3_exec(outra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Drive::click(botao(f, "BuLocalizar"));
    // The lock is released before the assertions, because a failing ASSERT leaves the test at once
    // and would skip this.
    sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outra);
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.last().text.contains(WriteTransaction::MsgOcupado())) << env.dialogs.last().text.toStdString();
    EXPECT_EQ(todos(), antes);
    EXPECT_TRUE(f.mecanismo().aberta());
    f.reject();
}

TEST_F(PesquisaJuro, InputsAreReadInsideTheTransactionAndADeletedChequeIsSkipped)
{
    TFrPesJuro& f = abre();
    // Listing and recompute are called separately, not through the button, to leave a gap in which
    // the rows can change.
    f.ListarCheques();
    // changed and deleted since the list was made
    env.exec("UPDATE Cheque SET Valor = 2000 WHERE id = 1");
    env.exec("DELETE FROM Cheque WHERE id = 2");
    // The no-op progress never interferes here; a deleted row is not a failure, so the call still
    // returns true.
    EXPECT_TRUE(f.RecalcularJuros(ProgressoNulo::instancia()));
    // Cheques 1 and 3 are counted; the deleted one is not.
    EXPECT_EQ(f.gravados(), 2);
    // Uses the new value: 2000 x 5 % x 31/30 = 103.33, and 2000 + 103.33 + 40.00 + 3.50 = 2146.83.
    // Working from the listed 1000 would give 1075.16 again.
    EXPECT_EQ(juros(1), QStringLiteral("5.00/2.00/3.50/103.33/40.00/2146.83"));
    // Nor may the recompute bring the deleted row back.
    EXPECT_EQ(Consulta::valor("SELECT count(*) FROM Cheque WHERE id = 2").toInt(), 0);
    EXPECT_TRUE(env.dialogs.messages.empty());
    f.reject();
}

TEST_F(PesquisaJuro, ACancelledRecomputeRollsEverythingBack)
{
    const QString antes = todos();
    TFrPesJuro& f = abre();
    f.ListarCheques();
    // The threshold of 2 lies below the three listed cheques, so the cancellation falls within the
    // run.
    CancelaDepois cancela(2);
    // Cancelling returns false like a run that did not complete, but without a message, as the
    // empty dialog list below confirms.
    EXPECT_FALSE(f.RecalcularJuros(cancela));
    EXPECT_EQ(todos(), antes);
    EXPECT_TRUE(env.dialogs.messages.empty());
    f.reject();
}

TEST_F(PesquisaJuro, TheReportGroupsPerSituationWithItsSumsAndTheSheetHoldsTheList)
{
    TFrPesJuro& f = abre();
    Drive::click(botao(f, "BuLocalizar"));
    // Remembered because the report groups by situation and so needs its own sort of the same
    // list.
    const QList<int> listados = ids(f);
    Drive::click(botao(f, "BuImprimir"));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const auto& p = env.reports.printed[0];
    EXPECT_EQ(p.settings.documentName, QStringLiteral("Relação de Cheques"));
    const QString t = p.text();
    for (const char* s : {"Correntista", "Juro", "Multa", "Taxa", "Agência", "Ban", "Vencimento", "Situação",
                          "Pendente", "Recebido", "Número de Cheques", "Página 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // the sums of the pending group: 2.000,00 / 82,65 / 30,00 / 5,50 / 2.032,17
    const QString pendentes = QStringLiteral("2.000,00 +82,65 +30,00 +5,50 +2.032,17");
    // In the pattern, " +" stands for one or more spaces, not a plus sign, so the column spacing
    // may vary. The sums come from cheques 1 and 2: 51.66 + 30.99 = 82.65 and 1075.16 + 957.01 =
    // 2032.17.
    EXPECT_TRUE(t.contains(QRegularExpression(pendentes))) << t.toStdString();
    // the summary: every cheque
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Total +2.500,00 +\\S+ +\\S+ +\\S+ +\\S+"))))
        << t.toStdString();
    // the sort is dropped after printing
    EXPECT_EQ(ids(f), listados);
    Drive::click(botao(f, "BuExcel"));
    // Exporting must open exactly one address, recorded by the test dialogs instead of being
    // launched.
    EXPECT_EQ(env.dialogs.urls.size(), 1u);
    f.reject();
}

TEST_F(PesquisaJuro, TheMainWindowActionOpensTheSearch)
{
    // Looks up the factory by the form's name and checks that it is set; no form is created here.
    EXPECT_TRUE(static_cast<bool>(Forms::factory(QStringLiteral("TFrPesJuro"))));
}

} // namespace
