/*
 * Drives the search form with keys and clicks and checks which code it hands back to its opener.
 * The fixture fills two tables and sets the table, key and name fields of the one form kept by the
 * registry. A script is queued first and runs while the form is shown modally; CodRetorno is read
 * once the form has closed. Because the form is shared between showings, several tests also check
 * that nothing of an earlier search or choice remains.
 */
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/db/DbError.h"
#include "base/db/MemTableModel.h"
#include "base/db/Query.h"
#include "base/ui/DbGrid.h"
#include "core/UnPesquisa.h"

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using Drive::child;

namespace {

class PesquisaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.createDm();
        // The names are not inserted in alphabetical order, so a sorted list cannot come from the
        // order of insertion. José and Jose differ by the accent alone.
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (1,'José da Silva'),(2,'Maria José'),"
                                "(3,'ANTÔNIO'),(4,'Abel'),(5,'Jose Sem Acento'),(6,'Cabana')"));
        env.exec(QStringLiteral("INSERT INTO BANCO (COD_BAN, DESC_BAN) VALUES ('001','Banco do Brasil'),"
                                "('237','Bradesco'),('341','Itaú')"));
    }

    // Returns the registry's shared form, not a new one, so whatever an earlier showing left in it
    // is still there. The three fields must be set before the form is shown.
    TFrPesquisa& pesquisa(const QString& tabela = QStringLiteral("CLIENTE"),
                          const QString& chave = QStringLiteral("COD_CLI"), const QString& nome = QStringLiteral("nome"))
    {
        TFrPesquisa& f = Forms::get<TFrPesquisa>();
        f.Tabela = tabela;
        f.Chave = chave;
        f.Nome = nome;
        return f;
    }

    // as an opener: show, then read CodRetorno
    QString abre(std::function<void(TFrPesquisa&)> script, TFrPesquisa* f = nullptr)
    {
        // Without f the form is set up again for clients. A caller that needs another table, or
        // wants to keep the form as it is, passes its own.
        TFrPesquisa& p = f ? *f : pesquisa();
        // Queued before showModal, which returns only after the form has closed; a script added
        // later would never see it open.
        forms.then<TFrPesquisa>(std::move(script));
        Forms::showModal(p);
        return p.CodRetorno;
    }

    static QStringList nomes(const TFrPesquisa& f)
    {
        QStringList n;
        for (int r = 0; r < f.lista().rowCount(); ++r)
            n << f.lista().value(r, QStringLiteral("Nome")).toString();
        return n;
    }

    static QLineEdit* nome(TFrPesquisa& f) { return child<QLineEdit>(&f, "EdPesqNome"); }
    static DbGrid* grade(TFrPesquisa& f) { return child<DbGrid>(&f, "GrResultado"); }

    TestEnv env;
    ScriptedForms forms;
};

