#pragma once
// Shared by the tests that check how statements read the file: the statements that run
// while some code runs, and the lines of a statement's plan that read a whole table.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <sqlite3.h>

namespace PlanoConsulta {

// The text of every statement that runs on the connection while f runs.
inline QStringList executadas(sqlite3* db, const std::function<void()>& f)
{
    QStringList sqls;
    auto cb = [](unsigned, void* ctx, void* p, void*) -> int {
        if (const char* s = sqlite3_sql(static_cast<sqlite3_stmt*>(p)))
            static_cast<QStringList*>(ctx)->append(QString::fromUtf8(s));
        return 0;
    };
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, cb, &sqls);
    try {
        f();
    } catch (...) {
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return sqls;
}

// The lines of the statement's plan (EXPLAIN QUERY PLAN on the handle itself: the
// parameters stay unbound, as the plan does not depend on them) that `varredura` matches,
// e.g. "^SCAN Cheque\\b"; a statement that does not prepare gives one line "erro: …".
inline QStringList varreduras(sqlite3* db, const QString& sql, const QRegularExpression& varredura)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("erro: ") + QString::fromUtf8(sqlite3_errmsg(db))};
    QStringList r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString detalhe = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        if (varredura.match(detalhe).hasMatch())
            r << detalhe;
    }
    sqlite3_finalize(st);
    return r;
}

} // namespace PlanoConsulta
