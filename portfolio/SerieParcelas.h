#pragma once
// A series of instalments with consecutive numbers, one value and stepped due
// dates, as both series assistants (cheques, titles) generate it; and the
// insert of a copy of a stored row with some columns set, as both copies of a
// series write it.

#include "base/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class Query;
class TableRecord;
class WriteTransaction;

namespace SerieParcelas {

struct Linha {
    int ordem = 0;
    qint64 numero = 0;
    Currency valor;
    QDate vencimento;
};

struct Pedido {
    qint64 primeiroNumero = 0;
    Currency valor;
    QDate base;
    int total = 0;             // n
    QString intervalo;         // "30" monthly; anything else steps by `dias`
    int dias = 0;
    int primeiraOrdem = 1;     // 1 for cheques (the first repeats the base), 2 for titles
};

// Places primeiraOrdem..n; nothing when n <= 1. The first place has the base
// number and date; monthly steps keep the base day where the month holds it.
std::vector<Linha> gerar(const Pedido& p);

// The next monthly due date after `anterior` in a series begun on `base`.
QDate proximoMes(const QDate& anterior, const QDate& base);

// Appends to `destino` (a record on the table of `base`, on the transaction's
// connection) a copy of the current row of `base`: every column but `chave`,
// the ones in `sobre` replaced; `ajuste` runs on the new row before it is posted.
void inserirCopia(TableRecord& destino, const Query& base, const QString& chave, const QHash<QString, QVariant>& sobre,
                  const std::function<void(TableRecord&)>& ajuste = {});

// The rows of a series (places above 0) copied from the current row of `base`
// into table `tabela` (key `chave`): the number as `numeroTexto` writes it,
// skipped when `existe` (a query of one parameter :n, run inside the caller's
// transaction) finds it; the due date and value from the row, `fixos` over
// the rest. Returns the rows written; `somado` gets the sum of their values.
struct Copia {
    QString tabela, chave;
    QString colunaNumero, colunaVencimento, colunaValor;
    std::function<QString(qint64)> numeroTexto;
    Query* existe = nullptr;
    QHash<QString, QVariant> fixos;
    std::function<void(TableRecord&)> ajuste;
};
int copiar(WriteTransaction& t, const Query& base, const std::vector<Linha>& linhas, const Copia& c,
           Currency* somado = nullptr);

} // namespace SerieParcelas
