/*
 * Builds a search's SQL conditions, their parameters and a readable caption from a list of
 * filters. The static methods of Filtro just describe a filter: its kind, controls, column,
 * parameter names and caption text. montar then walks the list, asks leitor for what each control
 * holds and adds to the three parts of one Condicoes; a filter left blank adds nothing. What the
 * user enters travels as parameter values, while the SQL text is made of column and parameter
 * names.
 */
#include "base/FiltroPesquisa.h"

#include "base/Clock.h"
#include "base/DateCodec.h"
#include "base/Formats.h"

namespace FiltroPesquisa {

namespace {

// Fills the fields that all kinds share; the second control and parameter, the empty mask and the
// "all" value keep their defaults until a caller sets them.
Filtro base(Tipo tipo, const QString& controle, const QString& coluna, const QString& parametro,
            const QString& legenda)
{
    Filtro f;
    f.tipo = tipo;
    f.controle = controle;
    f.coluna = coluna;
    f.parametro = parametro;
    f.legenda = legenda;
    return f;
}

Filtro faixa(Tipo tipo, const QString& ini, const QString& fim, const QString& coluna, const QString& p1,
             const QString& p2, const QString& legenda)
{
    // The start of the range uses the ordinary control and parameter fields and the end uses the
    // second pair, which montar reads for Datas and Dias.
    Filtro f = base(tipo, ini, coluna, p1, legenda);
    f.controle2 = fim;
    f.parametro2 = p2;
    return f;
}

QString par(const QString& nome)
{
    // The colon belongs to the SQL text; the parameter list holds the name without it.
    return QLatin1Char(':') + nome;
}

} // namespace

Filtro Filtro::contem(const QString& controle, const QString& coluna, const QString& parametro,
                      const QString& legenda)
{
    return base(Tipo::Contem, controle, coluna, parametro, legenda);
}

Filtro Filtro::igual(const QString& controle, const QString& coluna, const QString& parametro,
                     const QString& legenda)
{
    return base(Tipo::Igual, controle, coluna, parametro, legenda);
}

Filtro Filtro::mascara(const QString& controle, const QString& coluna, const QString& parametro,
                       const QString& legenda, const QString& mascaraVazia)
{
    Filtro f = base(Tipo::Mascara, controle, coluna, parametro, legenda);
    f.mascaraVazia = mascaraVazia;
    return f;
}

Filtro Filtro::digitos(const QString& controle, const QString& coluna, const QString& parametro,
                       const QString& legenda, const QString& mascaraVazia)
{
    // Same fields as a mask filter; the changed kind makes montar bind the digits without the
    // punctuation.
    Filtro f = mascara(controle, coluna, parametro, legenda, mascaraVazia);
    f.tipo = Tipo::Digitos;
    return f;
}

Filtro Filtro::datas(const QString& ini, const QString& fim, const QString& coluna, const QString& p1,
                     const QString& p2, const QString& legenda)
{
    return faixa(Tipo::Datas, ini, fim, coluna, p1, p2, legenda);
}

Filtro Filtro::dias(const QString& ini, const QString& fim, const QString& coluna, const QString& p1,
                    const QString& p2, const QString& legenda)
{
    // For columns that also hold a time of day: montar compares with the day after the end, where
    // Datas compares with the end date itself.
    return faixa(Tipo::Dias, ini, fim, coluna, p1, p2, legenda);
}

Filtro Filtro::valor(const QString& controle, const QString& coluna, const QString& parametro,
                     const QString& legenda)
{
    return base(Tipo::Valor, controle, coluna, parametro, legenda);
}

Filtro Filtro::combo(const QString& controle, const QString& coluna, const QString& parametro,
                     const QString& legenda, const QString& valorTodos)
{
    Filtro f = base(Tipo::Combo, controle, coluna, parametro, legenda);
    // The item value that stands for no filtering.
    f.valorTodos = valorTodos;
    return f;
}

QString Condicoes::where() const
{
    // No conditions give an empty text, and the word WHERE is not included, so the caller adds it
    // when there is something to add.
    return condicoes.join(QStringLiteral(" AND "));
}

QDate dataDoTexto(const QString& texto, const QDate& hoje)
{
    const QDate d = DateCodec::parseBr(texto.trimmed());
    // A text that is no real date, such as "31/02/2024", falls back to the given day.
    return d.isValid() ? d : hoje;
}

bool dataPreenchida(const QString& texto)
{
    QString t = texto;
    // An untouched mask "__/__/____" is blank once slashes and underscores are gone. A half-typed
    // "1_/__/____" still counts as filled, and dataDoTexto then turns it into the given day.
    t.remove(QLatin1Char('/'));
    t.remove(QLatin1Char('_'));
    return !t.trimmed().isEmpty();
}

Condicoes montar(const std::vector<Filtro>& filtros, const Leitor& leitor, const QString& legendaInicial,
                 const QDate& hoje)
{
    Condicoes c;
    c.legenda = legendaInicial;
    auto condicao = [&](const Filtro& f, const QString& texto, const QVariant& valor) {
        // Condition and parameter are added together or not at all, so the names in the SQL and in
        // the list agree. With an empty column neither is added, but the filter still shows in the
        // caption.
        if (f.coluna.isEmpty())
            return;
        c.condicoes << f.coluna + texto;
        c.parametros.emplace_back(f.parametro, valor);
    };
    for (const Filtro& f : filtros) {
        const Entrada e = leitor(f.controle);
        switch (f.tipo) {
        case Tipo::Contem:
            // Blanks alone count as empty, yet the text is searched as typed; the trim serves the
            // caption. "ana" binds "%ana%".
            if (e.texto.trimmed().isEmpty())
                break;
            condicao(f, QStringLiteral(" LIKE ") + par(f.parametro),
                     QStringLiteral("%") + e.texto + QStringLiteral("%"));
            c.legenda += f.legenda + e.texto.trimmed();
            break;
        case Tipo::Igual:
            if (e.texto.isEmpty())
                break;
            // Compared exactly as typed, outer blanks included.
            condicao(f, QStringLiteral(" = ") + par(f.parametro), e.texto);
            c.legenda += f.legenda + e.texto.trimmed();
            break;
        case Tipo::Mascara:
            // A masked control may give back its bare mask instead of an empty text, so both mean
            // nothing typed.
            if (e.texto == f.mascaraVazia || e.texto.isEmpty())
                break;
            condicao(f, QStringLiteral(" = ") + par(f.parametro), e.texto);
            c.legenda += f.legenda + e.texto.trimmed();
            break;
        case Tipo::Digitos: {
            if (e.texto == f.mascaraVazia || e.texto.isEmpty())
                break;
            // Typing "123.456-7" binds "1234567", so the column must hold bare digits; the caption
            // keeps the punctuation.
            QString digitos;
            for (QChar ch : e.texto)
                if (ch.isDigit())
                    digitos += ch;
            condicao(f, QStringLiteral(" = ") + par(f.parametro), digitos);
            c.legenda += f.legenda + e.texto.trimmed();
            break;
        }
        case Tipo::Datas:
        case Tipo::Dias: {
            const Entrada e2 = leitor(f.controle2);
            // Both ends must be filled; one alone leaves the range out.
            if (!dataPreenchida(e.texto) || !dataPreenchida(e2.texto))
                break;
            const QDate d1 = dataDoTexto(e.texto, hoje);
            const QDate d2 = dataDoTexto(e2.texto, hoje);
            if (!f.coluna.isEmpty()) {
                // the raw column against the range, so an index on it serves
                if (f.tipo == Tipo::Datas)
                    c.condicoes << QStringLiteral("(%1 >= %2 AND %1 <= %3)").arg(f.coluna, par(f.parametro),
                                                                               par(f.parametro2));
                else
                    c.condicoes << QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(f.coluna, par(f.parametro),
                                                                              par(f.parametro2));
                c.parametros.emplace_back(f.parametro, d1);
                // For Dias, 01/03/2024 to 05/03/2024 binds 1 March and 6 March with "<", so a row
                // of 5 March at 18:00 is found. With "<=" against 5 March at midnight it would be
                // lost.
                c.parametros.emplace_back(f.parametro2, f.tipo == Tipo::Dias ? d2.addDays(1) : d2);
            }
            // Shows the texts as typed, even when a date fell back to the given day.
            c.legenda += f.legenda + e.texto + QStringLiteral(" e ") + e2.texto;
            break;
        }
        case Tipo::Valor:
            // Zero means no amount was entered; negative amounts are left out as well.
            if (e.numero <= Currency())
                break;
            // the stored REAL against the amount's half ten-thousandth on either side: the
            // same value whatever double the column holds for it, the raw column compared
            if (!f.coluna.isEmpty()) {
                // An amount of 150.00 matches stored values between 149.99995 and 150.00005. The
                // parameter appears twice in the text but is listed once.
                c.condicoes << QStringLiteral("(%1 > %2 - 0.00005 AND %1 < %2 + 0.00005)").arg(f.coluna,
                                                                                             par(f.parametro));
                c.parametros.emplace_back(f.parametro, QVariant::fromValue(e.numero));
            }
            c.legenda += f.legenda + Formats::formatCurrency(QStringLiteral("R$ #,#0.00"), e.numero);
            break;
        case Tipo::Combo:
            // no item chosen (a remembered value no longer listed) adds nothing
            if (!e.valor.isValid() || e.valor.toString() == f.valorTodos)
                break;
            // The item's value goes to the database and its visible text to the caption.
            condicao(f, QStringLiteral(" = ") + par(f.parametro), e.valor);
            c.legenda += f.legenda + e.texto.trimmed();
            break;
        }
    }
    return c;
}

Condicoes montar(const std::vector<Filtro>& filtros, const Leitor& leitor, const QString& legendaInicial)
{
    // Today is read once for the whole list, so all ranges share the same day; the other overload
    // takes a day chosen by the caller.
    return montar(filtros, leitor, legendaInicial, Clock::today());
}

} // namespace FiltroPesquisa
