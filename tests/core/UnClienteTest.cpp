// The register of one person, read back from the database file.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/ValueCombo.h"
#include "app/RegistroForms.h"
#include "core/ServicosCheque.h"
#include "core/UnCliente.h"
#include "core/UnDm.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTabBar>
#include <QApplication>
#include <gtest/gtest.h>

using Drive::child;

namespace {

using Consulta::texto;
using Consulta::valor;

// Each test starts with persons 3 and 7 stored, so the code proposed for a new one is 8, one above
// the highest. Person 3 has a city, a salary and a limit for the tests that read values back;
// neither has any cheques or other uses until a test adds them.
class ClienteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        RegistrarForms();
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome, cidade, Salario, LIMITE) VALUES "
                                "(3, 'Ana Souza', 'Campinas', 2500, 1000), (7, 'Bruno Lima', 'Santos', 0, 0)"));
        // Records each call as code, CPF and CNPJ joined by bars. Person 3, stored without
        // documents, comes out as "3||".
        ServicosCheque::listarChequesDevolvidos = [this](const QString& c, const QString& cpf, const QString& cnpj) {
            devolvidos << (c + QLatin1Char('|') + cpf + QLatin1Char('|') + cnpj);
        };
    }
    // The hook is static and its lambda holds this fixture's pointer, so it must be cleared before
    // the fixture goes away.
    void TearDown() override { ServicosCheque::listarChequesDevolvidos = nullptr; }

    // opens the register as an opener does; returns Tag afterwards
    int abre(int tag, const QString& quem, std::function<void(TFrCliente&)> script)
    {
        // Tag and QuemChamou are set before the showing because the form chooses what to load and
        // which page to open from them. Tag 0 opens on a proposed code, another value loads that
        // person. Afterwards Tag holds the code saved with BuIncluir, or the opener's value if
        // nothing was saved.
        TFrCliente& f = Forms::get<TFrCliente>();
        f.Tag = tag;
        f.QuemChamou = quem;
        forms.then<TFrCliente>(std::move(script));
        Forms::showModal(f);
        return f.Tag;
    }
    // Loading happens when the focus leaves the code field, so setting the text is not enough. The
    // field is focused first because there would be no leaving if the focus were already on the
    // name.
    static void carrega(TFrCliente& f, const QString& codigo)
    {
        Drive::focus(cod(f));
        cod(f)->setText(codigo);
        Drive::focus(nome(f));
    }
    // Selecting everything first makes the typed text replace the old value instead of adding to
    // it. Real key strokes are sent so the field's own input handling takes part.
    static void digita(QLineEdit* e, const QString& t)
    {
        Drive::focus(e);
        e->selectAll();
        Drive::type(e, t);
    }
    // Sets the insert, alter and delete rights on the data module. The tests call it before abre,
    // so the form opens with them in force.
    void direitos(bool inserir, bool alterar, bool excluir)
    {
        env.dm().CLII_USU = inserir;
        env.dm().CLIA_USU = alterar;
        env.dm().CLID_USU = excluir;
    }
    // a cheque form of the portfolio, as the registry would give it
    class ChequeSubstituto : public Form, public ServicosCheque::RecebePedidoCheque {
    public:
        // The object name is what forms.shown records, and child finds the edit by its name, so
        // both names are part of what the tests rely on.
        ChequeSubstituto()
        {
            setObjectName(QStringLiteral("FrCheque"));
            (new QLineEdit(this))->setObjectName(QStringLiteral("EdCodCli"));
        }
        // Keeps the client code in two places, a property and the edit, so a test can check the
        // request itself and the field filled from it.
        void receberPedido(const ServicosCheque::PedidoCheque& p) override
        {
            setProperty("Cliente", p.cliente);
            findChild<QLineEdit*>(QStringLiteral("EdCodCli"))->setText(p.cliente);
        }
    };
    // Must run before a click on BuCheque that is meant to open the form. The factory returns a
    // new substitute at each call.
    void registraCheque()
    {
        Forms::registerClass(QStringLiteral("TFrCheque"), [] { return new ChequeSubstituto; });
    }

    static QLineEdit* cod(Form& f) { return child<QLineEdit>(&f, "EdCod"); }
    static QLineEdit* nome(Form& f) { return child<QLineEdit>(&f, "EdNome"); }
    static QLineEdit* edit(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    static QTabWidget* paginas(Form& f) { return child<QTabWidget>(&f, "PageControl1"); }
    // Compares pages by object name, so these checks do not depend on the captions of the tabs.
    static QString pagina(Form& f) { return paginas(f)->currentWidget()->objectName(); }

    // The printout test expects this moment as "15/03/2024 10:30".
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    ScriptedForms forms;
    QStringList devolvidos;
};

