/*
 * Fills an already migrated database through the caller's connection, with every statement's
 * result checked and a runtime_error thrown on the first failure. cheque() derives a cheque's
 * account and number from its index alone; preenche stores index i under id i + 1, and a benchmark
 * can call cheque() with the same index and sizes to look that row up. The connection stays open
 * and belongs to the caller.
 */
#pragma once
// A large database with log rows for the benchmarks of the forms: the schema steps on a
// first database, then clients, cheques and log rows written straight into
// the file in one transaction. Deterministic (no random source).

#include "base/db/Connection.h"
#include "base/db/DbError.h"

#include <QDate>
#include <QString>
#include <sqlite3.h>
#include <stdexcept>

namespace BancoMovimentado {

// clientes is the divisor for cheques and cheques the divisor for log rows, so neither may be zero
// while the rows depending on it are generated.
struct Tamanho {
    int clientes = 10000;
    int cheques = 100000;
    int logs = 200000;
};

inline void executa(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "sqlite";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

inline sqlite3_stmt* prepara(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    // SQLite resolves table and column names while preparing, so the schema must already have
    // every column named in the statement.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}

inline void texto(sqlite3_stmt* st, int i, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

inline void passo(sqlite3* db, sqlite3_stmt* st)
{
    // An INSERT without returned rows ends with SQLITE_DONE; every other result is treated as an
    // error.
    if (sqlite3_step(st) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(st);
}

// The cheque i: its client, bank, agency, account and number (the same
// account holds several cheques of one client).
struct ChequeGerado {
    int cliente;
    QString banco, agencia, conta, numero;
};
// Index 12 gives conta 2: client 3, bank "104", agency "1002", account "100002" and number 1 + 2 +
// 20, written "000023". Indexes 10 to 14 share that account and take the numbers 21 to 25.
inline ChequeGerado cheque(int i, const Tamanho& t)
{
    static const char* const bancos[] = {"001", "033", "104", "237", "341", "399", "745"};
    const int conta = i / 5;   // five cheques per account
    ChequeGerado c;
    c.cliente = 1 + conta % t.clientes;
    c.banco = QString::fromLatin1(bancos[conta % 7]);
    c.agencia = QString::number(1000 + conta % 3000);
    c.conta = QString::number(100000 + conta);
    // The last digit runs from 1 to 5 within an account and the rest comes from the account, so
    // the largest number is 8990 + 5, "008995".
    c.numero = QStringLiteral("%1").arg(1 + i % 5 + (conta % 900) * 10, 6, 10, QLatin1Char('0'));
    return c;
}

inline void preenche(Connection& con, const Tamanho& t = {})
{
    sqlite3* db = con.handle();
    // IMMEDIATE takes the write lock here instead of at the first insert.
    executa(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* cli = prepara(db, "INSERT INTO Cliente (cod_cli, nome, CPF_CLI, LIMITE) VALUES (?, ?, ?, ?)");
    for (int i = 1; i <= t.clientes; ++i) {
        sqlite3_bind_int(cli, 1, i);
        texto(cli, 2, QStringLiteral("Cliente %1").arg(i));
        texto(cli, 3, QStringLiteral("%1").arg(10000000000LL + i * 7, 11, 10, QLatin1Char('0')));
        // Resetting a statement keeps its bindings, so even clients need an explicit null;
        // otherwise they would inherit the 50000 of the client before.
        if (i % 2)
            sqlite3_bind_double(cli, 4, 50000.0);
        else
            sqlite3_bind_null(cli, 4);
        passo(db, cli);
    }
    sqlite3_finalize(cli);
    // Covers the seven codes that cheque() hands out; OR IGNORE keeps a bank row that already
    // exists.
    executa(db, "INSERT OR IGNORE INTO BANCO (COD_BAN, DESC_BAN) VALUES ('001','Banco do Brasil'),('033','Santander'),"
                "('104','Caixa'),('237','Bradesco'),('341','Itaú'),('399','HSBC'),('745','Citibank')");
    sqlite3_stmt* chq = prepara(db,
        "INSERT INTO Cheque (id, cod_cli, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor, Nome, Destino, "
        "cod_sit, CPF, COD_ORI, percJuro, PercMulta, ValorTaxa, Operador, ValorJuro, ValorMulta, ValorFinal, "
        "DT_CADASTRO, DT_ALTERACAO, COD_USU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, 1, 2, 2, 0, 1, 0, 0, ?, ?, ?, 1)");
    const QDate base(2023, 1, 1);
    for (int i = 0; i < t.cheques; ++i) {
        const ChequeGerado c = cheque(i, t);
        const QDate emi = base.addDays(i % 700);
        const QString e = emi.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        sqlite3_bind_int(chq, 1, i + 1);
        sqlite3_bind_int(chq, 2, c.cliente);
        texto(chq, 3, c.banco);
        texto(chq, 4, c.agencia);
        texto(chq, 5, c.conta);
        texto(chq, 6, c.numero);
        texto(chq, 7, e);
        texto(chq, 8, emi.addDays(30 + i % 60).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        // 37 and 5000 share no factor, so 5,000 consecutive cheques have different amounts from
        // 100 to 5099. Index 200 gives 7400 % 5000 + 100 = 2500.
        const double v = 100.0 + (i * 37) % 5000;
        sqlite3_bind_double(chq, 9, v);
        texto(chq, 10, QStringLiteral("Correntista %1").arg(i / 5));
        sqlite3_bind_int(chq, 11, 1 + i % 4);
        texto(chq, 12, QStringLiteral("111.444.777-35"));
        // The final value equals the face value because the statement fixes fee, interest and fine
        // at 0.
        sqlite3_bind_double(chq, 13, v);
        texto(chq, 14, e);
        texto(chq, 15, e);
        passo(db, chq);
    }
    sqlite3_finalize(chq);
    sqlite3_stmt* log = prepara(db,
        "INSERT INTO LogCheque (Destino, DataDeposito, COD_SIT_ORIGEM, COD_SIT_DESTINO, DataHora, ID_CHEQUE, COD_ORI, "
        "COD_USU, COD_OPERACAO) VALUES ('Depósito', ?, 1, 2, ?, ?, 1, 1, ?)");
    for (int i = 0; i < t.logs; ++i) {
        const QString d = base.addDays(i % 700).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        texto(log, 1, d);
        texto(log, 2, d);
        // 7 shares no factor with 100,000, so at the default sizes the 200,000 log rows give each
        // cheque exactly two.
        sqlite3_bind_int(log, 3, 1 + (i * 7) % t.cheques);
        // Ten consecutive log rows share one operation code: rows 0 to 9 get 1, rows 10 to 19 get
        // 2.
        sqlite3_bind_int(log, 4, 1 + i / 10);
        passo(db, log);
    }
    sqlite3_finalize(log);
    executa(db, "COMMIT");
}

} // namespace BancoMovimentado
