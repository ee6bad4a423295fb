#pragma once
// The indexes that the forms' statements need. The engine makes none behind a
// key or a reference (only behind PRIMARY KEY and UNIQUE), so after the schema
// steps this routine creates, with CREATE INDEX IF NOT EXISTS:
//  - the fixed list of the code (the searches of the main road), and
//  - one index on every declared reference column that no index starts with.
// An entry whose table or column the file does not have yet is left out. It
// runs in one write transaction, changes no stored step number, and ends with
// PRAGMA optimize. Text columns are COLLATE PTBR, so their indexes are too and
// serve the "=" comparisons. Conditions on indexed columns are written with the
// function on the parameter side (Vencimento >= :d AND Vencimento < :d1).

#include <QString>
#include <QStringList>

class Connection;

namespace Indices {

struct Indice {
    const char* tabela;
    const char* colunas;                  // separated by commas, in index order
    const char* descendentes = nullptr;   // those of them kept in descending order
};

// The fixed list.
const Indice* lista(int* quantos);

// Creates what is missing; writes nothing when everything is there. Throws
// DbError (nothing created) on failure; what is missing is created in a
// WriteTransaction of its own, so that part is refused inside a transaction.
void CriarIndices(Connection* c = nullptr);

// The name the routine gives the index of those columns: IX_Tabela_Col1_Col2.
QString nome(const QString& tabela, const QStringList& colunas);

} // namespace Indices
