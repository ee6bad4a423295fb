/*
 * Runs the numbered schema steps against temporary databases and compares the resulting tables,
 * rows and references with written-out expectations. AtualizarBd makes a whole run that depends on
 * the number in ArqIni.ini, while ExecutaPasso makes a single step and moves that number on when
 * it succeeds. Tests therefore prepare an older state with executaPassosAte or gravaVersao, let
 * the steps run, and look at both the database and the stored number. The helpers work on the
 * global DM, so createDm has to come first. The BancoAtual tests start from a finished update with
 * linked rows and check what the references and defaults do.
 */
#include "Consultas.h"
#include "PlanoConsulta.h"
#include "TestEnv.h"
#include "base/AppPaths.h"
#include "base/db/DbError.h"
#include "core/UnAtualiza.h"

#include <QDateTime>
#include <gtest/gtest.h>

// readable failures
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{" << l.join(QStringLiteral("; ")).toStdString() << "}"; }

namespace {

const QString Secao = QStringLiteral("Config");
const QString Chave = QStringLiteral("Atualizacao");

// the number as the settings file on disk holds it (-1 when missing)
int versaoGravada()
{
    IniFile ini(AppPaths::file(QStringLiteral("ArqIni.ini")));
    return ini.readInteger(Secao, Chave, -1);
}

// Takes text instead of a number so that a test can also store something unreadable such as
// "vinte". It writes through the settings object of DM, so the data module must exist.
void gravaVersao(const QString& valor)
{
    DM->ArqIni.setPath(AppPaths::file(QStringLiteral("ArqIni.ini")));
    DM->ArqIni.writeString(Secao, Chave, valor);
}

using Consulta::linhas;

QString valor(const QString& sql)
{
    return Consulta::texto(sql);
}

// The name is bound as a parameter and compared without regard to case, so the spelling used in a
// test need not match that of the step.
bool existeTabela(const QString& nome)
{
    Query q(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = :n COLLATE NOCASE"));
    q.setParam(QStringLiteral("n"), nome);
    q.open();
    return !q.isEmpty();
}

// Gives the declared type as written in the schema. A column that is not there and a table that is
// not there both give an empty string, and the tests use that as their sign of absence.
QString tipoColuna(const QString& tabela, const QString& coluna)
{
    Query q(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabela));
    q.open();
    for (; !q.eof(); q.next())
        if (q.field("name").asString().compare(coluna, Qt::CaseInsensitive) == 0)
            return q.field("type").asString();
    return QString();
}

// runs the steps below a number, as an older program would have left the file
void executaPassosAte(int ultimo)
{
    // Calls the steps directly, past the decision AtualizarBd takes from the stored number. The
    // number still moves on, since ExecutaPasso records a step that succeeds.
    for (const PassoAtualizacao& p : PassosAtualizacao())
        if (p.numero <= ultimo)
            ExecutaPasso(p.numero);
}

// every table with its rows, and the definitions of every object
QStringList retrato()
{
    // The definitions come first and then the rows, so a changed column type shows up even in an
    // empty table. The rows of sqlite_sequence are left out, hence a changed counter goes
    // unnoticed here and is checked directly where it matters.
    QStringList r = linhas(QStringLiteral("SELECT type, name, sql FROM sqlite_schema ORDER BY name"));
    for (const QString& t : linhas(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                                   "AND name NOT IN ('SenhaBanco', 'sqlite_sequence') ORDER BY name")))
        r << t << linhas(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
    return r;
}

} // namespace

