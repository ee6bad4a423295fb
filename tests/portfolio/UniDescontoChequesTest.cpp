// Discount batches: the interest of a discount, the batch saved in one write
// transaction (also from two installations at once), the form's buttons, the report.

#include "ScriptedForms.h"
#include "Consultas.h"
#include "LimiteArquivo.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/ui/DbGrid.h"
#include "BancoAtualizado.h"
#include "base/db/MemTableModel.h"
#include "core/FormPesquisa.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/UniDescontoCheques.h"
#include "DuasInstalacoes.h"
#include "FusoHorario.h"

#include <numeric>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <QFile>
#include <thread>

// readable failures
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

using Consulta::linhas;
using Consulta::texto;
using Drive::child;

namespace {

// Amounts are written as text and parsed, so the expected values never pass through binary
// floating point and can be compared exactly.
Currency money(const char* s)
{
    return Currency::parse(QString::fromLatin1(s));
}

// One row of the interest table. The rate is a percentage per 30 days, so interest is valor * taxa
// / 100 * dias / 30: 1000.00 at 3 for 45 days gives 45, and 1500.00 at 2.5 for 10 days gives 12.5.
struct CasoJuro {
    const char* valor;
    const char* taxa;
    int dias;
    // The result at four decimals is kept apart from the final one because rounding happens twice:
    // 333.33 at 1 for 1 day is 0.1111 first, then 0.11.
    const char* quatroCasas;
    const char* juro;
};

class JuroDesconto : public ::testing::TestWithParam<CasoJuro> {};

// Both stages are checked on each row, so a wrong tie at the fourth decimal shows up even where
// two decimals hide it: 0.0002 and 0.0001 would both end as 0.
TEST_P(JuroDesconto, FourDecimalsHalfToEvenThenTwoByArredonda)
{
    const CasoJuro& c = GetParam();
    EXPECT_EQ(DescontoCheque::juroQuatroCasas(money(c.valor), money(c.taxa), c.dias), money(c.quatroCasas));
    EXPECT_EQ(DescontoCheque::CalcularJuroDesconto(money(c.valor), money(c.taxa), c.dias), money(c.juro));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, JuroDesconto,
    ::testing::Values(CasoJuro{"1000.00", "3", 45, "45", "45"},        // net 955.00
                      CasoJuro{"333.33", "1", 1, "0.1111", "0.11"},
                      CasoJuro{"1500.00", "2.5", 10, "12.5", "12.5"},
                      CasoJuro{"1000.00", "3", 0, "0", "0"},           // due on the base date
                      CasoJuro{"1000.00", "3", -5, "0", "0"},          // due before it
                      // ties at the fourth decimal go to the even one: 0.00015, 0.00025, 0.00035
                      CasoJuro{"1.00", "0.45", 1, "0.0002", "0"},
                      CasoJuro{"1.00", "0.75", 1, "0.0002", "0"},
                      CasoJuro{"1.00", "1.05", 1, "0.0004", "0"},
                      CasoJuro{"1000.00", "0.15", 2, "0.1", "0.1"},
                      // 64 bits would overflow: 900 billion at 9 % for 365 days
                      CasoJuro{"900000000000", "9", 365, "985500000000", "985500000000"}));

class Desconto : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database copy has to be in the test's folder before createDm, and the clients and
        // cheques go in afterwards through the environment's exec.
        usaBancoAtualizado(env);
        env.createDm();
        env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana'), (2, 'Bruno')");
        insereCheques();
    }
    // Kept apart from SetUp because a test that loops over cases empties the table and calls this
    // again for each one. Counted from the pinned date 20/04/2024, cheques 1 to 4 fall due in 45,
    // 1, 10 and -10 days.
    void insereCheques()
    {
        env.exec("INSERT INTO Cheque (id, cod_cli, Banco, Agencia, Conta, Cheque, Nome, Valor, Vencimento, cod_sit) VALUES "
                 "(1, 1, '001', '0012', '123', '000045', 'Emitente Um', 1000, '2024-06-04 00:00:00', 1),"
                 "(2, 1, '001', '0012', '123', '000046', 'Emitente Um', 333.33, '2024-04-21 00:00:00', 1),"
                 "(3, 2, '237', '0100', '999', '000100', 'Emitente Dois', 1500, '2024-04-30 00:00:00', 1),"
                 "(4, 2, '237', '0100', '999', '000101', 'Emitente Dois', 200, '2024-04-10 00:00:00', 1)");
    }

    // the rows as the search hands them over
    static void adiciona(MemTable& cd, int id, const char* valor, const QDate& venc, const char* cliente)
    {
        // The discount columns are left unset, which marks the row as not yet valued and not yet
        // in a batch. Valor and Vencimento must equal the stored cheque or the save is refused.
        // Numero need not: id 1 gets 46 here while the table holds 000045, and it still saves.
        const int r = cd.appendRow();
        cd.setValue(r, QStringLiteral("ID"), id);
        cd.setValue(r, QStringLiteral("Valor"), QVariant::fromValue(money(valor)));
        cd.setValue(r, QStringLiteral("Vencimento"), venc);
        cd.setValue(r, QStringLiteral("Numero"), 45 + id);
        cd.setValue(r, QStringLiteral("NomeCliente"), QString::fromLatin1(cliente));
        cd.setValue(r, QStringLiteral("Correntista"), QStringLiteral("Emitente"));
    }

    // Opens the form with cheques 1, 2 and 4 at rows 0, 1 and 2. Cheque 3 is left out on purpose
    // of the list, so a query over the table can show that saving touches listed cheques only.
    TFrDescontoCheque& prepara(const char* taxa)
    {
        TFrDescontoCheque& f = Forms::get<TFrDescontoCheque>();
        // The rate goes into the settings before the form is prepared, since the form takes its
        // rate from there: "3" appears in the field as 3,00.
        env.dm().ArqIni.writeString(QStringLiteral("DescontoCheques"), QStringLiteral("TaxaJuro"),
                                    QString::fromLatin1(taxa));
        f.prepararAbertura({QStringLiteral("Relação de Cheques Vencimento")});
        adiciona(f.CdCheques(), 1, "1000", QDate(2024, 6, 4), "Ana");
        adiciona(f.CdCheques(), 2, "333.33", QDate(2024, 4, 21), "Ana");
        adiciona(f.CdCheques(), 4, "200", QDate(2024, 4, 10), "Bruno");
        return f;
    }

    static QPushButton* botao(Form& f, const char* n) { return child<QPushButton>(&f, n); }

    // Declaration order matters here. The clock is pinned before the environment and the forms
    // exist, so the base date comes out as 20/04/2024, and destruction runs backwards: forms
    // first, then the environment with its data module, the clock last.
    ScopedClock relogio{QDate(2024, 4, 20), QTime(10, 0)};
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(Desconto, ValuesSaveUnderOneNewBatchAndTheRowsGetItAfterTheCommit)
{
    TFrDescontoCheque& f = prepara("3");
    // The script is queued before showModal because that call returns only when the form closes;
    // the click on BuFechar at the end is what lets the test go on.
    forms.then([&](Form& ff) {
        EXPECT_EQ(child<QDateEdit>(&ff, "EdDataBase")->date(), QDate(2024, 4, 20));
        EXPECT_EQ(child<QLineEdit>(&ff, "EdTaxaJuro")->text(), QStringLiteral("3,00"));
        EXPECT_FALSE(botao(ff, "BuSalvarRelacao")->isEnabled());
        Drive::click(botao(ff, "BuGerarValores"));
        EXPECT_TRUE(botao(ff, "BuSalvarRelacao")->isEnabled());
        // Interest is 45,00 + 0,33 + 0,00 = 45,33, and the net total is 955,00 + 333,00 + 200,00 =
        // 1.488,00. The overdue cheque counts at its full value.
        EXPECT_EQ(child<QLineEdit>(&ff, "EdTotalJuro")->text(), QStringLiteral("R$ 45,33"));
        EXPECT_EQ(child<QLineEdit>(&ff, "EdTotalLiquido")->text(), QStringLiteral("R$ 1.488,00"));
        Drive::click(botao(ff, "BuSalvarRelacao"));
        Drive::click(botao(ff, "BuFechar"));
    });
    Forms::showModal(f);
    // Tag tells the caller whether something was saved: 1 after a save that wrote cheques, 0 when
    // nothing was written or the save was refused.
    EXPECT_EQ(f.Tag, 1);
    // 45 days at 3 %: 45.00; 1 day of 333.33 at 3 %: 0.3333 -> 0.33; due before the base date: 0
    EXPECT_EQ(linhas("SELECT id, LoteDesconto, DataBaseDesconto, TaxaDesconto, DiasJuroDesconto, ValorJuroDesconto, "
                     "ValorLiquidoDesconto FROM Cheque ORDER BY id")
                  .join('\n'),
              QStringLiteral("1|1|2024-04-20 00:00:00|3|45|45|955\n2|1|2024-04-20 00:00:00|3|1|0.33|333\n"
                             "3|-|-|-|-|-|-\n4|1|2024-04-20 00:00:00|3|-10|0|200"));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(f.CdCheques().value(r, QStringLiteral("LoteDesconto")).toInt(), 1);
    // The setting was "3" before, so the four-decimal text shows that the form wrote the rate back
    // itself.
    EXPECT_EQ(env.dm().ArqIni.readString(QStringLiteral("DescontoCheques"), QStringLiteral("TaxaJuro")),
              QStringLiteral("3.0000"));
}

