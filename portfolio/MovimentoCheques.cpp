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
    const int op = DM->getCodOperacaoLOG(t);
    mover(t, m, op);
    t.commit();
    return op;
}

void mover(WriteTransaction& t, const Movimento& m, std::optional<int> codOperacao)
{
    if (!t.active())
        throw DbError(QStringLiteral("A movimentação de cheques precisa de uma transação aberta."));
    Connection* c = &t.connection();
    const QString destino = m.destino.trimmed();
    const QDate hoje = Clock::today();
    const QDateTime agora = Clock::now();
    bool usuarioOk = false;
    const int usuario = m.codUsu.trimmed().toInt(&usuarioOk);

    Query upd(QStringLiteral(" UPDATE Cheque SET DT_ALTERACAO = Now(), Destino = :Destino, "
                             " DataDeposito = :DataDep, cod_sit = :CodSit "
                             " WHERE id = :id AND cod_sit = :listada "),
              c);
    Query ins(QStringLiteral(" INSERT INTO LogCheque (  Destino,  DataDeposito,  COD_SIT_ORIGEM,  COD_SIT_DESTINO,  "
                             "DataHora,  ID_CHEQUE,  COD_ORI, COD_USU, COD_OPERACAO ) "
                             "                VALUES ( :Destino, :DataDeposito, :COD_SIT_ORIGEM, :COD_SIT_DESTINO, "
                             ":DataHora, :ID_CHEQUE, :COD_ORI, :COD_USU, :COD_OPERACAO ) "),
              c);
    upd.setParam(QStringLiteral("Destino"), destino);
    upd.setParam(QStringLiteral("DataDep"), hoje);
    upd.setParam(QStringLiteral("CodSit"), m.codSitDestino);
    ins.setParam(QStringLiteral("Destino"), destino);
    ins.setParam(QStringLiteral("DataDeposito"), hoje);
    ins.setParam(QStringLiteral("COD_SIT_DESTINO"), m.codSitDestino);
    ins.setParam(QStringLiteral("DataHora"), agora);
    ins.setParam(QStringLiteral("COD_ORI"), m.codOri ? QVariant(*m.codOri) : QVariant());
    ins.setParam(QStringLiteral("COD_USU"), usuarioOk ? QVariant(usuario) : QVariant());
    ins.setParam(QStringLiteral("COD_OPERACAO"), codOperacao ? QVariant(*codOperacao) : QVariant());

    for (const ChequeListado& ch : m.cheques) {
        upd.setParam(QStringLiteral("id"), ch.id);
        upd.setParam(QStringLiteral("listada"), ch.codSitListada);
        // moved or deleted by another installation since the listing
        if (upd.exec() != 1)
            throw DbError(MsgListaDesatualizada());
        ins.setParam(QStringLiteral("COD_SIT_ORIGEM"), ch.codSitListada);
        ins.setParam(QStringLiteral("ID_CHEQUE"), ch.id);
        ins.exec();
    }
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
    log.setParam(QStringLiteral("ID_LOG"), c.idLog);
    log.setParam(QStringLiteral("ID_CHEQUE"), c.idCheque);
    log.open();
    if (log.isEmpty())
        throw DbError(MsgListaDesatualizada());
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
    if (upd.exec() != 1)
        throw DbError(MsgListaDesatualizada());
    Query del(QStringLiteral("DELETE FROM LogCheque WHERE ID_LOG = :ID_LOG"), con);
    del.setParam(QStringLiteral("ID_LOG"), c.idLog);
    del.exec();
    t.commit();
}

} // namespace MovimentoCheques
