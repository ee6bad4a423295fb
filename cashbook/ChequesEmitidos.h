#pragma once
// The issued cheques' statements (tables ChequeEmi and CONTA), with no widgets:
// the issued-cheque form, its search and its report call them. The accounts
// and the recipients listed, a cheque read by account and number, the number
// proposed, an account's list and totals, and the other instalments of a
// saved cheque inside the caller's transaction. Every call takes the
// connection to use (null: the default one).

#include <QString>
#include <optional>
#include <vector>

class Connection;
class MemTable;
class Query;
class TableRecord;
class WriteTransaction;
namespace SerieParcelas {
struct Linha;
}

namespace ChequesEmitidos {

// ---- lists

// An account as the combos list it: "<holder> - <bank> ( <agency> - <account>"
// (each part trimmed; the caller closes it) and its code as text.
struct Conta {
    QString texto;
    QString codigo;
};
// Every account, by holder.
std::vector<Conta> contas(Connection* connection = nullptr);
// cod_cli and nome of every client, by name: the recipients of a cheque.
Query destinatarios(Connection* connection = nullptr);
// The statement of the search's recipient combo: cod_cli and nome of the clients
// some issued cheque names, by name.
QString sqlDestinatariosComCheques();
// Opens q (the shared situation list) on every situation, by description.
void abrirSituacoes(Query& q);

// ---- one cheque

// Opens r on the cheque of that account and number.
void abrir(TableRecord& r, qint64 conta, qint64 cheque);
// The number after that of the cheque registered last on the account
// (ORDEM_CADASTRO); none when the account has no cheque with a number.
std::optional<qint64> proximoNumero(qint64 conta, Connection* connection = nullptr);

// ---- an account's list and totals (rows replace those of each table; its columns stay)

// Cheque, Destino, Emissao, Vencimento, Valor, Situacao, newest due date first;
// Situacao, NCheques, Total by situation; AnoVencimento, Situacao, NCheques,
// Total by year of due date, newest year first.
void listar(qint64 conta, MemTable& cheques, MemTable& porSituacao, MemTable& porAno,
            Connection* connection = nullptr);

// ---- the other instalments of a saved cheque

// Every column of the cheque of that account and number (no row when none).
Query salvo(qint64 conta, qint64 cheque, Connection* connection = nullptr);

// Inserts inside t the assistant's rows whose numbers are not yet in this
// pass (the saved cheque's own number is), each a copy of `salvo` by column
// name but for its number, due date, instalment number and value;
// ORDEM_CADASTRO is left to the insert trigger. A number the account already
// has stops the pass: the caller rolls t back.
struct Serie {
    enum class Resultado { Gravada, NumeroExiste } resultado = Resultado::Gravada;
    qint64 numero = 0;   // the number that stopped it
    int gravados = 0;
};
Serie gravarSerie(WriteTransaction& t, const Query& salvo, const std::vector<SerieParcelas::Linha>& linhas);

} // namespace ChequesEmitidos
