#pragma once
// Writing a bank statement's transactions into a register of the cash book,
// inside the caller's write transaction (the import form opens it, so the
// stored account number, the duplicate tests and the new movements are one
// write).
//
// Duplicates are judged against the movements stored before this import: for
// each key (register, history, document, date, receipt, expense; an empty
// text or amount equal to a null one; texts compared as the database does)
// the number written is the count in the statement minus the count already
// stored. So two identical lines of one statement are both written the first
// time, and the same statement imported again writes nothing.
// Transactions of amount 0 are not written; the result counts them.

#include "base/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Connection;
class WriteTransaction;

namespace ImportacaoExtrato {

struct Lancamento {
    QDate data;
    QString historico;   // trimmed when written
    QString documento;   // trimmed when written
    Currency valor;      // negative for money leaving the account
};

struct Pedido {
    int caixa = 0;
    int usuario = 1;
    QDateTime agora;   // Dthora of every new movement
    // The statement's account number (trimmed), written on the register when
    // gravarConta and it differs from the stored one. contaVista is the stored
    // number (trimmed) as the user saw it before agreeing: when another
    // installation changed it since, the import is refused.
    bool gravarConta = false;
    QString conta;
    QString contaVista;
    QList<Lancamento> lancamentos;
};

struct Resultado {
    int gravados = 0;    // movements written
    int repetidos = 0;   // already stored before this import
    int zerados = 0;     // amount 0, not written
};

// Does the import inside t; throws DbError (t then rolls everything back).
Resultado importar(WriteTransaction& t, const Pedido& pedido);

// The register's stored account number, trimmed ("" when none or no such register).
QString contaGravada(int caixa, Connection* connection = nullptr);

// The register whose stored account number is conta (trimmed); 0 when none.
int caixaDaConta(const QString& conta, Connection* connection = nullptr);

// The texts shown to the user.
QString MsgContaAlterada();
QString MsgCaixaInexistente();
QString MsgZerados(int quantos);

} // namespace ImportacaoExtrato
