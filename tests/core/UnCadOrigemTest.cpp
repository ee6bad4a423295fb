/*
 * Drives the origin form through its own widgets over a seeded database, then checks both what the
 * form showed and what table Origem holds. A test queues a script in ScriptedForms and shows the
 * form modally; the script runs while the form is open and copies what it sees into locals
 * captured by reference, which are checked after the modal call returns. Answers to confirmation
 * questions have to be queued in env.dialogs before the click that asks them. CodRetorno carries
 * the result back: the saved code, or empty when the save was declined or refused.
 */
#include "ScriptedForms.h"
#include "BancoAtualizado.h"
#include "Consultas.h"
#include "TestEnv.h"
#include "base/db/Query.h"
#include "core/UnCadOrigem.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using Drive::child;

namespace {

using Consulta::valor;

class CadOrigemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);   // every table of a new database, with its seed rows
        env.createDm();
    }

    // as the cheque form: CodRetorno emptied, QuemChamou "FrCadSit"
    QString abre(std::function<void(TFrCadOrigem&)> script)
    {
        TFrCadOrigem& f = Forms::get<TFrCadOrigem>();
        // Emptied first so that a code from an earlier opening cannot pass for the result of this
        // one.
        f.CodRetorno.clear();
        f.QuemChamou = QStringLiteral("FrCadSit");
        // Queued before showModal, because that call comes back only after the script has run. A
        // script may end with the form still visible; the call returns all the same.
        forms.then<TFrCadOrigem>(std::move(script));
        Forms::showModal(f);
        return f.CodRetorno;
    }
    static void carrega(TFrCadOrigem& f, const QString& codigo)
    {
        // The row is loaded by leaving the code field, so focus must first be in it. The text is
        // set after the focus, so that nothing done on entry can overwrite it.
        Drive::focus(cod(f));
        cod(f)->setText(codigo);
        Drive::focus(nome(f));
    }

    static QLineEdit* cod(Form& f) { return child<QLineEdit>(&f, "EdCod"); }
    static QLineEdit* nome(Form& f) { return child<QLineEdit>(&f, "EdNome"); }
    static QPlainTextEdit* memo(Form& f) { return child<QPlainTextEdit>(&f, "DBMemo1"); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }

    TestEnv env;
    ScriptedForms forms;
};

TEST_F(CadOrigemTest, ANewOriginGetsTheNextCodeAndSavingReturnsIt)
{
    QString titulo, proposto;
    // Scripts use EXPECT_ and not ASSERT_, which would leave just the lambda and let the test run
    // on.
    QString codigo = abre([&](TFrCadOrigem& f) {
        titulo = f.windowTitle();
        proposto = cod(f)->text();
        EXPECT_TRUE(nome(f)->hasFocus());
        Drive::type(nome(f), QStringLiteral("Balcão"));
        Drive::key(nome(f), Qt::Key_Return);
        EXPECT_TRUE(memo(f)->hasFocus());
        Drive::type(memo(f), QStringLiteral("linha 1"));
        Drive::key(memo(f), Qt::Key_Return);   // a new line, not the next control
        Drive::type(memo(f), QStringLiteral("linha 2"));
        EXPECT_TRUE(memo(f)->hasFocus());
        Drive::click(botao(f, "BuIncluir"));
    });
    EXPECT_EQ(titulo, QStringLiteral("Cadastro de Origem"));
    // The seed holds one origin, code 1, so the proposed code is 1 + 1 = 2.
    EXPECT_EQ(proposto, QStringLiteral("2"));
    EXPECT_EQ(codigo, QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_ORI FROM Origem WHERE COD_ORI = 2")).toString(),
              QStringLiteral("Balcão"));
    EXPECT_EQ(valor(QStringLiteral("SELECT OBS_ORI FROM Origem WHERE COD_ORI = 2")).toString(),
              QStringLiteral("linha 1\nlinha 2"));
}

TEST_F(CadOrigemTest, AnExistingOriginIsAlteredOnlyAfterYes)
{
    // Answers the question of the first opening only; the second opening gets its own Yes further
    // down.
    env.dialogs.answer(Dlg::No);
    QString obs, botaoIncluir;
    QString codigo = abre([&](TFrCadOrigem& f) {
        carrega(f, QStringLiteral("1"));
        obs = memo(f)->toPlainText();
        botaoIncluir = botao(f, "BuIncluir")->text();
        // Typing replaces a selection. Without this the new text could be joined to the loaded
        // "Origem".
        nome(f)->selectAll();
        Drive::type(nome(f), QStringLiteral("Outra"));
        Drive::click(botao(f, "BuIncluir"));
    });
    // The blank at the end belongs to the seed row: the memo shows the note untrimmed.
    EXPECT_EQ(obs, QStringLiteral("Cadastro Padrão, pode ser alterado "));
    EXPECT_EQ(botaoIncluir, QStringLiteral("&Alterar"));
    EXPECT_EQ(codigo, QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_ORI FROM Origem WHERE COD_ORI = 1")).toString(),
              QStringLiteral("Origem"));

    env.dialogs.answer(Dlg::Yes);
    codigo = abre([&](TFrCadOrigem& f) {
        carrega(f, QStringLiteral("1"));
        nome(f)->selectAll();
        Drive::type(nome(f), QStringLiteral("Outra"));
        Drive::click(botao(f, "BuIncluir"));
    });
    EXPECT_EQ(codigo, QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_ORI FROM Origem WHERE COD_ORI = 1")).toString(),
              QStringLiteral("Outra"));
}

