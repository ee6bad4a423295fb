#pragma once
// The cash book's list and balances, apart from its window: the listing
// statement of a filter, the balance before the period and the balances of
// the period. All amounts in Currency.

#include "base/Currency.h"

#include <QDate>
#include <QString>

class Query;

namespace MovimentosCaixa {

struct Filtro {
    int caixa = 0;        // 0: every register
    QDate inicio, fim;    // both ends belong to the period
    QString historico;    // contained in HISTORICO; empty: any
    Currency valor;       // the entry or the exit equals it; 0: any
};

// Sets the listing statement and its parameters on q (not opened): the
// movements of the filter with their register, origin, user and account,
// ordered by date and key.
void prepararListagem(Query& q, const Filtro& f);

// The opening balance: the initial balances of the register (or of all),
// plus the entries and minus the exits dated before inicio. The history and
// value filters do not touch it.
Currency saldoAnterior(Query& q, int caixa, const QDate& inicio);

struct Saldos {
    Currency anterior;
    Currency receitas;
    Currency despesas;
    Currency periodo() const { return receitas - despesas; }
    Currency final() const { return anterior + periodo(); }
};

// "Lançamentos no Caixa: Todas em 05/03/2024" or "... entre 01/03/2024 até 05/03/2024".
QString titulo(const QString& caixa, const QDate& inicio, const QDate& fim);

// "R$ 1.234,50", "R$ -10,00": the text of a balance box.
QString textoSaldo(Currency v);

// Which amount box of a movement is editable (the other is read-only).
enum class Valor { Receita, Despesa, Nenhum };
// By the type: 1 the entry, 2 the exit, 0 the exit when it holds an amount
// (else the entry); any other type: neither changes.
Valor valorEditavel(int tipo, Currency saida);
// An existing row opens with the box that holds its amount editable when the
// type's box is empty (the entry row of a transfer has type 2).
Valor valorAoAbrir(int tipo, Currency entrada, Currency saida, bool existente);

// ID_MOVCONTAS, COD_ORI, COD_CAIXA, ID_PLANOCONTAS of the user's last
// movement of that type (no row when there is none).
Query ultimoDoUsuario(int tipo, int usuario);

} // namespace MovimentosCaixa
