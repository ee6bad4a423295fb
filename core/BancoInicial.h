#pragma once
// The first database file of an installation: the five base tables
// (Cheque, Cliente, BANCO, Config with its one row, equipe) and the hash of
// the installation's database password. The schema steps make the rest.

#include <QString>

namespace BancoInicial {

// Creates the file; throws std::runtime_error when it exists (a symbolic link
// too, even one that leads nowhere) or cannot be made.
void criar(const QString& arquivo, const QString& senha);

// What the installer's tool does in the program's folder: a first
// "Cheques.her" with the password of "Instalacao.cfg" when that file exists
// (so earlier backups still open), else with the password of the file given
// (or a random one), which "Instalacao.cfg" then keeps.
struct Resultado {
    int status;        // 0 when made
    QString mensagem;  // for the user
};
Resultado instalar(const QString* arquivoSenha);
// A random password for an installation that names none.
QString senhaAleatoria();

} // namespace BancoInicial
