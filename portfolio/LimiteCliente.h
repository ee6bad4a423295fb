#pragma once
// A client's credit limit (Cliente.LIMITE), how much of it his cheques use
// (the cheques in situations with IN_LIMITE = 1) and the warning about a
// person's returned cheques. None of it needs the cheque form: the client
// register calls ListarChequesDevolvidos as well.

#include "base/Currency.h"
#include "portfolio/AvisoDevolvidos.h"

#include <QString>

class Connection;

namespace LimiteCliente {

// The client's LIMITE; 0 when the client does not exist or has no limit.
Currency getLimiteCliente(const QString& codCli, Connection* connection = nullptr);
// The sum of Valor of the client's cheques in a situation that counts
// against the limit; 0 when there are none.
Currency getLimiteUsado(const QString& codCli, Connection* connection = nullptr);

// The refresh of the limit page for one client code.
struct Limites {
    bool mostrar = false;     // limits on and a client code given: the page is shown
    Currency limite;
    Currency usado;
    Currency saldo;
    bool temLimite = true;    // false when a positive limit is exhausted
};
// On the connection given (the default one when null): a save reads it inside its transaction.
Limites calcular(bool usarLimite, const QString& codCli, Connection* connection = nullptr);

inline const QString MsgEstourou = QStringLiteral("O cliente estourou o LIMITE!");
inline const QString MsgSemLimite =
    QStringLiteral("O cliente não tem mais LIMITE! Não é permitido cadastrar novos cheques.");
inline const QString MsgUltrapassa = QStringLiteral(
    "O valor do cheque ultrapassa o saldo do limite do cliente. Clique na aba Limites para maiores informações.");

// The returned cheques (cod_sit 3) of a client, else of a CPF, else of a CNPJ
// (the first input that is not empty; the empty masks count as empty).
struct Devolvidos {
    int quantidade = 0;
    Currency total;
};
Devolvidos contarDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj);
// The text of the warning box.
QString textoDevolvidos(const Devolvidos& d);
// Shows the "Cheques DEVOLVIDOS" box when the person has any.
void ListarChequesDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj);

inline const QString& CpfVazio = AvisoDevolvidos::CpfVazio;
inline const QString& CnpjVazio = AvisoDevolvidos::CnpjVazio;

} // namespace LimiteCliente
