// The title's statements against the database file: reading by number and by
// key, the lists around a client, and the save of a new title with its
// outcomes (another installation taking the number between load and save, the
// emitter's client found or made by name).

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "DuasInstalacoes.h"
#include "FusoHorario.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"
#include "portfolio/Titulos.h"

#include <gtest/gtest.h>

namespace {

using Consulta::linhas;
using Consulta::valor;

class TitulosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // Ana is there once and Bruno twice, so a search by name can find one client, several or
        // none.
        env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana'), (2, 'Bruno'), (3, 'Bruno'), (4, 'Davi')");
        // Number 100 belongs to two clients' titles. Title 2 has the higher key but the earlier
        // issue date, so picking Ana's last title by issue date would give a different answer from
        // the one expected.
        env.exec("INSERT INTO TITULO (ID_TIT, COD_CLI, NUM_TIT, nome, CPF, CNPJ, Valor, COD_SIT, Emissao, Vencimento) "
                 "VALUES (1, 1, '100', 'Ana Emitente', ' 111 ', NULL, 100, 1, '2024-03-15 00:00:00', "
                 "'2024-04-01 00:00:00'),"
                 "(2, 1, '101', 'Ana Nova', NULL, '22', 50, 2, '2024-03-14 00:00:00', '2024-05-01 00:00:00'),"
                 "(3, 4, '100', 'Davi', NULL, NULL, 10, 1, '2024-03-15 00:00:00', '2024-04-10 00:00:00')");
    }

    // Joins one column in row order, so the comparisons check the sorting as well as the values.
    static QString coluna(const MemTable& t, const char* c)
    {
        QStringList r;
        for (int i = 0; i < t.rowCount(); ++i)
            r << t.value(i, QLatin1String(c)).toString();
        return r.join(QLatin1Char(','));
    }

    // Declared before env, so the clock is already fixed when the database is set up and is
    // released after it. The day is the issue date of titles 1 and 3.
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
};

