/*
 * Starts the running test program again, filtered to the current test and with a marker variable
 * set. The same test body then runs in both processes and must branch on emTesteFilho, or each
 * child would start another.
 */
#include "TesteFilho.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace TesteFilho {

namespace {
const char* const Marca = "CHEQUESVELT_TESTE_FILHO";
}

bool emTesteFilho()
{
    return qEnvironmentVariableIsSet(Marca);
}

Resultado repetir(const QList<QPair<QString, QString>>& variaveis)
{
    // This is null outside a running test, so repetir has to be called from within one.
    const ::testing::TestInfo* teste = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtro = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(teste->test_suite_name()), QString::fromUtf8(teste->name()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(Marca), QStringLiteral("1"));
    // Inserted last, these replace inherited variables of the same name.
    for (const auto& [nome, valor] : variaveis)
        env.insert(nome, valor);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {filtro});
    Resultado r;
    // After a timeout or a failed start codigo stays -1, and saida keeps whatever was printed.
    if (!p.waitForFinished(90000)) {
        p.kill();
        p.waitForFinished();
        r.saida = QString::fromLocal8Bit(p.readAll());
        return r;
    }
    r.saida = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() == QProcess::NormalExit)
        r.codigo = p.exitCode();
    return r;
}

} // namespace TesteFilho