TEST_F(ClienteTest, ANewPersonGetsTheNextCodeCategoryOneAndReturnsTheCodeInTag)
{
    QString titulo, proposto;
    // Start as the opposite of what is expected, so the checks after the showing fail if the
    // script never ran.
    bool cheques = true, visualizar = true, excluir = true;
    const int tag = abre(0, QStringLiteral("LISTA"), [&](TFrCliente& f) {
        titulo = f.windowTitle();
        proposto = cod(f)->text();
        EXPECT_TRUE(cod(f)->hasFocus());
        // Leaving the proposed code starts the new record; the buttons are read only after that.
        Drive::focus(nome(f));
        cheques = botao(f, "BuCheque")->isEnabled();
        visualizar = botao(f, "BuVisualizar")->isEnabled();
        excluir = botao(f, "BuExcluir")->isEnabled();
        EXPECT_TRUE(botao(f, "BuIncluir")->isEnabled());
        EXPECT_EQ(botao(f, "BuIncluir")->text(), QStringLiteral("Salvar"));
        Drive::type(nome(f), QStringLiteral("Carla Dias"));
        digita(edit(f, "EdUF"), QStringLiteral("sp"));
        // Brazilian notation, with a dot for thousands and a comma for decimals: "1.234,5" is
        // stored as 1234.5.
        digita(edit(f, "EdSalario"), QStringLiteral("1.234,5"));
        // Takes the focus out of the salary field, so the typed text has gone through the field's
        // leaving step before the click.
        Drive::focus(nome(f));
        Drive::click(botao(f, "BuIncluir"));
    });
    EXPECT_EQ(titulo, QStringLiteral("Cadastro de Cliente"));
    EXPECT_EQ(proposto, QStringLiteral("8"));
    EXPECT_FALSE(cheques);
    EXPECT_FALSE(visualizar);
    EXPECT_FALSE(excluir);
    EXPECT_EQ(tag, 8);
    EXPECT_EQ(texto(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = 8")), QStringLiteral("Carla Dias"));
    // Nobody chose a category in this showing, so 1 is the default.
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_CAT FROM Cliente WHERE cod_cli = 8")).toInt(), 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT UF FROM Cliente WHERE cod_cli = 8")), QStringLiteral("SP"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Salario FROM Cliente WHERE cod_cli = 8")).toDouble(), 1234.5);
    EXPECT_TRUE(devolvidos.isEmpty());   // only an existing person has returned cheques
}

// The category comes from the user's pick, else from the opener's IdCat, else it is 1. An IdCat
// that matches no category, such as 9, also falls back to 1, while clearing the box with Delete is
// a choice of its own and stores NULL.
TEST_F(ClienteTest, ANewPersonStartsInTheCategoryTheUserOrTheOpenerChose)
{
    struct Caso {
        const char* nome;
        int idCat;               // set by the opener
        int escolha;             // row of the drop-down the user picks, -1 none, -2 Delete key
        // An empty QVariant stands for NULL in the column.
        QVariant esperado;
    };
    // the drop-down lists by name: "Cliente", "Fornecedor"
    const Caso casos[] = {
        {"padrão", 0, -1, 1},
        {"escolhido", 0, 1, 2},
        {"do lançamento", 2, -1, 2},
        {"categoria que não existe", 9, -1, 1},
        {"esvaziado com Delete", 0, -2, QVariant()},
    };
    // Every pass stores one person, so the expected code climbs from 8 to 12 over the five cases.
    int codigo = 8;
    for (const Caso& c : casos) {
        // Forms::get hands out the same form that abre uses, so IdCat set here is seen by the
        // showing and can be read again after it.
        TFrCliente& f = Forms::get<TFrCliente>();
        f.IdCat = c.idCat;
        const int tag = abre(0, QStringLiteral("Lancamento"), [&](TFrCliente& f) {
            Drive::focus(nome(f));
            Drive::type(nome(f), QString::fromUtf8(c.nome));
            auto* tipo = child<ValueCombo>(&f, "CbTipo");
            if (c.escolha >= 0) {
                tipo->setCurrentIndex(c.escolha);
                // QComboBox emits activated only for a user's action, not for setCurrentIndex, so
                // the signal is sent by hand to make the change count as a pick.
                emit tipo->activated(c.escolha);
            } else if (c.escolha == -2) {
                Drive::focus(tipo);
                Drive::key(tipo, Qt::Key_Delete);
                EXPECT_EQ(tipo->currentIndex(), -1);
            }
            Drive::click(botao(f, "BuIncluir"));
        });
        EXPECT_EQ(tag, codigo) << c.nome;
        // If IdCat survived, the 2 of the third case would leak into the next person opened.
        EXPECT_EQ(f.IdCat, 0) << c.nome;   // forgotten after the showing
        EXPECT_EQ(valor(QStringLiteral("SELECT ID_CAT FROM Cliente WHERE cod_cli = %1").arg(codigo)), c.esperado)
            << c.nome;
        ++codigo;
    }
}

// The insert right decides which code is proposed, the alter right whether BuIncluir is enabled on
// an existing person, and the delete right whether BuExcluir is. BuCheque and BuVisualizar stay
// enabled in all four cases.
TEST_F(ClienteTest, RightsDecideTheProposalTheButtonsAndWhatIsStored)
{
    struct Caso {
        const char* nome;
        bool inserir, alterar, excluir;
        // Without the insert right there is no new code to offer, so 7 is expected instead of 8.
        // It is an existing person, and the first case has just loaded it.
        const char* proposto;
        bool salvar, apagar;   // buttons on the loaded person 7
    };
    const Caso casos[] = {
        {"todos", true, true, true, "8", true, true},
        {"sem incluir", false, true, true, "7", true, true},
        {"sem alterar", true, false, true, "8", false, true},
        {"sem excluir", true, true, false, "8", true, false},
    };
    for (const Caso& c : casos) {
        direitos(c.inserir, c.alterar, c.excluir);
        QString proposto, carregado;
        bool salvar = false, apagar = false, cheques = false, visualizar = false;
        abre(0, QStringLiteral("LISTA"), [&](TFrCliente& f) {
            proposto = cod(f)->text();
            // With the insert right this starts a new record; without it, it loads the proposed
            // person, whose name is then read.
            Drive::focus(nome(f));   // leaving the proposed code
            if (!c.inserir)
                carregado = nome(f)->text();
            // Loads 7 explicitly in every case, so the buttons are always judged on an existing
            // person and not on a new record.
            carrega(f, QStringLiteral("7"));
            salvar = botao(f, "BuIncluir")->isEnabled();
            apagar = botao(f, "BuExcluir")->isEnabled();
            cheques = botao(f, "BuCheque")->isEnabled();
            visualizar = botao(f, "BuVisualizar")->isEnabled();
        });
        EXPECT_EQ(proposto, QString::fromLatin1(c.proposto)) << c.nome;
        if (!c.inserir) {
            EXPECT_EQ(carregado, QStringLiteral("Bruno Lima")) << c.nome;   // the last person opened
        }
        EXPECT_EQ(salvar, c.salvar) << c.nome;
        EXPECT_EQ(apagar, c.apagar) << c.nome;
        EXPECT_TRUE(cheques) << c.nome;
        EXPECT_TRUE(visualizar) << c.nome;
    }
}

TEST_F(ClienteTest, WithoutTheInsertRightANewCodeIsRefused)
{
    direitos(false, true, true);
    // Again the opposite of the expected values, so a script that did not run cannot pass.
    bool salvar = true, focoNoCodigo = false;
    abre(0, QStringLiteral("LISTA"), [&](TFrCliente& f) {
        carrega(f, QStringLiteral("20"));
        // Lets pending events run, so the focus is read where it finally settles and not halfway
        // through the refusal.
        Drive::settle();
        salvar = botao(f, "BuIncluir")->isEnabled();
        focoNoCodigo = cod(f)->hasFocus();
    });
    EXPECT_EQ(env.dialogs.texts(), QStringList{TFrCliente::MsgSemPermissao()});
    EXPECT_EQ(TFrCliente::MsgSemPermissao(), QStringLiteral("você não tem permissão de cadastrar novos clientes"));
    EXPECT_FALSE(salvar);
    EXPECT_TRUE(focoNoCodigo);
    // The refused code 20 left no row behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cliente")).toInt(), 2);
}

// Going to the cheques stores a changed name when the alter right is there and drops it when it is
// not. The cheque form opens either way, for the same person.
TEST_F(ClienteTest, ChequesStoresThePendingRowByRightThenOpensTheChequeForm)
{
    registraCheque();
    struct Caso {
        const char* nome;
        bool alterar;
        const char* gravado;
    };
    const Caso casos[] = {{"com alterar", true, "Bruno Alterado"}, {"sem alterar", false, "Bruno Lima"}};
    for (const Caso& c : casos) {
        direitos(true, c.alterar, true);
        // The first pass really stores "Bruno Alterado", so the name has to be put back or the
        // second pass would prove nothing.
        env.exec(QStringLiteral("UPDATE Cliente SET nome = 'Bruno Lima' WHERE cod_cli = 7"));
        QString quem, cliente, edCodCli, depois;
        int tagCheque = -1;
        const int tag = abre(7, QStringLiteral("LISTA"), [&](TFrCliente& f) {
            digita(nome(f), QStringLiteral("Bruno Alterado"));
            // Queued from inside the running script because the click opens the cheque form on top
            // of the register. It must be in place before that click.
            forms.then([&](Form& ch) {
                quem = ch.QuemChamou;
                tagCheque = ch.Tag;
                cliente = ch.property("Cliente").toString();
                edCodCli = child<QLineEdit>(&ch, "EdCodCli")->text();
            });
            Drive::click(botao(f, "BuCheque"));
            Drive::settle();
            depois = cod(f)->text();   // the register starts over with a proposed code
            EXPECT_TRUE(cod(f)->hasFocus());
        });
        EXPECT_EQ(forms.shown.last(), QStringLiteral("FrCheque")) << c.nome;
        EXPECT_EQ(quem, QStringLiteral("Cliente")) << c.nome;
        EXPECT_EQ(tagCheque, 1) << c.nome;
        EXPECT_EQ(cliente, QStringLiteral("7")) << c.nome;
        EXPECT_EQ(edCodCli, QStringLiteral("7")) << c.nome;
        EXPECT_EQ(depois, QStringLiteral("8")) << c.nome;
        EXPECT_EQ(tag, 7) << c.nome;   // not saved by "Salvar": Tag as the opener gave it
        // Read from the table, since the form has already moved on to a proposed code.
        EXPECT_EQ(texto(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = 7")), QString::fromLatin1(c.gravado))
            << c.nome;
    }
}

// Both ways into the lookup, the button and F3, must end alike when it is closed without a choice.
TEST_F(ClienteTest, TheLookupWithoutAChoiceProposesACodeAndGoesOnToTheName)
{
    for (const char* via : {"botão", "F3"}) {
        // Starts as "x", so an empty value later shows that the lookup did open and was opened
        // with no caller name.
        QString codigo, quem = QStringLiteral("x");
        bool focoNoNome = false;
        abre(0, QStringLiteral("LISTA"), [&](TFrCliente& f) {
            // A person is loaded first, so getting 8 afterwards shows that 3 was let go and not
            // merely left alone.
            carrega(f, QStringLiteral("3"));
            forms.then([&](Form& p) {
                quem = p.QuemChamou;
                p.close();   // nothing chosen
            });
            if (QByteArray(via) == "F3") {
                // carrega leaves the focus on the name, and F3 is sent to the code field, so the
                // focus goes back there first.
                Drive::focus(cod(f));
                Drive::key(cod(f), Qt::Key_F3);
            } else {
                Drive::click(child<QToolButton>(&f, "BuLocalizar"));
            }
            Drive::settle();
            codigo = cod(f)->text();
            focoNoNome = nome(f)->hasFocus();
        });
        EXPECT_EQ(forms.shown.last(), QStringLiteral("FrPesquisa")) << via;
        EXPECT_TRUE(quem.isEmpty()) << via;
        EXPECT_EQ(codigo, QStringLiteral("8")) << via;
        EXPECT_TRUE(focoNoNome) << via;
    }
}

TEST_F(ClienteTest, ChequesAndThePrintoutWaitForAStoredPerson)
{
    // With the class registered, a cheque form opened by mistake would appear in forms.shown,
    // where the check looks for it.
    registraCheque();
    abre(0, QStringLiteral("LISTA"), [&](TFrCliente& f) {
        Drive::focus(nome(f));
        Drive::type(nome(f), QStringLiteral("Davi Reis"));
        EXPECT_FALSE(botao(f, "BuCheque")->isEnabled());
        EXPECT_FALSE(botao(f, "BuVisualizar")->isEnabled());
        // Clicks the disabled button on purpose: no form may open and the half-entered person may
        // not be stored.
        Drive::click(botao(f, "BuCheque"));
    });
    EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrCliente")});
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cliente")).toInt(), 2);
}

TEST_F(ClienteTest, TheOpenersShowTheirPageAndFocusAndTagComesBackAsGiven)
{
    struct Caso {
        const char* quem;
        const char* pagina;
        const char* foco;
    };
    // LIMITE goes straight to the limit on the commercial page. An empty caller name is treated
    // like LISTA.
    const Caso casos[] = {
        {"LIMITE", "TsComercial", "EdLimite"},
        {"LISTA", "TsPessoal", "EdNome"},
        {"", "TsPessoal", "EdNome"},
    };
    for (const Caso& c : casos) {
        QString pag, nomeCarregado, limite;
        bool foco = false;
        const int tag = abre(3, QString::fromLatin1(c.quem), [&](TFrCliente& f) {
            // Page and focus are read before the script does anything, so they are what the opener
            // gets.
            pag = pagina(f);
            foco = edit(f, c.foco)->hasFocus();
            nomeCarregado = nome(f)->text();
            limite = edit(f, "EdLimite")->text();
            f.close();   // closed without saving
        });
        EXPECT_EQ(pag, QString::fromLatin1(c.pagina)) << c.quem;
        EXPECT_TRUE(foco) << c.quem;
        EXPECT_EQ(nomeCarregado, QStringLiteral("Ana Souza")) << c.quem;
        EXPECT_EQ(limite, QStringLiteral("1.000,00")) << c.quem;
        EXPECT_EQ(tag, 3) << c.quem;
    }
    // One call for each of the three showings, none missing and none doubled.
    EXPECT_EQ(devolvidos, QStringList(3, QStringLiteral("3||")));
}

TEST_F(ClienteTest, AnAlterationAsksAndNoStartsOver)
{
    // The answer is queued before the showing because the question comes up inside the click on
    // BuIncluir.
    env.dialogs.answer(Dlg::No);
    QString depois;
    bool aberto = false;
    int tag = abre(3, QStringLiteral("LISTA"), [&](TFrCliente& f) {
        digita(nome(f), QStringLiteral("Ana Alterada"));
        Drive::click(botao(f, "BuIncluir"));
        Drive::settle();
        aberto = f.isVisible();
        depois = cod(f)->text();
    });
    EXPECT_TRUE(aberto);
    // Answering No drops the edit and leaves person 3 altogether: the register stays open with the
    // next free code.
    EXPECT_EQ(depois, QStringLiteral("8"));
    // Nothing was saved, so the opener gets its own Tag back.
    EXPECT_EQ(tag, 3);
    EXPECT_EQ(texto(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = 3")), QStringLiteral("Ana Souza"));

    // The same change again, now with Yes. It starts from "Ana Souza", as the refused edit never
    // reached the table.
    env.dialogs.answer(Dlg::Yes);
    tag = abre(3, QStringLiteral("LISTA"), [&](TFrCliente& f) {
        digita(nome(f), QStringLiteral("Ana Alterada"));
        digita(edit(f, "EdLimite"), QStringLiteral("2.000,00"));
        Drive::click(botao(f, "BuIncluir"));
    });
    EXPECT_EQ(tag, 3);
    EXPECT_EQ(texto(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = 3")), QStringLiteral("Ana Alterada"));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIMITE FROM Cliente WHERE cod_cli = 3")).toDouble(), 2000.0);
}

// The uses pile up from case to case because no row is removed in between. The message therefore
// grows by one name at a time, with commas between them and "e" before the last, and the order of
// the cases matters.
TEST_F(ClienteTest, DeletingAPersonStillInUseIsRefusedNamingTheUses)
{
    struct Caso {
        const char* uso;
        const char* sql;
        const char* texto;
    };
    const Caso casos[] = {
        {"cheque", "INSERT INTO Cheque (id, Cheque, cod_cli) VALUES (1, '000001', 3)", "cheques"},
        {"título", "INSERT INTO TITULO (NUM_TIT, COD_CLI) VALUES ('T1', 3)", "cheques e títulos"},
        {"lançamento",
         "INSERT INTO LANCAMENTOS (DT_VENCIMENTO, NRO_DOCUMENTO, COD_CLI) VALUES ('2024-03-20 00:00:00', 'NF 1', 3)",
         "cheques, títulos e lançamentos a pagar"},
        {"cheque emitido", "INSERT INTO ChequeEmi (COD_CON, Cheque, COD_FOR) VALUES (1, 10, 3)",
         "cheques, títulos, lançamentos a pagar e cheques emitidos"},
    };
    // The emitted cheque in the last case is drawn on account 1, so that account is created first.
    env.exec(QStringLiteral("INSERT INTO CONTA (COD_CON, NOMEC_CON) VALUES (1, 'Empresa')"));
    env.dialogs.answer(Dlg::Yes);
    for (const Caso& c : casos) {
        env.exec(QString::fromUtf8(c.sql));
        env.dialogs.messages.clear();
        abre(3, QStringLiteral("LISTA"), [&](TFrCliente& f) {
            Drive::click(botao(f, "BuExcluir"));
            EXPECT_TRUE(f.isVisible());
        });
        // The refusal is the only message, so a person in use is turned down without the question
        // about deleting, although Yes was ready as the answer.
        EXPECT_EQ(env.dialogs.texts(),
                  QStringList{QStringLiteral("Não é possível excluir esta pessoa: ela ainda é usada em %1.")
                                  .arg(QString::fromUtf8(c.texto))})
            << c.uso;
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cliente WHERE cod_cli = 3")).toInt(), 1) << c.uso;
    }
    // an unused person goes after Yes, and the code field proposes again
    env.dialogs.messages.clear();
    env.dialogs.answer(Dlg::Yes);
    QString depois;
    abre(7, QStringLiteral("LISTA"), [&](TFrCliente& f) {
        Drive::click(botao(f, "BuExcluir"));
        EXPECT_TRUE(cod(f)->hasFocus());
        depois = cod(f)->text();
    });
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cliente WHERE cod_cli = 7")).toInt(), 0);
    // With 7 gone the highest code is 3, so the proposal is 4: it is worked out from the rows that
    // remain.
    EXPECT_EQ(depois, QStringLiteral("4"));
}

TEST_F(ClienteTest, TheReturnedChequesBoxDoesNotCountAsEnteringTheCode)
{
    // the warning shows a real window that takes the focus, as a message box does
    bool caixaAtiva = false;
    // Replaces the hook from SetUp with one that opens a real window in the middle of loading. It
    // holds a reference to a local variable, so it may be called only while this test runs.
    ServicosCheque::listarChequesDevolvidos = [this, &caixaAtiva](const QString& c, const QString&, const QString&) {
        devolvidos << c;
        QDialog caixa;
        caixa.show();
        caixa.activateWindow();
        // Sets the active window directly, since activateWindow is only a request that the
        // platform may not carry out.
        QApplication::setActiveWindow(&caixa);
        caixa.setFocus();
        Drive::settle();
        // Proves the box really took over the focus. Without this the test could pass without ever
        // creating the situation it is about.
        caixaAtiva = QApplication::activeWindow() == &caixa;
        caixa.close();
        Drive::settle();
    };
    QString codigo, nomeCarregado;
    bool editando = false;
    abre(0, QStringLiteral("LISTA"), [&](TFrCliente& f) {
        carrega(f, QStringLiteral("3"));
        // Gives the focus back to the register, the moment at which returning to the code field
        // could be taken for a new entry and start the form over.
        QApplication::setActiveWindow(&f);
        Drive::settle();
        codigo = cod(f)->text();
        nomeCarregado = nome(f)->text();
        // Still in the Edit state, so the loaded person is open for changes and has not been
        // replaced by a new record.
        editando = DM->QrTbCliente.state() == TableRecord::State::Edit;
    });
    EXPECT_EQ(devolvidos, QStringList{QStringLiteral("3")});
    EXPECT_TRUE(caixaAtiva);
    EXPECT_EQ(codigo, QStringLiteral("3"));
    EXPECT_EQ(nomeCarregado, QStringLiteral("Ana Souza"));
    EXPECT_TRUE(editando);
}

TEST_F(ClienteTest, PageButtonsMoveBetweenThePagesAndTheMemoKeepsEnter)
{
    QStringList visitadas;
    QString obs;
    abre(3, QStringLiteral("LISTA"), [&](TFrCliente& f) {
        EXPECT_EQ(paginas(f)->count(), 5);
        QStringList titulos;
        for (int i = 0; i < paginas(f)->count(); ++i)
            titulos << paginas(f)->tabText(i);
        EXPECT_EQ(titulos, (QStringList{"Pessoal", "Referências", "Cônjugue", "Comercial", "Observação"}));
        // Each button leads to a fixed page, not one step from the current one. BtA4 is clicked
        // while TsObservacao is showing and goes to TsConjuge, passing over TsComercial.
        for (const char* b : {"BtP1", "BtP2", "BtP3", "BtP4", "BtA4", "BtA3", "BtA2"}) {
            Drive::click(botao(f, b));
            visitadas << pagina(f);
        }
        // The round above ended on TsPessoal, so this walks forward again to the page with the
        // memo.
        Drive::click(botao(f, "BtP1"));
        Drive::click(botao(f, "BtP2"));
        Drive::click(botao(f, "BtP3"));
        Drive::click(botao(f, "BtP4"));
        auto* memo = child<QPlainTextEdit>(&f, "DBEdit9");
        Drive::focus(memo);
        Drive::type(memo, QStringLiteral("bom pagador"));
        // In the one-line fields Enter moves on to the next field. Here it must add a line break
        // and leave the focus in place.
        Drive::key(memo, Qt::Key_Return);
        Drive::type(memo, QStringLiteral("desde 2010"));
        EXPECT_TRUE(memo->hasFocus());
        obs = memo->toPlainText();
        // entering the code again shows the first page
        Drive::focus(cod(f));
        EXPECT_EQ(pagina(f), QStringLiteral("TsPessoal"));
    });
    EXPECT_EQ(visitadas, (QStringList{"TsReferencias", "TsConjuge", "TsComercial", "TsObservacao", "TsConjuge",
                                      "TsReferencias", "TsPessoal"}));
    EXPECT_EQ(obs, QStringLiteral("bom pagador\ndesde 2010"));
}

TEST_F(ClienteTest, EnterAfterTheNameGoesToAFieldNeverToTheTabStrip)
{
    QString depoisDoNome, depoisDeTab;
    abre(3, QStringLiteral("LISTA"), [&](TFrCliente& f) {
        Drive::focus(nome(f));
        Drive::key(nome(f), Qt::Key_Return);
        // There may be no focused widget at all, which leaves the name empty. That is why two
        // checks follow: one that it is not the tab strip and one that it is something.
        QWidget* w = QApplication::focusWidget();
        depoisDoNome = w ? QString::fromLatin1(w->metaObject()->className()) : QString();
        // nor does Tab ever stop on it
        for (int i = 0; i < 40; ++i) {
            QWidget* atual = QApplication::focusWidget();
            if (!atual)
                break;
            // Each Tab goes to the widget that holds the focus at that moment, so the loop follows
            // the real chain for up to 40 stops.
            Drive::key(atual, Qt::Key_Tab);
            // qobject_cast gives null for a null focus widget, so losing the focus here does no
            // harm and ends the loop on the next round.
            if (qobject_cast<QTabBar*>(QApplication::focusWidget()))
                depoisDeTab = QStringLiteral("QTabBar");
        }
    });
    EXPECT_NE(depoisDoNome, QStringLiteral("QTabBar"));
    EXPECT_FALSE(depoisDoNome.isEmpty());
    EXPECT_TRUE(depoisDeTab.isEmpty());
}

TEST_F(ClienteTest, ThePrintoutShowsThePersonOnOnePage)
{
    // Fills the fields that SetUp left empty, so each block looked for in the printout has
    // something to show.
    env.exec(QStringLiteral("UPDATE Cliente SET CPF_CLI = '123.456.789-09', endereco = 'Rua das Flores, 10', "
                            "Bairro = 'Centro', UF = 'SP', Ref1Nome = 'Carlos Prado', Ref1Fone = '(19) 3333-4444', "
                            "obs = 'cliente antigo' WHERE cod_cli = 3"));
    direitos(true, false, false);   // printing needs no alter right
    abre(3, QStringLiteral("LISTA"), [&](TFrCliente& f) { Drive::click(botao(f, "BuVisualizar")); });
    // An ASSERT, because the next line takes element 0 and must not run on an empty list.
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const auto& p = env.reports.printed[0];
    EXPECT_TRUE(p.preview);
    EXPECT_EQ(p.settings.documentName, QStringLiteral("Informações do Cliente"));
    EXPECT_EQ(p.pages, 1);
    const QString t = p.text();
    // Labels and values are looked for anywhere in the text, so their order on the page is not
    // checked. The salary of 2500 has to appear as "2.500,00".
    for (const char* s : {"Informações do Cliente", "Ana Souza", "Código:", "CPF/CNPJ:", "123.456.789-09",
                          "Rua das Flores, 10", "Centro", "Campinas", "SP", "Salário:", "2.500,00",
                          "Referência 1:", "Carlos Prado", "(19) 3333-4444", "Obs.", "cliente antigo",
                          "15/03/2024 10:30", "Página 1 de 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

} // namespace
