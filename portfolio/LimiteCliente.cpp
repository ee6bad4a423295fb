#include "portfolio/LimiteCliente.h"

#include "base/Formats.h"
#include "base/db/Query.h"
#include "base/ui/Dialogs.h"

namespace LimiteCliente {

namespace {

// the code as the integer the column holds (a text that is no number stays text)
QVariant codigo(const QString& codCli)
{
    bool ok = false;
    const qint64 n = codCli.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(codCli);
}

} // namespace

Currency getLimiteCliente(const QString& codCli)
{
    Query q(QStringLiteral("SELECT LIMITE FROM Cliente WHERE cod_cli = :cod"));
    q.setParam(QStringLiteral("cod"), codigo(codCli));
    q.open();
    return q.isEmpty() ? Currency() : q.field(0).asCurrency();
}

Currency getLimiteUsado(const QString& codCli)
{
    Query q(QStringLiteral("SELECT Sum(Cheque.Valor) AS LimiteUsado FROM Cheque "
                           "INNER JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "
                           "WHERE SitCheque.IN_LIMITE = 1 AND Cheque.cod_cli = :cod"));
    q.setParam(QStringLiteral("cod"), codigo(codCli));
    q.open();
    return q.isEmpty() ? Currency() : q.field(0).asCurrency();
}

Limites calcular(bool usarLimite, const QString& codCli)
{
    Limites r;
    if (!usarLimite || codCli.isEmpty())
        return r;
    r.mostrar = true;
    r.limite = getLimiteCliente(codCli);
    r.usado = getLimiteUsado(codCli);
    r.saldo = r.limite - r.usado;
    r.temLimite = !(r.limite > Currency() && r.saldo <= Currency());
    return r;
}

Devolvidos contarDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj)
{
    const QString c = codCli;
    const QString f = cpf == CpfVazio ? QString() : cpf;
    const QString j = cnpj == CnpjVazio ? QString() : cnpj;
    Devolvidos d;
    if (c.isEmpty() && f.isEmpty() && j.isEmpty())
        return d;
    QString sql = QStringLiteral("SELECT Count(id) AS NCheques, Sum(Valor) AS Total FROM Cheque WHERE cod_sit = 3 AND ");
    Query q;
    if (!c.isEmpty()) {
        q.setSql(sql + QStringLiteral("cod_cli = :p"));
        q.setParam(QStringLiteral("p"), codigo(c));
    } else if (!f.isEmpty()) {
        q.setSql(sql + QStringLiteral("CPF = :p"));
        q.setParam(QStringLiteral("p"), f);
    } else {
        q.setSql(sql + QStringLiteral("CNPJ = :p"));
        q.setParam(QStringLiteral("p"), j);
    }
    q.open();
    if (!q.isEmpty()) {
        d.quantidade = q.field(QStringLiteral("NCheques")).asInteger();
        d.total = q.field(QStringLiteral("Total")).asCurrency();
    }
    return d;
}

QString textoDevolvidos(const Devolvidos& d)
{
    const QString total = Formats::formatCurrency(QStringLiteral("R$ #,#0.00"), d.total);
    QString a, b;
    if (d.quantidade == 1) {
        a = QStringLiteral("1 cheque devolvido");
        b = QStringLiteral("no valor de ") + total;
    } else {
        a = QString::number(d.quantidade) + QStringLiteral(" cheques devolvidos");
        b = QStringLiteral("no valor total de ") + total;
    }
    return QStringLiteral("Essa pessoa tem \r\n") + a + QStringLiteral("\r\n") + b;
}

void ListarChequesDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj)
{
    const Devolvidos d = contarDevolvidos(codCli, cpf, cnpj);
    if (d.quantidade <= 0)
        return;
    MessageRequest box;
    box.caption = QStringLiteral("Cheques DEVOLVIDOS");
    box.text = textoDevolvidos(d);
    box.icon = Dlg::Warning;
    box.buttons = Dlg::Ok;
    box.topmost = true;
    Dialogs::service().message(box);
}

} // namespace LimiteCliente
