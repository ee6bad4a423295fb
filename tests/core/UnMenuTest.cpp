// The main window over a database brought up by the schema steps.

#include "ScriptedForms.h"
#include "FusoHorario.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/SignatureCheck.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/GroupBar.h"
#include "core/Atualizador.h"
#include "app/RegistroForms.h"
#include "core/UnAtualiza.h"
#include "core/UnListarPessoas.h"
#include "core/UnMenu.h"
#include "core/UnRestaurarBackup.h"
#include "Consultas.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QFile>
#include <QLabel>
#include <QToolButton>

#include <QTest>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

// a click on the radio's indicator, as the user clicks it
static void clicaOpcao(QRadioButton* r)
{
    // QTest::mouseClick aims at the widget's centre when given no position, and on a radio
    // stretched wider than its text that point can miss the part that reacts. Hence x = 6 at half
    // the height, near the left edge.
    QTest::mouseClick(r, Qt::LeftButton, Qt::NoModifier, QPoint(6, r->height() / 2));
    Drive::settle();
}

// Shared ground for the window tests: a fixed clock, an environment with its data module and a
// database brought through AtualizarBd(). Tests change the user, the INI or the tables first and
// then call abrir(), because the window takes them in while it is built and shown.
class Menu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static, so the zero reaches each TFrMenu that abrir() builds later.
        TFrMenu::esperaAoFechar = 0;
        // Registration precedes the building of a window: an action whose form class has no
        // factory by then comes up disabled, as AcBackup does in
        // ActionsOpenTheirFormsWithTheCallersFields.
        RegistrarForms();
        env.createDm();
        // Needs the data module made by createDm() just above.
        AtualizarBd(false);
    }
    // TearDown() runs before the fixture's members are destroyed, so the registered forms go while
    // env still exists.
    void TearDown() override { Forms::destroyAll(); }

    // The caller owns the window; a test that opens two in turn puts the first in its own block so
    // that it is gone before the next is built.
    std::unique_ptr<TFrMenu> abrir()
    {
        auto m = std::make_unique<TFrMenu>();
        m->show();
        return m;
    }
    // Declared before env, so the fixed time is in force while env is constructed and still holds
    // while it is destroyed. The dates in the tests are counted from this day.
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
};

// Names come out in ActionList1 order, so comparing with an expected list checks the order as well
// as the content.
QStringList habilitadas(const TFrMenu& m)
{
    QStringList l;
    for (QAction* a : m.ActionList1)
        if (a->isEnabled())
            l << a->objectName();
    return l;
}

} // namespace

