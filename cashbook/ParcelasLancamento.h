#pragma once
// The rules of the payable entries that need no form: the period of each
// repetition, the due date and cheque number of each instalment, the checks
// before a new entry is written, the writing of the instalments of a saved
// entry and the change of the paid state of several entries.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class WriteTransaction;

namespace ParcelasLancamento {

enum class Periodo { Nenhum, Semanal, Quinzenal, Mensal, Bimestral, Trimestral, Semestral, Anual };

// The period an item of "Repete" names ("Não se repete" and any other text: none).
Periodo periodoDoItem(const QString& item);

// The due date `passos` periods after the saved one, always counted from the
// saved date (months through IncMesData: 31/01 + 1 month = 28/02, + 2 = 31/03).
QDate vencimento(const QDate& salvo, Periodo periodo, int passos);

// The cheque number `passos` after the saved one, with six digits; empty when
// the saved one is not a number of six digits or the result passes 999999.
QString cheque(const QString& salvo, int passos);

// Checks of the instalments before anything is written: an empty text when
// they hold. 1 <= parcela <= parcelas <= 360; in cheque mode a six-digit
// number whose last instalment stays within 999999.
QString validar(int parcela, int parcelas, bool modoCheque, const QString& numeroCheque);

// Writes instalments parcela + 1 .. parcelas of the saved entry `id` under
// the batch `lote` and the user `usuario`, inside the caller's transaction. Returns how many.
int gerar(WriteTransaction& t, int id, int lote, Periodo periodo, int usuario);

// Sets the entries paid (or not paid) that are not yet in that state, all in
// one write transaction, with `quando` as payment and change date. Returns
// how many changed.
int marcarPago(const QList<int>& ids, bool pago, const QDateTime& quando);

} // namespace ParcelasLancamento
