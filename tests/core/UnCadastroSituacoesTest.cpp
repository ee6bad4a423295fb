/*
 * Drives the TFrCadSituacao form with keys, clicks and focus changes, and compares what it shows
 * with what ends up in the SitCheque table. A test queues a script first and then shows the form
 * modally; the script runs while the form is open, and most checks on the database follow once the
 * showing has ended. The fixture starts from a new database with four seed situations, codes 1 to
 * 4, and many expected values rest on those rows, such as 5 as the next code. Confirmation answers
 * are queued before the click that asks for them.
 */
#include "ScriptedForms.h"
#include "BancoAtualizado.h"
#include "Consultas.h"
#include "TestEnv.h"
#include "base/db/Query.h"
#include "base/ui/DbGrid.h"
#include "base/ui/ValueCombo.h"
#include "core/UnCadastroSituacoes.h"

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using Drive::child;

namespace {

using Consulta::valor;

class CadSituacaoTest : public ::testing::Test {
protected:
    // Runs before every test, so rows inserted by one test do not reach the next. The data module
    // comes second because it works on the tables prepared by the first call.
    void SetUp() override
    {
        usaBancoAtualizado(env);   // every table of a new database, with its seed rows
        env.createDm();
    }

    // Shows the form as if quemChamou had opened it and returns the code it hands back. CodRetorno
    // is emptied first, so a code in the result was set during this showing. The script is queued
    // before showModal because that call blocks until the showing ends, which also happens when
    // the script leaves the form open.
    QString abre(const QString& quemChamou, std::function<void(TFrCadSituacao&)> script)
    {
        TFrCadSituacao& f = Forms::get<TFrCadSituacao>();
        f.CodRetorno.clear();
        f.QuemChamou = quemChamou;
        forms.then<TFrCadSituacao>(std::move(script));
        Forms::showModal(f);
        return f.CodRetorno;
    }
    // Loading hangs on leaving the code field, so setting the text is not enough: the focus has to
    // go into the code and then on to the name.
    static void carrega(TFrCadSituacao& f, const QString& codigo)
    {
        Drive::focus(cod(f));
        cod(f)->setText(codigo);
        Drive::focus(nome(f));
    }
    // the list as shown: one line per row, cells joined by "|"
    static QStringList linhas(TFrCadSituacao& f)
    {
        // Going through the model gives the displayed texts, such as "Sim" and "Não", instead of
        // the stored numbers.
        QAbstractItemModel* m = grade(f)->model();
        QStringList l;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(r, c)).toString();
            l << cells.join(QLatin1Char('|'));
        }
        return l;
    }
    // The order is Devolvido, Compensado, Limite, as in the grid columns. The INSERT statements in
    // the tests name IN_LIMITE before IN_COMPENSADO, so the two orders must not be mixed up.
    static QStringList flags(TFrCadSituacao& f)
    {
        return {combo(f, "CbDevolvido")->currentText(), combo(f, "CbCompensado")->currentText(),
                combo(f, "CbLimite")->currentText()};
    }

    static QLineEdit* cod(Form& f) { return child<QLineEdit>(&f, "EdCod"); }
    static QLineEdit* nome(Form& f) { return child<QLineEdit>(&f, "EdNome"); }
    static ValueCombo* combo(Form& f, const char* n) { return child<ValueCombo>(&f, n); }
    static DbGrid* grade(Form& f) { return child<DbGrid>(&f, "DBGrid1"); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }

    // Members are destroyed in reverse order, so forms goes before env.
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(CadSituacaoTest, FromTheMenuItShowsTheListAndANewSituationStartsWithEveryFlagNao)
{
    // Covers flag values other than 0 and 1: two NULLs and a 2. Its code 7 also leaves a gap after
    // the seed rows, which matters for the proposed code.
    env.exec(QStringLiteral("INSERT INTO SitCheque (COD_SIT, DESC_SIT, IN_DEVOLVIDO, IN_LIMITE, IN_COMPENSADO) "
                            "VALUES (7, 'Antiga', NULL, 2, NULL)"));
    QStringList lista, titulos, novos;
    QString proposto;
    bool focoNoCodigo = false, novoHabilitado = true;
    QColor par;
    abre(QStringLiteral("FrMenu"), [&](TFrCadSituacao& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Situação"));
        lista = linhas(f);
        QAbstractItemModel* m = grade(f)->model();
        for (int c = 0; c < m->columnCount(); ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        // Rows count from 0, so this is the second one shown, "Devolvido".
        par = m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>();
        proposto = cod(f)->text();
        focoNoCodigo = cod(f)->hasFocus();
        novoHabilitado = botao(f, "BuNovo")->isEnabled();
        // Everything read above belongs to the untouched form. Leaving the field with the unused
        // code 8 starts the new record whose flags are read next.
        Drive::key(cod(f), Qt::Key_Return);   // leaves the code field
        novos = flags(f);
        EXPECT_EQ(botao(f, "BuIncluir")->text(), QStringLiteral("&Incluir"));
        EXPECT_TRUE(botao(f, "BuIncluir")->isEnabled());
    });
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Cod"), QStringLiteral("Situação"), QStringLiteral("Devolvidos"),
                                    QStringLiteral("Compensados"), QStringLiteral("Limite")}));
    // description order; "Sim" only for a flag that is 1
    EXPECT_EQ(lista, (QStringList{QStringLiteral("7|Antiga|Não|Não|Não"), QStringLiteral("3|Devolvido|Sim|Não|Não"),
                                  QStringLiteral("1|Pendente|Não|Não|Sim"), QStringLiteral("2|Recebido|Não|Sim|Não"),
                                  QStringLiteral("4|Substituído|Não|Não|Não")}));
    EXPECT_EQ(par, QColor(209, 228, 248));
    // One above the highest code, 7. The free codes 5 and 6 are not filled.
    EXPECT_EQ(proposto, QStringLiteral("8"));
    EXPECT_TRUE(focoNoCodigo);
    EXPECT_FALSE(novoHabilitado);
    EXPECT_EQ(novos, (QStringList{QStringLiteral("Não"), QStringLiteral("Não"), QStringLiteral("Não")}));
}