TEST(UnAtualiza, FromBaseTablesTo108WithExactlyTheSeedRows)
{
    TestEnv env;
    env.createDm();
    // Set to the opposite of what the update should load, so that the check for false at the end
    // proves that the value was read from the new Config row.
    DM->UsarLimite = true;
    ASSERT_EQ(versaoGravada(), -1);
    AtualizarBd(false);
    EXPECT_EQ(versaoGravada(), 108);

    // The rows of CARGA_SIT carry the day of the run at midnight, so their expected text has to be
    // built at run time.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    struct Caso {
        const char* sql;
        QStringList esperadas;
    };
    // Columns are joined with a bar and NULL shows as a dash, while an empty text leaves nothing
    // between two bars, as in the Usuario row. The texts are compared character by character,
    // including the trailing space in Origem, so a change to a seed text has to be repeated here.
    const Caso casos[] = {
        {"SELECT COD_SIT, DESC_SIT, IN_LIMITE, IN_DEVOLVIDO, IN_COMPENSADO, ID_CONTA FROM SitCheque ORDER BY 1",
         {"1|Pendente|1|0|0|-", "2|Recebido|0|0|1|-", "3|Devolvido|0|1|0|-", "4|Substituído|0|0|0|-"}},
        {"SELECT * FROM Origem", {"1|Origem|Cadastro Padrão, pode ser alterado "}},
        {"SELECT * FROM Usuario", {"1|Administrador|Administrador||1|1|1|1|1|1|1|1"}},
        {"SELECT * FROM CLIENTE_CATEGORIA ORDER BY 1", {"1|Cliente", "2|Fornecedor"}},
        {"SELECT * FROM MOV_CAIXA ORDER BY 1", {"1|Caixa|0|-|-", "2|Conta Corrente Banco|0|-|-"}},
        {"SELECT * FROM MOV_TIPO ORDER BY 1", {"0|Transferência entre Contas", "1|Receitas", "2|Despesas"}},
        {"SELECT * FROM CONTAS_FORMA_PGTO ORDER BY 1",
         {"1|----", "2|Dinheiro", "3|Cheque", "4|Boleto Bancário", "5|Transfererência Bancária", "6|Promissória",
          "7|Cartão de Crédito", "8|Débito Automático"}},
        {"SELECT * FROM CARGA_SIT ORDER BY 1",
         {"0|Em Montagem|" + hoje, "1|Aguardando Conferência|" + hoje, "3|Aguardando Lançamentos de Cheques|" + hoje,
          "4|Concluída|" + hoje}},
        {"SELECT * FROM SitAcompanhamento ORDER BY 1", {"0|Pendente", "1|OK", "2|Problema"}},
        {"SELECT * FROM SitPosVenda ORDER BY 1", {"0|Pendente", "1|OK", "2|Problema"}},
        {"SELECT * FROM SIT_PADRAO ORDER BY 1", {"0|Aberto", "1|Fechado"}},
        {"SELECT textCliente, UsarCobranca, PercMulta, PercJuroMes, CampoJuro, UsarAssis, UsarRemessa, UsarContrato, "
         "UsarProximaCobranca, UsarLimite FROM Config",
         {"Cliente|0|0|0|Vencimento|1|0|0|0|0"}},
        // the chart of accounts: a sample of the 76 rows, numbered by the counter in order
        {"SELECT COUNT(*), MIN(COD_CDC), MAX(COD_CDC), SUM(CONTAMAE), SUM(CONTASISTEMA), SUM(ATIVO_CDC), "
         "COUNT(CODCONTABIL) FROM PLANOCONTAS",
         {"76|1|76|14|19|76|0"}},
        {"SELECT COD_CDC, MASC_CDC, DESC_CDC, NIVEL_CDC, CONTAMAE, CONTASISTEMA FROM PLANOCONTAS "
         "WHERE COD_CDC IN (1, 3, 18, 47, 57, 63, 71, 76) ORDER BY 1",
         {"1|3|CUSTOS E DESPESAS|1|1|1", "3|3.1.01|DESPESAS COM FUNCIONÁRIOS|3|1|1",
          "18|3.1.02.05|Descontos de Contas a Receber|4|0|1", "47|3.1.06|Outras Despesas|3|0|0",
          "57|4.1.01.06.01|Locação de Espaços|5|0|0", "63|4.2|(-) DEDUÇÕES DA RECEITA|2|1|1",
          "71|4.2.02.03|Simnples Federal|4|0|0", "76|4.2.02.08|ISS|4|0|0"}},
    };
    for (const Caso& c : casos) {
        QStringList esperadas;
        for (const QString& s : c.esperadas)
            esperadas << s;
        EXPECT_EQ(linhas(QString::fromUtf8(c.sql)), esperadas) << c.sql;
    }

    // every masks' parent is the account just above it in the tree
    Query semPai(QStringLiteral("SELECT MASC_CDC FROM PLANOCONTAS p WHERE NIVEL_CDC > 1 AND NOT EXISTS "
                                "(SELECT 1 FROM PLANOCONTAS m WHERE m.NIVEL_CDC = p.NIVEL_CDC - 1 AND "
                                "p.MASC_CDC LIKE m.MASC_CDC || '.%')"));
    // An account at level 5 such as 4.1.01.06.01 needs a level 4 account whose mask, followed by a
    // dot, begins its own, here 4.1.01.06. The dot matters: without it 3.1 would also pass as the
    // parent of 3.10. No row in the result means that no account lacks a parent.
    semPai.open();
    EXPECT_TRUE(semPai.isEmpty());

    // no other table holds a row
    const QStringList comSemente = {"SitCheque", "Origem", "Usuario", "CLIENTE_CATEGORIA", "MOV_CAIXA", "MOV_TIPO",
                                    "CONTAS_FORMA_PGTO", "CARGA_SIT", "SitAcompanhamento", "SitPosVenda",
                                    "SIT_PADRAO", "PLANOCONTAS", "Config", "SenhaBanco", "sqlite_sequence"};
    // Goes through the tables found in the file instead of a fixed list, so a table added by a
    // later step is checked too. One that brings seed rows must be added to comSemente.
    for (const QString& t : linhas(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'")))
        if (!comSemente.contains(t, Qt::CaseInsensitive)) {
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)), QStringLiteral("0")) << t.toStdString();
        }
    // Config is exempt from the loop above, so its count is checked here: a second settings row
    // would be an error.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Config")), QStringLiteral("1"));

    // steps 18 and 107 brought the new settings into the data module
    EXPECT_EQ(DM->CadastroDe, QStringLiteral("Cliente"));
    EXPECT_EQ(DM->CampoJuro, QStringLiteral("Vencimento"));
    EXPECT_FALSE(DM->UsarCobranca);
    EXPECT_FALSE(DM->UsarLimite);
    EXPECT_TRUE(DM->QrConfig.hasField(QStringLiteral("UsarLimite")));
}

