#pragma once
// Shared by the filter tests: what a control holds, as the search filters read it.

#include "base/Currency.h"
#include "base/FiltroPesquisa.h"

#include <QDate>
#include <QStringList>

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

// The named parameters of conditions as "name=value" (dates dd/MM/yyyy, amounts as plain numbers).
inline QStringList parametros(const FiltroPesquisa::Condicoes& c)
{
    QStringList r;
    for (const auto& [nome, v] : c.parametros) {
        QString t;
        if (v.metaType() == QMetaType::fromType<Currency>())
            t = v.value<Currency>().toPlainString();
        else if (v.metaType() == QMetaType::fromType<QDate>())
            t = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else
            t = v.toString();
        r << nome + QLatin1Char('=') + t;
    }
    return r;
}

} // namespace EntradaFiltro
