// The schema steps when something goes wrong on the way: another installation
// holding the lock, a step failing in its middle, the process killed.

#include "Consultas.h"
#include "FilhoInterrompido.h"
#include "TestEnv.h"
#include "base/AppPaths.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "core/UnAtualiza.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <stdexcept>

// readable failures
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{" << l.join(QStringLiteral("\n")).toStdString() << "}"; }

namespace {

// Reads the settings file through a fresh IniFile, so it returns what has reached the disk; -1
// means that no step has been recorded.
int versaoGravada()
{
    IniFile ini(AppPaths::file(QStringLiteral("ArqIni.ini")));
    return ini.readInteger(QStringLiteral("Config"), QStringLiteral("Atualizacao"), -1);
}

bool existeTabela(const QString& nome)
{
    return Consulta::texto(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = '%1' "
                                          "COLLATE NOCASE").arg(nome)) == QLatin1String("1");
}

// every definition and every row of every table
QStringList retrato()
{
    QStringList r = Consulta::linhas(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name"));
    // The rows of SenhaBanco are left out, while its definition is still compared by the query
    // above. Sorting by rowid keeps the order stable, so that two snapshots can be compared as
    // plain lists.
    for (const QString& t : Consulta::linhas(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                                            "AND name <> 'SenhaBanco' ORDER BY name")))
        r << QStringLiteral("== ") + t << Consulta::linhas(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
    return r;
}

// what an undisturbed first start leaves
const QStringList& retratoSemFalhas()
{
    // Built once per process, on the first call, and kept for later tests. Callers fetch it before
    // making their own TestEnv, so that this environment is gone again before theirs starts.
    static const QStringList r = [] {
        TestEnv env;
        env.createDm();
        AtualizarBd(false);
        return retrato();
    }();
    return r;
}

// Removes the step observer at the end of the scope, also when an ASSERT returns early. The
// observers capture locals of the test by reference, so one left behind would reach into a dead
// stack frame during a later run.
struct SemObservador {
    ~SemObservador() { ObservaPassos({}); }
};

} // namespace

TEST(PassosSobFalhas, AnotherInstallationHoldingTheLockStopsTheUpdateAtThatStep)
{
    const QStringList esperado = retratoSemFalhas();
    TestEnv env;
    env.createDm();
    // Waits 100 ms for the lock and then gives up, which keeps the test short.
    sqlite3_busy_timeout(env.dm().ADOConnection1.handle(), 100);
    sqlite3* outra = Connection::openRaw(env.path(QStringLiteral("Cheques.her")), false);
    SemObservador fim;
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. It is taken just
    // before step 11, so steps up to 10 are recorded and step 11 finds the file locked.
    ObservaPassos([&](int numero, MomentoPasso momento) {
        if (numero == 11 && momento == MomentoPasso::Antes) {
            ASSERT_EQ(sqlite3_exec(outra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
    });
    try {
        AtualizarBd(false);
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A atualização do banco de dados parou no passo 11: o banco de dados está em uso "
                                              "por outra instalação.\nNada deste passo foi gravado; ele será feito de novo "
                                              "na próxima vez que o sistema for aberto."));
    }
    // The observer has to go before the second run: it would use the connection closed below when
    // step 11 comes round again.
    ObservaPassos({});
    sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outra);
    EXPECT_EQ(versaoGravada(), 10);
    EXPECT_FALSE(existeTabela(QStringLiteral("ChequeEmi")));
    // The failure must leave the enforcement of references switched on for this connection.
    EXPECT_EQ(Consulta::texto(QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));

    // the next start goes on from step 11 and ends as an undisturbed one
    AtualizarBd(false);
    EXPECT_EQ(versaoGravada(), 108);
    EXPECT_EQ(retrato(), esperado);
    EXPECT_TRUE(env.dm().QrConfig.hasField(QStringLiteral("UsarLimite")));
}

