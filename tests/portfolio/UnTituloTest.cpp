/*
 * Tests the title form against a real database: entering, changing and deleting a title, its
 * interest, its client and emitter, user rights, warnings and the registers it opens. A test goes
 * through abre, which queues a script and shows the form; inside the script cliente, numero and
 * dados type in that order, since leaving a field is what makes the form look up the client or
 * load or begin the title. What the user saw is copied into locals during the script and compared
 * after the form has closed, together with the rows in the file and the boxes in env.dialogs. The
 * form object is reused between showings, so fields and flags can carry over from one to the next.
 * The date is fixed at 10/03/2024 unless a test sets its own clock.
 */
#include "Consultas.h"
#include "FusoHorario.h"
#include "Digitar.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/Query.h"
#include "base/ui/MaskEdit.h"
#include "core/UnCadastroGeral.h"
#include "portfolio/AvisoDevolvidos.h"
#include "portfolio/UnTitulo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QPushButton>
#include <gtest/gtest.h>

using Drive::child;

// Lets a failed comparison print the text of a QString. The test library finds it through the
// namespace of its argument, and QString lives in the global one, so it has to stay outside the
// unnamed namespace.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Consulta::linhas;
using Consulta::valor;

QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
MaskEdit* me(Form& f, const char* n) { return child<MaskEdit>(&f, n); }
QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }

using Drive::poe;

class TituloTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // The blank after "Ana Souza " is wanted: the client's name is shown as stored, while the
        // emitter taken from it is trimmed. With codes 1 and 2 in use, the next client created
        // gets 3.
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana Souza '), (2, 'Bia Lima')"));
        config(QStringLiteral("UsarCobranca = 1, CampoJuro = 'Vencimento', PercJuroMes = 0, PercMulta = 0, "
                              "ValorTaxa = 0, JuroOperador = 1, UsuarioPodeAlterarJuro = 1"));
        DM->CodUsu = QStringLiteral("1");
    }
    // Changes just the columns named in sets, so a test can build on the values of SetUp. The row
    // is then read again and the interest variables are recomputed, in that order, because the
    // second step works from what the first has read.
    void config(const QString& sets)
    {
        env.exec(QStringLiteral("UPDATE Config SET ") + sets);
        DM->QrConfig.refresh();
        DM->AtualizarVariaveisJuro();
    }
    // Stores a title directly, past the form and its checks, and returns its id. Rates are 0 and
    // both dates are fixed, 01/03/2024 and 01/04/2024. An empty client, CPF or CNPJ is stored as
    // NULL and not as an empty text or a zero.
    int titulo(const QString& cli, const QString& num, const QString& valorTxt, int sit = 1,
               const QString& nome = QStringLiteral("Emitente"), const QString& cpf = QString(),
               const QString& cnpj = QString())
    {
        Query q(QStringLiteral("INSERT INTO TITULO (COD_CLI, NUM_TIT, Valor, COD_SIT, nome, CPF, CNPJ, Emissao, "
                               "Vencimento, COD_ORI, percJuro, PercMulta, ValorTaxa, Operador) VALUES (:cli, :n, :v, :s, "
                               ":nome, :cpf, :cnpj, '2024-03-01 00:00:00', '2024-04-01 00:00:00', 1, 0, 0, 0, 1)"));
        q.setParam(QStringLiteral("cli"), cli.isEmpty() ? QVariant() : QVariant(cli.toInt()));
        q.setParam(QStringLiteral("n"), num);
        q.setParam(QStringLiteral("v"), QVariant::fromValue(Currency::parse(valorTxt)));
        q.setParam(QStringLiteral("s"), sit);
        q.setParam(QStringLiteral("nome"), nome);
        q.setParam(QStringLiteral("cpf"), cpf.isEmpty() ? QVariant() : QVariant(cpf));
        q.setParam(QStringLiteral("cnpj"), cnpj.isEmpty() ? QVariant() : QVariant(cnpj));
        q.exec();
        return int(q.lastInsertId());
    }
    TFrTitulo& form() { return Forms::get<TFrTitulo>(); }
    // The script has to be queued before showModal, which does not return until the form is
    // closed; that also keeps the locals a script captures by reference alive while it runs.
    // Fields such as Cliente and IDTitulo are not touched here and must be set by the test
    // beforehand.
    void abre(std::function<void(TFrTitulo&)> script, const QString& quem = QStringLiteral("Menu"), int tag = 0)
    {
        TFrTitulo& f = form();
        f.QuemChamou = quem;
        f.Tag = tag;
        forms.then<TFrTitulo>(std::move(script));
        Forms::showModal(f);
    }
    static void cliente(TFrTitulo& f, const QString& cod)
    {
        poe(ed(f, "EdCodCli"), cod);
        // Leaving the field is what triggers the lookup, so the focus move is part of typing a
        // client.
        Drive::focus(ed(f, "EdDocNum"));
    }
    // Leaving the number field loads the title of that number, or begins a new one when there is
    // none. Call it before dados: the amount and dates belong to the title begun here.
    static void numero(TFrTitulo& f, const QString& n)
    {
        poe(ed(f, "EdDocNum"), n);
        Drive::focus(ed(f, "DBEdValor"));
    }
    // An empty argument leaves its field as the form filled it, which is how the tests check the
    // defaults. The last focus move takes the user out of the due date, so that its check and the
    // interest are done before the panels are read.
    static void dados(TFrTitulo& f, const QString& v, const QString& nome, const QString& venc)
    {
        if (!v.isEmpty())
            poe(ed(f, "DBEdValor"), v);
        if (!nome.isEmpty())
            poe(ed(f, "EdCorrentista"), nome);
        if (!venc.isEmpty())
            poe(me(f, "MeDtVencto"), venc);
        Drive::focus(ed(f, "DBEdDestino"));
    }
    int titulos() { return valor(QStringLiteral("SELECT count(*) FROM TITULO")).toInt(); }
    int clientes() { return valor(QStringLiteral("SELECT count(*) FROM Cliente")).toInt(); }

    // First of the members, so the date is already fixed when the database and the forms are set
    // up, and still fixed while they are taken down.
    ScopedClock relogio{QDate(2024, 3, 10), QTime(9, 30)};
    TestEnv env;
    ScriptedForms forms;
};

// ------------------------------------------------------------------ a new title, start to end

