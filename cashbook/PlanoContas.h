#pragma once
// The chart of accounts' statements (PLANOCONTAS), with no widgets: the
// account form asks them before it saves or deletes. Masks are compared trimmed.

#include <QString>
#include <QStringList>

class Query;

namespace PlanoContas {

// COD_CDC, MASC_CDC and DESC_CDC (trimmed), NIVEL_CDC of every account, by description.
Query contasPorDescricao();

// The masks of the direct children of `mascara` (level `nivel`), greatest first.
QStringList mascarasFilhas(const QString& mascara, int nivel);
// Another account (not `codigo`) has that mask.
bool mascaraEmUso(const QString& mascara, int codigo);
// Some account lies below that mask.
bool temSubContas(const QString& mascara);

} // namespace PlanoContas
