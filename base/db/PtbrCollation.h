#pragma once
// The PTBR collation: Unicode, case-insensitive, accent-sensitive, pt-BR order.

#include <QStringView>
#include <string>

struct sqlite3;

namespace PtbrCollation {

// <0, 0, >0 as the collation orders the two UTF-8 texts.
int compare(const char* a, int lenA, const char* b, int lenB);
// Case-folded, accent-kept form of a code point (what LIKE compares).
char32_t fold(char32_t cp);
// A key whose byte order (memcmp) is the collation's order of the texts:
// compare(a, b) and the order of sortKey(a), sortKey(b) always agree.
void sortKey(QStringView text, std::string& key);
void registerOn(sqlite3* db);

} // namespace PtbrCollation
