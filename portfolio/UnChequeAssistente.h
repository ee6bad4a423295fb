#pragma once
// The cheque series assistant: from a base cheque, a list of cheques with
// consecutive numbers, one value and stepped due dates, its total checked
// against the client's remaining limit. The opener sets the base, the count,
// vLimiteCliente and Tag 0, shows it, and reads CdCheques when Tag is 1.

#include "base/Currency.h"
#include "base/db/MemTable.h"
#include "base/ui/Form.h"
#include "portfolio/SerieParcelas.h"

#include <memory>

namespace Ui {
class TFrChequeAssistente;
}
class AssistenteSerie;

class TFrChequeAssistente : public Form {
    Q_OBJECT
public:
    explicit TFrChequeAssistente(QWidget* parent = nullptr);
    ~TFrChequeAssistente() override;

    // the remaining limit of the client; above 0 it caps the series, 0 is no cap
    Currency vLimiteCliente;
    // Ordem, Numero, Valor, Vencimento
    MemTable CdCheques;

    // the opener's preset: number, value, first due date, count (0: typed by the user)
    void preparar(qint64 numero, Currency valor, const QDate& data, int total, Currency limite);
    std::vector<SerieParcelas::Linha> linhas() const;

    void BuOKClick();

    static const QString MsgSemLimite;

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TFrChequeAssistente> ui_;
    std::unique_ptr<AssistenteSerie> serie_;
};
