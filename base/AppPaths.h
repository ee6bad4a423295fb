#pragma once
// The program's folder: where "Cheques.her", "ArqIni.ini", "Fotos" and the
// remittance folders lie. The executable's folder unless a setting names another.

#include <QString>

namespace AppPaths {

// The folder, always with a trailing separator.
QString programFolder();
void setProgramFolder(const QString& folder);
// Chooses the folder from the command line ("--pasta DIR") or the environment
// (CHEQUESVELT_PASTA), else the executable's folder.
void initFromArguments(const QStringList& arguments);
// A file of the program's folder.
QString file(const QString& name);

} // namespace AppPaths
