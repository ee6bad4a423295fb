/*
 * Checks how menu actions are saved and removed in UsuarioMenu, starting from rows the fixture
 * inserts. A table of cases pairs each write with the rows it must leave; the loop runs it first
 * without a commit and then with one, compares the table as text and restores the rows for the
 * next case.
 */
#include "BancoAtualizado.h"
#include "TestEnv.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/Usuarios.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// UsuarioMenu is shared with other programs (ID_SISTEMA): saving touches this
// program's rows alone, removing a user takes every row of his.
class DadosUsuarios : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        insere();
    }
    void insere()
    {
        env.exec("INSERT INTO UsuarioMenu (COD_USU, Nome, Caption, ID_SISTEMA) VALUES "
                 "(2, 'AcSair', 'Sair', 1), (2, 'AcOutro', 'Outro', 2), (3, 'AcSair', 'Sair', 1)");
    }
    // One text per row, such as "2/1/AcSair"; the full ORDER BY keeps comparisons independent of
    // insertion order.
    QStringList linhas()
    {
        Query q(QStringLiteral("SELECT COD_USU, ID_SISTEMA, Nome FROM UsuarioMenu ORDER BY COD_USU, ID_SISTEMA, Nome"));
        q.open();
        QStringList l;
        for (; !q.eof(); q.next())
            l << QStringLiteral("%1/%2/%3").arg(q.field("COD_USU").asString(), q.field("ID_SISTEMA").asString(),
                                                q.field("Nome").asString());
        return l;
    }
    TestEnv env;
};

TEST_F(DadosUsuarios, SavingReplacesThisProgramsActionsAndRemovingTakesEveryRowOfTheUser)
{
    EXPECT_EQ(Usuarios::acoes(2), QStringList{"AcSair"});
    const QStringList inicio = linhas();
    // The second text of a gravarAcoes pair lands in Nome. Expected rows follow the order of
    // linhas(), so CadBancos precedes CadCheques though given after it.
    const struct {
        const char* caso;
        std::function<void(WriteTransaction&)> escrita;
        QStringList esperadas;
    } casos[] = {
        {"save", [](WriteTransaction& t) { Usuarios::gravarAcoes(t, 2, {{"Cheques", "CadCheques"}, {"Bancos", "CadBancos"}}); },
         {"2/1/CadBancos", "2/1/CadCheques", "2/2/AcOutro", "3/1/AcSair"}},
        {"save none", [](WriteTransaction& t) { Usuarios::gravarAcoes(t, 2, {}); }, {"2/2/AcOutro", "3/1/AcSair"}},
        {"remove", [](WriteTransaction& t) { Usuarios::removerAcoes(t, 2); }, {"3/1/AcSair"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            WriteTransaction t;
            c.escrita(t);
        }   // not committed: nothing stays
        EXPECT_EQ(linhas(), inicio);
        WriteTransaction t;
        c.escrita(t);
        t.commit();
        EXPECT_EQ(linhas(), c.esperadas);
        // The second write was committed, so the rows are put back by hand; the next case compares
        // with inicio again.
        env.exec("DELETE FROM UsuarioMenu");
        insere();
    }
}

} // namespace
