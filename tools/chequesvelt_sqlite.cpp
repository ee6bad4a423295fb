// The program's PTBR collation, its LIKE and the Jet functions as a SQLite
// loadable extension, so that the standard shell can check, query and repair
// the database file:
//   sqlite3 Cheques.her -cmd '.load build/bin/libchequesvelt_sqlite'

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "base/db/JetFunctions.h"
#include "base/db/PtbrCollation.h"
#include "base/db/UnicodeLike.h"

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** pzErrMsg,
                                                                             const sqlite3_api_routines* pApi)
{
    (void)pzErrMsg;
    SQLITE_EXTENSION_INIT2(pApi);
    PtbrCollation::registerOn(db);
    UnicodeLike::registerOn(db);
    JetFunctions::registerOn(db);
    return SQLITE_OK;
}
