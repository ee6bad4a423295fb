/*
 * Moves cheques to another situation and undoes single moves, keeping Cheque and LogCheque in step
 * inside one transaction. The mover that takes a connection opens the transaction, draws the
 * number and calls the other overload, which leaves the commit to its caller. Every update of
 * Cheque is guarded by the listed situation, and a row count other than 1 throws before the
 * commit. LogCheque holds one insert that is reused for each cheque.
 */
#include "portfolio/MovimentoCheques.h"

#include "base/Clock.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/UnDm.h"

namespace MovimentoCheques {

QString MsgListaDesatualizada()
{
    return QStringLiteral("A lista está desatualizada: liste novamente.");
}

int mover(const Movimento& m, Connection* connection)
{
    WriteTransaction t(connection);
    // Drawn through the same transaction as the rows that will carry it, so number and rows stand
    // or fall together.
    const int op = DM->getCodOperacaoLOG(t);
    mover(t, m, op);
    t.commit();
    return op;
}

void mover(WriteTransaction& t, const Movimento& m, std::optional<int> codOperacao)
{
    // Without an open transaction, a failure at the third cheque would leave the first two moved.
    if (!t.active())
        throw DbError(QStringLiteral("A movimentação de cheques precisa de uma transação aberta."));
    Connection* c = &t.connection();
    const QString destino = m.destino.trimmed();
    const QDate hoje = Clock::today();

    Query upd(QStringLiteral(" UPDATE Cheque SET DT_ALTERACAO = Now(), Destino = :Destino, "
                             " DataDeposito = :DataDep, cod_sit = :CodSit "
                             " WHERE id = :id AND cod_sit = :listada "),
              c);
    // These three values are the same for the whole move and stay bound; the loop changes only the
    // id and the listed situation.
    upd.setParam(QStringLiteral("Destino"), destino);
    upd.setParam(QStringLiteral("DataDep"), hoje);
    upd.setParam(QStringLiteral("CodSit"), m.codSitDestino);
    LogCheque log(t, m.destino, m.codSitDestino, m.codOri, m.codUsu, codOperacao);

    for (const ChequeListado& ch : m.cheques) {
        upd.setParam(QStringLiteral("id"), ch.id);
        // If a cheque listed in situation 1 is in 2 by now, no row matches and the throw abandons
        // the cheques already moved too. A cheque that appears twice fails likewise on its second
        // turn, unless the destination equals its listed situation.
        upd.setParam(QStringLiteral("listada"), ch.codSitListada);
        // moved or deleted by another installation since the listing
        if (upd.exec() != 1)
            throw DbError(MsgListaDesatualizada());
        // Logged after the guarded update, which has just proved that the listed situation was the
        // real one.
        log.gravar(ch.id, ch.codSitListada);
    }
}

LogCheque::LogCheque(WriteTransaction& t, const QString& destino, int codSitDestino, std::optional<int> codOri,
                     const QString& codUsu, std::optional<int> codOperacao)
    : ins_(QStringLiteral(" INSERT INTO LogCheque (  Destino,  DataDeposito,  COD_SIT_ORIGEM,  COD_SIT_DESTINO,  "
                          "DataHora,  ID_CHEQUE,  COD_ORI, COD_USU, COD_OPERACAO ) "
                          "                VALUES ( :Destino, :DataDeposito, :COD_SIT_ORIGEM, :COD_SIT_DESTINO, "
                          ":DataHora, :ID_CHEQUE, :COD_ORI, :COD_USU, :COD_OPERACAO ) "),
           &t.connection())
{
    bool usuarioOk = false;
    // " 7 " is stored as 7; an empty or non-numeric user fails the conversion and is stored as
    // NULL.
    const int usuario = codUsu.trimmed().toInt(&usuarioOk);
    ins_.setParam(QStringLiteral("Destino"), destino.trimmed());
    ins_.setParam(QStringLiteral("DataDeposito"), Clock::today());
    ins_.setParam(QStringLiteral("COD_SIT_DESTINO"), codSitDestino);
    // Taken once at construction, so all rows written by one object share the same time.
    ins_.setParam(QStringLiteral("DataHora"), Clock::now());
    ins_.setParam(QStringLiteral("COD_ORI"), codOri ? QVariant(*codOri) : QVariant());
    ins_.setParam(QStringLiteral("COD_USU"), usuarioOk ? QVariant(usuario) : QVariant());
    ins_.setParam(QStringLiteral("COD_OPERACAO"), codOperacao ? QVariant(*codOperacao) : QVariant());
}

void LogCheque::gravar(int idCheque, int codSitOrigem)
{
    // Only these two values vary by row; the others remain bound from the constructor, so gravar
    // can be called repeatedly.
    ins_.setParam(QStringLiteral("COD_SIT_ORIGEM"), codSitOrigem);
    ins_.setParam(QStringLiteral("ID_CHEQUE"), idCheque);
    ins_.exec();
}

QString MsgSemSituacaoOrigem()
{
    return QStringLiteral("Esta movimentação não registra a situação de origem do cheque: ela não pode ser cancelada.");
}

void cancelar(const Cancelamento& c, Connection* connection)
{
    WriteTransaction t(connection);
    Connection* con = &t.connection();
    Query log(QStringLiteral("SELECT COD_SIT_ORIGEM FROM LogCheque WHERE ID_LOG = :ID_LOG AND ID_CHEQUE = :ID_CHEQUE"),
              con);
    // Both ids must match, so a log row belonging to another cheque is never used as the origin.
    log.setParam(QStringLiteral("ID_LOG"), c.idLog);
    log.setParam(QStringLiteral("ID_CHEQUE"), c.idCheque);
    log.open();
    if (log.isEmpty())
        throw DbError(MsgListaDesatualizada());
    // Tested before asInteger, so that a missing origin is refused and not taken for a situation
    // number.
    if (log.field(QStringLiteral("COD_SIT_ORIGEM")).isNull())
        throw DbError(MsgSemSituacaoOrigem());
    const int origem = log.field(QStringLiteral("COD_SIT_ORIGEM")).asInteger();
    Query upd(QStringLiteral("UPDATE Cheque SET DT_ALTERACAO = :agora, Destino = 'Deposito Cancelado', "
                             "DataDeposito = NULL, cod_sit = :origem WHERE id = :id AND cod_sit = :listada"),
              con);
    upd.setParam(QStringLiteral("agora"), Clock::now());
    upd.setParam(QStringLiteral("origem"), origem);
    upd.setParam(QStringLiteral("id"), c.idCheque);
    upd.setParam(QStringLiteral("listada"), c.codSitListada);
    // The throw comes before the delete: when the cheque has moved on, its log row remains.
    if (upd.exec() != 1)
        throw DbError(MsgListaDesatualizada());
    // Once this row is gone, a second cancel of the same entry finds nothing and is refused as an
    // outdated list.
    Query del(QStringLiteral("DELETE FROM LogCheque WHERE ID_LOG = :ID_LOG"), con);
    del.setParam(QStringLiteral("ID_LOG"), c.idLog);
    del.exec();
    t.commit();
}

} // namespace MovimentoCheques
