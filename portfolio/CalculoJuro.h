#pragma once
// Interest, fine and fee of a received cheque or a title, as one pure rule.
//
// The cheque form (TFrCheque::CalcularJuro) fills the input from its record,
// its interest panel and the data module, and writes back what the result
// says; the title form uses the same rule with no defaults (its zero rates
// stay zero). Nothing here reads the clock, a record or a widget.

#include "base/Currency.h"

#include <QDate>
#include <QString>
#include <optional>

namespace CalculoJuro {

// The data module's defaults that replace a zero rate or fee on a cheque.
// All zero (the title form): the record's own values are used as they are.
struct Padroes {
    Currency percJuroMensal;   // DM.PercJuroMensal
    Currency percMulta;        // DM.PercMulta
    Currency valorTaxa;        // DM.ValorTaxa
};

struct Entrada {
    QDate emissao;             // a null QDate is a null column
    QDate vencimento;
    Currency valor;
    Currency percJuro;         // percent per month
    Currency percMulta;        // percent
    Currency valorTaxa;
    int operador = 0;          // 1 adds the charges, -1 subtracts them; null reads 0
    QString campoJuro;         // Config.CampoJuro: "Emissao", "VencimentoHoje", else "Vencimento"
    bool cobranca = true;      // the form's interest panel GbJuro is visible
    QDate hoje;                // today, given by the caller
    Padroes padroes;
};

struct Resultado {
    // Panels 1 and 2 of the status bar (emptied when nothing is shown).
    QString painelJuro;
    QString painelFinal;

    // Defaults that replaced a zero and must be written to the record.
    std::optional<Currency> percJuro;
    std::optional<Currency> valorTaxa;
    std::optional<Currency> percMulta;

    // The three amounts, when computed; otherwise the record keeps its own.
    bool calculado = false;
    Currency valorJuro;
    Currency valorMulta;
    Currency valorFinal;

    // The period that was used (valid only when calculado).
    QDate inicio;
    QDate fim;
    int dias = 0;
    Currency meses;
};

Resultado CalcularJuro(const Entrada& e);

} // namespace CalculoJuro