// The rate is kept in the settings file: when it cannot be written (a full
// disk, a size limit) the user is told, and the file stays as it was.
TEST_F(Desconto, ARateThatCannotBeStoredIsReportedAndTheSettingsStayWhole)
{
    TFrDescontoCheque& f = prepara("3");
    // The filler makes the settings file larger than the 2048 bytes allowed further down, so
    // rewriting it must hit the limit.
    env.dm().ArqIni.writeString(QStringLiteral("Outros"), QStringLiteral("Preenche"), QString(3000, QLatin1Char('x')));
    const QString ini = env.dm().ArqIni.path();
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray antes = arquivo.readAll();
    arquivo.close();
    forms.then([&](Form& ff) {
        child<QLineEdit>(&ff, "EdTaxaJuro")->setText(QStringLiteral("4,5"));
        {
            // The limit lives only in this block. It covers the one click that stores the rate and
            // is lifted before the form closes and the test reads the file again.
            LimiteArquivo::NesteProcesso limite(2048);
            ASSERT_TRUE(limite.ok());
            Drive::click(botao(ff, "BuGerarValores"));
        }
        Drive::click(botao(ff, "BuFechar"));
    });
    Forms::showModal(f);
    ASSERT_FALSE(env.dialogs.messages.empty());
    // Only the start of the message is compared, because the text after the colon is the cause of
    // the failure and may differ between systems.
    EXPECT_TRUE(env.dialogs.last().text.startsWith(QStringLiteral("Não foi possível gravar \"%1\": ").arg(ini)))
        << env.dialogs.last().text.toStdString();
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), antes);
    EXPECT_EQ(env.dm().ArqIni.readString(QStringLiteral("DescontoCheques"), QStringLiteral("TaxaJuro")), QStringLiteral("3"));
}

