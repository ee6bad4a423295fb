#pragma once
// Shared by the filter tests: what a control holds, as the search filters read it.

#include "base/Currency.h"
#include "base/FiltroPesquisa.h"

namespace EntradaFiltro {

// an edit: its text, and its amount when it is one
inline FiltroPesquisa::Entrada texto(const QString& t)
{
    FiltroPesquisa::Entrada e;
    e.texto = t;
    e.numero = Currency::parse(t);
    return e;
}

// a combo: the chosen item's text and value
inline FiltroPesquisa::Entrada combo(const QString& item, const QVariant& valor)
{
    FiltroPesquisa::Entrada e;
    e.texto = item;
    e.valor = valor;
    return e;
}

} // namespace EntradaFiltro
