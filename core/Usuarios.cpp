#include "core/Usuarios.h"

#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"

namespace Usuarios {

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

QStringList acoes(qint64 codUsu)
{
    Query q(QStringLiteral(" SELECT Caption, Nome FROM UsuarioMenu WHERE ID_SISTEMA = 1 AND COD_USU = :COD_USU "));
    q.setParam(QStringLiteral("COD_USU"), codUsu);
    q.open();
    QStringList nomes;
    for (; !q.eof(); q.next())
        nomes << q.field(QStringLiteral("Nome")).asString();
    return nomes;
}

void gravarAcoes(WriteTransaction& t, qint64 codUsu, const std::vector<Acao>& acoes)
{
    Query del(QStringLiteral(" DELETE FROM UsuarioMenu WHERE ID_SISTEMA = 1 AND COD_USU = :COD_USU "), &t.connection());
    del.setParam(QStringLiteral("COD_USU"), codUsu);
    del.exec();
    Query ins(QStringLiteral(" INSERT INTO UsuarioMenu (ID_SISTEMA, COD_USU, Caption, Nome) "
                             " VALUES (1, :COD_USU, :Caption, :Nome) "),
              &t.connection());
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
