#pragma once
// The settings row (table Config) as a form loaded it, and the check that no
// other installation changed it since: every column against what was loaded.

#include <QStringList>
#include <QVariant>
#include <vector>

class Connection;
class TableRecord;

namespace Configuracoes {

struct Carregada {
    QStringList colunas;            // every column of Config
    std::vector<QVariant> valores;  // their values as loaded
};

// every column of Config with its value in `cfg`
Carregada carregada(Connection& c, const TableRecord& cfg);
// true when the stored row `rowid` still holds exactly those columns and values
bool inalterada(Connection& c, const Carregada& antes, const QVariant& rowid);

} // namespace Configuracoes
