#include "base/InstallSettings.h"

#include "base/AppPaths.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace InstallSettings {

QString path()
{
    return AppPaths::file(QString::fromLatin1(FileName));
}

QString databasePassword()
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(QLatin1String("SenhaBanco=")))
            return line.mid(11);
    }
    return QString();
}

void writeDatabasePassword(const QString& password)
{
    QSaveFile f(path());
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path(), f.errorString()).toStdString());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write("# Configuração da instalação do ChequesVELT\n");
    f.write(("SenhaBanco=" + password + "\n").toUtf8());
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path(), f.errorString()).toStdString());
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace InstallSettings
