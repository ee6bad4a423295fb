// The people list over a small file, and the register opened from it.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/db/MemTable.h"
#include "base/ui/DbGrid.h"
#include "app/RegistroForms.h"
#include "core/UnCliente.h"
#include "core/UnListarPessoas.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using Drive::child;

namespace {

// Opens the real list form over five people and drives it through its own widgets. The ids, names
// and cities sort differently: the first row is person 1 by id, 2 (ana souza) by name and 4
// (Amparo) by city, so the top row tells which order is in force.
class ListaPessoasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        RegistrarForms();
        env.exec(QStringLiteral(
            "INSERT INTO Cliente (cod_cli, nome, endereco, cidade, ID_CAT) VALUES "
            "(1, 'Marcos Silva', 'Rua A', 'Santos', 1), (2, 'ana souza', 'Rua B', 'Campinas', 1), "
            "(3, 'SILVANA Prado', 'Rua C', 'Bauru', 2), (4, 'Bruno Lima', 'Rua D', 'Amparo', 1), "
            "(5, 'Sílvia Reis', 'Rua E', 'Jundiaí', 1)"));
    }

    // The script is queued before the form is shown, because showModal returns only after the form
    // is done; whatever a test captured by reference can be checked once abre returns.
    void abre(std::function<void(TFrListaPessoas&)> script)
    {
        forms.then<TFrListaPessoas>(std::move(script));
        Forms::showModal(Forms::get<TFrListaPessoas>());
    }
    // Searches as a user would. Selecting the old text first makes the typed filter replace it
    // instead of being added to it; the tests pass an empty filter only while the field is still
    // empty.
    static void localiza(TFrListaPessoas& f, const QString& filtro)
    {
        auto* ed = child<QLineEdit>(&f, "EdDescricao");
        Drive::focus(ed);
        ed->selectAll();
        Drive::type(ed, filtro);
        Drive::click(child<QPushButton>(&f, "BuLocalizar"));
    }
    // Reads the names from CdLista in its present order, so the result shows both which people
    // were found and how they are sorted.
    static QStringList nomes(TFrListaPessoas& f)
    {
        QStringList l;
        for (int r = 0; r < f.CdLista.rowCount(); ++r)
            l << f.CdLista.value(r, QStringLiteral("nome")).toString();
        return l;
    }
    static QString registros(TFrListaPessoas& f) { return child<QLineEdit>(&f, "EdRegistros")->text(); }
    static DbGrid* grade(TFrListaPessoas& f) { return child<DbGrid>(&f, "DBGrid1"); }
    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    // Clicks the real header, so the sort runs through the grid's own signal. The point lies 5
    // pixels inside the left edge of the section and halfway down; sectionViewportPosition allows
    // for horizontal scrolling.
    static void titulo(TFrListaPessoas& f, int coluna)
    {
        QHeaderView* h = grade(f)->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna) + 5, h->height() / 2));
    }
    // Turns the grid's current record into a COD_CLI, so a test can tell that the same person is
    // selected even after his row has moved.
    static int atual(TFrListaPessoas& f)
    {
        return f.CdLista.value(grade(f)->currentRecord(), QStringLiteral("COD_CLI")).toInt();
    }

    // Members are destroyed in reverse order, so forms goes first, while env still exists.
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(ListaPessoasTest, TheFilterListsNamesContainingTheTextInNameOrderWithTheirCount)
{
    struct Caso {
        const char* filtro;
        QStringList nomes;
    };
    // A filter of blanks lists everyone, like an empty one. No name contains "%", yet it lists all
    // five, so it reaches the search as a wildcard.
    const Caso casos[] = {
        {"", {"ana souza", "Bruno Lima", "Marcos Silva", "SILVANA Prado", "Sílvia Reis"}},
        {"   ", {"ana souza", "Bruno Lima", "Marcos Silva", "SILVANA Prado", "Sílvia Reis"}},
        {"silva", {"Marcos Silva", "SILVANA Prado"}},          // no regard to case; accents count
        {"sílvia", {"Sílvia Reis"}},
        {"%", {"ana souza", "Bruno Lima", "Marcos Silva", "SILVANA Prado", "Sílvia Reis"}},
        {"ninguém", {}},
    };
    abre([&](TFrListaPessoas& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Listar Pessoas"));
        // Alter stays disabled until a search has found someone.
        EXPECT_FALSE(botao(f, "BuEditar")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(&f, "EdDescricao")->hasFocus());
        EXPECT_TRUE(child<QLineEdit>(&f, "EdRegistros")->isReadOnly());
        // All cases run on the same open form, so each search must replace the rows, the count and
        // the button state of the one before. The last finds nobody, so the count goes back to 0
        // and Alter is disabled again.
        for (const Caso& c : casos) {
            localiza(f, QString::fromUtf8(c.filtro));
            EXPECT_EQ(nomes(f), c.nomes) << c.filtro;
            EXPECT_EQ(registros(f), QString::number(c.nomes.size())) << c.filtro;
            EXPECT_EQ(botao(f, "BuEditar")->isEnabled(), !c.nomes.isEmpty()) << c.filtro;
        }
        // The order of these titles also fixes the column numbers used with titulo: 0 is Id and 3
        // is Cidade.
        QStringList titulos;
        for (int i = 0; i < grade(f)->model()->columnCount(); ++i)
            titulos << grade(f)->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, (QStringList{"Id", "Nome", "Endereço", "Cidade"}));
    });
}