TEST_F(TituloTest, ANewTitleIsBegunWithTheDefaultsAndSaved)
{
    config(QStringLiteral("PercJuroMes = 5, PercMulta = 2, ValorTaxa = 3.5"));
    env.dialogs.answer(Dlg::No);   // no more titles
    QString caption, nomeCli, correntista, emissao, painel1, painel2, final_;
    // excluir starts as true and the other two as false, each the opposite of what is expected, so
    // a script that did not run cannot pass.
    bool ok = false, excluir = true, focoCliente = false;
    abre([&](TFrTitulo& f) {
        caption = f.windowTitle();
        cliente(f, QStringLiteral("1"));
        nomeCli = ed(f, "EdNomeCli")->text();
        correntista = ed(f, "EdCorrentista")->text();
        numero(f, QStringLiteral("1001"));
        ok = bu(f, "BuOK")->isEnabled();
        excluir = bu(f, "BuExcluir")->isEnabled();
        emissao = me(f, "MeDtEmi")->editText();
        dados(f, QStringLiteral("1000"), QString(), QStringLiteral("10/04/2024"));
        // From 10/03 to 10/04 are 31 days: 1000 x 5 % / 30 x 31 = 51.666, cut to 51,66. With the 2
        // % fine of 20,00 and the fee of 3,50 the final amount is 1000 + 51,66 + 20 + 3,50 =
        // 1.075,16.
        painel1 = f.painel(1);
        painel2 = f.painel(2);
        final_ = ed(f, "DbEdValorFinal")->text();
        Drive::click(bu(f, "BuOK"));
        focoCliente = ed(f, "EdCodCli")->hasFocus();
    });
    EXPECT_EQ(caption, QStringLiteral("Lançamento de Títulos"));
    EXPECT_EQ(nomeCli, QStringLiteral("Ana Souza "));
    EXPECT_EQ(correntista, QStringLiteral("Ana Souza"));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(excluir);
    EXPECT_EQ(emissao, QStringLiteral("10/03/2024"));
    EXPECT_EQ(painel1, QStringLiteral("Juro entre 10/03 e 10/04 ( 31 dias )  R$ 51,66"));
    EXPECT_EQ(painel2, QStringLiteral("Final R$ 1.075,16"));
    EXPECT_EQ(final_, QStringLiteral("1.075,16"));
    EXPECT_TRUE(focoCliente);   // No to the series offer
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD_CLI, NUM_TIT, Valor, COD_SIT, COD_ORI, nome, Emissao, Vencimento, "
                                    "percJuro, PercMulta, ValorTaxa, Operador, ValorJuro, ValorMulta, ValorFinal, COD_USU "
                                    "FROM TITULO")),
              QStringList{QStringLiteral("1|1001|1000|1|1|Ana Souza|2024-03-10 00:00:00|2024-04-10 00:00:00|5|2|3.5|1|"
                                         "51.66|20|1075.16|1")});
    ASSERT_EQ(env.dialogs.texts(), QStringList{TFrTitulo::MsgMaisTitulos});
    EXPECT_EQ(env.dialogs.last().caption, QStringLiteral("Título"));
    EXPECT_EQ(env.dialogs.last().icon, Dlg::Question);
    // The box must stay in front of other windows.
    EXPECT_TRUE(env.dialogs.last().topmost);
}

// ------------------------------------------------------------------ the interest of a title

TEST_F(TituloTest, TheInterestExampleHoldsAtAnyTimeOfDayAndRateZeroComputesNothing)
{
    // With CampoJuro set to Emissao the days run from the emission to today, and not from today to
    // the due date as with the fixture's Vencimento.
    config(QStringLiteral("CampoJuro = 'Emissao', PercMulta = 2"));
    struct Caso {
        QTime hora;
        const char* juro;   // percJuro of the new title (the default)
        QString painel1, painel2, gravado;
    };
    // 25/01 to 10/03/2024 is 6 + 29 + 10 = 45 days, as 2024 is a leap year. Then 1000 x 2 % / 30 x
    // 45 = 30,00, and the 2 % fine adds 20,00, which makes 1.050,00.
    const QString j = QStringLiteral("Juro entre 25/01 e 10/03 ( 45 dias )  R$ 30,00");
    // The first three cases differ in the hour alone, one second after midnight, noon and one
    // second before the next midnight; a count that took the time into account could lose or gain
    // a day. With rate 0 the fine is left out as well, though PercMulta is still 2, and the three
    // amounts are stored as 0.
    const std::vector<Caso> casos{
        {QTime(0, 0, 1), "2", j, QStringLiteral("Final R$ 1.050,00"), QStringLiteral("30|20|1050")},
        {QTime(12, 0), "2", j, QStringLiteral("Final R$ 1.050,00"), QStringLiteral("30|20|1050")},
        {QTime(23, 59, 59), "2", j, QStringLiteral("Final R$ 1.050,00"), QStringLiteral("30|20|1050")},
        {QTime(12, 0), "0", QString(), QString(), QStringLiteral("0|0|0")},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hora.toString().toStdString() + " " + c.juro);
        ScopedClock hora{QDate(2024, 3, 10), c.hora};
        config(QStringLiteral("PercJuroMes = ") + QString::fromLatin1(c.juro));
        // A number of its own per pass makes each one a new title and lets the query below pick
        // the right row.
        const QString num = QString::number(500 + n++);
        QString p1, p2;
        abre([&](TFrTitulo& f) {
            cliente(f, QStringLiteral("1"));
            numero(f, num);
            // Typed after the number, because beginning the title fills in today's date as the
            // emission.
            poe(me(f, "MeDtEmi"), QStringLiteral("25/01/2024"));   // 45 days before
            dados(f, QStringLiteral("1000"), QString(), QStringLiteral("10/04/2024"));
            p1 = f.painel(1);
            p2 = f.painel(2);
            Drive::click(bu(f, "BuOK"));
        });
        EXPECT_EQ(p1, c.painel1);
        EXPECT_EQ(p2, c.painel2);
        EXPECT_EQ(valor(QStringLiteral("SELECT ValorJuro || '|' || ValorMulta || '|' || ValorFinal FROM TITULO "
                                       "WHERE NUM_TIT = '") + num + QStringLiteral("'")).toString(),
                  c.gravado);
    }
}

TEST_F(TituloTest, AStoredTitleWithRateZeroKeepsItsAmounts)
{
    const int id = titulo(QStringLiteral("1"), QStringLiteral("77"), QStringLiteral("500"));
    // Amounts that no rate in this test would give, so finding 9, 1 and 510 after the save proves
    // that they were left alone and not computed again.
    env.exec(QStringLiteral("UPDATE TITULO SET ValorJuro = 9, ValorMulta = 1, ValorFinal = 510 WHERE ID_TIT = ") +
             QString::number(id));
    config(QStringLiteral("PercJuroMes = 5"));   // a default never replaces the title's own 0
    // Answers the question that confirms the change; the save is what could have overwritten the
    // amounts.
    env.dialogs.answer(Dlg::Yes);
    QString p1;
    abre([&](TFrTitulo& f) {
        numero(f, QStringLiteral("77"));
        p1 = f.painel(1);
        Drive::click(bu(f, "BuOK"));
    });
    EXPECT_EQ(p1, QString());
    EXPECT_EQ(linhas(QStringLiteral("SELECT percJuro, ValorJuro, ValorMulta, ValorFinal FROM TITULO")),
              QStringList{QStringLiteral("0|9|1|510")});
}

