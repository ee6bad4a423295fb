/*
 * Drives a pair of lists, origin and destination, whose rows are moved by buttons or double
 * clicks. The fixture builds the window, the two grids and the totals, hands them to ListaEscolha
 * and loads rows through a real query. Each test then clicks and compares row ids, current
 * records, button states and totals. A row sits in one list at a time and keeps the order of due
 * date, then name, whichever list it is in.
 */
#include "Consultas.h"
#include "TestEnv.h"
#include "base/Formats.h"
#include "base/db/MemTableModel.h"
#include "base/db/Query.h"
#include "base/ui/DbGrid.h"
#include "base/ui/ListaEscolha.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Holds the whole screen for one test. GoogleTest builds a new fixture for each test, so no rows
// or button states carry over.
class ListaEscolhaTest : public ::testing::Test {
protected:
    ListaEscolhaTest()
    {
        // Comes before anything else because carrega() runs a query, which needs the database set
        // up.
        env.createDm();
        for (QPushButton** b : {&incluir, &incluirTodos, &excluir, &excluirTodos, &alterar, &depositar})
            *b = new QPushButton(&janela);
        origem = new DbGrid(&janela);
        destino = new DbGrid(&janela);
        totalOrigem = new QLineEdit(&janela);
        totalDestino = new QLineEdit(&janela);
        ListaEscolha::Controles c;
        c.gradeOrigem = origem;
        c.gradeDestino = destino;
        c.incluir = incluir;
        c.incluirTodos = incluirTodos;
        c.excluir = excluir;
        c.excluirTodos = excluirTodos;
        // These buttons have no click of their own in the tests; they must be enabled and disabled
        // along with incluir and excluir.
        c.seguemIncluir = {alterar};
        c.seguemExcluir = {depositar};
        c.totalOrigem = totalOrigem;
        c.totalDestino = totalDestino;
        lista = new ListaEscolha(c, &janela);
        std::vector<MemColumn> cols;
        // The columns are given in another order than the query's fields, so values have to be
        // matched by name.
        for (auto [nome, tipo] : {std::pair{"Vencimento", ColType::DateTime}, std::pair{"Nome", ColType::String},
                                  std::pair{"Valor", ColType::Money}, std::pair{"ID", ColType::Integer}}) {
            MemColumn m;
            m.name = QString::fromLatin1(nome);
            m.type = tipo;
            cols.push_back(m);
        }
        // After the columns come the fields that order the rows, the key field and the field that
        // is totalled.
        lista->definirColunas(cols, {QStringLiteral("Vencimento"), QStringLiteral("Nome")}, QStringLiteral("ID"),
                              QStringLiteral("Valor"));
        janela.show();
    }

