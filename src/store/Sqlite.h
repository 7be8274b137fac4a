// The one place that includes SQLCipher's C header. Everything else in the store goes
// through Db, Stmt and Txn, so no other file needs the engine's declarations.
#pragma once

// Without this, sqlite3.h leaves out sqlite3_key and the other codec calls.
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>
