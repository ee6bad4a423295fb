/*
 * Groups the log rows of a period into operations and finds the cheques behind one of them.
 * daLinha takes the identifying values from a row with listar's columns, and detalhes binds them
 * to select the same log rows again. The GROUP BY columns, the fields of Operacao and the WHERE of
 * detalhes must therefore remain the same set; a column left out of one would mix cheques of
 * different operations.
 */
#include "portfolio/Operacoes.h"

#include "base/db/MemTable.h"
#include "base/db/Query.h"

namespace Operacoes {

void listar(Query& q, const QDate& inicio, const QDate& fim)
{
    // The query belongs to the caller and may still hold another statement and its parameters, so
    // both are cleared first.
    q.close();
    q.clearParams();
    // The cheque's present situation is a group column: if two of five cheques moved together have
    // since moved on to one other situation, the operation shows as two lines, of 3 and 2. The
    // inner join drops log rows whose cheque no longer exists; the left joins keep rows with no
    // origin or user. Max picks one time for a group whose rows were logged at different moments.
    q.setSql(QStringLiteral(
        "SELECT Max(LogCheque.DataHora) AS [Realizado em], Count(LogCheque.ID_LOG) AS NCheques, "
        "Sum(Cheque.Valor) AS Total, SitDestino.DESC_SIT AS DESC_SIT, LogCheque.Destino, LogCheque.DataDeposito, "
        "LogCheque.COD_SIT_DESTINO, LogCheque.COD_ORI, Origem.DESC_ORI, LogCheque.COD_SIT_ORIGEM AS COD_SIT_DE, "
        "SitOrigem.DESC_SIT AS DESC_SIT_DE, Cheque.cod_sit AS COD_SIT_ATUAL, SitAtual.DESC_SIT AS DESC_SIT_ATUAL, "
        "LogCheque.COD_USU, Usuario.NOME_USU "
        "FROM LogCheque "
        "INNER JOIN Cheque ON Cheque.id = LogCheque.ID_CHEQUE "
        "INNER JOIN SitCheque AS SitDestino ON SitDestino.COD_SIT = LogCheque.COD_SIT_DESTINO "
        "INNER JOIN SitCheque AS SitAtual ON SitAtual.COD_SIT = Cheque.cod_sit "
        "LEFT JOIN SitCheque AS SitOrigem ON SitOrigem.COD_SIT = LogCheque.COD_SIT_ORIGEM "
        "LEFT JOIN Origem ON Origem.COD_ORI = LogCheque.COD_ORI "
        "LEFT JOIN Usuario ON Usuario.COD_USU = LogCheque.COD_USU "
        "WHERE LogCheque.DataDeposito BETWEEN :Inicio AND :FIM "
        "GROUP BY LogCheque.DataDeposito, LogCheque.Destino, LogCheque.COD_SIT_DESTINO, LogCheque.COD_ORI, "
        "LogCheque.COD_SIT_ORIGEM, Cheque.cod_sit, LogCheque.COD_USU "
        "ORDER BY [Realizado em] DESC"));
    // BETWEEN includes both ends, so equal dates list that single day.
    q.setParam(QStringLiteral("Inicio"), inicio);
    q.setParam(QStringLiteral("FIM"), fim);
    q.open();
}

Operacao daLinha(const MemTable& t, int row)
{
    Operacao op;
    op.dataDeposito = t.value(row, QStringLiteral("DataDeposito"));
    op.destino = t.value(row, QStringLiteral("Destino"));
    op.codSitDestino = t.value(row, QStringLiteral("COD_SIT_DESTINO"));
    // COD_SIT_DE is the alias listar gives to the log's COD_SIT_ORIGEM; renaming it there breaks
    // this lookup.
    op.codSitOrigem = t.value(row, QStringLiteral("COD_SIT_DE"));
    op.codSitAtual = t.value(row, QStringLiteral("COD_SIT_ATUAL"));
    op.codOri = t.value(row, QStringLiteral("COD_ORI"));
    op.codUsu = t.value(row, QStringLiteral("COD_USU"));
    return op;
}

// The origin shown comes from the cheque (Cheque.COD_ORI), while the match uses the origin in the
// log; the two can differ.
void detalhes(Query& q, const Operacao& op)
{
    q.close();
    q.clearParams();
    // every group column equal to the operation's, a null matching only null (IS keeps the index);
    // the unary + keeps the codes that many rows share off the index choice, so the log is
    // read by the date's index
    q.setSql(QStringLiteral(
        "SELECT Cheque.*, SitCheque.DESC_SIT, Origem.DESC_ORI, LogCheque.ID_LOG, LogCheque.ID_CHEQUE "
        "FROM LogCheque "
        "INNER JOIN Cheque ON Cheque.id = LogCheque.ID_CHEQUE "
        "INNER JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "
        "LEFT JOIN Origem ON Origem.COD_ORI = Cheque.COD_ORI "
        "WHERE LogCheque.DataDeposito IS :Dt AND LogCheque.COD_SIT_DESTINO IS :CodSitDestino "
        "AND LogCheque.Destino IS :Destino AND +LogCheque.COD_SIT_ORIGEM IS :CodSitOrigem "
        "AND Cheque.cod_sit IS :CodSitAtual AND +LogCheque.COD_USU IS :CodUsuario AND +LogCheque.COD_ORI IS :CodOri "
        "ORDER BY Cheque.Vencimento, Cheque.Nome, Cheque.Cheque"));
    // Invalid and null values are both bound as an empty QVariant, so an operation without a user
    // matches the rows where COD_USU is null.
    auto nulo = [](const QVariant& v) { return v.isValid() && !v.isNull() ? v : QVariant(); };
    q.setParam(QStringLiteral("Dt"), nulo(op.dataDeposito));
    q.setParam(QStringLiteral("CodSitDestino"), nulo(op.codSitDestino));
    q.setParam(QStringLiteral("Destino"), nulo(op.destino));
    q.setParam(QStringLiteral("CodSitOrigem"), nulo(op.codSitOrigem));
    // Compared with the situation at this moment: a cheque that moved after the operation was
    // listed drops out of the details.
    q.setParam(QStringLiteral("CodSitAtual"), nulo(op.codSitAtual));
    q.setParam(QStringLiteral("CodUsuario"), nulo(op.codUsu));
    q.setParam(QStringLiteral("CodOri"), nulo(op.codOri));
    q.open();
}

} // namespace Operacoes