// User 1 is the administrator; with no password no login box may appear, which the empty message
// list proves.
TEST_F(Menu, AdministratorWithoutPasswordHasEveryBuiltActionAndNoLogin)
{
    auto m = abrir();
    EXPECT_EQ(env.dm().CodUsu, QStringLiteral("1"));
    EXPECT_TRUE(env.dialogs.messages.empty());
    // ASSERT, because first() on the next line needs a list that is not empty.
    ASSERT_EQ(m->ActionList1.size(), 51);
    EXPECT_EQ(m->ActionList1.first()->objectName(), QStringLiteral("CadClientes"));
    EXPECT_EQ(m->acao("CadCheques")->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(m->acao("AcChequeEmitidos")->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(m->categoria(m->acao("AcDefenirSenha")), QStringLiteral("Operações"));
    // a hidden action (the cheques of the day with none due, the limits while
    // they are off) is not enabled either
    for (QAction* a : m->ActionList1)
        EXPECT_EQ(a->isEnabled(), m->acaoDisponivel(a->objectName()) && a->isVisible()) << a->objectName().toStdString();
    // Being available and being visible are separate answers. This action may be used by the
    // administrator, yet it is hidden while the limits are off, and the loop above therefore
    // expects it disabled.
    EXPECT_FALSE(m->acao("AcDefinirLimites")->isVisible());
    EXPECT_TRUE(m->acaoDisponivel("AcDefinirLimites"));
    EXPECT_TRUE(m->acao("AcSair")->isEnabled());
    EXPECT_TRUE(m->acao("AcDefenirSenha")->isEnabled());
}

// The expected list is exact: one action too many fails the test just as a missing one does.
TEST_F(Menu, RestrictedUserFindsOnlyHisGrantedActions)
{
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU, SENHA_USU) VALUES (2, 'Caixa', 'caixa', '')");
    env.exec("INSERT INTO UsuarioMenu (COD_USU, Nome, Caption, ID_SISTEMA) VALUES (2, 'CadCheques', 'Cheques', 1),"
             " (2, 'AcDefenirSenha', 'Defenir Senha', 7)");
    // The data module is set by hand to what a login of user 2 would leave, before the window is
    // built from it.
    env.dm().CodUsu = "2";
    env.dm().CHEI_USU = false;
    auto m = abrir();
    QStringList esperadas;
    // A grant is not enough by itself, since the form must be available too. CadCheques is
    // therefore expected on the word of acaoDisponivel(), while AcDefenirSenha is expected in any
    // case.
    if (m->acaoDisponivel("CadCheques"))
        esperadas << "CadCheques";
    esperadas << "AcDefenirSenha";   // every row counts, whatever its ID_SISTEMA
    EXPECT_EQ(habilitadas(*m), esperadas);
    // Even leaving through the action needs a grant: user 2 has no row for AcSair, so it is
    // disabled.
    EXPECT_FALSE(m->acao("AcSair")->isEnabled());
    EXPECT_FALSE(env.dm().CHEI_USU);   // the rights stay as the login set them
}

// Checks the count and total of the cheques due on the clock's day, first in a newly opened window
// and then by calling listaChequeDia() again on the same window under other dates and time zones.
TEST_F(Menu, ChequesDueTodayItem)
{
    {
        // Opened with an empty Cheque table and destroyed at the end of the block, so the window
        // built after the inserts works out its item afresh.
        auto m = abrir();
        EXPECT_TRUE(m->itemDoGrupo("Relatórios", "RelChequeDia")->isHidden());
    }
    // today from its first second to its last, with and without a time of day; not the days around it
    for (const char* v : {"2024-03-15 00:00:00", "2024-03-15 09:45:00", "2024-03-15 23:59:59"})
        env.exec(QStringLiteral("INSERT INTO Cheque (Valor, Vencimento, cod_sit) VALUES (100, '%1', 1)").arg(v));
    // This row and the next lie one second outside the day on either side. Counting the first
    // would give 4 = R$ 350,00, counting the second 4 = R$ 370,00, instead of 3 = R$ 300,00.
    env.exec("INSERT INTO Cheque (Valor, Vencimento, cod_sit) VALUES (50, '2024-03-16 00:00:00', 1)");
    env.exec("INSERT INTO Cheque (Valor, Vencimento, cod_sit) VALUES (70, '2024-03-14 23:59:59', 1)");
    auto m = abrir();
    // The action keeps its two lines apart with \r, and the button of the bar shows the same text
    // with \n.
    EXPECT_EQ(m->acao("RelChequeDia")->text(), QStringLiteral("Cheques Vencendo\r3 = R$ 300,00"));
    QToolButton* item = m->itemDoGrupo("Relatórios", "RelChequeDia");
    EXPECT_FALSE(item->isHidden());
    EXPECT_EQ(item->text(), QStringLiteral("Cheques Vencendo\n3 = R$ 300,00"));

    // a day whose midnight the summer time skipped, and the last day of a year
    struct Caso {
        const char* tz;
        QDate hoje;
        const char* linhas;
        const char* esperado;
    };
    // In São Paulo the clocks went from 00:00 to 01:00 on 2018-11-04, so that local midnight does
    // not exist. The rows of 10 and 20 belong to the day and give 2 = R$ 30,00; 40 falls the day
    // before and 80 the day after. In the second case the end of the day is also a change of year:
    // 5 counts, and 9 on 2025-01-01 does not.
    const Caso casos[] = {
        {"America/Sao_Paulo", QDate(2018, 11, 4),
         "(10, '2018-11-04 00:00:00', 1), (20, '2018-11-04 01:00:00', 1), (40, '2018-11-03 23:59:59', 1), "
         "(80, '2018-11-05 00:00:00', 1)",
         "Cheques Vencendo\r2 = R$ 30,00"},
        {"UTC", QDate(2024, 12, 31), "(5, '2024-12-31 18:00:00', 1), (9, '2025-01-01 00:00:00', 1)",
         "Cheques Vencendo\r1 = R$ 5,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        // Built inside the loop, so each pass has its own zone in place before the clock is set
        // and the list is worked out.
        FusoHorario fuso(c.tz);
        relogio.set(c.hoje);
        // Clears the rows of the pass before, which would otherwise stay in the table beside the
        // new ones.
        env.exec("DELETE FROM Cheque");
        env.exec(QStringLiteral("INSERT INTO Cheque (Valor, Vencimento, cod_sit) VALUES %1").arg(QLatin1String(c.linhas)));
        // No new window is needed: the call recounts and rewrites the action's text and visibility
        // in place.
        m->listaChequeDia();
        EXPECT_EQ(m->acao("RelChequeDia")->text(), QString::fromUtf8(c.esperado));
        EXPECT_TRUE(m->acao("RelChequeDia")->isVisible());
    }
}

// Pins the threshold between 30 and 31 days. With today at 2024-03-15, a last backup on 2024-02-14
// is still silent and one on 2024-02-13 brings the question.
TEST_F(Menu, BackupReminderOnClosing)
{
    const QString lembrete = QStringLiteral("É extramamente importante realizar backup,\r\nrealizar backup agora");
    struct Caso { int diasAtras; bool lembra; };
    // -1: no date stored yet (the first closing stores today and does not remind)
    for (Caso c : {Caso{-1, false}, Caso{30, false}, Caso{31, true}}) {
        env.dialogs.messages.clear();
        // The date is written under "backup" here and under "Backup" in the test about the user's
        // right, and both must lead to the reminder, so the section name has to match in either
        // case.
        if (c.diasAtras < 0)
            env.dm().ArqIni.deleteKey("Backup", "Ultimo");
        else
            env.dm().ArqIni.writeDate("backup", "Ultimo", QDate(2024, 3, 15).addDays(-c.diasAtras));
        auto m = abrir();
        env.dialogs.answer(Dlg::No);
        m->close();
        EXPECT_EQ(env.dialogs.sawText(lembrete), c.lembra) << c.diasAtras;
        if (c.lembra) {
            EXPECT_EQ(env.dialogs.last().caption, QStringLiteral("Cheques VELT"));
            EXPECT_EQ(env.dialogs.last().buttons, Dlg::Yes | Dlg::No);
            EXPECT_TRUE(env.dialogs.last().topmost);
        }
        // With the key deleted beforehand, a date found here can only have been stored by the
        // closing.
        if (c.diasAtras < 0) {
            EXPECT_EQ(env.dm().ArqIni.readDate("Backup", "Ultimo"), QDate(2024, 3, 15));
        }
        // Closing the window closes the database too, so the next pass also shows that a new
        // window can start from a closed connection.
        EXPECT_FALSE(env.dm().ADOConnection1.isOpen());
    }
}

// The state travels through the INI: the first window stores it on closing and the second reads it
// back.
TEST_F(Menu, CollapsedPanelStaysCollapsedAtTheNextStart)
{
    {
        auto m = abrir();
        EXPECT_FALSE(m->painelRecolhido());
        m->setPainelRecolhido(true);
        m->close();
    }
    // The key holds true for a collapsed panel. The fallback is false, so true proves that the
    // value was really written.
    EXPECT_TRUE(env.dm().ArqIni.readBool("MenuEsquerda", "Visivel", false));
    auto m = abrir();
    EXPECT_TRUE(m->painelRecolhido());
}

namespace {

// A fresh signing key pair for each object, so two of them stand for the right signer and a
// stranger without any key stored in the test.
struct Chaves {
    QByteArray publica, secreta;
    Chaves()
    {
        // sodium_init() returns 1 when the library is already initialised, as for the second pair,
        // and a negative value on failure, so only the latter throws.
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium");
        // crypto_sign_keypair() writes fixed lengths through bare pointers, so both arrays must
        // have their full size before the call.
        publica.resize(crypto_sign_PUBLICKEYBYTES);
        secreta.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publica.data()), reinterpret_cast<unsigned char*>(secreta.data()));
    }
};

// WriteOnly truncates an existing file, so a download over an older copy leaves no tail of the old
// bytes behind.
void grava(const QString& p, const QByteArray& b)
{
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}

} // namespace

