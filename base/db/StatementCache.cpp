/*
 * Lends prepared statements out by their text and takes them back for reuse. A StatementLease
 * takes one in its constructor and gives it back in its destructor; the generation it noted lets
 * give() tell that clear() ran in between.
 */
#include "base/db/StatementCache.h"

#include <sqlite3.h>

StatementCache::Entry StatementCache::take(const QByteArray& sql)
{
    auto it = index_.find(sql);
    if (it == index_.end())
        return {};
    List::iterator kept = it.value();
    // The index entry goes before the list node it points to, so no stale iterator stays behind.
    index_.erase(it);
    Entry e = std::move(kept->entry);
    lru_.erase(kept);
    return e;
}

void StatementCache::give(const QByteArray& sql, Entry entry, unsigned takenIn)
{
    if (!entry.statement)
        return;
    sqlite3_reset(entry.statement);
    sqlite3_clear_bindings(entry.statement);
    if (takenIn != generation_ || capacity_ <= 0 || !entry.keep) {
        sqlite3_finalize(entry.statement);
        return;
    }
    lru_.push_front({sql, std::move(entry)});
    index_.insert(sql, lru_.begin());
    while (int(lru_.size()) > capacity_) {
        List::iterator last = std::prev(lru_.end());
        // Nested runs can leave several statements of one text here, so the entry to drop is
        // matched by its list iterator, not by the text alone.
        for (auto it = index_.find(last->sql); it != index_.end() && it.key() == last->sql; ++it)
            if (it.value() == last) {
                index_.erase(it);
                break;
            }
        sqlite3_finalize(last->entry.statement);
        lru_.erase(last);
    }
}

void StatementCache::clear()
{
    ++generation_;
    index_.clear();
    for (Kept& k : lru_)
        sqlite3_finalize(k.entry.statement);
    lru_.clear();
}

StatementLease::StatementLease(StatementCache& cache, QByteArray sql)
    : cache_(cache), sql_(std::move(sql)), generation_(cache.generation()), entry_(cache.take(sql_))
{
}

StatementLease::~StatementLease()
{
    cache_.give(sql_, std::move(entry_), generation_);
}

void StatementLease::adopt(StatementCache::Entry entry)
{
    discard();
    entry_ = std::move(entry);
}

void StatementLease::discard()
{
    sqlite3_finalize(entry_.statement);
    entry_ = {};
}