TEST_F(ListaPessoasTest, ATitleClickSortsAscendingThenDescendingThenAscending)
{
    abre([&](TFrListaPessoas& f) {
        titulo(f, 3);   // nothing while the list is closed
        EXPECT_EQ(f.CdLista.rowCount(), 0);
        localiza(f, QString());
        titulo(f, 3);
        EXPECT_EQ(f.CdLista.value(0, QStringLiteral("cidade")).toString(), QStringLiteral("Amparo"));
        titulo(f, 3);
        EXPECT_EQ(f.CdLista.value(0, QStringLiteral("cidade")).toString(), QStringLiteral("Santos"));
        EXPECT_EQ(grade(f)->currentRecord(), 0);   // the list shows its first row
        titulo(f, 3);
        EXPECT_EQ(f.CdLista.value(0, QStringLiteral("cidade")).toString(), QStringLiteral("Amparo"));
        // another column starts ascending, and so does the first one after it
        titulo(f, 0);
        // atual reads the selected row, so this checks the selection as well as the order: person
        // 1 on top ascending, then 5 descending.
        EXPECT_EQ(atual(f), 1);
        titulo(f, 0);
        EXPECT_EQ(atual(f), 5);
        // Cidade was last left ascending. Had its old direction been remembered, this click would
        // turn it round and put Santos first.
        titulo(f, 3);
        EXPECT_EQ(f.CdLista.value(0, QStringLiteral("cidade")).toString(), QStringLiteral("Amparo"));
        // a new search drops the sort: name order, and the next click is ascending
        localiza(f, QString());
        // -1 stands for no sorted column. Without this reset the click below would count as a
        // second one on Cidade and sort descending.
        EXPECT_EQ(f.OldColumn, -1);
        EXPECT_EQ(nomes(f).first(), QStringLiteral("ana souza"));
        titulo(f, 3);
        EXPECT_EQ(f.CdLista.value(0, QStringLiteral("cidade")).toString(), QStringLiteral("Amparo"));
    });
}