// Walks Atualizador::executar() through a dead network, a missing signature, a foreign signature,
// an altered local copy and an empty public key. A start is expected only in the fourth case, and
// it is read from env.dialogs.programs.
TEST(Atualizador, StartsOnlyAVerifiedUpdater)
{
    TestEnv env(false);
    Chaves chaves, outras;
    // The public key is handed over as hexadecimal text, not as raw bytes.
    Atualizador::Config cfg{env.folder(), "AtualizaChequeVELT", "https://exemplo.invalid/download/",
                            QString::fromLatin1(chaves.publica.toHex())};
    const QByteArray programa = "#!/bin/sh\necho atualizando\n";
    const QString falha = QStringLiteral("Não foi possível atualizar o Sistema.");
    const QString caminho = env.path("AtualizaChequeVELT");

    // what the server holds: the program and a signature (good, bad or none)
    QByteArray assinaturaServidor;
    int downloads = 0;
    bool rede = true;
    // Stands in for the network. It captures by reference, so a later change of rede,
    // assinaturaServidor or cfg takes effect at the next call. The counter rises before the
    // refusals, so failed attempts count too.
    auto baixar = [&](const QString& origem, const QString& destino) {
        ++downloads;
        // An address outside cfg.urlPasta fails like a dead network.
        if (!rede || !origem.startsWith(cfg.urlPasta))
            return false;
        if (origem.endsWith(".sig")) {
            // An empty signature means that the server has none: the download fails and writes no
            // file.
            if (assinaturaServidor.isEmpty())
                return false;
            grava(destino, assinaturaServidor);
        } else {
            grava(destino, programa);
        }
        return true;
    };

    // no network: the box, nothing run, nothing left behind
    rede = false;
    EXPECT_FALSE(Atualizador::executar(cfg, baixar));
    EXPECT_TRUE(env.dialogs.sawText(falha));
    EXPECT_TRUE(env.dialogs.programs.empty());
    EXPECT_FALSE(QFile::exists(caminho));

    // unsigned, then signed by another key: refused, and the file removed
    rede = true;
    // The second signature fits the same program bytes and is wrong only in its key, so the
    // refusal must come from checking against cfg.chavePublica.
    for (QByteArray sig : {QByteArray(), SignatureCheck::sign(programa, outras.secreta)}) {
        assinaturaServidor = sig;
        env.dialogs.messages.clear();
        EXPECT_FALSE(Atualizador::executar(cfg, baixar));
        EXPECT_TRUE(env.dialogs.sawText(falha));
        EXPECT_TRUE(env.dialogs.programs.empty());
        // The download did arrive in these cases, so the file must have been deleted after the
        // check failed.
        EXPECT_FALSE(QFile::exists(caminho));
    }

    // a present updater that does not verify is fetched again, then started
    grava(caminho, "adulterado");
    // The signature on disk is the right one for programa, so the local copy fails by its content
    // and not for want of a signature.
    grava(SignatureCheck::signaturePath(caminho), SignatureCheck::sign(programa, chaves.secreta));
    assinaturaServidor = SignatureCheck::sign(programa, chaves.secreta);
    downloads = 0;
    env.dialogs.messages.clear();
    EXPECT_TRUE(Atualizador::executar(cfg, baixar));
    // One for the program and one for its signature; the counter was set to 0 just before.
    EXPECT_EQ(downloads, 2);
    EXPECT_TRUE(env.dialogs.messages.empty());
    ASSERT_EQ(env.dialogs.programs.size(), 1u);
    // The start is the bare path, with no arguments.
    EXPECT_EQ(env.dialogs.programs[0], QStringList{caminho});
    // A file newly created through QFile normally has no execute permission, so the updater must
    // add it before the start.
    EXPECT_TRUE(QFile::permissions(caminho) & QFileDevice::ExeOwner);

    // without a public key in the build nothing verifies
    cfg.chavePublica.clear();
    // The server still offers the program with its matching signature, so the empty key alone
    // explains the refusal.
    env.dialogs.programs.clear();
    EXPECT_FALSE(Atualizador::executar(cfg, baixar));
    EXPECT_TRUE(env.dialogs.programs.empty());
}

