// The register cycle, shared by every code register: each case runs on the
// code register, the origins, the situations, the users and the clients (the
// cash registers, bank accounts, chart of accounts and agreements of later
// work add a row to the table below). Read back from the database file.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "core/CicloCadastro.h"
#include "app/RegistroForms.h"
#include "core/UnCadOrigem.h"
#include "core/UnCadastroGeral.h"
#include "core/UnCadastroSituacoes.h"
#include "core/UnCliente.h"
#include "core/UnPesquisa.h"
#include "core/UnSeguranca.h"
#include "cashbook/UnCadCaixa.h"
#include "cashbook/UnCadastroConta.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// One row of the table of registers: how to open the form, where its data lies and how it departs
// from the common cycle. Rows are filled by position and may stop early, leaving the defaults of
// the last members; a new member belongs at the end, with a default, or the existing rows shift.
struct Registro {
    const char* nome;
    std::function<Form&()> abre;   // shown and active, as its opener shows it
    const char* tabela;
    const char* codigo;
    const char* descricao;
    const char* semente;           // an existing row, code 50, description "Teste"
    bool propoe;                   // entering the code proposes the greatest + 1 (51)
    const char* outroObrigatorio;  // a second required control of a new row, or nullptr
    const char* quemChamou;        // the lookup's opener name
    const char* salvar = "BuIncluir";   // the save button
    const char* campoNome = "EdNome";   // the description's control
    bool rotulo = true;            // the save button reads "&Incluir" / "&Alterar"
    bool cancelarFecha = false;    // "Cancelar" closes the form
    const char* cancelar = "BuCancelar";   // the cancel button
    const char* legendaFixa = "OK";        // the save button's own caption, when it keeps one
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in the
// namespace of Registro. Without it a failure would show the raw bytes of the struct.
void PrintTo(const Registro& r, std::ostream* os)
{
    *os << r.nome;
}

void mostra(Form& f)
{
    // Emptied before the form is shown, so that activation does not meet a code left from an
    // earlier use.
    f.CodRetorno.clear();
    ScriptedForms::showAndActivate(f);
}

// Built before main runs, when there is no database yet. The openers are therefore lambdas, called
// from SetUp once the environment stands.
const Registro Registros[] = {
    {"CadastroGeral",
     [] () -> Form& {
         // This form is told its table and columns by its opener, so they are set before it is
         // shown. It works on the same table as the "Situacao" row, through another form.
         auto& f = Forms::get<TFrCadastroGeral>();
         f.Tabela = QStringLiteral("SitCheque");
         f.Codigo = QStringLiteral("COD_SIT");
         f.Descricao = QStringLiteral("DESC_SIT");
         mostra(f);
         return f;
     },
     "SitCheque", "COD_SIT", "DESC_SIT", "INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (50, 'Teste')", true,
     nullptr, "CadastroGeral"},
    {"Origem",
     [] () -> Form& {
         auto& f = Forms::get<TFrCadOrigem>();
         f.QuemChamou = QStringLiteral("FrCadSit");
         mostra(f);
         return f;
     },
     "ORIGEM", "COD_ORI", "DESC_ORI", "INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (50, 'Teste')", true, nullptr,
     "CadastroGeral"},
    {"Situacao",
     [] () -> Form& {
         auto& f = Forms::get<TFrCadSituacao>();
         f.QuemChamou = QStringLiteral("FrMenu");
         mostra(f);
         return f;
     },
     "SitCheque", "COD_SIT", "DESC_SIT", "INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (50, 'Teste')", true,
     nullptr, "CadastroSituacao"},
    {"Usuarios",
     [] () -> Form& {
         // The one register that proposes no code, and the one with a second required field, the
         // login.
         auto& f = Forms::get<TFrCadUsuarios>();
         mostra(f);
         return f;
     },
     "USUARIO", "COD_USU", "NOME_USU",
     "INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU) VALUES (50, 'Teste', 'teste')", false, "EdLogin",
     "CadastroUsuario"},
    {"Caixa",
     [] () -> Form& {
         // The save button here is "BuOK" and keeps the caption "OK" whatever the state of the
         // row, and cancelling closes the form.
         auto& f = Forms::get<TFrCadCaixa>();
         mostra(f);
         return f;
     },
     "MOV_CAIXA", "COD_CAIXA", "DESC_CAIXA", "INSERT INTO MOV_CAIXA (COD_CAIXA, DESC_CAIXA) VALUES (50, 'Teste')", true,
     nullptr, "CadCaixa", "BuOK", "EdDescricao", false, true},
    {"Contas",
     [] () -> Form& {
         auto& f = Forms::get<TFrCadConta>();
         mostra(f);
         return f;
     },
     "CONTA", "COD_CON", "NOMEC_CON", "INSERT INTO CONTA (COD_CON, NOMEC_CON) VALUES (50, 'Teste')", true, nullptr,
     "CadastroConta"},
    {"Clientes",
     [] () -> Form& {
         auto& f = Forms::get<TFrCliente>();
         // The save button keeps its caption "Salvar". The false for cancelarFecha equals the
         // default and is written to reach the two members after it. The cancel button's name has
         // a small c, and lookup by object name is case sensitive.
         f.Tag = 0;
         f.QuemChamou = QStringLiteral("LISTA");
         mostra(f);
         return f;
     },
     "CLIENTE", "COD_CLI", "nome", "INSERT INTO Cliente (cod_cli, nome) VALUES (50, 'Teste')", true, nullptr, "",
     "BuIncluir", "EdNome", false, false, "Bucancelar", "Salvar"},
};

// Runs the same cycle on each row of Registros. SetUp seeds code 50 and then opens the form, so
// every test starts with one known row and a visible register; the helpers hide the differences in
// names and captions.
class CicloCadastroTest : public ::testing::TestWithParam<Registro> {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        RegistrarForms();
        // The seed goes in before the form is opened, so the form never sees the table without it.
        env.exec(QString::fromLatin1(r().semente));
        f = &r().abre();
    }
    void TearDown() override
    {
        // Some tests end with the form already closed, and f is still null if SetUp failed before
        // opening it.
        if (f && f->isVisible())
            f->close();
    }
    const Registro& r() const { return GetParam(); }

