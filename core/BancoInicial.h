#pragma once
// The first database file of an installation: the five base tables
// (Cheque, Cliente, BANCO, Config with its one row, equipe) and the hash of
// the installation's database password. The schema steps make the rest.

#include <QString>

namespace BancoInicial {

// Creates the file; throws std::runtime_error when it exists or cannot be made.
void criar(const QString& arquivo, const QString& senha);
// A random password for an installation that names none.
QString senhaAleatoria();

} // namespace BancoInicial
