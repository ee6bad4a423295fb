#pragma once
// The Jet functions the statements use: DateValue, Year, Month, Day, Int, Val,
// Str, IIf, Now, Date (and UCase/LCase).

struct sqlite3;

namespace JetFunctions {

void registerOn(sqlite3* db);

} // namespace JetFunctions
