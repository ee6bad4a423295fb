#pragma once
// The users' statements, with no widgets: the users register, the payable
// entry and the searches call them. The actions of the main window granted to
// a user are rows of UsuarioMenu (this program's are ID_SISTEMA 1).

#include <QString>
#include <QStringList>
#include <vector>

class Connection;
class Query;
class WriteTransaction;

namespace Usuarios {

// COD_USU, NOME_USU of every user, by name (the text, for the search combos).
QString sqlLista();
// That list, open.
Query lista();

// ---- the login and the main window (on `connection`; null: the default one)

// The user's name (NOME_USU) of that login; empty when there is none.
QString nomePorLogin(const QString& login, Connection* connection = nullptr);
// Every column of the user of that login (no row when there is none).
Query porLogin(const QString& login, Connection* connection = nullptr);
// Stores the password hash of the user.
void gravarSenha(int codUsu, const QString& hash, Connection* connection = nullptr);
// The administrator (user 1) has a password.
bool adminTemSenha(Connection* connection = nullptr);
// The names (Nome) of the actions granted to the user, of every program (the
// main window reads them all).
QStringList acoesDeTodos(int codUsu, Connection* connection = nullptr);

// ---- the users register

// The names (Nome) of this program's actions granted to the user.
QStringList acoes(qint64 codUsu);

struct Acao {
    QString caption, nome;
};
// Replaces this program's actions granted to the user by these, inside t.
void gravarAcoes(WriteTransaction& t, qint64 codUsu, const std::vector<Acao>& acoes);
// Removes every action row of the user, of every program, inside t (a code
// used again later inherits nothing).
void removerAcoes(WriteTransaction& t, qint64 codUsu);

} // namespace Usuarios