// One Config row drives three things on the main window, while the picture follows the INI key
// Figura/Opcao.
TEST_F(Menu, SettingsRowDecidesTheInterestButtonTheLimitsActionAndThePicture)
{
    struct Caso { int cobranca; int limite; };
    for (Caso c : {Caso{1, 1}, Caso{0, 0}}) {
        env.exec(QStringLiteral("UPDATE Config SET UsarCobranca = %1, UsarLimite = %2").arg(c.cobranca).arg(c.limite));
        // The UPDATE goes straight to the table. The data module must read the row again and
        // refresh what it derives from it before the window is built, or the window would show the
        // settings of the pass before.
        env.dm().QrConfig.open();
        env.dm().AtualizarVariaveisJuro();
        auto m = abrir();
        auto* juros = m->findChild<QToolButton*>("AdvGlowButtonPesquisaJuros");
        ASSERT_TRUE(juros);
        // Switched off, the button is not hidden but shrunk to one pixel, so the width is what
        // tells the two states apart.
        EXPECT_EQ(juros->width(), c.cobranca ? 80 : 1);
        EXPECT_EQ(m->acao("AcDefinirLimites")->isVisible(), c.limite == 1);
        // The button in the bar is a widget of its own and has to follow the visibility of the
        // action.
        EXPECT_EQ(m->itemDoGrupo("Operações", "AcDefinirLimites")->isHidden(), c.limite != 1);
    }
    // "Não mostrar": no picture; the built-in one otherwise
    {
        // Figura/Opcao has not been written yet, so this is the default picture.
        auto m = abrir();
        EXPECT_FALSE(m->findChild<QLabel*>("ImagemPrincipal")->pixmap().isNull());
    }
    env.dm().ArqIni.writeInteger("Figura", "Opcao", 1);
    auto m = abrir();
    EXPECT_TRUE(m->findChild<QLabel*>("ImagemPrincipal")->pixmap().isNull());
}

