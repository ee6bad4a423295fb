#pragma once
// The users' statements, with no widgets: the users register, the payable
// entry and the searches call them. The actions of the main window granted to
// a user are rows of UsuarioMenu (this program's are ID_SISTEMA 1).

#include <QString>
#include <QStringList>
#include <vector>

class Query;
class WriteTransaction;

namespace Usuarios {

// COD_USU, NOME_USU of every user, by name (the text, for the search combos).
QString sqlLista();
// That list, open.
Query lista();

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
