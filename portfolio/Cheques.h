#pragma once
// The received cheque's statements, with no widgets: the cheque form, the
// series assistants and the searches call them. Reading by account and number
// and by id, the lists and totals around a client, the save of a new cheque
// (duplicate and limit checked again inside the caller's transaction), the
// save of a change with its log, the new client of an issuer and the limit.
// Every call takes the connection to use (null: the default one).

#include "base/Currency.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class Connection;
class MemTable;
class TableRecord;
class WriteTransaction;
namespace SerieParcelas {
struct Linha;
}

namespace Cheques {

// ---- reading

// Opens r on the cheque of that bank, agency, account and number (compared as text).
void abrirPorConta(TableRecord& r, const QString& banco, const QString& agencia, const QString& conta,
                   const QString& numero);
// Opens r on the cheque of that id; false when there is none.
bool abrirPorId(TableRecord& r, const QVariant& id);

struct Conta {
    QString banco, agencia, conta;
};
// The account of the client's newest cheque.
std::optional<Conta> ultimaConta(const QVariant& codCli, Connection* connection = nullptr);

struct Correntista {
    QString nome, cpf, cnpj;   // trimmed
    QVariant codCli;           // null when the cheque has no client
};
// The drawer of the newest cheque of that account: the bank by its number
// (Val(Banco)), agency and account as text.
std::optional<Correntista> correntistaDaConta(const QString& banco, const QString& agencia, const QString& conta,
                                              Connection* connection = nullptr);

// ---- lists around a client (rows replace those of t; its columns stay)

// id, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor, newest due date first
void listarDoCliente(MemTable& t, const QVariant& codCli, Connection* connection = nullptr);
void listarDaConta(MemTable& t, const QString& banco, const QString& agencia, const QString& conta,
                   Connection* connection = nullptr);
// COD_SIT, DESC_SIT, NCheques, Valores per situation, by description
void totaisPorSituacao(MemTable& t, int codCli, Connection* connection = nullptr);
// Vencimento, Cheque, Valor, ValorTaxa, ValorJuro, ValorMulta, ValorFinal of
// the client's cheques entered today (DT_CADASTRO)
void juroDeHoje(MemTable& t, int codCli, Connection* connection = nullptr);

// ---- saving

enum class Gravacao { Gravada, JaExiste, AcimaDoLimite };

// Posts the new cheque in r inside t, unless another installation saved the
// same cheque meanwhile, or (limits on) its value is over the balance of the
// client's positive limit. Nothing is written unless Gravada.
Gravacao gravarNovo(WriteTransaction& t, TableRecord& r, bool usarLimite);

// The cheque as it was loaded: a change of its situation or destination is logged.
struct Carregado {
    int id = 0;
    int codSit = 0;
    QString destino;
};
// Posts the changed cheque in r with its change time inside t; a new situation
// or destination writes one log row and one MOVCONTA row under a new
// operation number.
void gravarAlteracao(WriteTransaction& t, TableRecord& r, const Carregado& antes, const QString& codUsu);

// The copy of a series (the assistant's rows) from the saved cheque `idBase`,
// all or nothing inside t: a number the account already has (the rows just
// added included) is skipped; every other column comes from the saved cheque,
// the amounts start at zero and `juro` computes them. Refused, nothing
// written, when a number has more than six digits or (limits on, a positive
// client limit) the rows added that count against the limit exceed its balance.
struct CopiaSerie {
    enum class Resultado { Gravada, SemBase, SeisDigitos, AcimaDoLimite } resultado = Resultado::Gravada;
    int gravados = 0;
    Currency saldo;   // the balance that refused it
};
CopiaSerie copiarSerie(WriteTransaction& t, const QVariant& idBase, const std::vector<SerieParcelas::Linha>& linhas,
                       bool usarLimite, const std::function<void(TableRecord&)>& juro);

// The only cheque of that account when it has no client yet (its id); none otherwise.
std::optional<int> unicoSemCliente(const QString& banco, const QString& agencia, const QString& conta,
                                   Connection* connection = nullptr);
// A new client of that name (next code) set on the cheque, in one transaction; the code.
qint64 cadastrarCliente(const QString& nome, int idCheque, Connection* connection = nullptr);

// Writes the client's new limit over the one shown (no limit shows as zero);
// false when no client has that code or his limit is no longer the one shown.
bool salvarLimite(const QVariant& codCli, Currency limite, Currency mostrado, Connection* connection = nullptr);

} // namespace Cheques
