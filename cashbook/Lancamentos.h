#pragma once
// The payable entries' statements (LANCAMENTOS), with no widgets: the entry
// form, the batch form and the payables search call them. The writing of the
// instalments and the paid state of several entries are in ParcelasLancamento.

#include "base/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

class Query;
class TableRecord;
class WriteTransaction;

namespace Lancamentos {

// ---- one entry

// Opens r on the entry of that ID_LANCAMENTO (below 1: on no row, to append
// a new one); false when there is none.
bool abrir(TableRecord& r, int id);
// Every column of the entry (no row when there is none).
Query ler(const QVariant& id);
// The saved entry `id` joins the batch `lote`, inside t.
void ligarAoLote(WriteTransaction& t, int id, int lote);

// ---- the entry form's lists

// ID_PGTO, NOME_PGTO of every payment form, by name (the text, also for the search's combo).
QString sqlFormasPagamento();
Query formasPagamento();
// COD_CLI, nome of the suppliers (clients of category 2), by name.
Query fornecedores();
// COD_ORI, DESC_ORI of every origin, by description.
Query origens();
// COD_CLI, NOME of the clients that have entries, by name (the search's combo).
QString sqlClientesComLancamentos();

// ---- a batch (ID_LOTE)

// Every column of the batch's entries, by instalment.
Query lote(int lote);
// A batch row's NR_PARCELA, NRO_DOCUMENTO, DT_VENCIMENTO, VALOR, DS_LANCAMENTO
// at the current row of q: what a change of the row is guarded by.
QVariantList listada(const Query& q);

struct Parcela {
    int parcela = 0;
    QString documento;
    QDate vencimento;
    Currency valor;
    QString descricao;
};
// Writes the batch row `id` when it still holds `antes` (as `listada` read it);
// the row as now written, or none when another installation changed it
// meanwhile (nothing written).
std::optional<QVariantList> gravarParcela(const QVariant& id, const Parcela& p, const QVariantList& antes);

// A batch whose first instalment is paid by cheque: every document number
// that differs from its row's cheque becomes that cheque, in one transaction.
void documentosDosCheques(int lote);

} // namespace Lancamentos