TEST_F(TituloTest, ANewTitleOnTheSkippedMidnightOfSaoPaulo)
{
    FusoHorario fuso("America/Sao_Paulo");
    // Makes sure that the time zone has taken effect: midnight of this day must be invalid or
    // moved to another hour. Otherwise the test would pass without meeting the case it is about.
    ASSERT_FALSE(QDateTime(QDate(2018, 11, 4), QTime(0, 0)).isValid() &&
                 QDateTime(QDate(2018, 11, 4), QTime(0, 0)).time() == QTime(0, 0));
    // Half past midnight falls inside the skipped hour as well, so neither the start of the day
    // nor the present time exists locally.
    ScopedClock dia{QDate(2018, 11, 4), QTime(0, 30)};
    config(QStringLiteral("CampoJuro = 'Emissao', PercJuroMes = 2, PercMulta = 2"));
    abre([&](TFrTitulo& f) {
        cliente(f, QStringLiteral("1"));
        numero(f, QStringLiteral("900"));
        // 10 days of September, 31 of October and 4 of November make 45, so the interest is again
        // 30 and the final amount 1050. A day lost at the skipped midnight would show as 44 days
        // and 29.33.
        poe(me(f, "MeDtEmi"), QStringLiteral("20/09/2018"));   // 45 days before
        dados(f, QStringLiteral("1000"), QString(), QStringLiteral("04/12/2018"));
        Drive::click(bu(f, "BuOK"));
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT Emissao, ValorJuro, ValorFinal FROM TITULO")),
              QStringList{QStringLiteral("2018-09-20 00:00:00|30|1050")});
}

// ------------------------------------------------------------------ the client field

TEST_F(TituloTest, ClientCodesTable)
{
    struct Caso {
        QString cod;
        QString nomeCli;
        QStringList caixas;
        QString gravado;   // COD_CLI of the saved title ("" when none is saved)
    };
    // Code "00" stands for a client not informed: the title is saved with no client. Code 99 is
    // not registered: the box appears, the name stays empty and the focus returns to the client
    // field.
    const std::vector<Caso> casos{
        {QStringLiteral("1"), QStringLiteral("Ana Souza "), {TFrTitulo::MsgMaisTitulos}, QStringLiteral("1")},
        {QStringLiteral("00"), QStringLiteral("Nome do(a) Cliente Não Informado"), {TFrTitulo::MsgMaisTitulos}, QString()},
        {QStringLiteral("99"), QString(), {TFrTitulo::MsgCodigoNaoCadastrado}, QStringLiteral("-")},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cod.toStdString());
        env.dialogs.messages.clear();
        env.exec(QStringLiteral("DELETE FROM TITULO"));
        QString nomeCli;
        bool focoVolta = false;
        abre([&](TFrTitulo& f) {
            cliente(f, c.cod);
            nomeCli = ed(f, "EdNomeCli")->text();
            focoVolta = ed(f, "EdCodCli")->hasFocus();
            // A "-" in gravado marks the case in which no title can be saved; the script stops
            // before a number is typed, and the checks below expect an empty table.
            if (c.gravado == QLatin1String("-"))
                return;
            numero(f, QString::number(10 + n++));
            dados(f, QStringLiteral("100"), QStringLiteral("Emitente X"), QStringLiteral("10/04/2024"));
            Drive::click(bu(f, "BuOK"));
        });
        EXPECT_EQ(nomeCli, c.nomeCli);
        EXPECT_EQ(env.dialogs.texts(), c.caixas);
        if (c.gravado == QLatin1String("-")) {
            EXPECT_TRUE(focoVolta);
            EXPECT_EQ(titulos(), 0);
        } else {
            // linhas writes NULL as "-", so an empty gravado, the case of code "00", is compared
            // with that sign.
            EXPECT_EQ(linhas(QStringLiteral("SELECT COD_CLI FROM TITULO")), QStringList{c.gravado.isEmpty() ? QStringLiteral("-") : c.gravado});
        }
    }
    EXPECT_EQ(clientes(), 2);   // "00" stores a title without a client and creates none
}

TEST_F(TituloTest, AnEmptyClientFieldFindsOrCreatesTheEmittersClient)
{
    struct Caso {
        const char* nomes;   // clients of the emitter's name before the save
        int homonimos;
        QString cod;         // the client the title gets
        int clientesDepois;
    };
    // The client count is the 2 of SetUp, plus those of that name, plus 1 if one is created. No
    // match creates code 3; one match is used, code 10; with two, 10 and 11, neither is chosen and
    // a third is created with the next code, 12.
    const std::vector<Caso> casos{
        {"nenhum", 0, QStringLiteral("3"), 3},
        {"um", 1, QStringLiteral("10"), 3},
        {"dois", 2, QStringLiteral("12"), 5},   // two of that name: a third one
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nomes);
        env.exec(QStringLiteral("DELETE FROM TITULO"));
        // Removes the clients of the pass before, including the one the form created, so that the
        // codes and counts expected in the table hold for every case.
        env.exec(QStringLiteral("DELETE FROM Cliente WHERE cod_cli > 2"));
        for (int i = 0; i < c.homonimos; ++i)
            env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (%1, 'Carlos Dias')").arg(10 + i));
        QString codMostrado, nomeMostrado;
        env.dialogs.messages.clear();
        env.dialogs.answer(Dlg::No);
        abre([&](TFrTitulo& f) {
            // Entered and left empty, which is what tells the form to find the client by the
            // emitter's name.
            Drive::focus(ed(f, "EdCodCli"));
            numero(f, QStringLiteral("300"));
            // Typed in small letters while the stored name is "Carlos Dias": the match ignores
            // case, and the title keeps the name as typed.
            dados(f, QStringLiteral("100"), QStringLiteral("carlos dias"), QStringLiteral("10/04/2024"));
            Drive::click(bu(f, "BuOK"));
            codMostrado = ed(f, "EdCodCli")->text();
            nomeMostrado = ed(f, "EdNomeCli")->text();
        });
        EXPECT_EQ(linhas(QStringLiteral("SELECT COD_CLI, nome FROM TITULO")), QStringList{c.cod + QStringLiteral("|carlos dias")});
        EXPECT_EQ(clientes(), c.clientesDepois);
        // after the save the focus goes to the client field, whose entry empties it
        EXPECT_EQ(codMostrado, QString());
        EXPECT_EQ(nomeMostrado, QString());
        EXPECT_EQ(env.dialogs.texts(), QStringList{TFrTitulo::MsgMaisTitulos});
    }
}

// The new title, the client made for its emitter and the title's client are one write.
TEST_F(TituloTest, ANewTitleAndTheClientMadeForItAreOneWrite)
{
    // Makes SQLite refuse each new title. The emitter has no client yet, so one has to be created
    // for this save, and the failure must take that client back too.
    env.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON TITULO BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    bool aindaNovo = false;
    abre([&](TFrTitulo& f) {
        Drive::focus(ed(f, "EdCodCli"));
        numero(f, QStringLiteral("301"));
        dados(f, QStringLiteral("100"), QStringLiteral("Davi Reis"), QStringLiteral("10/04/2024"));
        Drive::click(bu(f, "BuOK"));
        // The record must still be in its insert state after the failure, so that the user's
        // entries are not lost and OK can be tried again.
        aindaNovo = f.QrTbTitulo().state() == TableRecord::State::Insert;
    });
    EXPECT_EQ(titulos(), 0);
    EXPECT_EQ(clientes(), 2);   // no client was left behind
    EXPECT_TRUE(aindaNovo);
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.last().text.contains(QStringLiteral("disco cheio")));
}

