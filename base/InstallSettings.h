#pragma once
// The installation's own settings, kept apart from "ArqIni.ini" in a file that
// only its owner may read (mode 0600): the database password.

#include <QString>

namespace InstallSettings {

inline constexpr const char* FileName = "Instalacao.cfg";

QString path();   // in the program's folder
// The database password; empty when the file is missing.
QString databasePassword();
// Writes the file with mode 0600; throws std::runtime_error when it cannot.
void writeDatabasePassword(const QString& password);

} // namespace InstallSettings
