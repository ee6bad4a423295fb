/*
 * Runs the SQL on the user table and on UsuarioMenu, the actions granted to each user. The readers
 * bind the named parameters, open the query and return a plain value or the open query itself,
 * which the caller then walks. Both readers of actions go through one helper and differ in whether
 * they filter on ID_SISTEMA. The writers of actions run on the connection of the caller's
 * transaction and leave its commit to the caller.
 */
#include "core/Usuarios.h"

#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"

namespace Usuarios {

namespace {

// the action names (Nome) that the statement lists for the user
QStringList nomes(const QString& sql, qint64 codUsu, Connection* connection)
{
    // The statement must have a :COD_USU parameter and return a Nome column.
    Query q(sql, connection);
    q.setParam(QStringLiteral("COD_USU"), codUsu);
    q.open();
    QStringList n;
    for (; !q.eof(); q.next())
        n << q.field(QStringLiteral("Nome")).asString();
    return n;
}

} // namespace

QString sqlLista()
{
    return QStringLiteral("SELECT COD_USU, NOME_USU FROM Usuario ORDER BY NOME_USU");
}

Query lista()
{
    Query q(sqlLista());
    q.open();
    return q;
}

QString nomePorLogin(const QString& login, Connection* connection)
{
    Query q(QStringLiteral(" SELECT nome_usu FROM USUARIO WHERE LOGIN_USU = :Login "), connection);
    q.setParam(QStringLiteral("Login"), login);
    q.open();
    // A caller can't tell an unknown login from a user whose name is empty.
    return q.isEmpty() ? QString() : q.field(QStringLiteral("nome_usu")).asString();
}

Query porLogin(const QString& login, Connection* connection)
{
    Query q(QStringLiteral(" SELECT * FROM USUARIO WHERE LOGIN_USU = :Login "), connection);
    q.setParam(QStringLiteral("Login"), login);
    q.open();
    return q;
}

void gravarSenha(int codUsu, const QString& hash, Connection* connection)
{
    Query up(QStringLiteral(" UPDATE USUARIO SET SENHA_USU = :Senha WHERE COD_USU = :Cod "), connection);
    up.setParam(QStringLiteral("Senha"), hash);
    up.setParam(QStringLiteral("Cod"), codUsu);
    up.exec();
}

bool adminTemSenha(Connection* connection)
{
    Query q(QStringLiteral(" SELECT COD_USU, SENHA_USU  FROM USUARIO  WHERE COD_USU = 1 "), connection);
    q.open();
    // The row is tested before its field is read; a password of blanks counts as none.
    return !q.isEmpty() && !q.field(QStringLiteral("SENHA_USU")).asString().trimmed().isEmpty();
}

QStringList acoesDeTodos(int codUsu, Connection* connection)
{
    // With no filter on ID_SISTEMA, a name granted in two programs comes twice.
    return nomes(QStringLiteral(" SELECT Caption, Nome FROM UsuarioMenu WHERE COD_USU = :COD_USU "), codUsu, connection);
}

QStringList acoes(qint64 codUsu)
{
    return nomes(QStringLiteral(" SELECT Caption, Nome FROM UsuarioMenu WHERE ID_SISTEMA = 1 AND COD_USU = :COD_USU "),
                 codUsu, nullptr);
}

void gravarAcoes(WriteTransaction& t, qint64 codUsu, const std::vector<Acao>& acoes)
{
    // The old rows go first, so an empty list leaves the user with no action of this program; rows
    // of other programs stay.
    Query del(QStringLiteral(" DELETE FROM UsuarioMenu WHERE ID_SISTEMA = 1 AND COD_USU = :COD_USU "), &t.connection());
    del.setParam(QStringLiteral("COD_USU"), codUsu);
    del.exec();
    Query ins(QStringLiteral(" INSERT INTO UsuarioMenu (ID_SISTEMA, COD_USU, Caption, Nome) "
                             " VALUES (1, :COD_USU, :Caption, :Nome) "),
              &t.connection());
    // One statement serves every row, so each round sets all its parameters again.
    for (const Acao& a : acoes) {
        ins.setParam(QStringLiteral("COD_USU"), codUsu);
        ins.setParam(QStringLiteral("Caption"), a.caption);
        ins.setParam(QStringLiteral("Nome"), a.nome);
        ins.exec();
    }
}

void removerAcoes(WriteTransaction& t, qint64 codUsu)
{
    Query del(QStringLiteral(" DELETE FROM UsuarioMenu WHERE COD_USU = :COD_USU "), &t.connection());
    del.setParam(QStringLiteral("COD_USU"), codUsu);
    del.exec();
}

} // namespace Usuarios