// ------------------------------------------------------------------ numbers

TEST_F(TituloTest, AnotherClientsNumberSwitchesTheClientAndKeepsTheTitlesEmitter)
{
    // Situation 1 and not 3, so that the warning about returned titles does not join the boxes
    // compared at the end.
    titulo(QStringLiteral("2"), QStringLiteral("555"), QStringLiteral("250"), 1, QStringLiteral("Loja Dez"),
           QStringLiteral("111.444.777-35"), QStringLiteral("11.222.333/0001-81"));
    env.dialogs.answer(Dlg::Yes);   // the change
    QString cod, nomeCli, num, correntista, cpf, cnpj;
    abre([&](TFrTitulo& f) {
        cliente(f, QStringLiteral("1"));
        // Number 555 belongs to client 2 while client 1 is on the form. The title wins: the client
        // changes to Bia Lima, and the emitter stays Loja Dez, as the title has it, and is not
        // replaced by the client's name.
        numero(f, QStringLiteral("555"));
        cod = ed(f, "EdCodCli")->text();
        nomeCli = ed(f, "EdNomeCli")->text();
        num = ed(f, "EdDocNum")->text();
        correntista = ed(f, "EdCorrentista")->text();
        cpf = me(f, "MeCPF")->editText();
        cnpj = me(f, "MeCNPJ")->editText();
        // tabbing through the emitter's fields, then OK
        Drive::focus(ed(f, "EdCorrentista"));
        // Leaving these fields runs their checks on values that were loaded and not typed; the row
        // compared below shows that name, CPF and CNPJ come through the save unchanged.
        Drive::focus(me(f, "MeCPF"));
        Drive::focus(me(f, "MeCNPJ"));
        Drive::focus(me(f, "MeDtEmi"));
        Drive::click(bu(f, "BuOK"));
    });
    EXPECT_EQ(cod, QStringLiteral("2"));
    EXPECT_EQ(nomeCli, QStringLiteral("Bia Lima"));
    EXPECT_EQ(num, QStringLiteral("555"));
    EXPECT_EQ(correntista, QStringLiteral("Loja Dez"));
    EXPECT_EQ(cpf, QStringLiteral("111.444.777-35"));
    EXPECT_EQ(cnpj, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD_CLI, nome, CPF, CNPJ FROM TITULO")),
              QStringList{QStringLiteral("2|Loja Dez|111.444.777-35|11.222.333/0001-81")});
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{QStringLiteral("Confirma a alteração?"), QStringLiteral("Lançar mais títulos para esse cliente?")}));
}

TEST_F(TituloTest, WithOldDuplicatesTheLowestIdIsLoaded)
{
    // an old file holds the number twice; the later row is stored first in the table's order of pages
    const int a = titulo(QStringLiteral("1"), QStringLiteral("42"), QStringLiteral("10"));
    const int b = titulo(QStringLiteral("1"), QStringLiteral("42"), QStringLiteral("20"));
    // Swaps the order of the ids: the title of 10,00 was stored first but now has id 1000, so the
    // one of 20,00 holds the lowest. Taking the first row stored would show 10,00 and fail.
    env.exec(QStringLiteral("UPDATE TITULO SET ID_TIT = 1000 WHERE ID_TIT = %1").arg(a));
    // Guards the premise of the test; with a higher id for b, the expected amount would be wrong.
    ASSERT_LT(b, 1000);
    QString v;
    abre([&](TFrTitulo& f) {
        numero(f, QStringLiteral("42"));
        v = ed(f, "DBEdValor")->text();
    });
    EXPECT_EQ(v, QStringLiteral("20,00"));   // ID b, the lowest
}