TEST_F(PesquisaTest, TypedNameFindsRowsIgnoringCaseInNameOrder)
{
    QStringList achados, depoisDoB, depoisDoBackspace, vazio;
    QString texto;
    abre([&](TFrPesquisa& f) {
        EXPECT_TRUE(nome(f)->hasFocus());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Localizar"));
        Drive::type(nome(f), QStringLiteral("josé"));
        texto = nome(f)->text();
        achados = nomes(f);
        // clear() empties the field without a key press, so the search for "c" starts from an
        // empty text. The letters then arrive one by one, as from a user.
        nome(f)->clear();
        Drive::type(nome(f), QStringLiteral("c"));
        Drive::type(nome(f), QStringLiteral("a"));
        depoisDoB = nomes(f);
        Drive::key(nome(f), Qt::Key_Backspace);
        depoisDoBackspace = nomes(f);
        Drive::key(nome(f), Qt::Key_Backspace);
        vazio = nomes(f);
        EXPECT_EQ(nome(f)->text(), QString());
    });
    EXPECT_EQ(texto, QStringLiteral("JOSÉ"));   // typed letters become capitals
    // case does not matter, accents do
    EXPECT_EQ(achados, (QStringList{QStringLiteral("José da Silva"), QStringLiteral("Maria José")}));
    // The text is looked for anywhere in the name: "CA" is found only in Cabana, while "C" alone
    // also finds the c in Acento.
    EXPECT_EQ(depoisDoB, (QStringList{QStringLiteral("Cabana")}));
    EXPECT_EQ(depoisDoBackspace, (QStringList{QStringLiteral("Cabana"), QStringLiteral("Jose Sem Acento")}));
    // An empty field lists everybody. The order ignores case, with Abel before ANTÔNIO, and
    // accents, with José da Silva before Jose Sem Acento because d comes before S. Accents count
    // only when searching.
    EXPECT_EQ(vazio, (QStringList{QStringLiteral("Abel"), QStringLiteral("ANTÔNIO"), QStringLiteral("Cabana"),
                                  QStringLiteral("José da Silva"), QStringLiteral("Jose Sem Acento"),
                                  QStringLiteral("Maria José")}));
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(PesquisaTest, EnterMovesToTheListAndToOkWhichChoosesTheRow)
{
    QString nomeNaLista;
    bool okComFoco = false;
    QString codigo = abre([&](TFrPesquisa& f) {
        // Only Maria José contains "mar", so the code expected at the end is 2.
        Drive::type(nome(f), QStringLiteral("mar"));
        Drive::key(nome(f), Qt::Key_Return);
        EXPECT_TRUE(grade(f)->hasFocus());
        nomeNaLista = nome(f)->text();   // the list shows its row's name in the field
        // Return leads from the name to the list, from the list to OK, and only on OK does it
        // choose and close.
        Drive::key(grade(f), Qt::Key_Return);
        okComFoco = child<QPushButton>(&f, "BuOk")->hasFocus();
        Drive::key(child<QPushButton>(&f, "BuOk"), Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(nomeNaLista, QStringLiteral("Maria José"));
    EXPECT_TRUE(okComFoco);
    EXPECT_EQ(codigo, QStringLiteral("2"));
}

TEST_F(PesquisaTest, KeysInTheListShowTheCurrentNameAndDoubleClickChooses)
{
    QString depoisDaSeta;
    QString codigo = abre([&](TFrPesquisa& f) {
        // Finds José da Silva, Jose Sem Acento and Maria José, in that order. One step down from
        // the first row is the second, code 5.
        Drive::type(nome(f), QStringLiteral("jos"));
        Drive::focus(grade(f));
        Drive::key(grade(f), Qt::Key_Down);
        depoisDaSeta = nome(f)->text();
        // The rectangle is in the coordinates of the viewport, which is why the clicks below go
        // there and not to the grid itself.
        QRect r = grade(f)->visualRect(grade(f)->model()->index(1, 1));
        QTest::mouseClick(grade(f)->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grade(f)->viewport(), Qt::LeftButton, {}, r.center());
        Drive::settle();
        EXPECT_FALSE(f.isVisible()) << r.x() << "," << r.y() << " " << grade(f)->viewport()->width() << "x"
                                    << grade(f)->viewport()->height();
    });
    EXPECT_EQ(depoisDaSeta, QStringLiteral("Jose Sem Acento"));
    EXPECT_EQ(codigo, QStringLiteral("5"));
}

TEST_F(PesquisaTest, EscCancelAndCloseBoxReturnNothingEvenAfterAChoice)
{
    // One form for all the showings of this test: the first leaves the code 4 in it, and each
    // later one has to clear it.
    TFrPesquisa& f = pesquisa();
    EXPECT_EQ(abre([](TFrPesquisa& p) {
                  Drive::type(nome(p), QStringLiteral("abel"));
                  Drive::click(child<QPushButton>(&p, "BuOk"));
              }, &f),
              QStringLiteral("4"));

    struct Caso {
        const char* como;
        std::function<void(TFrPesquisa&)> fecha;
    };
    const Caso casos[] = {
        {"Esc no nome", [](TFrPesquisa& p) { Drive::key(nome(p), Qt::Key_Escape); }},
        {"Cancelar", [](TFrPesquisa& p) { Drive::click(child<QPushButton>(&p, "BuCancelar")); }},
        {"caixa de fechar", [](TFrPesquisa& p) { p.close(); }},
    };
    for (const Caso& c : casos) {
        bool fechou = false;
        QString codigo = abre([&](TFrPesquisa& p) {
            // Abel is found again in each case, so there is a row to choose and the empty result
            // comes from the way of closing.
            Drive::type(nome(p), QStringLiteral("abel"));
            c.fecha(p);
            fechou = !p.isVisible();
        }, &f);
        EXPECT_TRUE(fechou) << c.como;
        EXPECT_EQ(codigo, QString()) << c.como;
    }
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(PesquisaTest, OkBeforeAnySearchReturnsNothingAndCloses)
{
    bool fechou = false;
    QString codigo = abre([&](TFrPesquisa& f) {
        // No search has run, so there is no current row to take a code from. OK must still close
        // the form, without a message.
        Drive::click(child<QPushButton>(&f, "BuOk"));
        fechou = !f.isVisible();
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(codigo, QString());
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(PesquisaTest, AtualizarListsAndEachShowingStartsEmpty)
{
    int linhas = -1;
    abre([&](TFrPesquisa& f) {
        // With the name field empty the button lists all six clients and gives the focus back to
        // the field.
        Drive::click(child<QPushButton>(&f, "BuAtualizar"));
        linhas = f.lista().rowCount();
        EXPECT_TRUE(nome(f)->hasFocus());
    });
    EXPECT_EQ(linhas, 6);
    abre([&](TFrPesquisa& f) {
        EXPECT_EQ(f.lista().rowCount(), 0);
        EXPECT_EQ(nome(f)->text(), QString());
        // The second showing must not keep the six rows of the first: the query itself is closed,
        // not just hidden from view.
        EXPECT_FALSE(DM->QrPesquisaGeral.isOpen());
        // the list that takes the focus with no search run lists every row
        Drive::focus(grade(f));
        linhas = f.lista().rowCount();
        // Focus puts the list on its first row by name, and that name goes to the field.
        EXPECT_EQ(nome(f)->text(), QStringLiteral("Abel"));
    });
    EXPECT_EQ(linhas, 6);
}

TEST_F(PesquisaTest, TextCodesComeBackAsStored)
{
    TFrPesquisa& f = pesquisa(QStringLiteral("BANCO"), QStringLiteral("COD_BAN"), QStringLiteral("DESC_BAN"));
    QString codigo = abre([](TFrPesquisa& p) {
        Drive::type(nome(p), QStringLiteral("brasil"));
        Drive::click(child<QPushButton>(&p, "BuOk"));
    }, &f);
    // The code is text: taken as a number on the way back it would lose its zeros and become 1.
    EXPECT_EQ(codigo, QStringLiteral("001"));
}

TEST_F(PesquisaTest, NamesNotOnTheListAreRefusedAndNoSqlRuns)
{
    struct Caso {
        const char *tabela, *chave, *nome;
    };
    // Table and column names cannot be bound as parameters of a statement, so the form compares
    // them with a fixed list. The three are judged together: plain names are refused as well when
    // the combination is not on it.
    const Caso casos[] = {
        {"Cliente; DROP TABLE Cliente", "COD_CLI", "nome"},
        {"CLIENTE", "COD_CLI", "CPF_CLI"},                       // a pair the program does not use
        {"CLIENTE", "COD_CLI", "nome) OR 1=1 OR (nome"},
        {"Config", "rowid", "nome"},
    };
    for (const Caso& c : casos) {
        env.dialogs.messages.clear();
        TFrPesquisa& f = pesquisa(QString::fromUtf8(c.tabela), QString::fromUtf8(c.chave), QString::fromUtf8(c.nome));
        int linhas = -1;
        abre([&](TFrPesquisa& p) {
            // One letter makes one attempt to search, hence exactly one message below.
            Drive::type(nome(p), QStringLiteral("a"));
            linhas = p.lista().rowCount();
        }, &f);
        EXPECT_EQ(linhas, 0) << c.tabela;
        ASSERT_EQ(env.dialogs.messages.size(), 1u) << c.tabela;
        EXPECT_TRUE(env.dialogs.last().text.contains(QStringLiteral("não pode ser usada"))) << c.tabela;
    }
    // All six clients are still there, so the DROP in the first case never reached the database.
    Query q(QStringLiteral("SELECT count(*) AS n FROM Cliente"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")).asInteger(), 6);
}

TEST_F(PesquisaTest, EvenRowsOfTheListAreShaded)
{
    abre([&](TFrPesquisa& f) {
        Drive::click(child<QPushButton>(&f, "BuAtualizar"));
        QAbstractItemModel* m = grade(f)->model();
        // The model counts rows from 0. Index 0 is the first row and stays plain; index 1 is the
        // second, the even one for the user, and is shaded.
        EXPECT_FALSE(m->data(m->index(0, 0), Qt::BackgroundRole).isValid());
        EXPECT_EQ(m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(209, 228, 248));
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        EXPECT_EQ(grade(f)->columnWidth(0), 47);
    });
}

} // namespace