TEST_F(TitulosTest, ATitleIsFoundByItsNumberAndByItsKey)
{
    TableRecord r(QStringLiteral("TITULO"), QStringLiteral("ID_TIT"));
    Titulos::abrirPorNumero(r, QStringLiteral("100"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.field(QStringLiteral("ID_TIT")).asInteger(), 1);   // the number twice: the lowest key
    EXPECT_TRUE(Titulos::abrirPorId(r, 3));
    EXPECT_EQ(r.field(QStringLiteral("nome")).asString(), QStringLiteral("Davi"));
    // A missing key is reported by the return value; it does not throw.
    EXPECT_FALSE(Titulos::abrirPorId(r, 99));

    const auto em = Titulos::ultimoEmitente(1);
    ASSERT_TRUE(em);
    // The emitter comes from title 2, whose null CPF reads as an empty string, hence the two bars
    // side by side.
    EXPECT_EQ(em->nome + QLatin1Char('|') + em->cpf + QLatin1Char('|') + em->cnpj, QStringLiteral("Ana Nova||22"));
    // Client 2 exists but has no title, so there is no emitter to offer.
    EXPECT_FALSE(Titulos::ultimoEmitente(2));
}

TEST_F(TitulosTest, TheListsAroundAClient)
{
    MemTable lista, t, juro;
    Titulos::listarDoCliente(lista, 1);
    EXPECT_EQ(coluna(lista, "NUM_TIT"), QStringLiteral("101,100"));
    Titulos::totaisPorSituacao(t, 1);
    // One row per situation with its count and sum: one pending title of 100 and one received of
    // 50.
    EXPECT_EQ(coluna(t, "DESC_SIT") + QLatin1Char('/') + coluna(t, "NTitulos") + QLatin1Char('/') + coluna(t, "Valores"),
              QStringLiteral("Pendente,Recebido/1,1/100,50"));
    // emitted today, also where summer time skips midnight
    Titulos::juroDeHoje(juro, 1);
    // Title 3 was issued on the same day but belongs to client 4, so it must not appear.
    EXPECT_EQ(coluna(juro, "NUM_TIT"), QStringLiteral("100"));
    {
        FusoHorario fuso("America/Sao_Paulo");
        // Overrides the fixture's clock until the end of the block.
        ScopedClock verao(QDate(2018, 11, 4), QTime(9, 0));
        env.exec("UPDATE TITULO SET Emissao = '2018-11-04 00:00:00' WHERE ID_TIT = 2");
        // Fills the same table again: the rows of the previous call must be replaced, or 100 would
        // still be listed.
        Titulos::juroDeHoje(juro, 1);
        EXPECT_EQ(coluna(juro, "NUM_TIT"), QStringLiteral("101"));
    }
}

TEST_F(TitulosTest, ANewTitleIsSavedUnlessItsNumberWasTakenAndGetsTheEmittersClient)
{
    Connection outra(QStringLiteral("outra"));
    abrirOutraInstalacao(outra, env.path(QStringLiteral("Cheques.her")));
    // Each case tells who the title's client should be: a given key, "novo" for one made during
    // the save, or empty when nothing is saved.
    struct Caso {
        const char* nome;
        const char* numero;
        const char* semCliente;   // the emitter's name when no client is chosen ("" with a client)
        bool tomadoPorOutra;
        Titulos::Gravacao esperado;
        const char* cliente;      // the title's client: "novo" for a new one
    };
    const Caso casos[] = {
        {"com cliente", "200", "", false, Titulos::Gravacao::Gravada, "1"},
        {"número tomado por outra estação", "201", "Ana", true, Titulos::Gravacao::JaExiste, ""},
        {"um cliente do nome", "202", "Ana", false, Titulos::Gravacao::Gravada, "1"},
        {"dois clientes do nome", "203", "Bruno", false, Titulos::Gravacao::Gravada, "novo"},
        {"nenhum cliente do nome", "204", "Eva", false, Titulos::Gravacao::Gravada, "novo"},
    };
    for (const Caso& c : casos) {
        // Counted anew for each case, because cases that make a client leave it in the table for
        // those that follow.
        const int clientes = valor("SELECT count(*) FROM Cliente").toInt();
        TableRecord r(QStringLiteral("TITULO"), QStringLiteral("ID_TIT"));
        // The condition is false for all rows, so the record opens empty and the appended row is
        // the one saved.
        r.open(QStringLiteral("WHERE 0"));
        r.append();
        r.setField(QStringLiteral("NUM_TIT"), QString::fromLatin1(c.numero));
        r.setField(QStringLiteral("Valor"), 10);
        if (!*c.semCliente)
            r.setField(QStringLiteral("COD_CLI"), 1);
        if (c.tomadoPorOutra) {
            // Runs after the new title was prepared and before the transaction starts, the moment
            // in which another installation can take the number. Its Valor of 5 tells its row from
            // the test's own, which has 10.
            Query q(QStringLiteral("INSERT INTO TITULO (NUM_TIT, Valor) VALUES (:n, 5)"), &outra);
            q.setParam(QStringLiteral("n"), QString::fromLatin1(c.numero));
            q.exec();
        }
        qint64 novo = 0;
        WriteTransaction t;
        const Titulos::Gravacao g = Titulos::gravarNovo(t, r, QString::fromUtf8(c.semCliente), &novo);
        // gravarNovo works inside the caller's transaction and reports the outcome; ending the
        // transaction is up to the caller, with a rollback when the number exists already.
        if (g == Titulos::Gravacao::Gravada)
            t.commit();
        else
            t.rollback();
        EXPECT_EQ(g, c.esperado) << c.nome;
        const QStringList salvo = linhas(
            QStringLiteral("SELECT COD_CLI FROM TITULO WHERE NUM_TIT = '%1' AND Valor = 10").arg(QLatin1String(c.numero)));
        const QString cliente = QString::fromLatin1(c.cliente);
        const bool clienteNovo = cliente == QLatin1String("novo");
        // A client found by name must be reused, so the count grows by one just for "novo". Two
        // clients called Bruno leave the choice open, and a third is made instead of picking one.
        EXPECT_EQ(valor("SELECT count(*) FROM Cliente").toInt(), clientes + (clienteNovo ? 1 : 0)) << c.nome;
        if (cliente.isEmpty()) {
            EXPECT_TRUE(salvo.isEmpty()) << c.nome;
            continue;
        }
        ASSERT_EQ(salvo.size(), 1) << c.nome;
        // For a new client the key handed back through novo must be the one stored in the title.
        EXPECT_EQ(salvo[0], clienteNovo ? QString::number(novo) : cliente) << c.nome;
        if (clienteNovo) {
            EXPECT_EQ(linhas(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = %1").arg(novo)),
                      QStringList{QString::fromUtf8(c.semCliente)})
                << c.nome;
        }
    }
}

} // namespace
