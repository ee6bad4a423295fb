#pragma once
// A database brought up by every schema step, for tests of the forms. CTest
// makes it once per build (the fixture BancoModelo, program banco_modelo);
// each test gets a copy. A test program run by hand, or after the code
// changed, makes it itself once. Call before env.createDm().

#include "TestEnv.h"

#include <QString>

// Makes the up-to-date database at destino (replacing it).
void criaBancoAtualizado(const QString& destino);
// Puts a copy of the up-to-date database in the test's folder.
void usaBancoAtualizado(TestEnv& env);
