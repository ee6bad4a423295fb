/*
 * Stores the password as a UTF-8 "SenhaBanco=" line; reading returns the first such line, and
 * writing builds the whole content anew, comment line included.
 */
#include "base/InstallSettings.h"

#include "base/AppPaths.h"
#include "base/ArquivoSeguro.h"

#include <QFile>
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
        // Only line ends were chopped above, since blanks may be part of the password. The prefix
        // has 11 characters, hence mid(11).
        if (line.startsWith(QLatin1String("SenhaBanco=")))
            return line.mid(11);
    }
    return QString();
}

void writeDatabasePassword(const QString& password)
{
    ArquivoSeguro::Opcoes o;
    o.modo = 0600;
    const ArquivoSeguro::Resultado r = ArquivoSeguro::gravar(
        path(), "# Configuração da instalação do ChequesVELT\n" + ("SenhaBanco=" + password + "\n").toUtf8(), o);
    if (!r)
        throw std::runtime_error(r.mensagem().toStdString());
}

} // namespace InstallSettings