TEST(PassosSobFalhas, AStepThatFailsInItsMiddleLeavesNothingOfItself)
{
    // With a null coluna the step makes the table itself; otherwise the table is there beforehand
    // and the column is what must be absent after the failure.
    struct Caso {
        int passo;
        const char* tabela;
        const char* coluna;   // what the step makes (a column: by a rebuild)
    };
    const Caso casos[] = {
        {31, "PLANOCONTAS", nullptr},   // the table made, none of its 76 rows yet
        {30, "MOV_TIPO", nullptr},
        {42, "Cheque", "DT_CADASTRO"},  // a table rebuild, then its fix of the rows
        {99, "CONTAS_FORMA_PGTO", nullptr},
    };
    const QStringList esperado = retratoSemFalhas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        TestEnv env;
        env.createDm();
        SemObservador fim;
        // The exception is thrown after the guarded statement of the chosen step has run, so there
        // is work to undo. It must come out of AtualizarBd as a DbError that names the step and
        // carries this text.
        ObservaPassos([&](int numero, MomentoPasso momento) {
            if (numero == c.passo && momento == MomentoPasso::DepoisDoProtegido)
                throw std::runtime_error("falha no meio do passo");
        });
        try {
            AtualizarBd(false);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("A atualização do banco de dados parou no passo %1: "
                                                              "falha no meio do passo.").arg(c.passo)))
                << e.what();
        }
        ObservaPassos({});
        // Finds the number of the step before the failed one by walking the list, so gaps in the
        // numbering do no harm. The last match wins, which relies on ascending order.
        int anterior = 0;
        for (const PassoAtualizacao& p : PassosAtualizacao())
            if (p.numero < c.passo)
                anterior = p.numero;
        EXPECT_EQ(versaoGravada(), anterior);
        if (c.coluna) {
            EXPECT_TRUE(Consulta::linhas(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE name = '%2'")
                                             .arg(QLatin1String(c.tabela), QLatin1String(c.coluna))).isEmpty());
        } else {
            EXPECT_FALSE(existeTabela(QLatin1String(c.tabela)));
        }

        // With the observer gone, the same step must succeed and the file must end like an
        // undisturbed one, which shows that no remnant of the first try gets in the way.
        AtualizarBd(false);
        EXPECT_EQ(versaoGravada(), 108);
        EXPECT_EQ(retrato(), esperado);
    }
}

// The steps in a process of their own, killed at a moment chosen by the seed:
// the next start completes and the file ends as after an undisturbed start.
class PassosInterrompidos : public ::testing::TestWithParam<int> {};

TEST_P(PassosInterrompidos, TheNextStartCompletesEveryStepAndSeed)
{
    const QStringList esperado = retratoSemFalhas();
    TestEnv env;
    // The seed decides the step, the moment and the delay, drawn in this order from one generator.
    // Adding or moving a draw changes what the existing seeds test.
    std::mt19937 sorte{static_cast<unsigned>(GetParam())};
    const std::vector<PassoAtualizacao>& passos = PassosAtualizacao();
    const int alvo = passos[std::uniform_int_distribution<size_t>(0, passos.size() - 1)(sorte)].numero;
    const bool noMeio = sorte() % 2 == 0;
    const int atrasoUs = std::uniform_int_distribution<int>(0, 4000)(sorte);

    // The text at which the child is to be killed, for example "42 meio" or "42 antes"; the delay
    // in microseconds then shifts the kill to a point at or after that moment.
    const QByteArray marca = QByteArray::number(alvo) + (noMeio ? " meio" : " antes");
    bool morto = false;
    const QByteArray saida = rodaEMata(QStringLiteral("passos_filho"), {env.folder()}, marca, atrasoUs, morto);
    ASSERT_TRUE(morto);
    SCOPED_TRACE("killed after \"" + marca.toStdString() + "\" + " + std::to_string(atrasoUs) + " us");
    EXPECT_FALSE(saida.contains("fim"));

    // The database is opened here for the update only after the child has ended, as the next start
    // of the program would do.
    env.createDm();
    AtualizarBd(false);
    EXPECT_EQ(versaoGravada(), 108);
    EXPECT_EQ(retrato(), esperado);
}

// Range leaves out its end, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Sementes, PassosInterrompidos, ::testing::Range(1, 13));