// Follows a new situation from the proposed code to the stored row. CbLimite is changed and the
// other two flags are left as they start, so the row must hold 0, 0 and 1.
TEST_F(CadSituacaoTest, ANewSituationIsSavedWithItsFlagsAndReturned)
{
    QString codigo = abre(QStringLiteral("FrCadSit"), [&](TFrCadSituacao& f) {
        EXPECT_EQ(cod(f)->text(), QStringLiteral("5"));
        Drive::key(cod(f), Qt::Key_Return);
        Drive::type(nome(f), QStringLiteral("Em cobrança"));
        Drive::focus(combo(f, "CbLimite"));
        Drive::key(combo(f, "CbLimite"), Qt::Key_Down);   // "Sim"
        Drive::click(botao(f, "BuIncluir"));
        // Saving a new situation closes the form, while saving a change to an existing one leaves
        // it open, as the next test shows.
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(codigo, QStringLiteral("5"));
    Query q(QStringLiteral("SELECT DESC_SIT, IN_DEVOLVIDO, IN_COMPENSADO, IN_LIMITE FROM SitCheque WHERE COD_SIT = 5"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("DESC_SIT")).asString(), QStringLiteral("Em cobrança"));
    EXPECT_EQ(q.field(QStringLiteral("IN_DEVOLVIDO")).value(), QVariant(qint64(0)));
    EXPECT_EQ(q.field(QStringLiteral("IN_COMPENSADO")).value(), QVariant(qint64(0)));
    EXPECT_EQ(q.field(QStringLiteral("IN_LIMITE")).value(), QVariant(qint64(1)));
}

TEST_F(CadSituacaoTest, EmptyFlagsShowAsNaoAndAreSavedAsZero)
{
    // The two blanks after the name are deliberate: the form must show and store "Antiga" without
    // them.
    env.exec(QStringLiteral("INSERT INTO SitCheque (COD_SIT, DESC_SIT, IN_DEVOLVIDO, IN_LIMITE, IN_COMPENSADO) "
                            "VALUES (5, 'Antiga  ', NULL, NULL, NULL)"));
    // Answers the confirmation that a change to an existing situation asks for.
    env.dialogs.answer(Dlg::Yes);
    QStringList mostrados, listaDepois;
    QString nomeMostrado;
    bool aberto = false;
    QString codigo = abre(QStringLiteral("FrCadSit"), [&](TFrCadSituacao& f) {
        carrega(f, QStringLiteral("5"));
        mostrados = flags(f);
        nomeMostrado = nome(f)->text();
        EXPECT_TRUE(botao(f, "BuNovo")->isEnabled());
        Drive::click(botao(f, "BuIncluir"));
        aberto = f.isVisible();   // an alteration keeps the form open
        listaDepois = linhas(f);
    });
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("Não"), QStringLiteral("Não"), QStringLiteral("Não")}));
    EXPECT_EQ(nomeMostrado, QStringLiteral("Antiga"));
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(listaDepois.contains(QStringLiteral("5|Antiga|Não|Não|Não")));
    // The code is handed back although the save did not close the form.
    EXPECT_EQ(codigo, QStringLiteral("5"));
    // In SQL, joining with NULL gives NULL, so a single flag left empty would wipe out the whole
    // text. "000|Antiga" therefore shows three real zeros and the trimmed name in one comparison.
    EXPECT_EQ(valor(QStringLiteral("SELECT IN_DEVOLVIDO || IN_COMPENSADO || IN_LIMITE || '|' || DESC_SIT "
                                   "FROM SitCheque WHERE COD_SIT = 5"))
                  .toString(),
              QStringLiteral("000|Antiga"));
}

