#pragma once
// Shared by the cheque and title entry forms (and the client register): the
// warning about a person's returned items (situation 3), looked up by client
// code, else by CPF, else by CNPJ (the first that is not empty; the empty
// masks count as empty). The box is one shape for both kinds of item.

#include "base/Currency.h"
#include "base/Mascaras.h"

#include <QString>

namespace AvisoDevolvidos {

enum class Itens { Cheques, Titulos };

struct Contagem {
    int quantidade = 0;
    Currency total;
};

inline const QString& CpfVazio = Mascaras::CpfVazio;
inline const QString& CnpjVazio = Mascaras::CnpjVazio;

Contagem contar(Itens itens, const QString& codCli, const QString& cpf, const QString& cnpj);
// "Essa pessoa tem \r\n1 cheque devolvido\r\nno valor de R$ …" and its plural.
QString texto(Itens itens, const Contagem& c);
// The caption of the box: "Cheques DEVOLVIDOS" or "Títulos DEVOLVIDOS".
QString titulo(Itens itens);
// Shows the warning box (warning icon, OK, on top) when there is any.
void avisar(Itens itens, const QString& codCli, const QString& cpf, const QString& cnpj);

} // namespace AvisoDevolvidos