TEST(UnAtualiza, StoredNumberDecidesWhichStepsRun)
{
    struct Caso {
        const char* gravado;   // nullptr: no key
        bool forcar;
        bool passo3;           // step 3 ran again
        bool passo27;          // step 27 ran
        int depois;
    };
    // Steps above the stored number run. With "24" step 3 is passed over and its dropped column
    // stays away, while step 27 runs. With "200" nothing runs and the number is not lowered to
    // 108. The forced case starts from the beginning although 108 is stored.
    const Caso casos[] = {
        {nullptr, false, true, true, 108},
        {"24", false, false, true, 108},
        {"108", false, false, false, 108},
        {"200", false, false, false, 200},
        {"vinte", false, true, true, 108},   // not a number counts as 0
        {"108", true, true, true, 108},      // forced after a restore
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.gravado ? c.gravado : "(none)") + (c.forcar ? " forced" : ""));
        TestEnv env;
        env.createDm();
        // a file at step 24 that lacks the column of step 3
        executaPassosAte(24);
        // The missing column is the probe: it comes back only if step 3 runs again.
        env.exec(QStringLiteral("ALTER TABLE Cheque DROP COLUMN CPF"));
        // Preparing the file has already stored a number, so the case without a key has to delete
        // it.
        if (c.gravado)
            gravaVersao(QString::fromLatin1(c.gravado));
        else
            DM->ArqIni.deleteKey(Secao, Chave);
        AtualizarBd(c.forcar);
        EXPECT_EQ(!tipoColuna(QStringLiteral("Cheque"), QStringLiteral("CPF")).isEmpty(), c.passo3);
        EXPECT_EQ(existeTabela(QStringLiteral("TITULO")), c.passo27);
        // A second probe, for the steps after 24: the column keeps TEXT(50) when none of them runs
        // and ends as TEXT(250) when the run goes through to 108.
        EXPECT_EQ(tipoColuna(QStringLiteral("Cheque"), QStringLiteral("Nome")),
                  c.passo27 ? QStringLiteral("TEXT(250)") : QStringLiteral("TEXT(50)"));
        EXPECT_EQ(versaoGravada(), c.depois);
    }
}

// The rows without their reference are looked for (a scan of every table with
// references) only when a step is to be made.
TEST(UnAtualiza, AnUpToDateFileIsNotScannedForRowsWithoutReference)
{
    TestEnv env;
    env.createDm();
    executaPassosAte(PassosAtualizacao().back().numero);
    const int ultimo = PassosAtualizacao().back().numero;
    // Picks the reference checks out of the SQL statements recorded during a run, in whatever case
    // they are written.
    auto checagens = [](const QStringList& sqls) {
        return sqls.filter(QStringLiteral("foreign_key_check"), Qt::CaseInsensitive);
    };
    // The recording is tied to one SQLite handle, so it must be that of the connection the update
    // works on.
    sqlite3* db = DM->QrExecuta.connection()->handle();
    gravaVersao(QString::number(ultimo));
    // With the last number stored there is nothing to do, and the check must not be executed even
    // once.
    EXPECT_EQ(checagens(PlanoConsulta::executadas(db, [] { AtualizarBd(false); })), QStringList());
    EXPECT_EQ(versaoGravada(), ultimo);
    // one step pending: the rows are checked again
    gravaVersao(QString::number(ultimo - 1));
    EXPECT_FALSE(checagens(PlanoConsulta::executadas(db, [] { AtualizarBd(false); })).isEmpty());
    EXPECT_EQ(versaoGravada(), ultimo);
}