TEST_F(ListaPessoasTest, AlterOpensThePersonThenRelistsAndLocatesHim)
{
    // Filled inside the register's script and checked after the list has closed; the starting -1
    // makes the test fail if that script never ran.
    QString quem, carregado;
    int tag = -1;
    abre([&](TFrListaPessoas& f) {
        localiza(f, QStringLiteral("silva"));
        // The search gives Marcos Silva at 0 and SILVANA Prado at 1, so this selects person 3.
        grade(f)->setCurrentRecord(1);   // SILVANA Prado
        // The answer and the register's script are queued before the click on BuEditar, because
        // the register opens and finishes inside that click.
        env.dialogs.answer(Dlg::Yes);
        forms.then<TFrCliente>([&](TFrCliente& c) {
            tag = c.Tag;
            quem = c.QuemChamou;
            auto* nome = child<QLineEdit>(&c, "EdNome");
            carregado = nome->text();
            nome->selectAll();
            // The new name still contains "silva", so she stays in the list but moves from row 1
            // to row 0. Keeping the old row number would select Marcos Silva, so she has to be
            // located by id.
            Drive::type(nome, QStringLiteral("Ana Silva Prado"));
            Drive::click(child<QPushButton>(&c, "BuIncluir"));
        });
        Drive::click(botao(f, "BuEditar"));
        EXPECT_EQ(nomes(f), (QStringList{"Ana Silva Prado", "Marcos Silva"}));
        EXPECT_EQ(atual(f), 3);
        EXPECT_TRUE(grade(f)->hasFocus());
    });
    // Tag hands the register the id of the person to load; QuemChamou tells it who opened it.
    EXPECT_EQ(tag, 3);
    EXPECT_EQ(quem, QStringLiteral("LISTA"));
    EXPECT_EQ(carregado, QStringLiteral("SILVANA Prado"));
}

TEST_F(ListaPessoasTest, ADoubleClickOpensOnlyWhileAlterIsEnabled)
{
    abre([&](TFrListaPessoas& f) {
        // Calls the handler directly, so it must check the state of Alter itself: first with no
        // list, then with an empty one. The check on forms.shown proves that neither opened the
        // register.
        f.DBGrid1DblClick();   // no list yet
        localiza(f, QStringLiteral("ninguém"));
        f.DBGrid1DblClick();
        EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrListaPessoas")});
        localiza(f, QStringLiteral("Bruno"));
        forms.then([](Form&) {});
        f.DBGrid1DblClick();
        EXPECT_EQ(forms.shown.last(), QStringLiteral("FrCliente"));
        EXPECT_EQ(atual(f), 4);
    });
}

TEST_F(ListaPessoasTest, NewRelistsAndLocatesTheSavedPersonOnly)
{
    int tagEntrada = -1;
    abre([&](TFrListaPessoas& f) {
        localiza(f, QStringLiteral("silva"));
        // closed without saving: the list stays as it was
        forms.then([](Form& c) { c.close(); });
        Drive::click(botao(f, "BuNovo"));
        EXPECT_EQ(nomes(f), (QStringList{"Marcos Silva", "SILVANA Prado"}));
        forms.then<TFrCliente>([&](TFrCliente& c) {
            tagEntrada = c.Tag;
            auto* nome = child<QLineEdit>(&c, "EdNome");
            Drive::focus(nome);
            // The register opens blank for a new person, so nothing has to be selected before
            // typing.
            Drive::type(nome, QStringLiteral("Zeca Silva"));
            Drive::click(child<QPushButton>(&c, "BuIncluir"));
        });
        Drive::click(botao(f, "BuNovo"));
        EXPECT_EQ(nomes(f), (QStringList{"Marcos Silva", "SILVANA Prado", "Zeca Silva"}));
        // The sample people use ids 1 to 5, so the new one gets 6 and is the one selected after
        // the relist.
        EXPECT_EQ(atual(f), 6);
        EXPECT_EQ(registros(f), QStringLiteral("3"));
    });
    // A Tag of 0 opens the register for a new person, where Alter passes an existing id.
    EXPECT_EQ(tagEntrada, 0);
    // each showing starts with a closed list and an empty filter
    abre([&](TFrListaPessoas& f) {
        // The filter "silva" and its three rows from the first showing must be gone.
        EXPECT_EQ(f.CdLista.rowCount(), 0);
        EXPECT_TRUE(child<QLineEdit>(&f, "EdDescricao")->text().isEmpty());
        EXPECT_FALSE(botao(f, "BuEditar")->isEnabled());
    });
}

} // namespace