TEST_F(Menu, ActionsOpenTheirFormsWithTheCallersFields)
{
    ScriptedForms forms;
    // a form not in this build (taken out of the registry for this test)
    const Forms::Factory backup = Forms::factory("TFrBackup");
    // An empty factory counts as not registered. It is put in before abrir(), when the window
    // decides which actions are available.
    Forms::registerClass("TFrBackup", {});
    struct Devolve {
        Forms::Factory f;
        // A destructor gives the factory back even if an ASSERT leaves the test early; the
        // registry is shared by the tests that follow.
        ~Devolve() { Forms::registerClass("TFrBackup", f); }
    } devolve{backup};
    auto m = abrir();
    QString quem;
    // Starts as "x" so that an empty value afterwards proves both that the step ran and that the
    // field was cleared.
    QString retorno = "x";
    // Plants a leftover on the form before the action opens it. The menu must empty CodRetorno, or
    // the 7 would pass for a choice made in this opening.
    Forms::get("TFrCadSituacao")->CodRetorno = "7";
    forms.then([&](Form& f) {
        quem = f.QuemChamou;
        retorno = f.CodRetorno;
    });
    m->acao("AcCadSituacoes")->trigger();
    EXPECT_EQ(forms.shown, QStringList{"FrCadSituacao"});
    EXPECT_EQ(quem, QStringLiteral("FrMenu"));
    EXPECT_TRUE(retorno.isEmpty());
    // This opening needs no work inside the form; its name in forms.shown is the check.
    forms.then([](Form&) {});
    m->acao("AcDefenirSenha")->trigger();
    EXPECT_EQ(forms.shown.last(), QStringLiteral("FrCadUsuarios"));
    // the people list, with its category set
    QString categoria;
    // The field is read while the form is being shown. The static_cast relies on CadClientes
    // opening TFrListaPessoas.
    forms.then([&](Form& f) { categoria = static_cast<TFrListaPessoas&>(f).IdCategoria; });
    EXPECT_TRUE(m->acao("CadClientes")->isEnabled());
    m->acao("CadClientes")->trigger();
    EXPECT_EQ(forms.shown.last(), QStringLiteral("FrListaPessoas"));
    EXPECT_EQ(categoria, QStringLiteral("1"));
    // a form that is not in this build: its action stays disabled
    EXPECT_FALSE(m->acaoDisponivel("AcBackup"));
    EXPECT_FALSE(m->acao("AcBackup")->isEnabled());
}

