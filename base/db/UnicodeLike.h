#pragma once
// LIKE without regard to case for every Unicode letter (SQLite's own folds ASCII only).

struct sqlite3;

namespace UnicodeLike {

// Matches text against a LIKE pattern ('%', '_', optional escape character).
bool match(const char* pattern, int patLen, const char* text, int textLen, char32_t escape = 0);
void registerOn(sqlite3* db);

} // namespace UnicodeLike
