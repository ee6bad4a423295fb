#pragma once
// Shared by the kill tests: a test program of the build folder run as a child
// process and killed some microseconds after its standard output first holds
// a mark (or at once when it printed "fim", ended, or took too long).

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

// What the child printed before it was killed; `morto` false when it could not
// be started or did not end after the kill.
inline QByteArray rodaEMata(const QString& programa, const QStringList& argumentos, const QByteArray& marca,
                            int atrasoUs, bool& morto)
{
    morto = false;
    QProcess filho;
    filho.setProgram(QCoreApplication::applicationDirPath() + QLatin1Char('/') + programa);
    filho.setArguments(argumentos);
    filho.start();
    if (!filho.waitForStarted())
        return QByteArray();
    // a leading line break, so that a mark "\nN\n" also finds the first line
    QByteArray saida = "\n";
    QElapsedTimer relogio;
    relogio.start();
    while (!saida.contains(marca) && !saida.contains("fim") && relogio.elapsed() < 30000) {
        filho.waitForReadyRead(20);
        saida += filho.readAllStandardOutput();
        if (filho.state() == QProcess::NotRunning)
            break;
    }
    QThread::usleep(unsigned(atrasoUs));
    filho.kill();
    morto = filho.waitForFinished(5000);
    saida += filho.readAllStandardOutput();
    return saida;
}