    QLineEdit* cod() { return child<QLineEdit>(f, "EdCod"); }
    QLineEdit* nome() { return child<QLineEdit>(f, r().campoNome); }
    QPushButton* botao(const char* n)
    {
        // "BuIncluir" stands for the save button of whichever register is running; for "Caixa" it
        // finds "BuOK". Other names are looked up as given.
        return child<QPushButton>(f, QByteArray(n) == "BuIncluir" ? r().salvar : n);
    }
    // the save button's caption, where the register changes it
    void rotulo(const char* esperado)
    {
        // A register with a fixed caption must show that caption, whatever label the test
        // expected. For "Caixa", rotulo("&Alterar") checks for "OK".
        if (r().rotulo)
            EXPECT_EQ(botao("BuIncluir")->text(), QString::fromLatin1(esperado));
        else
            EXPECT_EQ(botao("BuIncluir")->text(), QString::fromLatin1(r().legendaFixa));
    }
    // enters a code and leaves the field, as the user does
    void carrega(const QString& c)
    {
        // The focus goes in first because entering the field may replace its text with a proposed
        // code; the text set afterwards overwrites that. Leaving the field is what loads the row
        // or begins a new one.
        Drive::focus(cod());
        cod()->setText(c);
        Drive::focus(nome());
    }
    void digita(QLineEdit* e, const QString& texto)
    {
        Drive::focus(e);
        // Selected first, so the typed text replaces the loaded one instead of joining it.
        e->selectAll();
        Drive::type(e, texto);
    }
    QString descricao(int codigo)
    {
        // Reads the database, not the form, so an edit that was never saved does not show. A code
        // without a row comes back as "-", which the delete test relies on.
        return Consulta::texto(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                   .arg(QLatin1String(r().descricao), QLatin1String(r().tabela),
                                        QLatin1String(r().codigo))
                                   .arg(codigo));
    }
    int linhas()
    {
        return Consulta::valor(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(r().tabela))).toInt();
    }

    TestEnv env;
    ScriptedForms forms;
    Form* f = nullptr;
};