namespace {

// a form of a later step, registered under its class name for the test
void registraSubstituto(const QString& classe)
{
    // The factory runs long after this function has returned, so it captures the class name by
    // value.
    Forms::registerClass(classe, [classe] {
        auto* f = new Form;
        // The tests compare forms.shown with names that lack the leading T, so the object name is
        // cut in the same way.
        f->setObjectName(classe.mid(1));   // TFrBackup -> FrBackup
        return f;
    });
}

} // namespace

// Both users answer Yes to the same reminder. User 1 gets the backup form; user 2, whose one grant
// is CadCheques, gets a message instead.
TEST_F(Menu, BackupReminderOpensTheBackupOnlyForAUserWithItsRight)
{
    registraSubstituto("TFrBackup");
    env.exec("INSERT INTO USUARIO (COD_USU, NOME_USU, LOGIN_USU, SENHA_USU) VALUES (2, 'Caixa', 'caixa', '')");
    env.exec("INSERT INTO UsuarioMenu (COD_USU, Nome, Caption, ID_SISTEMA) VALUES (2, 'CadCheques', 'Cheques', 1)");
    struct Caso { const char* usuario; bool abre; };
    for (Caso c : {Caso{"1", true}, Caso{"2", false}}) {
        ScriptedForms forms;
        env.dm().CodUsu = QString::fromLatin1(c.usuario);
        // 31 days is the shortest age that reminds, and it is written again in each pass.
        env.dm().ArqIni.writeDate("Backup", "Ultimo", QDate(2024, 3, 15).addDays(-31));
        auto m = abrir();
        EXPECT_EQ(m->acao("AcBackup")->isEnabled(), c.abre) << c.usuario;
        env.dialogs.answer(Dlg::Yes);
        m->close();
        EXPECT_EQ(forms.shown, c.abre ? QStringList{"FrBackup"} : QStringList{}) << c.usuario;
        // without the right he is told why nothing opens
        EXPECT_EQ(env.dialogs.sawText(QStringLiteral("Seu usuário não tem permissão para fazer o backup.\r\n"
                                                     "Peça ao administrador do sistema para fazê-lo.")),
                  !c.abre)
            << c.usuario;
        // Without this the next pass could find a text left over from this one.
        env.dialogs.messages.clear();
    }
}

