/*
 * Creates the base-table file, reopens it as a raw SQLite handle and bulk-inserts clients, then
 * cheques, through one prepared statement each. Row values are computed from the loop index, so
 * equal arguments give equal rows. Clients get the codes 1 to clientes, and the cheques refer to
 * that range. Both statements are finalized before the commit and the close.
 */
#pragma once
// A first database (base tables) that already holds many clients and cheques,
// written straight through SQLite for the benchmarks.

#include "base/db/Connection.h"
#include "core/BancoInicial.h"

#include <QDate>
#include <QString>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace BancoGrande {

inline void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "erro";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

inline void bindText(sqlite3_stmt* st, int i, const QString& s)
{
    QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; b is destroyed on return, before the
    // statement is stepped.
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Emission dates run over 1,500 days from 2020-01-01; each cheque is due 30 to
// 89 days later. Only every other day gets due cheques, about 130 each (2021-06-16
// has 134, 2021-06-15 none).
inline void criar(const QString& arquivo, const QString& senha, int clientes, int cheques)
{
    BancoInicial::criar(arquivo, senha);
    sqlite3* db = Connection::openRaw(arquivo, false);
    // One transaction spans all the inserts; without it SQLite would commit every row separately.
    exec(db, "BEGIN");
    sqlite3_stmt* cli = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Cliente (cod_cli, nome, endereco, cidade, telefone, obs) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                       -1, &cli, nullptr);
    for (int i = 1; i <= clientes; ++i) {
        sqlite3_bind_int(cli, 1, i);
        bindText(cli, 2, QStringLiteral("Cliente número %1").arg(i));
        bindText(cli, 3, QStringLiteral("Rua %1, %2").arg(i % 500).arg(i));
        bindText(cli, 4, QStringLiteral("Cidade %1").arg(i % 90));
        bindText(cli, 5, QStringLiteral("(11) 5555-%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        bindText(cli, 6, QStringLiteral("observação do cliente %1").arg(i));
        sqlite3_step(cli);
        sqlite3_reset(cli);
    }
    sqlite3_finalize(cli);
    sqlite3_stmt* chq = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Cheque (cod_cli, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor, Nome, Destino) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                       -1, &chq, nullptr);
    const QDate inicio(2020, 1, 1);
    for (int i = 1; i <= cheques; ++i) {
        QDate emissao = inicio.addDays(i % 1500);
        // Cycles through the codes 1 to clientes: with 20,000 clients, cheque 19,999 goes to
        // client 20000 and cheque 20,000 to client 1. clientes must be above zero when there are
        // cheques.
        sqlite3_bind_int(chq, 1, 1 + i % clientes);
        bindText(chq, 2, QStringLiteral("%1").arg(1 + i % 300, 3, 10, QLatin1Char('0')));
        bindText(chq, 3, QStringLiteral("%1").arg(i % 9000, 4, 10, QLatin1Char('0')));
        bindText(chq, 4, QStringLiteral("%1-%2").arg(i % 99999).arg(i % 9));
        bindText(chq, 5, QStringLiteral("%1").arg(i % 999999, 6, 10, QLatin1Char('0')));
        bindText(chq, 6, emissao.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        // 60 divides 1,500, so i % 60 and i % 1500 are both even or both odd and the due day's
        // offset from the start is even. Cheque 1 falls on day 1 + 31 = 32, cheque 2 on day 2 + 32
        // = 34.
        bindText(chq, 7, emissao.addDays(30 + i % 60).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        sqlite3_bind_double(chq, 8, double(100 + i % 5000) + 0.5);
        bindText(chq, 9, QStringLiteral("Emitente %1").arg(i));
        bindText(chq, 10, QString());
        sqlite3_step(chq);
        sqlite3_reset(chq);
    }
    sqlite3_finalize(chq);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace BancoGrande
