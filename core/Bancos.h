#pragma once
// Shared: the bank of a typed code and the bank register opened on it, for the
// cheque entry form and the payable entry.

#include <QString>
#include <optional>

class Connection;

namespace Bancos {

struct Banco {
    QString codigo;      // COD_BAN as stored, trimmed
    QString descricao;   // DESC_BAN
};

// The bank whose code is that number (Int(COD_BAN)); none when there is none.
std::optional<Banco> ler(int numero, Connection* connection = nullptr);

// The bank register ("Cadastro de Bancos") shown modally on `proposto` for the
// caller of that name; the code it returns (empty: none chosen).
QString cadastrar(const QString& proposto, const QString& quemChamou);

} // namespace Bancos