TEST(UnAtualiza, RerunFromZeroChangesNothingAndInsertsNoSeedTwice)
{
    TestEnv env;
    env.createDm();
    AtualizarBd(false);
    // The added rows point to each other and to seed rows, so that repeated table rebuilds and row
    // fixes have real data they could damage.
    env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Fulano')"));
    env.exec(QStringLiteral("INSERT INTO Cheque (cod_cli, Nome, Valor, Emissao, cod_sit, COD_ORI) "
                            "VALUES (1, 'Beltrano', 10.5, '2024-01-02 00:00:00', 2, 1)"));
    env.exec(QStringLiteral("INSERT INTO TITULO (NUM_TIT, Emissao, COD_USU) VALUES ('T1', '2024-01-03 00:00:00', 1)"));
    const QStringList antes = retrato();

    // From 0 the steps meet tables, columns and seed rows that are already there. An equal
    // snapshot shows that no seed came in twice and that the row fixes did not touch finished
    // rows.
    gravaVersao(QStringLiteral("0"));
    AtualizarBd(false);
    EXPECT_EQ(retrato(), antes);
    // the last step that succeeded: the type changes succeed again, as Jet's ALTER COLUMN does
    EXPECT_EQ(versaoGravada(), 108);

    // The stored number is 108 by now, so without forcing this call would do nothing.
    AtualizarBd(true);
    EXPECT_EQ(retrato(), antes);
}

TEST(UnAtualiza, FailedStepIsNotTriedAgainAtTheNextStart)
{
    TestEnv env;
    env.createDm();
    // A row from before the update, so that it can be seen later whether the row fix of step 2
    // took place.
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('Antigo')"));
    // the file already has the column step 2 adds, so step 2 fails
    env.exec(QStringLiteral("ALTER TABLE Cheque ADD COLUMN cod_sit INTEGER"));
    ExecutaPasso(1);
    EXPECT_EQ(versaoGravada(), 1);
    ExecutaPasso(2);
    EXPECT_EQ(versaoGravada(), 1);
    // The number goes from 1 straight to 3, because step 2 failed without recording itself. It now
    // lies below the stored number, so the next start begins after 3 and does not come back to it.
    ExecutaPasso(3);
    EXPECT_EQ(versaoGravada(), 3);

    AtualizarBd(false);
    EXPECT_EQ(versaoGravada(), 108);
    // step 2 never ran: no fix of the rows, no reference
    EXPECT_EQ(valor(QStringLiteral("SELECT cod_sit FROM Cheque")), QStringLiteral("-"));
    EXPECT_TRUE(linhas(QStringLiteral("SELECT * FROM pragma_foreign_key_list('Cheque') WHERE \"from\" = 'cod_sit'")).isEmpty());
}

TEST(UnAtualiza, GuardedStatementAddsAllItsColumnsOrNone)
{
    // Each case names a step that adds several columns to Cheque in one go, one of which the file
    // already has. The statement must then fail as a whole, and the columns in ausentes must not
    // appear.
    struct Caso {
        int passo;
        const char* existente;   // the one column of the step the file already has
        QStringList ausentes;
    };
    const Caso casos[] = {
        {19, "Contrato TEXT(200)", {"Observacao", "ProximaCobranca"}},
        {24, "ValorMulta MONEY", {"percJuro", "Operador", "ValorJuro"}},
        {42, "DT_ALTERACAO DATE", {"LOCAL_EXPORTADO", "DT_CADASTRO"}},   // by a rebuild
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        TestEnv env;
        env.createDm();
        // Stops just before the step under test, so the single obstacle it meets is the column
        // added next.
        executaPassosAte(c.passo - 1);
        env.exec(QStringLiteral("ALTER TABLE Cheque ADD COLUMN %1").arg(QLatin1String(c.existente)));
        const int antes = versaoGravada();
        ExecutaPasso(c.passo);
        for (const QString& col : c.ausentes)
            EXPECT_TRUE(tipoColuna(QStringLiteral("Cheque"), col).isEmpty()) << col.toStdString();
        EXPECT_EQ(versaoGravada(), antes);
        // The failure is swallowed and the program carries on, so a transaction left open here
        // would take in whatever is written afterwards.
        EXPECT_FALSE(DM->ADOConnection1.inTransaction());
    }
}

