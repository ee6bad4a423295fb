/*
 * Keeps the program folder in one cached string, set from the command line, else the environment,
 * else looked up from the executable on first use, which needs the application object to exist.
 */
#include "base/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace {
QString g_folder;

QString withSeparator(const QString& f)
{
    QString p = QDir(f).absolutePath();
    return p.endsWith('/') ? p : p + '/';
}
} // namespace

namespace AppPaths {

QString programFolder()
{
    if (g_folder.isEmpty())
        g_folder = withSeparator(QCoreApplication::applicationDirPath());
    return g_folder;
}

void setProgramFolder(const QString& folder)
{
    g_folder = withSeparator(folder);
}

void initFromArguments(const QStringList& arguments)
{
    // A trailing --pasta without a value is passed over and the environment is tried.
    int i = arguments.indexOf(QStringLiteral("--pasta"));
    if (i >= 0 && i + 1 < arguments.size()) {
        setProgramFolder(arguments[i + 1]);
        return;
    }
    QString env = qEnvironmentVariable("CHEQUESVELT_PASTA");
    if (!env.isEmpty()) {
        setProgramFolder(env);
        return;
    }
    g_folder.clear();
}

QString file(const QString& name)
{
    return programFolder() + name;
}

} // namespace AppPaths
