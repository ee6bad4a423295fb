#pragma once
// The title series assistant: from the title just saved, the instalments
// 2..n with consecutive numbers, one value and stepped due dates, each of them
// editable in the list. The title form sets the base and Tag 0, shows it, and
// reads CdTitulos when Tag is 1.

#include "base/Currency.h"
#include "base/db/MemTable.h"
#include "base/ui/Form.h"
#include "portfolio/SerieParcelas.h"

#include <memory>

namespace Ui {
class TFrTituloAssistente;
}
class AssistenteSerie;

class TFrTituloAssistente : public Form {
    Q_OBJECT
public:
    explicit TFrTituloAssistente(QWidget* parent = nullptr);
    ~TFrTituloAssistente() override;

    // Ordem, Numero, Valor, Vencimento
    MemTable CdTitulos;

    void preparar(qint64 numero, Currency valor, const QDate& data, int total);
    std::vector<SerieParcelas::Linha> linhas() const;

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TFrTituloAssistente> ui_;
    std::unique_ptr<AssistenteSerie> serie_;
};
