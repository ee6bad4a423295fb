// "Greatest code + 1" inside a write transaction: every numbered column, the
// code tables, and two installations that write on one file at the same time.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "DuasInstalacoes.h"
#include "TestEnv.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/Numeracao.h"
#include "core/TabelasCodigo.h"

#include <QString>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using Consulta::linhas;
using Consulta::texto;

TEST(Numeracao, EveryNumberedColumnIsGreatestPlusOne)
{
    TestEnv env;
    usaBancoAtualizado(env);
    TDM& dm = env.createDm();
    struct Caso {
        Numerado coluna;
        const char* tabela;
        const char* insere41;   // a row whose numbered column holds 41
    };
    const Caso casos[] = {
        {Numerado::OperacaoLog, "LogCheque", "INSERT INTO LogCheque (COD_OPERACAO) VALUES (41), (7), (NULL)"},
        {Numerado::LoteDesconto, "Cheque", "INSERT INTO Cheque (LoteDesconto) VALUES (NULL), (41), (3)"},
        {Numerado::Convenio, "Convenio", "INSERT INTO Convenio (COD_CON, NOME) VALUES (41, 'a'), (2, 'b')"},
        {Numerado::Bordero, "Bordero", "INSERT INTO Bordero (COD_BOR, DESC_BOR) VALUES (41, 'a'), (9, 'b')"},
        {Numerado::Cliente, "Cliente", "INSERT INTO Cliente (cod_cli, nome) VALUES (41, 'a'), (40, 'b')"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        EXPECT_EQ(Numeracao::tabela(c.coluna), QString::fromLatin1(c.tabela));
        {
            WriteTransaction t(&dm.ADOConnection1);
            EXPECT_EQ(Numeracao::proximo(t, c.coluna), 1);   // no row holds one
        }
        env.exec(QString::fromLatin1(c.insere41));
        WriteTransaction t(&dm.ADOConnection1);
        EXPECT_EQ(Numeracao::proximo(t, c.coluna), 42);
    }
}

TEST(Numeracao, CodeTablesAndRefusals)
{
    TestEnv env;
    usaBancoAtualizado(env);
    TDM& dm = env.createDm();
    const TabelaCodigo* sit = TabelasCodigo::cadastro("SitCheque", "COD_SIT", "DESC_SIT");
    const TabelaCodigo* banco = TabelasCodigo::cadastro("BANCO", "COD_BAN", "DESC_BAN");
    ASSERT_TRUE(sit && banco);
    WriteTransaction t(&dm.ADOConnection1);
    EXPECT_EQ(Numeracao::proximo(t, *sit), 5);   // after the four seeded situations
    EXPECT_THROW(Numeracao::proximo(t, *banco), DbError);   // bank codes are texts

    // a greatest value that is no number stops the numbering
    Query(QStringLiteral("INSERT INTO Bordero (COD_BOR, DESC_BOR) VALUES (7, 'sete')"), &dm.ADOConnection1).exec();
    Query(QStringLiteral("INSERT INTO LogCheque (COD_OPERACAO) VALUES ('x1')"), &dm.ADOConnection1).exec();
    try {
        Numeracao::proximo(t, Numerado::OperacaoLog);
        ADD_FAILURE() << "a text was numbered";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x1' não é um valor inteiro válido"));
    }
    EXPECT_EQ(Numeracao::proximo(t, Numerado::Bordero), 8);
    t.rollback();
    EXPECT_THROW(Numeracao::proximo(t, Numerado::Bordero), DbError);   // outside a write in progress
}

// Two installations on one file, each taking an operation number and writing
// its log rows under it, over and over at the same time.
TEST(Numeracao, TwoWritersOnOneFileNeverShareANumber)
{
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    constexpr int Operacoes = 40;
    const std::vector<std::string> erros = duasInstalacoes(env.path("Cheques.her"), [&](int n, Connection& c) {
        for (int i = 0; i < Operacoes; ++i) {
            WriteTransaction t(&c);
            const qint64 op = Numeracao::proximo(t, Numerado::OperacaoLog);
            std::this_thread::yield();   // the other one would read the same maximum now
            for (int linha = 0; linha < 2; ++linha) {
                Query ins(QStringLiteral("INSERT INTO LogCheque (Destino, COD_OPERACAO) VALUES (:d, :op)"), &c);
                ins.setParam("d", QStringLiteral("instalação %1").arg(n));
                ins.setParam("op", op);
                ins.exec();
            }
            t.commit();
        }
    });
    EXPECT_EQ(erros[0], "");
    EXPECT_EQ(erros[1], "");

    EXPECT_EQ(texto("SELECT count(*) FROM LogCheque"), QString::number(4 * Operacoes));
    EXPECT_EQ(texto("SELECT count(DISTINCT COD_OPERACAO) FROM LogCheque"), QString::number(2 * Operacoes));
    EXPECT_EQ(texto("SELECT max(COD_OPERACAO) FROM LogCheque"), QString::number(2 * Operacoes));
    // each number belongs to one installation's two rows
    EXPECT_EQ(linhas("SELECT COD_OPERACAO FROM LogCheque GROUP BY COD_OPERACAO "
                     "HAVING count(*) <> 2 OR count(DISTINCT Destino) <> 1"),
              QStringList());
}

TEST(Numeracao, AFailedOperationLeavesNothingAndFreesItsNumber)
{
    TestEnv env;
    usaBancoAtualizado(env);
    TDM& dm = env.createDm();
    env.exec("INSERT INTO Cheque (id, Valor) VALUES (1, 10)");
    env.exec("INSERT INTO LogCheque (ID_CHEQUE, COD_OPERACAO) VALUES (1, 41)");
    auto registra = [&](int idCheque) {
        WriteTransaction t(&dm.ADOConnection1);
        const int op = dm.getCodOperacaoLOG(t);
        Query up(QStringLiteral("UPDATE Cheque SET cod_sit = 2, Destino = 'Banco' WHERE id = 1"), &dm.ADOConnection1);
        up.exec();
        Query ins(QStringLiteral("INSERT INTO LogCheque (ID_CHEQUE, COD_OPERACAO) VALUES (:id, :op)"), &dm.ADOConnection1);
        ins.setParam("op", op);
        ins.setParam("id", 1);
        ins.exec();
        ins.setParam("id", idCheque);   // the second row of the operation
        ins.exec();
        t.commit();
        return op;
    };
    EXPECT_THROW(registra(99), DbError);   // no cheque 99: the reference refuses the second row
    EXPECT_EQ(linhas("SELECT ID_CHEQUE, COD_OPERACAO FROM LogCheque"), QStringList{"1|41"});
    EXPECT_EQ(linhas("SELECT cod_sit, Destino FROM Cheque"), QStringList{"-|-"});
    EXPECT_FALSE(dm.ADOConnection1.inTransaction());
    EXPECT_EQ(registra(1), 42);   // the number the failed one took is free again
    EXPECT_EQ(linhas("SELECT ID_CHEQUE, COD_OPERACAO FROM LogCheque ORDER BY ID_LOG"),
              (QStringList{"1|41", "1|42", "1|42"}));
}
