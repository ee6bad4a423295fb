#pragma once
// Included first in every source of the loadable extension: the engine's
// functions are reached through the table the loading program hands over.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
