// Every table a form edits through TableRecord (titles, payables, cash book
// movements, registers, clients, situations, origins, users, the chart of
// accounts): a change another installation makes between the load and the
// save or the delete is refused, and nothing is written over it or deleted.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"

#include <gtest/gtest.h>

namespace {

// Drives TableRecord on the data module's connection while a second connection to the same
// database file plays the other installation. A list of cases supplies the SQL and the column
// names, and one loop takes each case through a refused save, a repeated save that goes through, a
// refused delete and a repeated delete that goes through. A refusal counts only when it arrives as
// a DbError whose stale() is true, and the row is read back after it to see what the database
// really holds. The order of the steps matters: there is a conflict only if the other connection
// writes after this one has loaded the row.
class EdicaoGuardada : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The second connection comes last because it opens by its path the file in env's folder,
        // with the same test password.
        usaBancoAtualizado(env);
        env.createDm();
        outra.setDatabaseFile(env.path(QStringLiteral("Cheques.her")));
        outra.setPassword(QString::fromLatin1(TestEnv::Senha));
        outra.open();
    }
    void TearDown() override { outra.close(); }

    // Declared before env, so the fixed clock is in place while env is built and until env is
    // destroyed.
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    Connection outra{QStringLiteral("outra-instalacao")};
};

} // namespace

