#include "cashbook/CamposCaixa.h"

#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/FieldLinks.h"
#include "core/UnDm.h"

namespace CamposCaixa {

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
    Query q(QStringLiteral(" SELECT COD_USU, NOME_USU FROM Usuario ORDER BY NOME_USU "));
    q.open();
    link->setList(q);
}

int usuario()
{
    bool ok = false;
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
