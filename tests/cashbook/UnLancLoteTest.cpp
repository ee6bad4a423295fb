// The batch grid: a row corrected here is written guarded by the row as listed.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/Query.h"
#include "cashbook/UnLancLote.h"

#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The two rows differ in key, due date, document number and instalment but share ID_LOTE 77, so
// abrirLote(77) lists them as grid rows 0 and 1.
class LancLote : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.exec("INSERT INTO LANCAMENTOS (ID_LANCAMENTO, DT_VENCIMENTO, NRO_DOCUMENTO, VALOR, DS_LANCAMENTO, "
                 "NR_PARCELA, ID_LOTE, IN_PAGO) VALUES "
                 "(901, '2024-04-10 00:00:00', 'D1', 100, 'Aluguel', 1, 77, 'N'),"
                 "(902, '2024-05-10 00:00:00', 'D2', 100, 'Aluguel', 2, 77, 'N')");
    }
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    ScriptedForms forms;
};

} // namespace

TEST_F(LancLote, ARowChangedByAnotherInstallationSinceTheListingIsNotWrittenOver)
{
    // A second connection to the same database file, under its own name, stands for the other
    // installation: what it writes bypasses the form, which still holds the row as it listed it.
    Connection outra(QStringLiteral("outra-instalacao"));
    outra.setDatabaseFile(env.path(QStringLiteral("Cheques.her")));
    outra.setPassword(QString::fromLatin1(TestEnv::Senha));
    outra.open();
    TFrLancLote& f = Forms::get<TFrLancLote>();
    f.abrirLote(77);
    auto* g = Drive::child<QTableWidget>(&f, "DBGrid1");
    ASSERT_EQ(g->rowCount(), 2);
    // a row no one else touched is written
    g->item(1, 4)->setText(QStringLiteral("Aluguel maio"));
    EXPECT_TRUE(f.gravarLinha(1));
    EXPECT_EQ(Consulta::texto("SELECT DS_LANCAMENTO FROM LANCAMENTOS WHERE ID_LANCAMENTO = 902"),
              QStringLiteral("Aluguel maio"));
    // and again after its own write
    g->item(1, 4)->setText(QStringLiteral("Aluguel de maio"));
    // The guard has to move on with the form's own writes. The file now holds 'Aluguel maio';
    // compared with the 'Aluguel' first listed, this second correction would be refused.
    EXPECT_TRUE(f.gravarLinha(1));
    EXPECT_TRUE(env.dialogs.texts().isEmpty());

    // the other installation corrects the first row's value meanwhile
    Query(QStringLiteral("UPDATE LANCAMENTOS SET VALOR = 120 WHERE ID_LANCAMENTO = 901"), &outra).exec();
    g->item(0, 4)->setText(QStringLiteral("Aluguel abril"));
    // The user edited the description while the other side changed the amount. The refusal
    // therefore shows that the guard covers a column the user did not touch: listed 100, now 120
    // in the file.
    EXPECT_FALSE(f.gravarLinha(0));
    EXPECT_EQ(env.dialogs.texts(), QStringList{TFrLancLote::MsgParcelaAlterada});
    EXPECT_EQ(Consulta::linhas("SELECT VALOR, DS_LANCAMENTO FROM LANCAMENTOS WHERE ID_LANCAMENTO = 901"),
              QStringList{QStringLiteral("120|Aluguel")});
    // listed again as it is now
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("120,00"));
    // The refused text 'Aluguel abril' is gone from the grid too, so the user corrects the row
    // again starting from its current contents.
    EXPECT_EQ(g->item(0, 4)->text(), QStringLiteral("Aluguel"));
    outra.close();
}