    // rows: id, due date, name, value
    void carrega(const QString& valores)
    {
        // SQLite names the fields of a bare VALUES list column1, column2 and so on; the aliases
        // give them the names the lists expect.
        Query q(QStringLiteral("SELECT column1 AS ID, column2 AS Vencimento, column3 AS Nome, column4 AS Valor "
                               "FROM (VALUES %1)").arg(valores));
        q.open();
        lista->carregar(q);
    }
    void carregaCinco()
    {
        // Ids 1 and 3 share a due date, so the name decides between them: 'a' of id 3 comes before
        // 'b' of id 1.
        carrega("(1, '2024-03-02 00:00:00', 'b', 10.5), (2, '2024-03-01 00:00:00', 'z', 20), "
                "(3, '2024-03-02 00:00:00', 'a', 30), (4, '2024-03-05 00:00:00', 'c', 40), "
                "(5, '2024-03-03 00:00:00', 'd', 50)");
    }
    // Ids in row order, joined by commas, so that one comparison covers both which rows are there
    // and their order. An empty table gives an empty text.
    static QString ids(const MemTable& t)
    {
        QStringList r;
        for (int i = 0; i < t.rowCount(); ++i)
            r << t.value(i, QStringLiteral("ID")).toString();
        return r.join(QLatin1Char(','));
    }
    // enabled state of incluir, incluirTodos, alterar | excluir, excluirTodos, depositar
    QString botoes() const
    {
        auto b = [](QWidget* w) { return w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0'); };
        return QString() + b(incluir) + b(incluirTodos) + b(alterar) + QLatin1Char('|') + b(excluir) +
               b(excluirTodos) + b(depositar);
    }

    // Declared before the window, so it is destroyed after it: the widgets go while the
    // environment still stands.
    TestEnv env;
    QWidget janela;
    // Owned by the window through their parent; the constructor fills these pointers.
    QPushButton *incluir, *incluirTodos, *excluir, *excluirTodos, *alterar, *depositar;
    DbGrid *origem, *destino;
    QLineEdit *totalOrigem, *totalDestino;
    ListaEscolha* lista;
};

TEST_F(ListaEscolhaTest, ButtonsFollowWhetherEachListHasRows)
{
    EXPECT_EQ(botoes(), "000|000");
    carrega("(1, '2024-03-01 00:00:00', 'a', 1), (2, '2024-03-02 00:00:00', 'b', 2)");
    EXPECT_EQ(botoes(), "111|000");
    incluir->click();
    EXPECT_EQ(botoes(), "111|111");
    // The second of two rows leaves, so the origin is empty and its three buttons go off.
    incluir->click();
    EXPECT_EQ(botoes(), "000|111");
    excluir->click();
    EXPECT_EQ(botoes(), "111|111");
    excluirTodos->click();
    EXPECT_EQ(botoes(), "111|000");
    // The origin still has two rows here; desabilitar() overrides that.
    lista->desabilitar();
    EXPECT_EQ(botoes(), "000|000");
    lista->limpar();
    EXPECT_EQ(botoes(), "000|000");
    EXPECT_EQ(lista->origem().rowCount(), 0);
}

TEST_F(ListaEscolhaTest, AMovedRowTakesItsPlaceInTheOrderAndTheNextRowBecomesCurrent)
{
    carregaCinco();
    EXPECT_EQ(ids(lista->origem()), "2,3,1,5,4");   // due date, then name
    EXPECT_EQ(totalOrigem->text(), "R$ 150,50");
    origem->setCurrentRecord(1);   // 3
    incluir->click();
    EXPECT_EQ(ids(lista->origem()), "2,1,5,4");
    EXPECT_EQ(origem->currentRecord(), 1);   // 1, the next one
    // Moves id 1, which became current after id 3 left. The origin is then 2,5,4.
    incluir->click();
    origem->setCurrentRecord(0);   // 2
    incluir->click();
    // They were moved in the order 3, 1, 2, yet stand by due date and name.
    EXPECT_EQ(ids(lista->destino()), "2,3,1");
    EXPECT_EQ(destino->currentRecord(), 0);  // the row just moved
    // 20 + 30 + 10.50, while 50 + 40 stay in the origin.
    EXPECT_EQ(totalDestino->text(), "R$ 60,50");
    EXPECT_EQ(totalOrigem->text(), "R$ 90,00");
    // the last row moved: the new last one is current
    origem->setCurrentRecord(1);
    incluir->click();
    EXPECT_EQ(ids(lista->origem()), "5");
    EXPECT_EQ(origem->currentRecord(), 0);
    // Id 4 has the latest due date, so it is the last of 2,3,1,4.
    destino->setCurrentRecord(3);   // 4
    excluir->click();
    EXPECT_EQ(ids(lista->origem()), "5,4");
    EXPECT_EQ(ids(lista->destino()), "2,3,1");
}

TEST_F(ListaEscolhaTest, IncludingAllResetsEachGridOnce)
{
    carregaCinco();
    // The spies are attached after the load, so its resets are not counted.
    QSignalSpy resetOrigem(origem->memModel(), &QAbstractItemModel::modelReset);
    QSignalSpy resetDestino(destino->memModel(), &QAbstractItemModel::modelReset);
    QSignalSpy mudou(lista, &ListaEscolha::mudou);
    incluirTodos->click();
    EXPECT_EQ(resetOrigem.count(), 1);
    EXPECT_EQ(resetDestino.count(), 1);
    // One signal for the whole move, not one for each of the five rows.
    EXPECT_EQ(mudou.count(), 1);
    EXPECT_EQ(ids(lista->origem()), "");
    EXPECT_EQ(ids(lista->destino()), "2,3,1,5,4");
    EXPECT_EQ(origem->memModel()->rowCount(), 0);
    EXPECT_EQ(destino->memModel()->rowCount(), 5);
    EXPECT_EQ(totalDestino->text(), "R$ 150,50");
    EXPECT_EQ(totalOrigem->text(), "R$ 0,00");
    excluirTodos->click();
    EXPECT_EQ(resetOrigem.count(), 2);
    EXPECT_EQ(ids(lista->origem()), "2,3,1,5,4");
    // every field came back
    EXPECT_EQ(lista->origem().value(2, QStringLiteral("Nome")).toString(), "b");
    EXPECT_EQ(Formats::money(Currency::fromVariant(lista->origem().value(2, QStringLiteral("Valor")))), "R$ 10,50");
}

TEST_F(ListaEscolhaTest, ADoubleClickMovesOnlyWhenItsButtonIsEnabled)
{
    carregaCinco();
    // The destination is empty, so excluir is disabled and the double click must do nothing, even
    // with an invalid index.
    emit destino->doubleClicked(QModelIndex());   // nothing picked yet
    EXPECT_EQ(lista->destino().rowCount(), 0);
    emit origem->doubleClicked(origem->memModel()->index(0, 0));
    EXPECT_EQ(ids(lista->destino()), "2");
    emit destino->doubleClicked(destino->memModel()->index(0, 0));
    EXPECT_EQ(ids(lista->destino()), "");
    EXPECT_EQ(lista->origem().rowCount(), 5);
    lista->desabilitar();
    // The origin has five rows, but its button was just disabled, so nothing moves.
    emit origem->doubleClicked(origem->memModel()->index(0, 0));
    EXPECT_EQ(lista->destino().rowCount(), 0);
}

TEST_F(ListaEscolhaTest, ALoadEmptiesThePickedListAndARowIsFoundAgainByItsKey)
{
    carregaCinco();
    incluirTodos->click();
    // The second load replaces both lists: the five rows picked before must not stay in the
    // destination.
    carrega("(7, '2024-03-01 00:00:00', 'x', 1), (8, '2024-03-02 00:00:00', 'y', 2)");
    EXPECT_EQ(ids(lista->destino()), "");
    EXPECT_EQ(ids(lista->origem()), "7,8");
    EXPECT_TRUE(lista->localizarOrigem(8));
    EXPECT_EQ(origem->currentRecord(), 1);
    // Id 1 belonged to the earlier load, so the search fails.
    EXPECT_FALSE(lista->localizarOrigem(1));
}

} // namespace