TEST(UnAtualiza, FailureAfterTheGuardedStatementStopsTheRun)
{
    TestEnv env;
    env.createDm();
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('Antigo')"));
    // step 1 counted as done, but its table is missing: step 2's fix of the rows fails
    gravaVersao(QStringLiteral("1"));
    EXPECT_THROW(AtualizarBd(false), DbError);
    EXPECT_EQ(versaoGravada(), 1);
    EXPECT_TRUE(tipoColuna(QStringLiteral("Cheque"), QStringLiteral("CPF")).isEmpty());   // step 3 did not run
}

TEST(UnAtualiza, Step75DeletesOrphansEvenWhenItsSecondStatementFails)
{
    TestEnv env;
    env.createDm();
    AtualizarBd(false);
    env.exec(QStringLiteral("INSERT INTO CARGA (ID, DESCRICAO, COD_SIT) VALUES (1, 'Carga', 0)"));
    env.exec(QStringLiteral("INSERT INTO CARGA_PEDIDO (ID, ID_CARGA) VALUES (1, 1)"));
    env.exec(QStringLiteral("INSERT INTO CARGA_PEDIDO (ID, ID_CARGA) VALUES (2, NULL)"));
    // Row 3 points to a load 99 that does not exist, which SQLite accepts only while references
    // are not enforced. Enforcement is switched on again before the step runs.
    env.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    env.exec(QStringLiteral("INSERT INTO CARGA_PEDIDO (ID, ID_CARGA) VALUES (3, 99)"));
    env.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    gravaVersao(QStringLiteral("74"));

    // Of the three rows only the third is an orphan: the first has its load, and the second has
    // NULL, which refers to nothing. The deletion must last although the step as a whole does not
    // count as done.
    ExecutaPasso(75);
    EXPECT_EQ(linhas(QStringLiteral("SELECT ID FROM CARGA_PEDIDO ORDER BY ID")), (QStringList{"1", "2"}));
    EXPECT_EQ(versaoGravada(), 74);   // EXCLUIDO exists: the second statement failed
}

TEST(UnAtualiza, Step75StopsWhenItsFirstStatementFailsForAnotherReason)
{
    TestEnv env;
    env.createDm();
    executaPassosAte(74);
    // The first statement of step 75 needs this table to find the orphans.
    env.exec(QStringLiteral("DROP TABLE CARGA"));
    // a missing table is no sign that the change is there: the update stops
    try {
        ExecutaPasso(75);
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("A atualização do banco de dados parou no passo 75: "))) << e.what();
        EXPECT_NE(e.message().indexOf(QStringLiteral("no such table")), -1) << e.what();
    }
    EXPECT_EQ(versaoGravada(), 74);
    // The column belongs to the second statement, so its absence shows that the step went no
    // further than the first.
    EXPECT_TRUE(tipoColuna(QStringLiteral("CARGA_PEDIDO"), QStringLiteral("EXCLUIDO")).isEmpty());
}