// Checks the bar both through its own state and through the visibility of the group widgets, since
// an entry marked as expanded could still hold a hidden widget.
TEST_F(Menu, EveryGroupOfTheBarIsOpenAtTheStartAndEachCollapses)
{
    auto m = abrir();
    auto* barra = m->findChild<GroupBar*>("RzGroupBar1");
    auto* relatorios = m->findChild<QWidget*>("RzGroupRelatorio");
    ASSERT_TRUE(barra);
    ASSERT_TRUE(relatorios);
    // ASSERT, because the calls below use the fixed positions 0 and 3.
    ASSERT_EQ(barra->count(), 4);
    QStringList titulos;
    for (int i = 0; i < barra->count(); ++i) {
        titulos << barra->itemText(i);
        EXPECT_TRUE(barra->isItemExpanded(i)) << i;
        EXPECT_TRUE(barra->widget(i)->isVisible()) << i;
    }
    EXPECT_EQ(titulos, (QStringList{"Cadastros", "Operações", "Pesquisa", "Relatórios"}));
    // the group of the reports, with the cheques due today, is in sight
    EXPECT_TRUE(relatorios->isVisible());
    // a click on a header collapses its group alone, a second one opens it again
    barra->header(3)->click();
    // Position 3 is "Relatórios", the last title in the list above; the first group must stay as
    // it was.
    EXPECT_FALSE(relatorios->isVisible());
    EXPECT_TRUE(barra->widget(0)->isVisible());
    barra->header(3)->click();
    EXPECT_TRUE(relatorios->isVisible());
}

TEST_F(Menu, ActionsWhoseOpenersSetWhatTheyNeedFollowTheirFormsRegistration)
{
    // their forms registered: the openers give the client (none) and print the
    // report of the day without showing its form
    for (const char* c : {"TFrRelCheques", "TFrPesCheque", "TFrPesJuro"})
        registraSubstituto(QString::fromLatin1(c));
    env.exec("UPDATE Config SET UsarCobranca = 1");
    env.dm().QrConfig.open();
    // Without a cheque due today RelChequeDia is hidden, and a hidden action is not enabled, so
    // the check below would fail.
    env.exec("INSERT INTO Cheque (Valor, Vencimento, cod_sit) VALUES (100, '2024-03-15 08:00:00', 1)");
    auto m = abrir();
    EXPECT_TRUE(m->acao("RelCheques")->isEnabled());
    EXPECT_TRUE(m->acao("RelChequeDia")->isEnabled());
    // the cheque search's opener sets what it needs (v_cod_cli 0)
    EXPECT_TRUE(m->acao("AcPesChequesRecebidos")->isEnabled());
    // the interest button follows the settings row and its action at every showing
    auto* juros = m->findChild<QToolButton*>("AdvGlowButtonPesquisaJuros");
    EXPECT_TRUE(juros->isEnabled());
    // Hiding and showing makes the window work the button out a second time; it must come to the
    // same state and the same 80 pixels.
    m->hide();
    m->show();
    EXPECT_TRUE(juros->isEnabled());
    EXPECT_EQ(juros->width(), 80);
}

