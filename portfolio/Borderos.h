#pragma once
// The statements of the borderôs (tables Bordero and BorderoDet): the values
// a new borderô copies from the last one, its total and count, and the rows
// of its printed form.

#include "base/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <vector>

class Connection;
class Query;
class WriteTransaction;

namespace Borderos {

// The columns a new borderô copies from the one with the greatest other code.
QStringList colunasCopiadas();

// The code typed as text, as the statements bind it (a number when it is one).
QVariant codigo(const QString& texto);

// The borderô with the greatest code other than this one: its copied columns,
// in the order of colunasCopiadas(), rates as Currency (empty when there is none).
QVariantList ultimosValores(const QString& codigo, Connection* conexao = nullptr);

struct Totais {
    int cheques = 0;
    Currency valor;
};
// Counts and adds up its cheques and writes NCheque and ValorTotal, in one
// write transaction. False when the borderô does not exist.
bool somar(const QString& codigo, Totais& totais, Connection* conexao = nullptr);

// Opens its row (empty when it does not exist).
void abrir(Query& q, const QString& codigo);

// The greatest code (0 when there is none).
qint64 maiorCodigo(Connection* conexao = nullptr);

// Its description and movement date; false when it does not exist.
bool ler(qint64 codigo, QString& descricao, QDate& movimento, Connection* conexao = nullptr);

// Records the cheques in the borderô, inside the caller's transaction: DbError
// (MsgChequeNoBordero) when one of them is there already.
void incluirCheques(WriteTransaction& t, qint64 codigo, const std::vector<int>& idsCheques);
QString MsgChequeNoBordero(const QString& cheque, qint64 codigo);

// The report's rows: its cheques in due-date order with the borderô's columns.
void abrirImpressao(Query& q, const QString& codigo);

// "Curitiba - segunda-feira, 06 de janeiro de 2020."
QString cidadeData(const QString& cidade, const QDate& movimento);

} // namespace Borderos