TEST_P(CicloCadastroTest, EnteringTheCodeDropsTheRowAndProposesTheNextCode)
{
    carrega(QStringLiteral("50"));
    rotulo("&Alterar");
    // Coming back to the code field is the step under test: it lets go of the loaded row, so there
    // is nothing left to save or delete.
    Drive::focus(cod());
    rotulo("&Incluir");
    EXPECT_FALSE(botao("BuIncluir")->isEnabled());
    EXPECT_FALSE(botao("BuExcluir")->isEnabled());
    if (r().propoe) {
        // The seeded 50 is the greatest code, so 51 is proposed. It comes selected, so that typing
        // another code replaces it.
        EXPECT_EQ(cod()->text(), QStringLiteral("51"));
        EXPECT_EQ(cod()->selectedText(), QStringLiteral("51"));
    } else {
        EXPECT_EQ(cod()->text(), QStringLiteral("50"));
    }
}

TEST_P(CicloCadastroTest, AnExistingCodeOpensForAlteringAndANewOneBeginsARow)
{
    carrega(QStringLiteral("50"));
    EXPECT_EQ(nome()->text(), QStringLiteral("Teste"));
    rotulo("&Alterar");
    EXPECT_TRUE(botao("BuIncluir")->isEnabled());
    EXPECT_TRUE(botao("BuExcluir")->isEnabled());
    // Goes straight from a loaded row to an unknown code: the old description must not stay behind
    // in the new row.
    carrega(QStringLiteral("60"));
    EXPECT_TRUE(nome()->text().isEmpty());
    rotulo("&Incluir");
    EXPECT_TRUE(botao("BuIncluir")->isEnabled());
    EXPECT_FALSE(botao("BuExcluir")->isEnabled());
}

