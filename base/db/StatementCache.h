#pragma once
// The prepared statements of one connection, kept by their text so that a query
// run again steps the statement it had (reset, bindings cleared) instead of
// preparing it anew. A statement is lent to one query at a time: a nested query
// of the same text gets a statement of its own. Only idle statements are kept,
// always reset, so none holds a read lock; the least used go first when the
// cache is full, and all are finalized when the connection closes.

#include <QByteArray>
#include <QMultiHash>
#include <QString>
#include <list>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class StatementCache {
public:
    struct Entry {
        sqlite3_stmt* statement = nullptr;
        // the parameters by index - 1: names as written and lower case, without the colon
        std::vector<QString> names;
        std::vector<QString> keys;
        bool keep = true;   // false: finalized when given back
    };

    explicit StatementCache(int capacity = 96) : capacity_(capacity) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // An idle statement of that text, taken out of the cache; an empty entry when none.
    Entry take(const QByteArray& sql);
    // Gives a lent statement back: reset and kept (the least used one finalized
    // when full); finalized instead when the cache was cleared since it was taken.
    void give(const QByteArray& sql, Entry entry, unsigned takenIn);
    // Finalizes every kept statement; bumps the generation, so statements lent
    // before are finalized when they come back.
    void clear();

    int size() const { return int(lru_.size()); }
    int capacity() const { return capacity_; }
    unsigned generation() const { return generation_; }

private:
    struct Kept {
        QByteArray sql;
        Entry entry;
    };
    using List = std::list<Kept>;

    int capacity_;
    unsigned generation_ = 0;
    List lru_;   // most recent first
    QMultiHash<QByteArray, List::iterator> index_;
};

// The statement of one run of a query: taken from the cache (or prepared and
// adopted), given back reset when the run ends, also when it ends by an exception.
class StatementLease {
public:
    StatementLease(StatementCache& cache, QByteArray sql);
    ~StatementLease();
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;

    sqlite3_stmt* statement() const { return entry_.statement; }
    const StatementCache::Entry& entry() const { return entry_; }
    const QByteArray& sql() const { return sql_; }
    void adopt(StatementCache::Entry entry);   // a statement just prepared for this text
    void discard();                            // finalized now, never kept (a run that failed)

private:
    StatementCache& cache_;
    QByteArray sql_;
    unsigned generation_;
    StatementCache::Entry entry_;
};