// One window goes through settings, about, backup, restore and compaction in a row. The order
// matters: the restore needs the file of the backup, and the last insert shows that the database
// is still usable afterwards.
TEST_F(Menu, SettingsAboutBackupRestoreAndCompactionFromTheMainWindow)
{
    TFrRestaurarBackup::espera = 0;
    ScriptedForms forms;
    auto m = abrir();
    // The picture measures 40 by 30 so that its size alone identifies it in the main window later.
    const QString jpg = env.path("logo.jpg");
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    ASSERT_TRUE(img.save(jpg, "JPG"));
    const QString pasta = env.path("backups");
    QDir().mkpath(pasta);
    const QByteArray fotos = qgetenv("CHEQUESVELT_TELAS");   // a folder for screenshots, when set
    // With the variable unset fotos is empty and this does nothing, so the calls below cost
    // nothing in a normal run.
    auto tela = [&](QWidget& w, const char* nome) {
        if (!fotos.isEmpty())
            w.grab().save(QString::fromLocal8Bit(fotos) + "/" + nome + ".png");
    };

    // settings: "Localizar Arquivo" with a JPEG; the main window shows it
    forms.then([&](Form& f) {
        tela(f, "config");
        // clicaOpcao() sends a real mouse click, so the page that holds the radio must be the
        // current one.
        Drive::child<QTabWidget>(&f, "PageControl1")->setCurrentIndex(1);
        clicaOpcao(Drive::child<QRadioButton>(&f, "RbLocalizar"));
        Drive::child<QLineEdit>(&f, "MMOrigem")->setText(jpg);
        // Page 0 was already captured as "config", so the loop covers pages 1 to 3 as config1 to
        // config3.
        for (int i = 1; i < 4; ++i) {   // every page, as the user sees it
            Drive::child<QTabWidget>(&f, "PageControl1")->setCurrentIndex(i);
            tela(f, QByteArray("config") .append(QByteArray::number(i)).constData());
        }
        EXPECT_TRUE(Drive::child<QRadioButton>(&f, "RbLocalizar")->isChecked());
        // Queued before the click, since the question comes up while the click is still being
        // handled.
        env.dialogs.answer(Dlg::Yes);
        Drive::click(Drive::child<QPushButton>(&f, "BuSalvar"));
    });
    m->acao("Configuracao")->trigger();
    EXPECT_EQ(m->findChild<QLabel*>("ImagemPrincipal")->pixmap().size(), QSize(40, 30));
    tela(*m, "janela");

    forms.then([&](Form& f) { tela(f, "sobre"); });
    m->acao("AcSobre")->trigger();

    forms.then([&](Form& f) {
        Drive::child<QLineEdit>(&f, "EdDestino")->setText(pasta);
        Drive::click(Drive::child<QPushButton>(&f, "RzBuSalvar"));
        tela(f, "backup");
    });
    m->acao("AcBackup")->trigger();
    // The name comes from the fixed clock: 2024-03-15 gives 2024_3_15, with no zero before the
    // month.
    const QString arquivo = pasta + "/Backup Cheques 2024_3_15.bak";
    ASSERT_TRUE(QFile::exists(arquivo));
    // Written after the backup, so the restore has to make it vanish; the backup itself was taken
    // with no cheques, hence the count of 0 below.
    env.exec("INSERT INTO Cheque (Nome) VALUES ('depois do backup')");

    env.dialogs.answer(Dlg::Yes);
    forms.then([&](Form& f) {
        Drive::child<QLineEdit>(&f, "EdOrigem")->setText(arquivo);
        Drive::click(Drive::child<QPushButton>(&f, "RzBuSalvar"));
        tela(f, "restaurar");
    });
    m->acao("AcRestore")->trigger();
    EXPECT_EQ(Consulta::texto("SELECT count(*) FROM Cheque"), "0");

    auto* recuperar = m->findChild<QToolButton*>("BuRecuperar");
    ASSERT_TRUE(recuperar);
    EXPECT_TRUE(recuperar->isEnabled());   // the administrator
    forms.then([&](Form& f) {
        tela(f, "compactar");
        Drive::click(Drive::child<QPushButton>(&f, "BuRecuperar"));
    });
    Drive::click(recuperar);
    EXPECT_EQ(forms.shown, (QStringList{"FrConfig", "FrSobre", "FrBackup", "FrRestaurarBackup", "FrRecuperarCompactar"}));
    // Two texts come from the settings and the backup and two from the restore. The compaction
    // adds none, as it stays silent when it works.
    EXPECT_EQ(env.dialogs.texts(), (QStringList{"Confirma a alteração?", "Backup do dados realizado com sucesso.",
                                                "Confirma a alteração?", "Restauração realizada com sucesso"}));
    // works on
    env.exec("INSERT INTO Cheque (Nome) VALUES ('segue')");
    EXPECT_EQ(Consulta::texto("SELECT count(*) FROM Cheque"), "1");
    // The member is static, so the waiting time is put back for later tests.
    TFrRestaurarBackup::espera = 2000;
}
