#pragma once
// The installation's database password: a salted hash stored in the file.

#include <QString>

struct sqlite3;

namespace DbPassword {

// Name of the one-row table that holds the hash.
inline constexpr const char* TableName = "SenhaBanco";

// Creates the table and stores the hash of password (replacing any).
void store(sqlite3* db, const QString& password);
// True when the file has the table of the hash (a file of this program).
bool present(sqlite3* db);
// True when the file holds a hash and password matches it.
bool verify(sqlite3* db, const QString& password);

} // namespace DbPassword