TEST_F(Desconto, RowsHandedOverWithABatchKeepItAndOnlyTheNewOnesShareANewNumber)
{
    // Cheque 1 is already in batch 7 both here and in the row below; the two must agree, as a
    // differing batch number makes the save refuse the list. Its figures are consistent: 01/04 to
    // 04/06 is 64 days, and 1000 at 2 for 64 days is 42.67.
    env.exec("UPDATE Cheque SET LoteDesconto = 7, DataBaseDesconto = '2024-04-01 00:00:00', TaxaDesconto = 2, "
             "DiasJuroDesconto = 64, ValorJuroDesconto = 42.67, ValorLiquidoDesconto = 957.33 WHERE id = 1");
    TFrDescontoCheque& f = prepara("3");
    MemTable& cd = f.CdCheques();
    cd.setValue(0, QStringLiteral("LoteDesconto"), 7);
    cd.setValue(0, QStringLiteral("DataBaseDesconto"), QDate(2024, 4, 1));
    cd.setValue(0, QStringLiteral("TaxaDesconto"), QVariant::fromValue(money("2")));
    cd.setValue(0, QStringLiteral("DiasJuroDesconto"), 64);
    cd.setValue(0, QStringLiteral("ValorJuroDesconto"), QVariant::fromValue(money("42.67")));
    cd.setValue(0, QStringLiteral("ValorLiquidoDesconto"), QVariant::fromValue(money("957.33")));
    // Valuing skips a row that already has its interest, so cheque 1 keeps rate 2 and 42.67
    // although the form is at 3. The new batch takes the highest stored number plus one, 7 + 1 =
    // 8, shared by cheques 2 and 4.
    f.BuGerarValoresClick();
    f.BuSalvarRelacaoClick();
    EXPECT_EQ(linhas("SELECT id, LoteDesconto, TaxaDesconto, ValorJuroDesconto FROM Cheque WHERE LoteDesconto IS NOT NULL "
                     "ORDER BY id").join('\n'),
              QStringLiteral("1|7|2|42.67\n2|8|3|0.33\n4|8|3|0"));
    // every valued row already numbered: no new number
    f.BuSalvarRelacaoClick();
    EXPECT_EQ(texto("SELECT max(LoteDesconto) FROM Cheque"), QStringLiteral("8"));
}