TEST_F(EdicaoGuardada, EveryEditedTableRefusesARowChangedByAnotherInstallationSinceItWasLoaded)
{
    // The shown and the written column of a case must differ, so that the conflict lies in a
    // column the save itself does not write. The inserted key must also be the highest of its
    // table, because the row is found again through max().
    struct Caso {
        const char* tabela;
        const char* chave;
        const char* linha;      // the row as both installations see it first
        const char* mostrada;   // a column the form shows
        const char* escrita;    // the column the form writes, and its new value
        const char* valor;
        const char* outraMuda;  // the other installation's change of the shown column
        // Written as shown|written. For TITULO, "Bia|10" means that the other installation's name
        // stayed and that the refused value 20 never reached the row.
        const char* depois;     // the shown and written columns after the refused save
        // Must differ from what outraMuda left, so that the row really changes a second time: Nome
        // goes Ana, Bia, Carla, and IN_PAGO goes N, S, N.
        const char* outraMudaDeNovo;   // its change of the same column before a delete
    };
    const Caso casos[] = {
        {"TITULO", "ID_TIT", "INSERT INTO TITULO (ID_TIT, NUM_TIT, Nome, Valor) VALUES (900, 'T900', 'Ana', 10)", "Nome",
         "Valor", "20", "UPDATE TITULO SET Nome = 'Bia' WHERE ID_TIT = 900", "Bia|10",
         "UPDATE TITULO SET Nome = 'Carla' WHERE ID_TIT = 900"},
        {"LANCAMENTOS", "ID_LANCAMENTO",
         "INSERT INTO LANCAMENTOS (ID_LANCAMENTO, DT_VENCIMENTO, NRO_DOCUMENTO, VALOR, IN_PAGO) "
         "VALUES (900, '2024-03-20 00:00:00', 'D1', 10, 'N')",
         "IN_PAGO", "VALOR", "20", "UPDATE LANCAMENTOS SET IN_PAGO = 'S' WHERE ID_LANCAMENTO = 900", "S|10",
         "UPDATE LANCAMENTOS SET IN_PAGO = 'N' WHERE ID_LANCAMENTO = 900"},
        {"MOV_CAIXA", "COD_CAIXA", "INSERT INTO MOV_CAIXA (COD_CAIXA, DESC_CAIXA, NUM_CONTA) VALUES (90, 'Caixa', '1')",
         "NUM_CONTA", "DESC_CAIXA", "Banco", "UPDATE MOV_CAIXA SET NUM_CONTA = '2' WHERE COD_CAIXA = 90", "2|Caixa",
         "UPDATE MOV_CAIXA SET NUM_CONTA = '3' WHERE COD_CAIXA = 90"},
        {"MOVCONTAS", "ID_MOVCONTAS",
         "INSERT INTO MOVCONTAS (ID_MOVCONTAS, HISTORICO, VLRENTRADA) VALUES (900, 'Venda', 10)", "VLRENTRADA",
         "HISTORICO", "Venda à vista", "UPDATE MOVCONTAS SET VLRENTRADA = 15 WHERE ID_MOVCONTAS = 900", "15|Venda",
         "UPDATE MOVCONTAS SET VLRENTRADA = 16 WHERE ID_MOVCONTAS = 900"},
        {"Cliente", "cod_cli", "INSERT INTO Cliente (cod_cli, nome, cidade) VALUES (900, 'Ana', 'Recife')", "cidade",
         "nome", "Ana Maria", "UPDATE Cliente SET cidade = 'Olinda' WHERE cod_cli = 900", "Olinda|Ana",
         "UPDATE Cliente SET cidade = 'Recife' WHERE cod_cli = 900"},
        {"Origem", "COD_ORI", "INSERT INTO Origem (COD_ORI, DESC_ORI, OBS_ORI) VALUES (9, 'Balcão', '')", "OBS_ORI",
         "DESC_ORI", "Loja", "UPDATE Origem SET OBS_ORI = 'fechada' WHERE COD_ORI = 9", "fechada|Balcão",
         "UPDATE Origem SET OBS_ORI = 'aberta' WHERE COD_ORI = 9"},
        {"SitCheque", "COD_SIT", "INSERT INTO SitCheque (COD_SIT, DESC_SIT, IN_LIMITE) VALUES (9, 'Nova', 0)",
         "IN_LIMITE", "DESC_SIT", "Outra", "UPDATE SitCheque SET IN_LIMITE = 1 WHERE COD_SIT = 9", "1|Nova",
         "UPDATE SitCheque SET IN_LIMITE = 0 WHERE COD_SIT = 9"},
        {"USUARIO", "COD_USU", "INSERT INTO USUARIO (COD_USU, NOME_USU, CHEA_USU) VALUES (9, 'Rui', 0)", "CHEA_USU",
         "NOME_USU", "Rui Lima", "UPDATE USUARIO SET CHEA_USU = 1 WHERE COD_USU = 9", "1|Rui",
         "UPDATE USUARIO SET CHEA_USU = 0 WHERE COD_USU = 9"},
        {"PLANOCONTAS", "COD_CDC",
         "INSERT INTO PLANOCONTAS (COD_CDC, MASC_CDC, DESC_CDC, NIVEL_CDC) VALUES (900, '9', 'Outras', 1)", "MASC_CDC",
         "DESC_CDC", "Diversas", "UPDATE PLANOCONTAS SET MASC_CDC = '8' WHERE COD_CDC = 900", "8|Outras",
         "UPDATE PLANOCONTAS SET MASC_CDC = '7' WHERE COD_CDC = 900"},
    };
    // Reads the two columns of the row with the highest key, which is the case's own row as long
    // as it exists. After the delete goes through it would pick another row, so the last check
    // searches by the saved id instead.
    const auto linhaFinal = [](const Caso& c) {
        return Consulta::linhas(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = (SELECT max(%4) FROM %3)")
                                    .arg(QString::fromLatin1(c.mostrada), QString::fromLatin1(c.escrita),
                                         QString::fromLatin1(c.tabela), QString::fromLatin1(c.chave)));
    };
    for (const Caso& c : casos) {
        const QString nome = QString::fromLatin1(c.tabela);
        // Row texts and values are decoded as UTF-8 because some carry accents, such as 'Balcão';
        // table and column names are plain ASCII.
        env.exec(QString::fromUtf8(c.linha));
        TableRecord r(nome, QString::fromLatin1(c.chave), &env.dm().ADOConnection1);
        const QString chave = QString::fromLatin1(c.chave);
        r.open(QStringLiteral("WHERE %1 = (SELECT max(%1) FROM %2)").arg(chave, nome));
        ASSERT_EQ(r.recordCount(), 1) << c.tabela;
        // The result is dropped on purpose: the read stands for the form displaying the column.
        r.field(QString::fromLatin1(c.mostrada));   // shown
        r.edit();
        r.setField(QString::fromLatin1(c.escrita), QString::fromUtf8(c.valor));
        // Runs between the load and post(), so the record still holds the old value of the shown
        // column.
        Query(QString::fromUtf8(c.outraMuda), &outra).exec();
        // Stays false both when post() succeeds and when it fails for a reason other than a stale
        // row, so either outcome fails the check below.
        bool recusado = false;
        try {
            r.post();
        } catch (const DbError& e) {
            recusado = e.stale();
        }
        EXPECT_TRUE(recusado) << c.tabela;
        EXPECT_EQ(linhaFinal(c), QStringList{QString::fromUtf8(c.depois)}) << c.tabela;
        // loaded again, the same change goes through
        r.cancel();
        // The refused edit is dropped first; the reload then brings in the other installation's
        // value, and the next edit starts from the row as it now is.
        r.refresh();
        r.edit();
        r.setField(QString::fromLatin1(c.escrita), QString::fromUtf8(c.valor));
        EXPECT_NO_THROW(r.post()) << c.tabela;

        // the delete: the other installation changes the shown column after
        // this one loaded the row; refused, the row there and the edit kept
        r.refresh();
        r.field(QString::fromLatin1(c.mostrada));
        // Kept now because the record can no longer supply its key once the row is deleted.
        const QVariant id = r.field(chave).value();
        r.edit();
        // A pending value that was never saved, used as a marker: finding "9" again after the
        // refused delete shows that the edit survived.
        r.setField(QString::fromLatin1(c.escrita), QStringLiteral("9"));
        Query(QString::fromUtf8(c.outraMudaDeNovo), &outra).exec();
        // Taken after the other installation's update and before remove(), so an equal result
        // afterwards means that the refused delete touched nothing.
        const QStringList mudada = linhaFinal(c);
        recusado = false;
        try {
            r.remove();
        } catch (const DbError& e) {
            recusado = e.stale();
        }
        EXPECT_TRUE(recusado) << c.tabela;
        EXPECT_EQ(linhaFinal(c), mudada) << c.tabela;
        // A refused delete must not end the edit: the user keeps both the edit state and what was
        // typed.
        EXPECT_EQ(r.state(), TableRecord::State::Edit) << c.tabela;
        EXPECT_EQ(r.field(QString::fromLatin1(c.escrita)).asString(), QStringLiteral("9")) << c.tabela;
        // loaded again, unchanged since: deleted
        r.cancel();
        r.refresh();
        r.field(QString::fromLatin1(c.mostrada));
        EXPECT_NO_THROW(r.remove()) << c.tabela;
        // Asked through the second connection, so the row must be gone for the other installation
        // too, not just for the one that deleted it.
        Query resta(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :id").arg(nome, chave), &outra);
        resta.setParam(QStringLiteral("id"), id);
        resta.open();
        EXPECT_TRUE(resta.isEmpty()) << c.tabela;
    }
}
