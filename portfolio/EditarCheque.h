#pragma once
// The portfolio's openers of the cheque form: each builds its request and
// opens the form through ServicosCheque::abrirCheque (the client register,
// in core, calls that directly). Each returns false when this build has no
// cheque form.

#include <QString>

class FormPesquisa;

// The deposit and the remittance: the cheque of that id ("Deposito", Tag 2).
bool editarChequeDeposito(int idCheque);

// The cheque search's Alterar: the listed cheque ("Pesquisa", Tag 2).
struct ChequeDaPesquisa {
    int id = 0;
    QString cliente, banco, agencia, conta, numero;
};
bool editarChequePesquisa(const ChequeDaPesquisa& c);
// The same for the current row of a search's list; the cheque's id, or 0 when
// nothing was opened (no list, no id on the row, no cheque form).
int editarChequeDaLista(const FormPesquisa& pesquisa);

// The cheque search's Novo: a new cheque of the chosen client
// ("PesquisaChequeNovo"), or from the client field when none is chosen ("Menu").
bool novoChequeDaPesquisa(const QString& cliente);