TEST_F(CadOrigemTest, ANewOriginNeedsADescription)
{
    bool aberto = false;
    QString codigo = abre([&](TFrCadOrigem& f) {
        Drive::click(botao(f, "BuIncluir"));
        // Read inside the script, since by the time abre returns the form is closed in either
        // case.
        aberto = f.isVisible();
    });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(codigo, QString());
    EXPECT_TRUE(env.dialogs.sawText(QStringLiteral("Falta preencher alguns campos!")));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Origem")).toInt(), 1);
}

TEST_F(CadOrigemTest, DeletingAnOriginStillInUseIsRefused)
{
    struct Caso {
        const char* uso;
        const char* sql;
        const char* texto;
    };
    // The order matters, because rows inserted by earlier cases stay in the database. The third
    // case therefore finds a cheque, a title and a log row, and its message names all three uses.
    const Caso casos[] = {
        {"cheque", "INSERT INTO Cheque (id, Cheque, COD_ORI) VALUES (1, '000001', 1)", "cheques"},
        {"título", "INSERT INTO TITULO (NUM_TIT, COD_ORI) VALUES ('T1', 1)", "cheques e títulos"},
        {"log", "INSERT INTO LogCheque (ID_CHEQUE, COD_ORI) VALUES (1, 1)", "cheques, títulos e movimentações de cheques"},
    };
    for (const Caso& c : casos) {
        env.exec(QString::fromUtf8(c.sql));
        // Drops the message of the previous case, so the size check below counts this case alone.
        env.dialogs.messages.clear();
        abre([&](TFrCadOrigem& f) {
            carrega(f, QStringLiteral("1"));
            Drive::click(botao(f, "BuExcluir"));
            EXPECT_TRUE(f.isVisible());
        });
        // One message means the refusal came without a confirmation question before it, which is
        // why no answer is queued.
        ASSERT_EQ(env.dialogs.messages.size(), 1u) << c.uso;
        EXPECT_EQ(env.dialogs.last().text,
                  QStringLiteral("Não é possível excluir esta origem: ela ainda é usada em %1.")
                      .arg(QString::fromUtf8(c.texto)))
            << c.uso;
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Origem")).toInt(), 1) << c.uso;
    }
}

TEST_F(CadOrigemTest, AnUnusedOriginIsDeletedAfterYes)
{
    env.exec(QStringLiteral("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Internet')"));
    env.dialogs.answer(Dlg::Yes);
    QString depois;
    abre([&](TFrCadOrigem& f) {
        carrega(f, QStringLiteral("2"));
        Drive::click(botao(f, "BuExcluir"));
        EXPECT_TRUE(cod(f)->hasFocus());
        depois = cod(f)->text();
    });
    // With row 2 deleted the greatest code left is 1, so 2 is proposed again.
    EXPECT_EQ(depois, QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Origem")).toInt(), 1);
}

TEST_F(CadOrigemTest, TheFindButtonAndF3OpenTheLookupOnOrigins)
{
    env.exec(QStringLiteral("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Internet'), (3, 'Indicação')"));
    QString aposBotao, aposF3, nomeAposF3;
    // Scripts are taken in the order the forms open: this one, then one for each lookup. The click
    // and the F3 key return only after their lookup has closed, so the code can be read on the
    // next line.
    forms.then<TFrCadOrigem>([&](TFrCadOrigem& f) {
        // Qt::ClickFocus keeps the button out of the Tab order.
        EXPECT_EQ(child<QToolButton>(&f, "BuLocalizar")->focusPolicy(), Qt::ClickFocus);
        Drive::click(child<QToolButton>(&f, "BuLocalizar"));
        aposBotao = cod(f)->text();
        Drive::focus(cod(f));
        Drive::key(cod(f), Qt::Key_F3);
        aposF3 = cod(f)->text();
        nomeAposF3 = nome(f)->text();
    });
    forms.then([](Form& p) {
        // Lower-case "inter" finds 'Internet', code 2; "indica" in the next script finds
        // 'Indicação', code 3.
        Drive::type(child<QLineEdit>(&p, "EdPesqNome"), QStringLiteral("inter"));
        Drive::click(child<QPushButton>(&p, "BuOk"));
    });
    forms.then([](Form& p) {
        Drive::type(child<QLineEdit>(&p, "EdPesqNome"), QStringLiteral("indica"));
        Drive::click(child<QPushButton>(&p, "BuOk"));
    });
    // Shown directly and not through abre, which would queue its script and show the form at once,
    // leaving no place to queue the lookup scripts after it.
    TFrCadOrigem& f = Forms::get<TFrCadOrigem>();
    Forms::showModal(f);
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCadOrigem"), QStringLiteral("FrPesquisa"),
                                        QStringLiteral("FrPesquisa")}));
    EXPECT_EQ(aposBotao, QStringLiteral("2"));
    EXPECT_EQ(aposF3, QStringLiteral("3"));
    EXPECT_EQ(nomeAposF3, QStringLiteral("Indicação"));
}

} // namespace