// Both halves open the form from "FrCadSit" and answer No. They differ in how the situation was
// loaded, and that decides whether the form closes.
TEST_F(CadSituacaoTest, NoToTheConfirmationClosesUnlessARowWasDoubleClicked)
{
    // loaded by its code: No closes the form, nothing saved
    env.dialogs.answer(Dlg::No);
    bool aberto = true;
    QString codigo = abre(QStringLiteral("FrCadSit"), [&](TFrCadSituacao& f) {
        carrega(f, QStringLiteral("2"));
        nome(f)->setText(QStringLiteral("Mudado"));
        Drive::click(botao(f, "BuIncluir"));
        aberto = f.isVisible();
    });
    EXPECT_FALSE(aberto);
    // Empty because abre cleared CodRetorno and the refused change handed nothing back.
    EXPECT_EQ(codigo, QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT DESC_SIT FROM SitCheque WHERE COD_SIT = 2")).toString(),
              QStringLiteral("Recebido"));

    // after a double click on a row: No keeps it open with the focus in the code field
    env.dialogs.answer(Dlg::No);
    QString carregado, proposto;
    bool focoNoCodigo = false;
    abre(QStringLiteral("FrCadSit"), [&](TFrCadSituacao& f) {
        DbGrid* g = grade(f);
        // The list runs by description, so row 0 is "Devolvido" and row 1 is "Pendente"; column 1
        // holds the description.
        QRect r = g->visualRect(g->model()->index(1, 1));   // "Pendente"
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        Drive::settle();
        carregado = cod(f)->text() + QLatin1Char('|') + nome(f)->text();
        // The double click replaces the opener's name "FrCadSit" with "Menu", which sets this half
        // apart from the first.
        EXPECT_EQ(f.QuemChamou, QStringLiteral("Menu"));
        EXPECT_EQ(g->currentRecord(), 1);
        EXPECT_TRUE(nome(f)->hasFocus());
        Drive::click(botao(f, "BuIncluir"));
        aberto = f.isVisible();
        focoNoCodigo = cod(f)->hasFocus();
        proposto = cod(f)->text();
    });
    EXPECT_EQ(carregado, QStringLiteral("1|Pendente"));
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(focoNoCodigo);
    // The loaded code 1 is gone and the next free code is proposed again. It is still 5, since
    // neither half stored a row.
    EXPECT_EQ(proposto, QStringLiteral("5"));
}

TEST_F(CadSituacaoTest, NovoBeginsANewSituationWithTheNextCode)
{
    QString depois;
    bool focoNoNome = false;
    abre(QStringLiteral("FrMenu"), [&](TFrCadSituacao& f) {
        // BuNovo is disabled on a freshly opened form, so an existing situation is loaded first.
        carrega(f, QStringLiteral("3"));
        Drive::click(botao(f, "BuNovo"));
        depois = cod(f)->text() + QLatin1Char('|') + nome(f)->text() + QLatin1Char('|') +
                 botao(f, "BuIncluir")->text();
        focoNoNome = nome(f)->hasFocus();
        Drive::click(botao(f, "BuIncluir"));   // no description
        EXPECT_TRUE(f.isVisible());
    });
    // Code 5, an empty name and the caption for a new record, joined by bars: nothing of situation
    // 3 is left over.
    EXPECT_EQ(depois, QStringLiteral("5||&Incluir"));
    EXPECT_TRUE(focoNoNome);
    EXPECT_TRUE(env.dialogs.sawText(QStringLiteral("Falta preencher alguns campos!")));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM SitCheque")).toInt(), 4);
}

