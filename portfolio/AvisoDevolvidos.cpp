/*
 * Finds how many returned items (cod_sit 3) one person has and what they add up to, and shows a
 * warning when there are some. avisar drives it: contar runs a single aggregate query, and only a
 * positive count goes on to titulo and texto for the message box. What differs between cheques and
 * titles sits in one table entry picked by forma, so the query and the wording follow the same
 * choice.
 */
#include "portfolio/AvisoDevolvidos.h"

#include "base/Formats.h"
#include "base/db/Query.h"
#include "base/ui/Dialogs.h"
#include "portfolio/CampoCliente.h"

namespace AvisoDevolvidos {

namespace {

// The sql text ends in "AND ", so it is incomplete until contar adds exactly one condition. The
// strings are narrow UTF-8 with accents, which is why readers convert them with QString::fromUtf8.
struct Forma {
    const char* sql;        // count and sum of the returned items, then the condition
    const char* singular;   // "cheque devolvido"
    const char* plural;     // "cheques devolvidos"
    const char* caption;
};

// The entries are function statics, so the returned reference stays valid after the call.
const Forma& forma(Itens itens)
{
    static const Forma cheques{"SELECT Count(id) AS N, Sum(Valor) AS Total FROM Cheque WHERE cod_sit = 3 AND ",
                               "cheque devolvido", "cheques devolvidos", "Cheques DEVOLVIDOS"};
    static const Forma titulos{"SELECT Count(ID_TIT) AS N, Sum(Valor) AS Total FROM TITULO WHERE cod_sit = 3 AND ",
                               "título devolvido", "títulos devolvidos", "Títulos DEVOLVIDOS"};
    return itens == Itens::Cheques ? cheques : titulos;
}

} // namespace

Contagem contar(Itens itens, const QString& codCli, const QString& cpf, const QString& cnpj)
{
    // A field left blank arrives as its bare mask. It becomes empty here so that the choice of key
    // below passes over it.
    const QString f = cpf == CpfVazio ? QString() : cpf;
    const QString j = cnpj == CnpjVazio ? QString() : cnpj;
    Contagem c;
    // With no key at all, no query runs and the count stays 0, which keeps avisar silent.
    if (codCli.isEmpty() && f.isEmpty() && j.isEmpty())
        return c;
    const QString sql = QString::fromUtf8(forma(itens).sql);
    Query q;
    // Only the first key present is used. A client code that finds nothing is not tried again by
    // CPF or CNPJ.
    if (!codCli.isEmpty()) {
        q.setSql(sql + QStringLiteral("cod_cli = :p"));
        q.setParam(QStringLiteral("p"), CampoCliente::codigo(codCli));
    } else if (!f.isEmpty()) {
        q.setSql(sql + QStringLiteral("CPF = :p"));
        q.setParam(QStringLiteral("p"), f);
    } else {
        q.setSql(sql + QStringLiteral("CNPJ = :p"));
        q.setParam(QStringLiteral("p"), j);
    }
    q.open();
    if (!q.isEmpty()) {
        // An aggregate without GROUP BY gives one row even when nothing matches, so N tells
        // whether there are items, not the presence of a row.
        c.quantidade = q.field(QStringLiteral("N")).asInteger();
        c.total = q.field(QStringLiteral("Total")).asCurrency();
    }
    return c;
}

QString texto(Itens itens, const Contagem& c)
{
    const Forma& fm = forma(itens);
    const QString total = Formats::formatCurrency(QStringLiteral("R$ #,#0.00"), c.total);
    QString a, b;
    if (c.quantidade == 1) {
        a = QStringLiteral("1 ") + QString::fromUtf8(fm.singular);
        b = QStringLiteral("no valor de ") + total;
    } else {
        a = QString::number(c.quantidade) + QLatin1Char(' ') + QString::fromUtf8(fm.plural);
        b = QStringLiteral("no valor total de ") + total;
    }
    return QStringLiteral("Essa pessoa tem \r\n") + a + QStringLiteral("\r\n") + b;
}

QString titulo(Itens itens)
{
    return QString::fromUtf8(forma(itens).caption);
}

void avisar(Itens itens, const QString& codCli, const QString& cpf, const QString& cnpj)
{
    const Contagem c = contar(itens, codCli, cpf, cnpj);
    if (c.quantidade <= 0)
        return;
    MessageRequest box;
    box.caption = titulo(itens);
    box.text = texto(itens, c);
    box.icon = Dlg::Warning;
    box.buttons = Dlg::Ok;
    box.topmost = true;
    Dialogs::service().message(box);
}

} // namespace AvisoDevolvidos
