/*
 * Works out how much of a client's limit is left and passes the returned-cheque warnings on to
 * AvisoDevolvidos. Limit and used amount come from two separate queries, which calcular combines
 * into a balance and a flag. Both run on the caller's connection, so a save in progress is judged
 * with its own uncommitted rows.
 */
#include "portfolio/LimiteCliente.h"

#include "base/Formats.h"
#include "base/db/Query.h"
#include "base/ui/Dialogs.h"
#include "portfolio/AvisoDevolvidos.h"

namespace LimiteCliente {

namespace {

// the code as the integer the column holds (a text that is no number stays text)
QVariant codigo(const QString& codCli)
{
    // " 12 " becomes the number 12; "A12" is bound as the text received, untrimmed.
    bool ok = false;
    const qint64 n = codCli.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(codCli);
}

} // namespace

Currency getLimiteCliente(const QString& codCli, Connection* connection)
{
    Query q(QStringLiteral("SELECT LIMITE FROM Cliente WHERE cod_cli = :cod"), connection);
    q.setParam(QStringLiteral("cod"), codigo(codCli));
    q.open();
    return q.isEmpty() ? Currency() : q.field(0).asCurrency();
}

Currency getLimiteUsado(const QString& codCli, Connection* connection)
{
    Query q(QStringLiteral("SELECT Sum(Cheque.Valor) AS LimiteUsado FROM Cheque "
                           "INNER JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "
                           "WHERE SitCheque.IN_LIMITE = 1 AND Cheque.cod_cli = :cod"),
            connection);
    q.setParam(QStringLiteral("cod"), codigo(codCli));
    q.open();
    // A Sum without GROUP BY returns one row even when no cheque matches, with a null sum; the 0
    // then comes from asCurrency, not from the isEmpty branch.
    return q.isEmpty() ? Currency() : q.field(0).asCurrency();
}

Limites calcular(bool usarLimite, const QString& codCli, Connection* connection)
{
    Limites r;
    // The defaults go back: page hidden and temLimite true, so a missing client code does not
    // count as an exhausted limit.
    if (!usarLimite || codCli.isEmpty())
        return r;
    r.mostrar = true;
    r.limite = getLimiteCliente(codCli, connection);
    r.usado = getLimiteUsado(codCli, connection);
    r.saldo = r.limite - r.usado;
    // Limit 1000 and used 1000 leave 0, which is exhausted; used 999 leaves 1, which is not. Limit
    // 0 with 500 used gives -500 but stays true, because only a positive limit can run out.
    r.temLimite = !(r.limite > Currency() && r.saldo <= Currency());
    return r;
}

Devolvidos contarDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj)
{
    const AvisoDevolvidos::Contagem c = AvisoDevolvidos::contar(AvisoDevolvidos::Itens::Cheques, codCli, cpf, cnpj);
    Devolvidos d;
    d.quantidade = c.quantidade;
    d.total = c.total;
    return d;
}

QString textoDevolvidos(const Devolvidos& d)
{
    return AvisoDevolvidos::texto(AvisoDevolvidos::Itens::Cheques, {d.quantidade, d.total});
}

void ListarChequesDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj)
{
    AvisoDevolvidos::avisar(AvisoDevolvidos::Itens::Cheques, codCli, cpf, cnpj);
}

} // namespace LimiteCliente