TEST_F(CadSituacaoTest, DeletingASituationStillInUseIsRefused)
{
    struct Caso {
        const char* sql;
        const char* texto;
    };
    // The rows pile up from case to case, so the expected text grows and the order of the cases
    // matters. The CONTA row does not refer to a situation and leaves the text as it was; it
    // supplies account 1 for the ChequeEmi row after it.
    const Caso casos[] = {
        {"INSERT INTO Cheque (id, Cheque, cod_sit) VALUES (1, '000001', 3)", "cheques"},
        {"INSERT INTO TITULO (NUM_TIT, COD_SIT) VALUES ('T1', 3)", "cheques e títulos"},
        {"INSERT INTO CONTA (COD_CON, NOMEC_CON) VALUES (1, 'Conta')", "cheques e títulos"},
        {"INSERT INTO ChequeEmi (COD_CON, Cheque, cod_sit) VALUES (1, 10, 3)", "cheques, títulos e cheques emitidos"},
    };
    for (const Caso& c : casos) {
        env.exec(QString::fromUtf8(c.sql));
        // Emptied so that the count below covers this case alone.
        env.dialogs.messages.clear();
        abre(QStringLiteral("FrMenu"), [&](TFrCadSituacao& f) {
            carrega(f, QStringLiteral("3"));
            Drive::click(botao(f, "BuExcluir"));
        });
        // Exactly one message means the refusal came without a confirmation question before it.
        // The assertion also stops the test before last() is read from an empty list.
        ASSERT_EQ(env.dialogs.messages.size(), 1u) << c.texto;
        EXPECT_EQ(env.dialogs.last().text,
                  QStringLiteral("Não é possível excluir esta situação: ela ainda é usada em %1.")
                      .arg(QString::fromUtf8(c.texto)));
    }
    // a log row alone also keeps it
    env.exec(QStringLiteral("DELETE FROM Cheque"));
    // The rows of the loop have to go first, or the text would still name their tables besides the
    // log.
    env.exec(QStringLiteral("DELETE FROM TITULO"));
    env.exec(QStringLiteral("DELETE FROM ChequeEmi"));
    env.exec(QStringLiteral("INSERT INTO LogCheque (COD_SIT_ORIGEM, COD_SIT_DESTINO) VALUES (1, 3)"));
    env.dialogs.messages.clear();
    abre(QStringLiteral("FrMenu"), [&](TFrCadSituacao& f) {
        carrega(f, QStringLiteral("3"));
        Drive::click(botao(f, "BuExcluir"));
    });
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.last().text.endsWith(QStringLiteral("movimentações de cheques.")));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM SitCheque")).toInt(), 4);
}

TEST_F(CadSituacaoTest, AnUnusedSituationIsDeletedAndTheListFollows)
{
    env.dialogs.answer(Dlg::Yes);
    QStringList depois;
    abre(QStringLiteral("FrMenu"), [&](TFrCadSituacao& f) {
        carrega(f, QStringLiteral("4"));
        Drive::click(botao(f, "BuExcluir"));
        EXPECT_TRUE(cod(f)->hasFocus());
        // Read while the form is still open, so it shows that the grid follows the deletion
        // without being opened again: four seed rows less one leaves three.
        depois = linhas(f);
    });
    EXPECT_EQ(depois.size(), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM SitCheque WHERE COD_SIT = 4")).toInt(), 0);
}

TEST_F(CadSituacaoTest, F3OpensTheLookupOnSituations)
{
    QString depois;
    // Two scripts are queued, one per form. F3 opens the lookup inside the first script, and the
    // second one runs there and confirms the choice, so the code and name can be read as soon as
    // the key call returns.
    forms.then<TFrCadSituacao>([&](TFrCadSituacao& f) {
        Drive::key(cod(f), Qt::Key_F3);
        depois = cod(f)->text() + QLatin1Char('|') + nome(f)->text();
    });
    forms.then([](Form& p) {
        EXPECT_EQ(p.QuemChamou, QStringLiteral("CadastroSituacao"));
        // Lower case and only part of the name: "subst" is enough to find "Substituído", code 4.
        Drive::type(child<QLineEdit>(&p, "EdPesqNome"), QStringLiteral("subst"));
        Drive::click(child<QPushButton>(&p, "BuOk"));
    });
    Forms::showModal(Forms::get<TFrCadSituacao>());
    EXPECT_EQ(depois, QStringLiteral("4|Substituído"));
}

} // namespace