TEST_F(Desconto, ClearingThenValuingAgainKeepsTheBatchNumbers)
{
    // The answer is queued before the clearing that asks for it. The check at the end expects one
    // question in all, so valuing and saving must ask nothing.
    env.dialogs.answer(Dlg::Yes);
    TFrDescontoCheque& f = prepara("3");
    f.BuGerarValoresClick();
    f.BuSalvarRelacaoClick();
    child<QLineEdit>(&f, "EdTaxaJuro")->setText(QStringLiteral("1"));
    // Clearing is needed for the new rate to take effect, since valued rows are not valued again.
    // It empties the amounts but leaves LoteDesconto, so the next save updates batch 1 in place:
    // 1000 at 1 for 45 days is now 15.
    f.BuLimparDadosLoteClick();
    EXPECT_TRUE(f.CdCheques().field(0, QStringLiteral("ValorJuroDesconto")).isNull());
    EXPECT_EQ(f.CdCheques().value(0, QStringLiteral("LoteDesconto")).toInt(), 1);
    f.BuGerarValoresClick();
    f.BuSalvarRelacaoClick();
    EXPECT_EQ(linhas("SELECT id, LoteDesconto, ValorJuroDesconto FROM Cheque WHERE LoteDesconto IS NOT NULL ORDER BY id")
                  .join('\n'),
              QStringLiteral("1|1|15\n2|1|0.11\n4|1|0"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
}

TEST_F(Desconto, AnEmptyListSavesNothingAndAMissingChequeIsSkipped)
{
    TFrDescontoCheque& f = Forms::get<TFrDescontoCheque>();
    f.prepararAbertura({});
    f.BuGerarValoresClick();
    f.BuSalvarRelacaoClick();
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(texto("SELECT count(*) FROM Cheque WHERE LoteDesconto IS NOT NULL"), QStringLiteral("0"));

    // Id 99 has no record in the table. The row can be valued, but the save finds no cheque to
    // update, so Tag stays 0 as with an empty list.
    adiciona(f.CdCheques(), 99, "10", QDate(2024, 5, 20), "Ninguém");
    f.BuGerarValoresClick();
    f.BuSalvarRelacaoClick();
    EXPECT_EQ(f.Tag, 0);
}

TEST_F(Desconto, SavingNeedsTheChequeAlterRight)
{
    TFrDescontoCheque& f = prepara("3");
    f.BuGerarValoresClick();
    // The right is withdrawn after the values are generated, which shows that the save itself
    // checks it and does so before writing.
    env.dm().CHEA_USU = false;
    f.BuSalvarRelacaoClick();
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Usuário sem permissão para alterar cheques.")});
    EXPECT_EQ(texto("SELECT count(*) FROM Cheque WHERE LoteDesconto IS NOT NULL"), QStringLiteral("0"));
    EXPECT_EQ(f.Tag, 0);
}

TEST_F(Desconto, AFailureLeavesNoHalfBatchAndTheRowsUnnumbered)
{
    TFrDescontoCheque& f = prepara("3");
    f.BuGerarValoresClick();
    // the third cheque's update fails inside the save
    env.exec("CREATE TRIGGER falha BEFORE UPDATE OF LoteDesconto ON Cheque WHEN NEW.id = 4 "
             "BEGIN SELECT RAISE(ABORT, 'falhou'); END");
    // Rows 1 and 2 of the list are updated before the trigger stops cheque 4, so a count of 0
    // proves the rollback. The null LoteDesconto in the first row shows that the list gets its
    // numbers only once the commit has succeeded. Calling salvar directly lets the DbError reach
    // the test.
    EXPECT_THROW(DescontoCheque::salvar(f.CdCheques()), DbError);
    EXPECT_EQ(texto("SELECT count(*) FROM Cheque WHERE LoteDesconto IS NOT NULL"), QStringLiteral("0"));
    EXPECT_TRUE(f.CdCheques().field(0, QStringLiteral("LoteDesconto")).isNull());
}

TEST_F(Desconto, TwoInstallationsSavingAtOnceNeverMergeTheirBatches)
{
    // each installation values its own cheques; both save at the same moment, many times
    const QString arquivo = env.path(QStringLiteral("Cheques.her"));
    constexpr int Rodadas = 20;
    env.exec("DELETE FROM Cheque");
    // Two installations, 20 saves each, two cheques per save: 80 cheques.
    for (int i = 1; i <= 2 * Rodadas * 2; ++i)
        env.exec(QStringLiteral("INSERT INTO Cheque (id, Valor, Vencimento, cod_sit) VALUES (%1, 100, "
                                "'2024-05-20 00:00:00', 1)").arg(i));
    // The data module's connection is closed while the threads work, so only their own two
    // connections use the file; it is opened again after both have been joined.
    env.dm().ADOConnection1.close();
    auto instalacao = [&](int qual, std::vector<int>* lotes) {
        Connection c(QStringLiteral("instalacao%1").arg(qual));
        c.setDatabaseFile(arquivo);
        c.setPassword(QString::fromLatin1(TestEnv::Senha));
        c.open();
        for (int k = 0; k < Rodadas; ++k) {
            MemTable cd;
            // A bare table gets the discount columns here, so salvar can run in a thread without
            // any form. The base date and interest are then filled in directly, as valuing would
            // have done.
            DescontoCheque::criarColunas(cd);
            for (int j = 0; j < 2; ++j) {
                const int r = cd.appendRow();
                // The ids never overlap: installation 0 uses 1 to 40 and installation 1 uses 41 to
                // 80. For qual 1, k 3 and j 1 the id is 1 + 40 + 6 + 1 = 48. Each save holds two
                // consecutive ids, which the last query relies on.
                cd.setValue(r, QStringLiteral("ID"), 1 + qual * 2 * Rodadas + 2 * k + j);
                cd.setValue(r, QStringLiteral("Valor"), QVariant::fromValue(money("100")));   // as listed
                cd.setValue(r, QStringLiteral("Vencimento"), QDate(2024, 5, 20));
                cd.setValue(r, QStringLiteral("DataBaseDesconto"), QDate(2024, 4, 20));
                cd.setValue(r, QStringLiteral("ValorJuroDesconto"), QVariant::fromValue(money("1")));
            }
            lotes->push_back(DescontoCheque::salvar(cd, &c).lote);
        }
        c.close();
    };
    // Each thread fills a vector of its own, so no lock is needed; both are read only after the
    // joins.
    std::vector<int> a, b;
    std::thread t1(instalacao, 0, &a);
    std::thread t2(instalacao, 1, &b);
    t1.join();
    t2.join();
    env.dm().ADOConnection1.open();
    std::vector<int> todos = a;
    todos.insert(todos.end(), b.begin(), b.end());
    std::sort(todos.begin(), todos.end());
    // With the table emptied, numbering starts at 1, so 40 saves must give exactly 1 to 40. A
    // repeated number would mean two merged batches, and a gap would mean a number taken without a
    // save.
    std::vector<int> esperado(2 * Rodadas);
    std::iota(esperado.begin(), esperado.end(), 1);
    EXPECT_EQ(todos, esperado);
    // every batch holds the two cheques of one save, of one installation
    EXPECT_EQ(texto("SELECT count(*) FROM (SELECT LoteDesconto FROM Cheque GROUP BY LoteDesconto "
                    "HAVING count(*) = 2 AND max(id) - min(id) = 1)"),
              QString::number(2 * Rodadas));
}

TEST_F(Desconto, TwoInstallationsSavingTheSameChequesGiveThemOneBatchAndTheOtherIsTold)
{
    const QString arquivo = env.path(QStringLiteral("Cheques.her"));
    env.exec("DELETE FROM Cheque");
    for (int i = 1; i <= 20; ++i)
        env.exec(QStringLiteral("INSERT INTO Cheque (id, Valor, Vencimento, cod_sit) VALUES (%1, 100, "
                                "'2024-05-20 00:00:00', 1)").arg(i));
    env.dm().ADOConnection1.close();
    int lotes[2] = {0, 0};
    const std::vector<std::string> erros = duasInstalacoes(arquivo, [&](int n, Connection& c) {
        MemTable cd;
        DescontoCheque::criarColunas(cd);
        for (int id = 1; id <= 20; ++id) {
            const int r = cd.appendRow();
            cd.setValue(r, QStringLiteral("ID"), id);
            cd.setValue(r, QStringLiteral("Valor"), QVariant::fromValue(money("100")));
            cd.setValue(r, QStringLiteral("Vencimento"), QDate(2024, 5, 20));
            cd.setValue(r, QStringLiteral("DataBaseDesconto"), QDate(2024, 4, 20));
            cd.setValue(r, QStringLiteral("ValorJuroDesconto"), QVariant::fromValue(money("1")));
        }
        // Assigned only if salvar returns. The refused installation throws instead, its message
        // comes back in erros and its entry stays 0.
        lotes[n] = DescontoCheque::salvar(cd, &c).lote;
    });
    env.dm().ADOConnection1.open();
    // one save wins; the other is refused whole with the stale-list message
    const bool primeiro = erros[0].empty();
    // Exactly one of the two must have failed. Which one depends on thread timing, so the checks
    // below pick winner and loser at run time. The loser's rows still say "no batch" while the
    // table already holds batch 1, which makes its list stale.
    EXPECT_NE(erros[0].empty(), erros[1].empty());
    EXPECT_EQ(erros[primeiro ? 1 : 0], MovimentoCheques::MsgListaDesatualizada().toStdString());
    EXPECT_EQ(lotes[primeiro ? 0 : 1], 1);
    EXPECT_EQ(linhas("SELECT LoteDesconto, count(*) FROM Cheque GROUP BY LoteDesconto"),
              QStringList{QStringLiteral("1|20")});
}

TEST_F(Desconto, AChequeChangedSinceTheListingRefusesTheWholeSaveAndADeletedOneIsSkipped)
{
    struct Caso {
        const char* nome;
        const char* outra;   // what another installation did after the listing
        bool recusada;
    };
    // The save compares amount, due date and batch number with the stored cheque, and each of the
    // first three cases changes one of them. All cases touch cheque 4, the last row, so a refusal
    // must also leave cheques 1 and 2 unwritten.
    const Caso casos[] = {
        {"valor", "UPDATE Cheque SET Valor = 210 WHERE id = 4", true},
        {"vencimento", "UPDATE Cheque SET Vencimento = '2024-04-11 00:00:00' WHERE id = 4", true},
        {"outro lote", "UPDATE Cheque SET LoteDesconto = 7 WHERE id = 4", true},
        {"apagado", "DELETE FROM Cheque WHERE id = 4", false},
    };
    for (const Caso& c : casos) {
        env.exec("DELETE FROM Cheque");
        insereCheques();
        env.dialogs.messages.clear();
        TFrDescontoCheque& f = prepara("3");
        f.BuGerarValoresClick();
        env.exec(c.outra);
        botao(f, "BuSalvarRelacao")->click();
        if (c.recusada) {
            EXPECT_EQ(env.dialogs.texts(), QStringList{MovimentoCheques::MsgListaDesatualizada()}) << c.nome;
            // DataBaseDesconto is counted rather than LoteDesconto because the "outro lote" case
            // itself puts a 7 in LoteDesconto, which would make that count 1 even after a correct
            // refusal.
            EXPECT_EQ(texto("SELECT count(*) FROM Cheque WHERE DataBaseDesconto IS NOT NULL"), QStringLiteral("0"))
                << c.nome;
            EXPECT_TRUE(f.CdCheques().field(0, QStringLiteral("LoteDesconto")).isNull()) << c.nome;
            EXPECT_EQ(f.Tag, 0) << c.nome;
        } else {
            EXPECT_TRUE(env.dialogs.texts().isEmpty()) << c.nome;
            // A deleted cheque does not stop the others: 1 and 2 are saved in batch 1 without any
            // message.
            EXPECT_EQ(linhas("SELECT id, LoteDesconto FROM Cheque WHERE LoteDesconto IS NOT NULL ORDER BY id"),
                      (QStringList{QStringLiteral("1|1"), QStringLiteral("2|1")}))
                << c.nome;
        }
    }
}

TEST_F(Desconto, ADueDateOnAMidnightSummerTimeSkippedStillMatchesTheListing)
{
    // In São Paulo the clocks went from 00:00 to 01:00 on 04/11/2018, so that local midnight does
    // not exist. A stored due date read as a local time could shift or become invalid and look
    // like a changed cheque; it has to match as a calendar date.
    FusoHorario fuso("America/Sao_Paulo");
    env.exec("UPDATE Cheque SET Vencimento = '2018-11-04 00:00:00' WHERE id = 4");
    TFrDescontoCheque& f = Forms::get<TFrDescontoCheque>();
    f.prepararAbertura({});
    adiciona(f.CdCheques(), 4, "200", QDate(2018, 11, 4), "Bruno");
    f.BuGerarValoresClick();
    botao(f, "BuSalvarRelacao")->click();
    EXPECT_TRUE(env.dialogs.texts().isEmpty());
    // The due date lies before the base date, so there is no interest, yet the cheque still joins
    // a batch.
    EXPECT_EQ(texto("SELECT LoteDesconto FROM Cheque WHERE id = 4"), QStringLiteral("1"));
}

TEST_F(Desconto, ReloadingABatchListsItsChequesByClientAndTheReportPrintsThem)
{
    // The three cheques get the same stored figures whatever their amounts. The report's net total
    // is therefore 3 * 955 = 2.865,00 beside a face total of 2.700,00, which shows that it sums
    // the stored net values and does not work them out again.
    env.exec("UPDATE Cheque SET LoteDesconto = 5, DataBaseDesconto = '2024-04-20 00:00:00', TaxaDesconto = 3, "
             "DiasJuroDesconto = 45, ValorJuroDesconto = 45, ValorLiquidoDesconto = 955 WHERE id IN (1, 3, 4)");
    TFrDescontoCheque& f = prepara("3");
    auto* lote = child<QLineEdit>(&f, "EdNroLote");
    // Empty, non-numeric and zero are all rejected as a batch number, each with the same message.
    for (const char* t : {"", "x", "0"}) {
        lote->setText(QString::fromLatin1(t));
        f.RzBitBtn1Click();
    }
    EXPECT_EQ(env.dialogs.texts(), QStringList(3, QStringLiteral("Informe o número do lote")));
    lote->setText(QStringLiteral("5"));
    f.RzBitBtn1Click();
    ASSERT_EQ(f.CdCheques().rowCount(), 3);
    EXPECT_EQ(f.CdCheques().value(0, QStringLiteral("NomeCliente")).toString(), QStringLiteral("Ana"));
    // Ana's only cheque comes first and Bruno's follow; the stored text 000100 reads as the number
    // 100.
    EXPECT_EQ(f.CdCheques().value(1, QStringLiteral("Numero")).toInt(), 100);
    // A reloaded batch cannot be saved straight away; the button is disabled as it is on opening.
    EXPECT_FALSE(botao(f, "BuSalvarRelacao")->isEnabled());
    lote->setText(QStringLiteral("6"));
    f.RzBitBtn1Click();
    EXPECT_EQ(f.CdCheques().rowCount(), 0);

    // Asking for batch 6, which does not exist, emptied the list, so batch 5 is loaded again
    // before printing.
    lote->setText(QStringLiteral("5"));
    f.RzBitBtn1Click();
    f.ppMmTitulo = QStringList{QStringLiteral("Relação de Cheques para Desconto")};
    f.BuImprimirClick();
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const QString pdf = env.reports.printed[0].text();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Relação de Cheques para Desconto")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Cliente:")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Bruno")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("000100")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("20/04/2024")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Número de Cheques"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("R$ 2.700,00"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("R$ 2.865,00")));
    EXPECT_EQ(env.reports.printed[0].settings.documentName, QStringLiteral("Relação de Cheques"));
}

TEST_F(Desconto, TitleClicksSortAscendingDescendingAscending)
{
    TFrDescontoCheque& f = prepara("3");
    auto* grid = child<DbGrid>(&f, "DBGrid1");
    const int valor = grid->memModel()->viewColumn(QStringLiteral("Valor"));
    // Reads row 0 of the table behind the grid, so the test shows that a title click reorders the
    // data itself and not just its display.
    auto primeiro = [&] { return f.CdCheques().field(0, QStringLiteral("Valor")).asCurrency(); };
    f.mecanismo().clicarTitulo(grid, valor);
    EXPECT_EQ(primeiro(), money("200"));
    f.mecanismo().clicarTitulo(grid, valor);
    EXPECT_EQ(primeiro(), money("1000"));
    // The third click returns to ascending order; there is no unsorted state in between.
    f.mecanismo().clicarTitulo(grid, valor);
    EXPECT_EQ(primeiro(), money("200"));
}

} // namespace
