/*
 * Fills and links the combos of the cash-book forms and gives a new movement its first values. A
 * form first creates its links with ligar or ligarCaixa, then passes them to the list functions,
 * which run a query and hand its rows to the link. filtroCaixas works on a bare combo instead,
 * with no data source behind it. The current user and the movement defaults come from DM and
 * Clock, so DM must exist before usuario or valoresNovos is called.
 */
#include "cashbook/CamposCaixa.h"

#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/CaixaTotal.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/ValueCombo.h"
#include "core/UnDm.h"
#include "core/Usuarios.h"

namespace CamposCaixa {

LookupComboLink* ligarCaixa(DataSource* fonte, ValueCombo* caixa)
{
    return new LookupComboLink(fonte, QStringLiteral("COD_CAIXA"), caixa, QStringLiteral("COD_CAIXA"),
                               QStringLiteral("DESC_CAIXA"));
}

Links ligar(DataSource* fonte, ValueCombo* caixa, ValueCombo* tipo, ValueCombo* usuario)
{
    Links l;
    l.caixa = ligarCaixa(fonte, caixa);
    // Cod and DescValor are the aliases selected in listaTipos; renaming them in one place alone
    // would leave this link without its columns.
    l.tipo = new LookupComboLink(fonte, QStringLiteral("COD_TMOV"), tipo, QStringLiteral("Cod"),
                                 QStringLiteral("DescValor"));
    l.usuario = new LookupComboLink(fonte, QStringLiteral("COD_USU"), usuario, QStringLiteral("COD_USU"),
                                    QStringLiteral("NOME_USU"));
    usuario->setEnabled(false);
    QPalette p = tipo->palette();
    p.setColor(QPalette::Base, CaixaTotal::fundo());
    p.setColor(QPalette::Button, CaixaTotal::fundo());
    tipo->setPalette(p);
    return l;
}

void filtroCaixas(ValueCombo* cb)
{
    // Clearing first lets the filter be filled again, which also puts the choice back to "0".
    cb->clear();
    cb->addValue(QStringLiteral("Todas"), QStringLiteral("0"));
    cb->setValue(QStringLiteral("0"));
    Query q(SqlCaixas);
    q.open();
    for (; !q.eof(); q.next())
        cb->addValue(q.field(QStringLiteral("DESC_CAIXA")).asString(), q.field(QStringLiteral("COD_CAIXA")).asString());
}

void listaCaixas(std::initializer_list<LookupComboLink*> links)
{
    Query q(SqlCaixas);
    q.open();
    for (LookupComboLink* l : links)
        l->setList(q);
}

void listaTipos(LookupComboLink* link)
{
    Query q(QStringLiteral(" SELECT COD_TMOV as Cod, DESC_TMOV as DescValor FROM MOV_TIPO ORDER BY DESC_TMOV "));
    q.open();
    link->setList(q);
}

void listaUsuarios(LookupComboLink* link)
{
    link->setList(Usuarios::lista());
}

int usuario()
{
    bool ok = false;
    // " 7 " gives 7; an empty or non-numeric text leaves ok false and gives 1. A numeric "0" is
    // returned as 0, not replaced.
    const int cod = DM->CodUsu.trimmed().toInt(&ok);
    return ok ? cod : 1;
}

void valoresNovos(TableRecord& r, int tipo)
{
    r.setField(QStringLiteral("COD_USU"), usuario());
    r.setField(QStringLiteral("Dthora"), Clock::now());
    r.setField(QStringLiteral("DTACONTA"), Clock::today());
    r.setField(QStringLiteral("COD_TMOV"), tipo);
}

} // namespace CamposCaixa
