/*
 * Gives each test a private database without running the schema steps each time. The bytes of one
 * up-to-date file are read or made on first use, held in memory for the rest of the program, and
 * written into each test's folder. Building the template moves the global program folder, so that
 * setting is restored afterwards and then pointed at the test's own folder.
 */
#include "BancoAtualizado.h"

#include "base/AppPaths.h"
#include "core/UnAtualiza.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <stdexcept>

#ifndef TEST_BANCO_MODELO
#define TEST_BANCO_MODELO ""
#endif

void criaBancoAtualizado(const QString& destino)
{
    QByteArray dados;
    {
        // The connection is closed before the file is read, so the bytes are complete; the block
        // then ends this environment before destino is written.
        TestEnv t;
        t.createDm();
        AtualizaBanco(0);
        t.dm().ADOConnection1.close();
        QFile f(t.path(QStringLiteral("Cheques.her")));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("no template database");
        dados = f.readAll();
    }
    // QSaveFile replaces destino only on commit, so a failed write leaves no partial template.
    QSaveFile out(destino);
    if (!out.open(QIODevice::WriteOnly) || out.write(dados) != dados.size() || !out.commit())
        throw std::runtime_error("cannot write the template database");
}

namespace {

// The build's template when it is newer than this program (so made from the
// same code); else one made here, once per program.
const QByteArray& modelo()
{
    static const QByteArray dados = [] {
        const QString pasta = AppPaths::programFolder();
        QFileInfo doBuild(QString::fromUtf8(TEST_BANCO_MODELO));
        QFileInfo programa(QCoreApplication::applicationFilePath());
        QString arquivo;
        QTemporaryDir dir;
        if (doBuild.isFile() && doBuild.lastModified() >= programa.lastModified()) {
            arquivo = doBuild.filePath();
        } else {
            arquivo = dir.filePath(QStringLiteral("modelo.her"));
            criaBancoAtualizado(arquivo);
        }
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("no template database");
        QByteArray b = f.readAll();
        AppPaths::setProgramFolder(pasta);   // the template had a folder of its own
        return b;
    }();
    return dados;
}

} // namespace

void usaBancoAtualizado(TestEnv& env)
{
    // Must come before setProgramFolder, because the first call can change that folder.
    const QByteArray& dados = modelo();
    AppPaths::setProgramFolder(env.folder());
    QFile f(env.path(QStringLiteral("Cheques.her")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size())
        throw std::runtime_error("cannot copy the template database");
}
