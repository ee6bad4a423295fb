#pragma once
// The PTBR collation: Unicode, case-insensitive, accent-sensitive, pt-BR order.

struct sqlite3;

namespace PtbrCollation {

// <0, 0, >0 as the collation orders the two UTF-8 texts.
int compare(const char* a, int lenA, const char* b, int lenB);
// Case-folded, accent-kept form of a code point (what LIKE compares).
char32_t fold(char32_t cp);
void registerOn(sqlite3* db);

} // namespace PtbrCollation
