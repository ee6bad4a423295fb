// The database file in the standard SQLite shell, with the program's collation,
// LIKE and Jet functions loaded from the extension built beside the program.

#include "Consultas.h"
#include "TestEnv.h"
#include "core/UnAtualiza.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Compares what the program's own connection reads from the database file with what the separate
// sqlite3 shell reads from it. The queries run first inside the program, then its connection is
// closed and shell() runs them twice: without the extension, where sorting must fail, and with it
// loaded, where the rows must be the same. Saida carries the shell's exit code and its output; a
// status of -1 means that the shell did not finish in time or did not start.
struct Saida {
    int status;
    QString texto;
};

Saida shell(const QString& banco, const QStringList& antes, const QString& sql)
{
    QProcess p;
    // The order of the arguments matters: options come first, then the file, then the SQL.
    // Commands given with -cmd run before that SQL, so a .load is in force when the query starts.
    QStringList args{QStringLiteral("-batch")};
    for (const QString& cmd : antes)
        args << QStringLiteral("-cmd") << cmd;
    args << banco << sql;
    p.start(QStringLiteral("sqlite3"), args);
    if (!p.waitForFinished(20000))
        return {-1, QString()};
    // Errors are joined after the normal output so that a test can search for either. Trimming
    // drops the final line break, which would otherwise spoil the comparison of the last part.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed()};
}

} // namespace

TEST(ExtensaoSqlite, TheStandardShellReadsTheFileWithTheProgramsRules)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "the sqlite3 shell is not installed (scripts/deps.sh installs it)";
    TestEnv env;
    env.createDm();
    AtualizarBd(false);
    // Upper case, lower case and accented initials are mixed so that a plain byte order would give
    // another sequence than the collation.
    for (const char* nome : {"Zeca", "ábaco", "abacate", "Álvaro", "beto", "ALVES", "Ana"})
        env.exec(QStringLiteral("INSERT INTO Cliente (nome) VALUES ('%1')").arg(QString::fromUtf8(nome)));
    const QString ordem = QStringLiteral("SELECT nome FROM Cliente ORDER BY nome");
    const QString parecidos = QStringLiteral("SELECT nome FROM Cliente WHERE nome LIKE 'ál%' ORDER BY nome");
    const QStringList noPrograma = Consulta::linhas(ordem);
    const QStringList parecidosNoPrograma = Consulta::linhas(parecidos);
    // The pattern 'ál%' must find "Álvaro" despite the capital, but not "ALVES", whose A has no
    // accent.
    ASSERT_EQ(parecidosNoPrograma, QStringList{QStringLiteral("Álvaro")});
    env.dm().ADOConnection1.close();
    const QString banco = env.path(QStringLiteral("Cheques.her"));

    // without the extension the shell cannot even sort
    Saida sem = shell(banco, {}, ordem + QLatin1Char(';'));
    EXPECT_NE(sem.status, 0);
    EXPECT_NE(sem.texto.indexOf(QStringLiteral("no such collation sequence: PTBR")), -1) << sem.texto.toStdString();

    const QString extensao = QCoreApplication::applicationDirPath() + QStringLiteral("/libchequesvelt_sqlite");
    Saida com = shell(banco, {QStringLiteral(".load ") + extensao},
                      QStringLiteral("PRAGMA integrity_check; SELECT '--'; ") + ordem + QStringLiteral("; SELECT '--'; ") +
                          parecidos + QStringLiteral("; SELECT '--'; SELECT Year('2024-05-06 10:00:00'), Int('12.7');"));
    ASSERT_EQ(com.status, 0) << com.texto.toStdString();
    // The selected '--' lines cut the output into four parts: the integrity check, the sorted
    // names, the LIKE matches and the function results.
    const QStringList partes = com.texto.split(QStringLiteral("\n--\n"));
    ASSERT_EQ(partes.size(), 4) << com.texto.toStdString();
    EXPECT_EQ(partes[0], QStringLiteral("ok"));
    EXPECT_EQ(partes[1].split(QLatin1Char('\n')), noPrograma);
    EXPECT_EQ(partes[2].split(QLatin1Char('\n')), parecidosNoPrograma);
    // The shell puts '|' between columns: Year gives 2024 and Int cuts '12.7' to 12.
    EXPECT_EQ(partes[3], QStringLiteral("2024|12"));
}