TEST_F(TituloTest, TwoInstallationsCreatingTheSameNumberCreateItOnce)
{
    bool aindaNovo = false;
    abre([&](TFrTitulo& f) {
        cliente(f, QStringLiteral("1"));
        numero(f, QStringLiteral("700"));
        dados(f, QStringLiteral("100"), QString(), QStringLiteral("10/04/2024"));
        {
            // the other installation saves the same number first
            Connection outra(QStringLiteral("outra"));
            // Same file and password as the test's own database, through a connection of its own.
            // By now the form has already found 700 free and begun a new title, so its earlier
            // lookup is out of date.
            outra.setDatabaseFile(env.path(QStringLiteral("Cheques.her")));
            outra.setPassword(QString::fromLatin1(TestEnv::Senha));
            outra.open();
            Query q(QStringLiteral("INSERT INTO TITULO (NUM_TIT, Valor, COD_CLI) VALUES ('700', 5, 2)"), &outra);
            q.exec();
        }
        // The save itself has to notice that the number is taken: a box says so, the row of client
        // 2 stays the only one, and the entry is kept as a new record.
        Drive::click(bu(f, "BuOK"));
        aindaNovo = f.QrTbTitulo().state() == TableRecord::State::Insert;
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT NUM_TIT, COD_CLI FROM TITULO")), QStringList{QStringLiteral("700|2")});
    EXPECT_EQ(env.dialogs.texts(), QStringList{TFrTitulo::MsgTituloExiste});
    EXPECT_TRUE(aindaNovo);
}

// ------------------------------------------------------------------ dates

TEST_F(TituloTest, TheDueDateEqualToTheEmissionIsAcceptedOneDayEarlierRefused)
{
    struct Caso {
        QString venc;
        QStringList caixas;
        int titulos;
    };
    // The emission is today's default, 10/03/2024. The same day is the earliest due date accepted;
    // 09/03 brings the box and stores nothing.
    const std::vector<Caso> casos{
        {QStringLiteral("10/03/2024"), {TFrTitulo::MsgMaisTitulos}, 1},
        {QStringLiteral("09/03/2024"), {TFrTitulo::MsgVencimentoMenor}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.venc.toStdString());
        env.exec(QStringLiteral("DELETE FROM TITULO"));
        env.dialogs.messages.clear();
        abre([&](TFrTitulo& f) {
            cliente(f, QStringLiteral("1"));
            numero(f, QStringLiteral("800"));
            dados(f, QStringLiteral("100"), QString(), c.venc);
            if (c.titulos == 0)
                me(f, "MeDtVencto")->clearFocus();
            Drive::click(bu(f, "BuOK"));
        });
        // Compares the first box alone, so that whatever the click on OK adds in the refused case
        // does not matter; the number of titles shows whether it was saved.
        EXPECT_EQ(env.dialogs.texts().mid(0, 1), c.caixas);
        EXPECT_EQ(titulos(), c.titulos);
    }
}

TEST_F(TituloTest, OKRefusesAMissingDueDateOrNameAndAClosedCashDay)
{
    struct Caso {
        const char* nome;
        bool caixa;
        QString venc, correntista, caixaTexto;
    };
    // Each case lacks one thing and has the rest in order, so the box names the cause under test.
    // The third has a due date and an emitter but a cash day closed for 10/03/2024, the clock's
    // date.
    const std::vector<Caso> casos{
        {"vencimento", false, QString(), QStringLiteral("X"), TFrTitulo::MsgInformeVencimento},
        {"nome", false, QStringLiteral("10/04/2024"), QString(), TFrTitulo::MsgFaltaCorrentista},
        {"caixa", true, QStringLiteral("10/04/2024"), QStringLiteral("X"),
         QStringLiteral("Caixa FECHADO, não pode mais alterar/cadastrar os cheques")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared in each pass, or a closed day left by an earlier case would refuse the later
        // ones too.
        env.exec(QStringLiteral("DELETE FROM CAIXA"));
        if (c.caixa)
            env.exec(QStringLiteral("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-03-10 00:00:00', 'SIM')"));
        env.dialogs.messages.clear();
        abre([&](TFrTitulo& f) {
            Drive::focus(ed(f, "EdCodCli"));
            numero(f, QStringLiteral("801"));
            dados(f, QStringLiteral("100"), QString(), c.venc);
            // Done after dados, which leaves the emitter untouched when it is given an empty name;
            // here the field has to be empty on purpose.
            if (c.correntista.isEmpty())
                ed(f, "EdCorrentista")->clear();
            else
                poe(ed(f, "EdCorrentista"), c.correntista);
            Drive::click(bu(f, "BuOK"));
        });
        EXPECT_EQ(env.dialogs.texts(), QStringList{c.caixaTexto});
        EXPECT_EQ(titulos(), 0);
    }
}

// ------------------------------------------------------------------ rights, delete

TEST_F(TituloTest, RightsTable)
{
    // Number 60 is the stored title and 61 a free number, so the table can ask for a change or for
    // a new title by the number alone.
    titulo(QStringLiteral("1"), QStringLiteral("60"), QStringLiteral("10"));
    struct Caso {
        const char* nome;
        bool i, a, d;
        QString num;
        bool ok, excluir;
        QStringList caixas;
    };
    // For a stored title, OK follows the right to change and delete follows the right to delete,
    // independently of each other. For a new one, OK follows the right to include; without it a
    // box appears and both buttons stay off.
    const std::vector<Caso> casos{
        {"todos, existente", true, true, true, QStringLiteral("60"), true, true, {}},
        {"sem alterar", true, false, true, QStringLiteral("60"), false, true, {}},
        {"sem excluir", true, true, false, QStringLiteral("60"), true, false, {}},
        {"sem incluir, novo", false, true, true, QStringLiteral("61"), false, false, {TFrTitulo::MsgSemPermissao}},
        {"incluir, novo", true, false, false, QStringLiteral("61"), true, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The rights live in the shared data module and are set before the form is shown, for each
        // pass anew.
        DM->CHEI_USU = c.i;
        DM->CHEA_USU = c.a;
        DM->CHED_USU = c.d;
        env.dialogs.messages.clear();
        bool ok = false, excluir = false;
        abre([&](TFrTitulo& f) {
            poe(ed(f, "EdDocNum"), c.num);
            Drive::focus(ed(f, "DBEdValor"));
            ok = bu(f, "BuOK")->isEnabled();
            excluir = bu(f, "BuExcluir")->isEnabled();
        });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(excluir, c.excluir);
        EXPECT_EQ(env.dialogs.texts(), c.caixas);
    }
    // No button was clicked, so 61 was not stored and was still a new number in the last case.
    EXPECT_EQ(titulos(), 1);
}

TEST_F(TituloTest, DeleteAsksAndAClosedCashDayRefuses)
{
    struct Caso {
        const char* nome;
        bool caixa;
        int resposta;
        int titulos;
    };
    // With the day closed the answer is Yes, so the title can only have survived because of the
    // closed day. The case that really deletes comes last.
    const std::vector<Caso> casos{{"não", false, Dlg::No, 1}, {"caixa", true, Dlg::Yes, 1}, {"sim", false, Dlg::Yes, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        env.exec(QStringLiteral("DELETE FROM CAIXA"));
        if (c.caixa)
            env.exec(QStringLiteral("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-03-10 00:00:00', 'sim')"));
        if (titulos() == 0)
            titulo(QStringLiteral("1"), QStringLiteral("65"), QStringLiteral("10"));
        env.dialogs.messages.clear();
        env.dialogs.answer(c.resposta);
        abre([&](TFrTitulo& f) {
            numero(f, QStringLiteral("65"));
            Drive::click(bu(f, "BuExcluir"));
        });
        EXPECT_EQ(titulos(), c.titulos);
        // One box per case, whether it asks or refuses; its text is not compared.
        EXPECT_EQ(env.dialogs.texts().size(), 1);
    }
}

// ------------------------------------------------------------------ returned titles, lists

TEST_F(TituloTest, TheReturnedTitlesWarningByClientCpfOrCnpj)
{
    // Situation 3 marks a returned title. The same CPF appears under clients 1 and 2, and the CNPJ
    // on one title only, so the three ways of searching give different sums.
    titulo(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"), 3, QStringLiteral("A"),
           QStringLiteral("111.444.777-35"));
    titulo(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1234.5"), 3, QStringLiteral("A"), QString(),
           QStringLiteral("11.222.333/0001-81"));
    titulo(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("50"), 3, QStringLiteral("B"), QStringLiteral("111.444.777-35"));
    using AvisoDevolvidos::Itens;
    struct Caso {
        QString cod, cpf, cnpj;
        QString texto;   // "" when no box
    };
    // Client 1 has 100,00 + 1.234,50 = 1.334,50 on two titles. The CPF adds up across clients,
    // 100,00 + 50,00 = 150,00. One title changes the wording to the singular and drops "total". A
    // client without returned titles, or masks with no digits, shows no box.
    const std::vector<Caso> casos{
        {QStringLiteral("1"), QString(), QString(),
         QStringLiteral("Essa pessoa tem \r\n2 títulos devolvidos\r\nno valor total de R$ 1.334,50")},
        {QStringLiteral("2"), QString(), QString(), QStringLiteral("Essa pessoa tem \r\n1 título devolvido\r\nno valor de R$ 50,00")},
        {QStringLiteral("5"), QString(), QString(), QString()},
        {QString(), QStringLiteral("111.444.777-35"), QString(),
         QStringLiteral("Essa pessoa tem \r\n2 títulos devolvidos\r\nno valor total de R$ 150,00")},
        {QString(), AvisoDevolvidos::CpfVazio, QStringLiteral("11.222.333/0001-81"),
         QStringLiteral("Essa pessoa tem \r\n1 título devolvido\r\nno valor de R$ 1.234,50")},
        {QString(), AvisoDevolvidos::CpfVazio, AvisoDevolvidos::CnpjVazio, QString()},
    };
    for (const Caso& c : casos) {
        env.dialogs.messages.clear();
        // Static, so it is called without a form. With a client code the search goes by client;
        // with an empty one it goes by CPF or CNPJ.
        TFrTitulo::ListarTItulosDevolvidos(c.cod, c.cpf, c.cnpj);
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(env.dialogs.messages.empty());
            continue;
        }
        ASSERT_EQ(env.dialogs.messages.size(), 1u);
        EXPECT_EQ(env.dialogs.last().text, c.texto);
        EXPECT_EQ(env.dialogs.last().caption, QStringLiteral("Títulos DEVOLVIDOS"));
        EXPECT_EQ(env.dialogs.last().icon, Dlg::Warning);
        EXPECT_TRUE(env.dialogs.last().topmost);
    }
    // the cheque form's warning keeps its own words in the same shape
    EXPECT_EQ(AvisoDevolvidos::texto(Itens::Cheques, {1, Currency::parse(QStringLiteral("5"))}),
              QStringLiteral("Essa pessoa tem \r\n1 cheque devolvido\r\nno valor de R$ 5,00"));
}

TEST_F(TituloTest, TheClientsListsAndTotals)
{
    // Title 14 belongs to client 2 and is there to be left out: its 999 would show in a total that
    // ignored the client. Title 12 is in situation 3 and accounts for the warning checked at the
    // end.
    env.exec(QStringLiteral("INSERT INTO TITULO (COD_CLI, NUM_TIT, Valor, COD_SIT, Emissao, Vencimento, ValorJuro, "
                            "ValorFinal) VALUES (1, '11', 100, 1, '2024-03-10 00:00:00', '2024-05-01 00:00:00', 2, 102), "
                            "(1, '12', 200, 3, '2024-03-01 00:00:00', '2024-06-01 00:00:00', 0, 200), "
                            "(1, '13', 300, 1, '2024-03-10 00:00:00', '2024-04-01 00:00:00', 1, 301), "
                            "(2, '14', 999, 1, '2024-03-10 00:00:00', '2024-04-01 00:00:00', 0, 999)"));
    QStringList lista, situacao, hoje;
    QString p3, p4, nt, vt;
    abre([&](TFrTitulo& f) {
        cliente(f, QStringLiteral("1"));
        for (int r = 0; r < f.listaTitulos().rowCount(); ++r)
            lista << f.listaTitulos().field(r, QStringLiteral("NUM_TIT")).asString();
        for (int r = 0; r < f.listaSituacao().rowCount(); ++r)
            situacao << f.listaSituacao().field(r, QStringLiteral("DESC_SIT")).asString() + QLatin1Char('|') +
                            f.listaSituacao().field(r, QStringLiteral("NTitulos")).asString();
        for (int r = 0; r < f.listaJuroHoje().rowCount(); ++r)
            hoje << f.listaJuroHoje().field(r, QStringLiteral("NUM_TIT")).asString();
        p3 = f.painel(3);
        p4 = f.painel(4);
        nt = ed(f, "EdTotalNTitulos")->text();
        vt = ed(f, "EdTotalValor")->text();
    });
    // Latest due date first: 01/06, 01/05, 01/04.
    EXPECT_EQ(lista, (QStringList{QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("13")}));
    EXPECT_EQ(situacao.size(), 2);
    // Here the earliest due date comes first. Title 12 is missing; of the client's three it is the
    // one emitted before today and without interest.
    EXPECT_EQ(hoje, (QStringList{QStringLiteral("13"), QStringLiteral("11")}));
    EXPECT_EQ(p3, QStringLiteral("Total do Cliente"));
    // 100 + 200 + 300, the titles' own amounts; the final amounts with interest would give 603.
    EXPECT_EQ(p4, QStringLiteral("R$ 600,00"));
    EXPECT_EQ(nt, QStringLiteral("3"));
    EXPECT_EQ(vt, QStringLiteral("R$ 600,00"));
    // the warning for the client's returned title was shown
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Essa pessoa tem \r\n1 título devolvido\r\nno valor de R$ 200,00")});
}

TEST_F(TituloTest, TheOriginOfTheLastNewTitleIsTheNextOnes)
{
    env.exec(QStringLiteral("INSERT INTO ORIGEM (COD_ORI, DESC_ORI) VALUES (7, 'Feira')"));
    abre([&](TFrTitulo& f) {
        cliente(f, QStringLiteral("1"));
        numero(f, QStringLiteral("20"));
        // Set on the record after the number has begun it, as choosing an origin in the list would
        // do. An unchanged new title gets origin 1, so 7 cannot come from the default.
        f.QrTbTitulo().setField(QStringLiteral("COD_ORI"), 7);
        dados(f, QStringLiteral("100"), QString(), QStringLiteral("10/04/2024"));
        Drive::click(bu(f, "BuOK"));
        // The origin is remembered once the title is saved, and the second title, begun in the
        // same showing, must receive it without anything being set.
        EXPECT_EQ(f.origemNova(), 7);
        cliente(f, QStringLiteral("1"));
        numero(f, QStringLiteral("21"));
        dados(f, QStringLiteral("100"), QString(), QStringLiteral("10/04/2024"));
        Drive::click(bu(f, "BuOK"));
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT NUM_TIT, COD_ORI FROM TITULO ORDER BY NUM_TIT")),
              (QStringList{QStringLiteral("20|7"), QStringLiteral("21|7")}));
}

} // namespace

namespace {

TEST_F(TituloTest, OpenersTable)
{
    // The one title of the test, found by the search case through its id; 9999 is an id that does
    // not exist.
    const int id = titulo(QStringLiteral("2"), QStringLiteral("90"), QStringLiteral("75"), 1, QStringLiteral("Loja"));
    struct Caso {
        const char* nome;
        QString quem, cliente, idTitulo;
        int tag;
        const char* foco;
        QString codCli, nomeCli, docNum, valor;
        QStringList caixas;
    };
    // The cases run in this order for a reason: the form is reused, and the last one expects the
    // client and number that the search case before it has put there. A null foco means that the
    // focus is not checked.
    const std::vector<Caso> casos{
        {"menu", QStringLiteral("Menu"), QString(), QString(), 0, "EdCodCli", QString(), QString(), QString(), QString(), {}},
        {"cliente", QStringLiteral("Cliente"), QStringLiteral("1"), QString(), 0, "EdDocNum", QStringLiteral("1"),
         QStringLiteral("Ana Souza "), QString(), QString(), {}},
        {"pesquisa", QStringLiteral("Pesquisa"), QStringLiteral("2"), QString::number(id), 2, "DBEdValor",
         QStringLiteral("2"), QStringLiteral("Bia Lima"), QStringLiteral("90"), QStringLiteral("75,00"), {}},
        // the number and client of the last showing stay, as the search had put them; no title is loaded
        {"pesquisa, sumiu", QStringLiteral("Pesquisa"), QStringLiteral("2"), QStringLiteral("9999"), 2, nullptr,
         QStringLiteral("2"), QString(), QStringLiteral("90"), QString(), {QStringLiteral("Não Encontrou!")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        env.dialogs.messages.clear();
        TFrTitulo& f0 = form();
        // Both are written in every pass, also when empty, so that no case opens with the client
        // or title id of the one before.
        f0.Cliente = c.cliente;
        f0.IDTitulo = c.idTitulo;
        bool foco = false, ok = false;
        QString cod, nomeCli, num, v;
        abre(
            [&](TFrTitulo& f) {
                foco = !c.foco || child<QWidget>(&f, c.foco)->hasFocus();
                cod = ed(f, "EdCodCli")->text();
                nomeCli = ed(f, "EdNomeCli")->text();
                num = ed(f, "EdDocNum")->text();
                v = ed(f, "DBEdValor")->text();
                ok = bu(f, "BuOK")->isEnabled();
            },
            c.quem, c.tag);
        EXPECT_TRUE(foco);
        EXPECT_EQ(cod, c.codCli);
        EXPECT_EQ(nomeCli, c.nomeCli);
        EXPECT_EQ(num, c.docNum);
        EXPECT_EQ(v, c.valor);
        // An amount is expected exactly where a title is loaded, so it also tells whether OK
        // should be enabled; opened from the menu or for a client, no title has been begun yet.
        EXPECT_EQ(ok, !c.valor.isEmpty());
        EXPECT_EQ(env.dialogs.texts(), c.caixas);
    }
}

TEST_F(TituloTest, AChangeFromASearchClosesTheForm)
{
    const int id = titulo(QStringLiteral("2"), QStringLiteral("91"), QStringLiteral("75"));
    // Set before the showing, which loads the title by itself; the script can therefore change the
    // amount without typing a client or number.
    form().IDTitulo = QString::number(id);
    env.dialogs.answer(Dlg::Yes);
    bool aberto = true;
    abre(
        [&](TFrTitulo& f) {
            poe(ed(f, "DBEdValor"), QStringLiteral("80"));
            Drive::click(bu(f, "BuOK"));
            // Read inside the script, straight after the click: the form must already have closed
            // itself, with no question about more titles holding it open.
            aberto = f.isVisible();
        },
        QStringLiteral("Pesquisa"), 2);
    EXPECT_FALSE(aberto);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Valor FROM TITULO")), QStringList{QStringLiteral("80")});
}

TEST_F(TituloTest, ANewTitleTakesTheEmitterOfTheClientsNewestTitle)
{
    // Both titles have the same dates, so only their ids and numbers tell which is the newer.
    titulo(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("10"), 1, QStringLiteral("Antigo"));
    titulo(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10"), 1, QStringLiteral(" Novo "),
           QStringLiteral("111.444.777-35"));
    QString nome, cpf, cnpj;
    abre([&](TFrTitulo& f) {
        cliente(f, QStringLiteral("1"));
        numero(f, QStringLiteral("3"));
        // The emitter comes from the client's last title and not from the name Ana Souza, and the
        // blanks around " Novo " are trimmed. Its CPF comes along; the CNPJ it does not have shows
        // as an empty mask and is stored as NULL.
        nome = ed(f, "EdCorrentista")->text();
        cpf = me(f, "MeCPF")->editText();
        cnpj = me(f, "MeCNPJ")->editText();
        dados(f, QStringLiteral("10"), QString(), QStringLiteral("10/04/2024"));
        Drive::click(bu(f, "BuOK"));
    });
    EXPECT_EQ(nome, QStringLiteral("Novo"));
    EXPECT_EQ(cpf, QStringLiteral("111.444.777-35"));
    EXPECT_EQ(cnpj, AvisoDevolvidos::CnpjVazio);
    EXPECT_EQ(linhas(QStringLiteral("SELECT nome, CPF, CNPJ FROM TITULO WHERE NUM_TIT = '3'")),
              QStringList{QStringLiteral("Novo|111.444.777-35|-")});
}

TEST_F(TituloTest, CpfAndCnpjFieldsTable)
{
    // A returned title of another client: typing its CPF or CNPJ must bring the warning although
    // the title being entered is for client 1.
    titulo(QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("40"), 3, QStringLiteral("B"),
           QStringLiteral("111.444.777-35"), QStringLiteral("11.222.333/0001-81"));
    struct Caso {
        const char* campo;
        QString texto;
        QStringList caixas;
        QString gravado;
    };
    const QString um = QStringLiteral("Essa pessoa tem \r\n1 título devolvido\r\nno valor de R$ 40,00");
    // The number ending in 36 has a wrong check digit, since 35 is the valid one. A half-filled
    // CNPJ is invalid too, while a mask without digits counts as not informed and passes without a
    // box. The invalid ones are emptied by the script and end up as NULL.
    const std::vector<Caso> casos{
        {"MeCPF", QStringLiteral("111.444.777-35"), {um}, QStringLiteral("111.444.777-35|-")},
        {"MeCPF", QStringLiteral("111.444.777-36"), {QStringLiteral("CPF inválido")}, QStringLiteral("-|-")},
        {"MeCPF", AvisoDevolvidos::CpfVazio, {}, QStringLiteral("-|-")},
        {"MeCNPJ", QStringLiteral("11.222.333/0001-81"), {um}, QStringLiteral("-|11.222.333/0001-81")},
        {"MeCNPJ", QStringLiteral("11.222.3  /    -  "), {QStringLiteral("CNPJ inválido")}, QStringLiteral("-|-")},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto.toStdString());
        // Otherwise the next new title would take over the CPF or CNPJ of the client's newest
        // title, and the fields would not start empty.
        env.exec(QStringLiteral("DELETE FROM TITULO WHERE COD_CLI = 1"));
        env.dialogs.messages.clear();
        const QString num = QString::number(100 + n++);
        abre([&](TFrTitulo& f) {
            cliente(f, QStringLiteral("1"));
            numero(f, num);
            poe(me(f, c.campo), c.texto);
            Drive::focus(ed(f, "DBEdDestino"));
            // An invalid number keeps the focus in its field, so the script has to empty it before
            // the rest can be typed.
            if (c.caixas.value(0).contains(QStringLiteral("inválido"))) {
                EXPECT_TRUE(me(f, c.campo)->hasFocus());
                me(f, c.campo)->setEditText(QString());
            }
            dados(f, QStringLiteral("10"), QString(), QStringLiteral("10/04/2024"));
            Drive::click(bu(f, "BuOK"));
        });
        // every case saves its title: the series offer comes last
        EXPECT_EQ(env.dialogs.texts(), c.caixas + QStringList{TFrTitulo::MsgMaisTitulos});
        EXPECT_EQ(linhas(QStringLiteral("SELECT CPF, CNPJ FROM TITULO WHERE NUM_TIT = '") + num + QStringLiteral("'")),
                  QStringList{c.gravado});
    }
}

TEST_F(TituloTest, CollectionOffHidesTheInterestAndReadOnlyRates)
{
    struct Caso {
        int cobranca, podeAlterar;
        bool juroVisivel, abaVisivel, somenteLeitura;
        QString painel1;
    };
    // 1000 x 2 % / 30 x 31 days = 20.666, shown as 20,66; whether the user may change the rate
    // does not alter it. The order matters: the last case finds the rate read-only because the one
    // before left it so.
    const std::vector<Caso> casos{
        {1, 1, true, true, false, QStringLiteral("Juro entre 10/03 e 10/04 ( 31 dias )  R$ 20,66")},
        {1, 0, true, true, true, QStringLiteral("Juro entre 10/03 e 10/04 ( 31 dias )  R$ 20,66")},
        // hidden, the edits keep the read-only state of the last showing
        {0, 0, false, false, true, QString()},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        config(QStringLiteral("PercJuroMes = 2, UsarCobranca = %1, UsuarioPodeAlterarJuro = %2").arg(c.cobranca).arg(c.podeAlterar));
        bool juro = false, aba = false, so = false;
        QString p1;
        const QString num = QString::number(200 + n++);
        abre([&](TFrTitulo& f) {
            // isHidden tells whether the group itself was hidden, whatever the state of the
            // windows around it.
            juro = !child<QWidget>(&f, "GbJuro")->isHidden();
            auto* pc = child<QTabWidget>(&f, "PcListaTitulos");
            aba = pc->isTabVisible(pc->indexOf(child<QWidget>(&f, "TsJuroDia")));
            so = ed(f, "DbEdPercJuro")->isReadOnly();
            cliente(f, QStringLiteral("1"));
            numero(f, num);
            dados(f, QStringLiteral("1000"), QString(), QStringLiteral("10/04/2024"));
            // Read without clicking OK, so no title is stored and no box needs an answer.
            p1 = f.painel(1);
        });
        EXPECT_EQ(juro, c.juroVisivel);
        EXPECT_EQ(aba, c.abaVisivel);
        EXPECT_EQ(so, c.somenteLeitura);
        EXPECT_EQ(p1, c.painel1);
    }
}

TEST_F(TituloTest, TheListsDoubleClickLoadsTheTitleAndF2GoesToTheClient)
{
    titulo(QStringLiteral("1"), QStringLiteral("31"), QStringLiteral("12"));
    QString num, v;
    bool okHab = false, focoCli = false;
    abre([&](TFrTitulo& f) {
        cliente(f, QStringLiteral("1"));
        auto* g = child<QTableView>(&f, "DBGrid1");
        // The row is made current before the signal is sent, as a real double click would do, so
        // the form finds it whether it looks at the current row or at the index it is given.
        g->setCurrentIndex(g->model()->index(0, 0));
        emit g->doubleClicked(g->model()->index(0, 0));
        num = ed(f, "EdDocNum")->text();
        v = ed(f, "DBEdValor")->text();
        okHab = bu(f, "BuOK")->isEnabled();
        // Sent from the amount field, where the focus is after the title has been loaded, to show
        // that the key works away from the client field.
        Drive::key(ed(f, "DBEdValor"), Qt::Key_F2);
        focoCli = ed(f, "EdCodCli")->hasFocus();
    });
    EXPECT_EQ(num, QStringLiteral("31"));
    EXPECT_EQ(v, QStringLiteral("12,00"));
    EXPECT_TRUE(okHab);
    EXPECT_TRUE(focoCli);
}

} // namespace

namespace {

TEST_F(TituloTest, TheRegistersTheClientLookupDelOnTheOriginAndCancel)
{
    env.exec(QStringLiteral("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')"));
    env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (3, 'Zeca Prado')"));
    QString quemSit, tabelaSit, captionSit, quemOri, cli, nomeCli, foco;
    int sit = 0, ori = 0;
    bool origemVazia = false, fechado = false;
    abre([&](TFrTitulo& f) {
        Drive::focus(ed(f, "EdCodCli"));
        // Queued before the key that opens the search: the window runs inside that key press, and
        // the lines after it already see the chosen client. The same order holds for the two
        // registers below.
        forms.then([](Form& p) {
            Drive::type(child<QLineEdit>(&p, "EdPesqNome"), QStringLiteral("zeca"));
            Drive::click(child<QPushButton>(&p, "BuOk"));
        });
        Drive::key(ed(f, "EdCodCli"), Qt::Key_F3);
        cli = ed(f, "EdCodCli")->text();
        nomeCli = ed(f, "EdNomeCli")->text();
        // After a client has been picked the focus goes on to the number, ready for the next
        // entry.
        foco = QApplication::focusWidget()->objectName();
        numero(f, QStringLiteral("44"));
        forms.then([&](Form& r) {
            quemSit = r.QuemChamou;
            captionSit = r.windowTitle();
            // The cast relies on the register opened by this button being a TFrCadastroGeral; the
            // list of shown forms checked below confirms which one it was.
            tabelaSit = static_cast<TFrCadastroGeral&>(r).Tabela;
            // Takes the place of choosing a row: the title form reads the code from here once the
            // register has closed and puts it into the record.
            r.CodRetorno = QStringLiteral("3");
        });
        Drive::click(child<QWidget>(&f, "RzBitBtn1"));
        forms.then([&](Form& r) {
            quemOri = r.QuemChamou;
            r.CodRetorno = QStringLiteral("2");
        });
        Drive::click(child<QWidget>(&f, "BuCadastroOrigem"));
        sit = f.QrTbTitulo().field(QStringLiteral("cod_sit")).asInteger();
        ori = f.QrTbTitulo().field(QStringLiteral("COD_ORI")).asInteger();
        Drive::focus(child<QWidget>(&f, "DBLookupComboBox2"));
        // Delete on the origin list empties the field, and the record must then hold NULL rather
        // than the 2 just returned.
        Drive::key(child<QWidget>(&f, "DBLookupComboBox2"), Qt::Key_Delete);
        origemVazia = f.QrTbTitulo().field(QStringLiteral("COD_ORI")).isNull();
        Drive::click(bu(f, "BuCancelar"));
        // Cancelling closes the record and goes back to the client field, while the form stays
        // open for another title.
        fechado = !f.QrTbTitulo().isActive() && ed(f, "EdCodCli")->hasFocus();
    });
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrTitulo"), QStringLiteral("FrPesquisa"),
                                        QStringLiteral("FrCadastroGeral"), QStringLiteral("FrCadOrigem")}));
    EXPECT_EQ(cli, QStringLiteral("3"));
    EXPECT_EQ(nomeCli, QStringLiteral("Zeca Prado"));
    EXPECT_EQ(foco, QStringLiteral("EdDocNum"));
    EXPECT_EQ(quemSit, QStringLiteral("FrCadSit"));
    EXPECT_EQ(captionSit, QStringLiteral("Cadastro Situação de Cheques/Títulos"));
    EXPECT_EQ(tabelaSit, QStringLiteral("SitCheque"));
    // The origin register receives the same caller name as the situation register, although a
    // different form is opened.
    EXPECT_EQ(quemOri, QStringLiteral("FrCadSit"));
    EXPECT_EQ(sit, 3);
    EXPECT_EQ(ori, 2);
    EXPECT_TRUE(origemVazia);
    EXPECT_TRUE(fechado);
    EXPECT_EQ(titulos(), 0);   // cancelled, nothing written
}

} // namespace
