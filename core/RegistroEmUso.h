#pragma once
// Whether a situation, an origin or a person (client or supplier) is still
// used by cheques, titles, issued cheques, the cheque log or payable entries,
// or a cash register or an account of the chart by movements of the cash
// book, or a borderô by its cheques, so that deleting it would delete those rows, fail or leave them orphan.

#include <QString>
#include <QStringList>
#include <QVariant>

class Query;

namespace RegistroEmUso {

// The uses of that code of table "SitCheque", "Origem", "Cliente", "MOV_CAIXA", "PLANOCONTAS" or "BORDERO" ("cheques",
// "títulos", ...); empty when nothing uses it (or the table is another one).
// Tables and columns that the database does not have yet are skipped.
QStringList usos(Query& q, const QString& tabela, const QVariant& codigo);

// The refusal: "Não é possível excluir esta situação: ela ainda é usada em cheques e títulos."
QString MsgEmUso(const QString& tabela, const QStringList& usos);

} // namespace RegistroEmUso
