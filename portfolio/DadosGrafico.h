#pragma once
// The charts' statements over the received cheques, with no widgets: the
// amount per situation, the amount or number of cheques per month, and the
// situations offered. Cheques without a situation fall outside (inner joins).
// Each call runs on the query given (its connection), which it reopens.

#include <QDate>
#include <optional>

class Query;

namespace DadosGrafico {

// The range of "Todos": the smallest situation code minus one and the
// greatest code (-1 and 0 without situations).
struct Faixa {
    int menos1 = -1;
    int maior = 0;
};
Faixa faixaSituacoes(Query& q);
// Every situation (every column of SITCHEQUE), by description.
void situacoes(Query& q);

// The due dates, both ends included.
struct Periodo {
    QDate inicio, fim;
};

// Sit, Total, Qtd per trimmed description; none: every due date.
void porSituacao(Query& q, const std::optional<Periodo>& periodo);

enum class Total { Valores, Quantidade };
// AnoMes ("2025-3") and Total (the amount or the number of cheques) per month,
// by year then month, of the situations sit1..sit2; none: every due date.
void porMes(Query& q, Total total, const std::optional<Periodo>& periodo, int sit1, int sit2);

} // namespace DadosGrafico