TEST(UnAtualiza, StepsFixTheRowsThatExisted)
{
    TestEnv env;
    env.createDm();
    // These rows go into the base tables before the update, so they pass through all the column
    // additions, row fixes and rebuilds.
    env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome, obs) VALUES (7, 'Fulano', 'uma nota longa')"));
    env.exec(QStringLiteral("INSERT INTO Cheque (cod_cli, Nome, Valor, Emissao) VALUES (7, 'A', 100, '2023-05-06 00:00:00')"));
    env.exec(QStringLiteral("INSERT INTO Cheque (cod_cli, Nome, Valor, Emissao) VALUES (7, 'B', 200, '2023-07-08 00:00:00')"));
    // A value that is easy to tell from a default of 0; it must turn up in the Operador column of
    // the old cheques.
    DM->JuroOperador = -1;
    AtualizarBd(false);
    // Both dates of an old cheque are taken from its Emissao, not from the day of the update.
    // ValorFinal becomes 0 and is not worked out from Valor, which is 100 and 200 here.
    EXPECT_EQ(linhas(QStringLiteral("SELECT id, Nome, cod_sit, percJuro, PercMulta, ValorTaxa, ValorFinal, ValorJuro, "
                                    "ValorMulta, Operador, DT_CADASTRO, DT_ALTERACAO FROM Cheque ORDER BY id")),
              (QStringList{"1|A|1|0|0|0|0|0|0|-1|2023-05-06 00:00:00|2023-05-06 00:00:00",
                           "2|B|1|0|0|0|0|0|0|-1|2023-07-08 00:00:00|2023-07-08 00:00:00"}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT cod_cli, nome, obs, ID_CAT, TIPO FROM Cliente")),
              (QStringList{"7|Fulano|uma nota longa|1|0"}));
    // Two cheques were inserted, so the counter must stand at 2; copying the rows during a rebuild
    // must neither raise nor lose it.
    EXPECT_EQ(valor(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Cheque'")), QStringLiteral("2"));
}

TEST(UnAtualiza, RebuildOfChequeKeepsItsLogRowsPicturesAndCounter)
{
    TestEnv env;
    env.createDm();
    executaPassosAte(107);
    const QByteArray frente("\xff\xd8\x00frente", 9);
    // The length is given because the text has a zero byte inside; measured as a C string it would
    // end after two bytes.
    const QByteArray verso("\xff\xd8\x00verso", 8);
    for (int i = 1; i <= 4; ++i)
        env.exec(QStringLiteral("INSERT INTO Cheque (Nome, cod_sit, COD_ORI) VALUES ('Cheque %1', 1, 1)").arg(i));
    // Puts the counter ahead of the table: the highest id is now 3, while the number 4 has been
    // used.
    env.exec(QStringLiteral("DELETE FROM Cheque WHERE id = 4"));
    env.exec(QStringLiteral("INSERT INTO LogCheque (ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_ORI) VALUES (1, 1, 2, 1)"));
    env.exec(QStringLiteral("INSERT INTO LogCheque (ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_ORI) VALUES (2, 1, 3, 1)"));
    Query foto(QStringLiteral("INSERT INTO Fotos (ID_CHEQUE, data, frente, verso) VALUES (1, '2024-01-01 00:00:00', :f, :v)"));
    foto.setParam(QStringLiteral("f"), frente);
    foto.setParam(QStringLiteral("v"), verso);
    foto.exec();
    env.exec(QStringLiteral("INSERT INTO Bordero (COD_BOR) VALUES (1)"));
    // Cheque 3 gets a reference that forbids deletion, while cheques 1 and 2 have log rows that
    // follow their cheque.
    env.exec(QStringLiteral("INSERT INTO BorderoDet (COD_BOR, ID_CHEQUE) VALUES (1, 3)"));
    const QStringList cheques = linhas(QStringLiteral("SELECT * FROM Cheque ORDER BY id"));

    ExecutaPasso(108);
    EXPECT_EQ(versaoGravada(), 108);
    EXPECT_EQ(tipoColuna(QStringLiteral("Cheque"), QStringLiteral("Nome")), QStringLiteral("TEXT(250)"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM Cheque ORDER BY id")), cheques);
    // Dropping a table while references are enforced first deletes its rows in SQLite, and that
    // would cascade to the log and the pictures. Their survival shows that the rebuild avoids
    // this.
    EXPECT_EQ(linhas(QStringLiteral("SELECT ID_CHEQUE FROM LogCheque ORDER BY ID_LOG")), (QStringList{"1", "2"}));
    Query f(QStringLiteral("SELECT frente, verso FROM Fotos WHERE ID_CHEQUE = 1"));
    f.open();
    ASSERT_EQ(f.recordCount(), 1);
    EXPECT_EQ(f.field("frente").asBytes(), frente);
    EXPECT_EQ(f.field("verso").asBytes(), verso);
    EXPECT_EQ(valor(QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));

    // the counter goes on after the deleted cheque, and the references still act
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('Novo')"));
    // A counter rebuilt from the remaining rows would give 4 again, the number of the deleted
    // cheque.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(id) FROM Cheque")), QStringLiteral("5"));
    env.exec(QStringLiteral("DELETE FROM Cheque WHERE id = 1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogCheque WHERE ID_CHEQUE = 1")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Fotos")), QStringLiteral("0"));
    // Refused because of the borderô row, so this reference, too, still leads to the rebuilt
    // table.
    EXPECT_THROW(env.exec(QStringLiteral("DELETE FROM Cheque WHERE id = 3")), DbError);
}

// A database at the current layout with rows that refer to each other.
class BancoAtual : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.createDm();
        AtualizarBd(false);
        // Parents come before children, since references are enforced during the inserts. The
        // roles are kept apart: client 1 has the cheques, 2 a title and an issued cheque, 3 a
        // payable entry and 4 an order; situation 5 is used by cheque 3 alone and 6 by nothing.
        // The tests below count on this spread.
        const char* const fixture[] = {
            "INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (5, 'Só cheques')",
            "INSERT INTO SitCheque (COD_SIT, DESC_SIT) VALUES (6, 'Sem uso')",
            "INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Um')",
            "INSERT INTO Cliente (cod_cli, nome) VALUES (2, 'Dois')",
            "INSERT INTO Cliente (cod_cli, nome) VALUES (3, 'Três')",
            "INSERT INTO Cliente (cod_cli, nome) VALUES (4, 'Quatro')",
            "INSERT INTO Cheque (id, cod_cli, cod_sit, COD_ORI) VALUES (1, 1, 1, 1)",
            "INSERT INTO Cheque (id, cod_cli, cod_sit, COD_ORI) VALUES (2, 1, 2, 1)",
            "INSERT INTO Cheque (id, cod_cli, cod_sit) VALUES (3, 1, 5)",
            "INSERT INTO LogCheque (ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_ORI) VALUES (1, 1, 2, 1)",
            "INSERT INTO Fotos (ID_CHEQUE, frente) VALUES (1, x'ffd8')",
            "INSERT INTO Bordero (COD_BOR) VALUES (1)",
            "INSERT INTO BorderoDet (COD_BOR, ID_CHEQUE) VALUES (1, 2)",
            "INSERT INTO TITULO (NUM_TIT, COD_CLI, COD_SIT, COD_ORI) VALUES ('T1', 2, 3, 1)",
            "INSERT INTO CONTA (COD_CON) VALUES (1)",
            "INSERT INTO CONTA (COD_CON) VALUES (2)",
            "INSERT INTO ChequeEmi (COD_CON, Cheque, cod_sit, COD_FOR) VALUES (1, 100, 4, 2)",
            "INSERT INTO LANCAMENTOS (DT_VENCIMENTO, NRO_DOCUMENTO, COD_CLI) VALUES ('2024-02-01 00:00:00', 'NF 1', 3)",
            "INSERT INTO REMESSA (COD_REM) VALUES (1)",
            "INSERT INTO REMESSA_DET (COD_REM, ID_CHEQUE, ORDEM_REM) VALUES (1, 3, 1)",
            "INSERT INTO PRODUTO (ID) VALUES (1)",
            "INSERT INTO PEDIDO (ID_PEDIDO, ID_CLIENTE) VALUES (1, 4)",
            "INSERT INTO PEDIDO_ITENS (ID, ID_PEDIDO, ID_PRODUTO) VALUES (1, 1, 1)",
            "INSERT INTO PEDIDO_CHEQUE (ID_PEDIDO, ID_CHEQUE) VALUES (1, 1)",
        };
        for (const char* sql : fixture)
            env.exec(QString::fromUtf8(sql));
    }
    // Google Test builds a new fixture object for each test, so a test may delete or renumber rows
    // without affecting the next one.
    TestEnv env;
};

TEST_F(BancoAtual, RefusedChangesChangeNothing)
{
    // The change of code 3 is refused because of title T1, whereas the codes of cheques and log
    // rows may change. The inserts break other rules: a login that differs only in case, a title
    // without number, a cheque twice in one borderô, the same cheque number twice on one account,
    // and an entry lacking its document number or due date.
    const char* const recusados[] = {
        "DELETE FROM SitCheque WHERE COD_SIT = 5",   // cheques use it (no cascade on delete)
        "DELETE FROM SitCheque WHERE COD_SIT = 2",   // a log row and a cheque
        "DELETE FROM SitCheque WHERE COD_SIT = 3",   // a title
        "DELETE FROM SitCheque WHERE COD_SIT = 4",   // an issued cheque
        "UPDATE SitCheque SET COD_SIT = 30 WHERE COD_SIT = 3",
        "DELETE FROM Cheque WHERE id = 2",           // in a borderô
        "DELETE FROM Cheque WHERE id = 3",           // in a remittance
        "DELETE FROM Origem WHERE COD_ORI = 1",
        "DELETE FROM Cliente WHERE cod_cli = 2",     // a title and an issued cheque
        "DELETE FROM Cliente WHERE cod_cli = 3",     // a payable entry
        "INSERT INTO Usuario (COD_USU, NOME_USU, LOGIN_USU) VALUES (2, 'Outro', 'administrador')",
        "INSERT INTO Usuario (COD_USU, NOME_USU, LOGIN_USU) VALUES (2, 'Outro', 'ADMINISTRADOR')",
        "INSERT INTO TITULO (COD_CLI) VALUES (1)",
        "INSERT INTO BorderoDet (COD_BOR, ID_CHEQUE) VALUES (1, 2)",
        "INSERT INTO ChequeEmi (COD_CON, Cheque) VALUES (1, 100)",
        "INSERT INTO LANCAMENTOS (NRO_DOCUMENTO) VALUES ('NF 2')",
        "INSERT INTO LANCAMENTOS (DT_VENCIMENTO) VALUES ('2024-02-01 00:00:00')",
    };
    const QStringList antes = retrato();
    for (const char* sql : recusados) {
        EXPECT_THROW(env.exec(QString::fromUtf8(sql)), DbError) << sql;
        // Compares the whole database after each refusal, so that a cascade that had begun before
        // the error would be noticed.
        EXPECT_EQ(retrato(), antes) << sql;
    }
}

TEST_F(BancoAtual, DeletingAChequeTakesItsLogRowsPicturesAndOrderLinks)
{
    // Cheque 1 is in no borderô and no remittance, so nothing forbids its deletion. The order it
    // was linked to must remain; just the link goes.
    env.exec(QStringLiteral("DELETE FROM Cheque WHERE id = 1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LogCheque")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Fotos")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PEDIDO_CHEQUE")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")), QStringLiteral("1"));
}

TEST_F(BancoAtual, DeletingAClientTakesHisOrdersWithTheirItems)
{
    // The deletion runs over two levels, from client to order and from order to items and cheque
    // links. The linked cheque belongs to client 1 and stays, hence the count of 3.
    env.exec(QStringLiteral("DELETE FROM Cliente WHERE cod_cli = 4"));
    for (const char* t : {"PEDIDO", "PEDIDO_ITENS", "PEDIDO_CHEQUE"})
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), QStringLiteral("0")) << t;
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Cheque")), QStringLiteral("3"));
}

TEST_F(BancoAtual, UnusedSituationIsDeletedAndCodeChangesCascade)
{
    env.exec(QStringLiteral("DELETE FROM SitCheque WHERE COD_SIT = 6"));
    // The new codes are not in use, so the key of SitCheque does not stand in the way. The log row
    // with 1 and 2 must follow in both columns and end as 10 and 20, while cheque 3 keeps its 5.
    env.exec(QStringLiteral("UPDATE SitCheque SET COD_SIT = 20 WHERE COD_SIT = 2"));
    env.exec(QStringLiteral("UPDATE SitCheque SET COD_SIT = 10 WHERE COD_SIT = 1"));
    env.exec(QStringLiteral("UPDATE SitCheque SET COD_SIT = 40 WHERE COD_SIT = 4"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id, cod_sit FROM Cheque ORDER BY id")), (QStringList{"1|10", "2|20", "3|5"}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD_SIT_ORIGEM, COD_SIT_DESTINO FROM LogCheque")), (QStringList{"10|20"}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT cod_sit FROM ChequeEmi")), (QStringList{"40"}));
}

TEST_F(BancoAtual, DefaultsAndCountersOfNewRows)
{
    // The stored times have whole seconds, so a row written at 12:00:05.700 reads 12:00:05 and
    // would seem older than the start of the test. The margin of two seconds absorbs this.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    env.exec(QStringLiteral("INSERT INTO Cheque (Nome) VALUES ('Novo')"));
    Query q(QStringLiteral("SELECT DT_CADASTRO, DT_ALTERACAO FROM Cheque WHERE Nome = 'Novo'"));
    q.open();
    for (const char* c : {"DT_CADASTRO", "DT_ALTERACAO"}) {
        QDateTime dt = QDateTime::fromString(q.field(QLatin1String(c)).value().toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        EXPECT_TRUE(dt.isValid()) << c;
        EXPECT_GE(dt, antes) << c;
        EXPECT_LE(dt, QDateTime::currentDateTime().addSecs(2)) << c;
    }

    // Gives just the two columns that may not be empty, so the values compared next are defaults
    // of the table.
    env.exec(QStringLiteral("INSERT INTO LANCAMENTOS (DT_VENCIMENTO, NRO_DOCUMENTO) VALUES ('2024-03-01 00:00:00', 'NF 9')"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT TIPO, IN_PAGO, ID_PGTO, NR_PARCELA, NR_PARCELAS, COD_USU FROM LANCAMENTOS "
                                    "WHERE NRO_DOCUMENTO = 'NF 9'")),
              (QStringList{"D|N|1|1|1|1"}));

    // the same number on another account is a cheque of its own; the entry order counts on
    env.exec(QStringLiteral("INSERT INTO ChequeEmi (COD_CON, Cheque) VALUES (2, 100)"));
    // An explicit NULL would bypass a column default, yet the row must still get the next number,
    // 3, after the 1 from the fixture and the 2 from the insert above.
    env.exec(QStringLiteral("INSERT INTO ChequeEmi (COD_CON, Cheque, ORDEM_CADASTRO) VALUES (1, 101, NULL)"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD_CON, Cheque, ORDEM_CADASTRO FROM ChequeEmi ORDER BY ORDEM_CADASTRO")),
              (QStringList{"1|100|1", "2|100|2", "1|101|3"}));
}