TEST_P(CicloCadastroTest, ANewRowNeedsItsRequiredFieldsThenIsSaved)
{
    const int antes = linhas();
    carrega(QStringLiteral("60"));
    // With nothing but the code filled in, the save is refused and the focus lands on the
    // description.
    Drive::click(botao("BuIncluir"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Falta preencher alguns campos!")});
    EXPECT_TRUE(nome()->hasFocus());
    EXPECT_EQ(linhas(), antes);
    digita(nome(), QStringLiteral("Novo"));
    if (r().outroObrigatorio) {
        // The recorded messages pile up, and the same text is expected again, so the first one has
        // to go before the second refusal is checked.
        env.dialogs.messages.clear();
        Drive::click(botao("BuIncluir"));
        EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Falta preencher alguns campos!")});
        EXPECT_EQ(linhas(), antes);
        digita(child<QLineEdit>(f, r().outroObrigatorio), QStringLiteral("novo"));
    }
    Drive::click(botao("BuIncluir"));
    EXPECT_EQ(linhas(), antes + 1);
    EXPECT_EQ(descricao(60), QStringLiteral("Novo"));
}

TEST_P(CicloCadastroTest, AnAlterationIsSavedOnlyAfterYes)
{
    carrega(QStringLiteral("50"));
    digita(nome(), QStringLiteral("Outro"));
    // The answer is queued before the click, because the question is asked and answered while the
    // click is handled.
    env.dialogs.answer(Dlg::No);
    Drive::click(botao("BuIncluir"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    EXPECT_EQ(descricao(50), QStringLiteral("Teste"));
    // A register may have closed after the refused save. It is opened again so that the second
    // half also starts from a visible form, and the row is loaded anew.
    if (!f->isVisible())
        f = &r().abre();
    carrega(QStringLiteral("50"));
    digita(nome(), QStringLiteral("Outro"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(botao("BuIncluir"));
    EXPECT_EQ(descricao(50), QStringLiteral("Outro"));
}

TEST_P(CicloCadastroTest, ADeleteAsksFirst)
{
    carrega(QStringLiteral("50"));
    env.dialogs.answer(Dlg::No);
    Drive::click(botao("BuExcluir"));
    EXPECT_EQ(descricao(50), QStringLiteral("Teste"));
    // No reload is needed: after the No the row is still loaded and can be deleted.
    env.dialogs.answer(Dlg::Yes);
    Drive::click(botao("BuExcluir"));
    EXPECT_EQ(descricao(50), QStringLiteral("-"));
    // Two questions, one for the No and one for the Yes.
    EXPECT_EQ(env.dialogs.countText(QStringLiteral("Confirma a exclusão do registro?")), 2);
    EXPECT_TRUE(cod()->hasFocus());
}

TEST_P(CicloCadastroTest, CancelDropsThePendingRow)
{
    const int antes = linhas();
    carrega(QStringLiteral("60"));
    digita(nome(), QStringLiteral("Novo"));
    // The name comes from the table because "Clientes" spells it differently; botao passes it
    // through.
    Drive::click(botao(r().cancelar));
    Drive::settle();
    if (r().cancelarFecha) {
        EXPECT_FALSE(f->isVisible());
    } else {
        EXPECT_TRUE(cod()->hasFocus());
        EXPECT_FALSE(botao("BuIncluir")->isEnabled());
    }
    // The row begun for code 60 must not have reached the table, whether or not the form closed.
    EXPECT_EQ(linhas(), antes);
}

TEST_P(CicloCadastroTest, TheCodeFieldTakesDigitsOnlyAndRefusesANumberOutOfRange)
{
    Drive::focus(cod());
    cod()->setText(QStringLiteral("12"));
    // The selection matters for the pastes below: accepted letters would show as "ab12".
    cod()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("ab12"));
    cod()->paste();
    EXPECT_EQ(cod()->text(), QStringLiteral("12"));
    Drive::type(cod(), QStringLiteral("x"));
    EXPECT_EQ(cod()->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("7"));
    cod()->paste();
    // The refused input left both the text and the selection alone, so 7 replaces 12; without the
    // selection the field would read "127".
    EXPECT_EQ(cod()->text(), QStringLiteral("7"));

    // beyond a 32-bit integer: refused, nothing loaded, the focus back
    if (cod()->maxLength() < 11)
        return;   // the field takes no such number
    // Eleven digits, beyond the 2147483647 a 32-bit integer can hold. The check comes when the
    // field is left, so the focus moves to the description and has to come back.
    cod()->setText(QStringLiteral("99999999999"));
    Drive::focus(nome());
    Drive::settle();
    EXPECT_EQ(env.dialogs.texts(), QStringList{CicloCadastro::MsgCodigoGrande(QStringLiteral("99999999999"))});
    EXPECT_TRUE(cod()->hasFocus());
    EXPECT_FALSE(botao("BuIncluir")->isEnabled());
    EXPECT_TRUE(nome()->text().isEmpty());
    // the largest is taken
    env.dialogs.messages.clear();
    // No row has this code, so being accepted means that a new row begins.
    carrega(QStringLiteral("2147483647"));
    EXPECT_TRUE(env.dialogs.texts().isEmpty());
    rotulo("&Incluir");
    EXPECT_TRUE(botao("BuIncluir")->isEnabled());
}

TEST_P(CicloCadastroTest, F3OpensTheLookupOnTheSameTableAndLoadsTheChosenCode)
{
    QString tabela, quem;
    // Handed over before F3 is pressed: it plays the user in the lookup once that opens. The table
    // and the opener's name are copied out here, while the lookup is still in use.
    forms.then([&](Form& p) {
        auto& pesquisa = static_cast<TFrPesquisa&>(p);
        tabela = pesquisa.Tabela;
        quem = pesquisa.QuemChamou;
        Drive::type(child<QLineEdit>(&p, "EdPesqNome"), QStringLiteral("Teste"));
        Drive::click(child<QPushButton>(&p, "BuOk"));
    });
    Drive::focus(cod());
    Drive::key(cod(), Qt::Key_F3);
    Drive::settle();
    // The register itself was shown in SetUp and is not in this list, so exactly one further form
    // may have opened.
    EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrPesquisa")});
    EXPECT_EQ(tabela, QLatin1String(r().tabela));
    EXPECT_EQ(quem, QLatin1String(r().quemChamou));
    // The lookup was searched by name, and the code it returned loads the row just as a typed one
    // would, down to the focus on the description.
    EXPECT_EQ(cod()->text(), QStringLiteral("50"));
    EXPECT_EQ(nome()->text(), QStringLiteral("Teste"));
    rotulo("&Alterar");
    EXPECT_TRUE(nome()->hasFocus());
}

// The name of the row becomes part of the test's name, so it must be unique and made of plain
// ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Registros, CicloCadastroTest, ::testing::ValuesIn(Registros),
                         [](const ::testing::TestParamInfo<Registro>& i) { return std::string(i.param.nome); });

} // namespace
