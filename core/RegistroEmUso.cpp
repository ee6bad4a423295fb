/*
 * Finds out which tables still hold a given code and words the refusal to delete it. usos picks
 * the list of table and column pairs for the given table, and procura queries each pair that
 * temColuna finds in the database. MsgEmUso then joins the names found into a sentence. These
 * lookups share the caller's query object, whose former text, parameters and result are lost.
 */
#include "core/RegistroEmUso.h"

#include "base/db/Query.h"

namespace {

// tabela and coluna go into the SQL text as they stand, so they must be fixed names from the lists
// below. Two entries may share a descricao when one table refers to the code in two columns.
struct Uso {
    const char* tabela;      // the table that refers to the code
    const char* coluna;
    const char* descricao;   // what the user calls its rows
};

const Uso UsosSituacao[] = {
    {"Cheque", "cod_sit", "cheques"},
    {"TITULO", "COD_SIT", "títulos"},
    {"ChequeEmi", "cod_sit", "cheques emitidos"},
    {"LogCheque", "COD_SIT_ORIGEM", "movimentações de cheques"},
    {"LogCheque", "COD_SIT_DESTINO", "movimentações de cheques"},
};

const Uso UsosOrigem[] = {
    {"Cheque", "COD_ORI", "cheques"},
    {"TITULO", "COD_ORI", "títulos"},
    {"LogCheque", "COD_ORI", "movimentações de cheques"},
    {"LANCAMENTOS", "COD_ORI", "lançamentos"},
};

const Uso UsosCaixa[] = {
    {"MOVCONTAS", "COD_CAIXA", "movimentos do caixa"},
};

const Uso UsosPlanoContas[] = {
    {"MOVCONTAS", "ID_PLANOCONTAS", "movimentos do caixa"},
};

// Cheque.cod_cli declares no reference: a deleted client's code, handed to
// the next new person, would take his cheques, limit use and warnings along.
const Uso UsosCliente[] = {
    {"Cheque", "cod_cli", "cheques"},
    {"TITULO", "COD_CLI", "títulos"},
    {"LANCAMENTOS", "COD_CLI", "lançamentos a pagar"},
    {"ChequeEmi", "COD_FOR", "cheques emitidos"},
};

const Uso UsosConta[] = {
    {"ChequeEmi", "COD_CON", "cheques emitidos"},
};

const Uso UsosBordero[] = {
    {"BorderoDet", "COD_BOR", "cheques"},
};

bool temColuna(Query& q, const char* tabela, const char* coluna)
{
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral("SELECT name FROM pragma_table_info(:tabela)"));
    q.setParam(QStringLiteral("tabela"), QString::fromLatin1(tabela));
    q.open();
    bool achou = false;
    for (q.first(); !q.eof() && !achou; q.next())
        achou = q.field(QStringLiteral("name")).asString().compare(QLatin1String(coluna), Qt::CaseInsensitive) == 0;
    q.close();
    return achou;
}

template <size_t N>
QStringList procura(Query& q, const Uso (&lista)[N], const QVariant& codigo)
{
    QStringList achados;
    for (const Uso& u : lista) {
        const QString descricao = QString::fromUtf8(u.descricao);
        // A name already found is not looked up again. If LogCheque has the code in
        // COD_SIT_ORIGEM, COD_SIT_DESTINO is skipped and the user reads "movimentações de cheques"
        // once; if not, the second column still gets its query.
        if (achados.contains(descricao) || !temColuna(q, u.tabela, u.coluna))
            continue;
        q.clearParams();
        // Only the code can be bound as a parameter, table and column names cannot. LIMIT 1 is
        // enough because the question is whether a row exists, not how many.
        q.setSql(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :codigo LIMIT 1")
                     .arg(QLatin1String(u.tabela), QLatin1String(u.coluna)));
        q.setParam(QStringLiteral("codigo"), codigo);
        q.open();
        if (!q.isEmpty())
            achados << descricao;
        q.close();
    }
    return achados;
}

} // namespace

namespace RegistroEmUso {

QStringList usos(Query& q, const QString& tabela, const QVariant& codigo)
{
    if (tabela.compare(QLatin1String("SitCheque"), Qt::CaseInsensitive) == 0)
        return procura(q, UsosSituacao, codigo);
    if (tabela.compare(QLatin1String("Origem"), Qt::CaseInsensitive) == 0)
        return procura(q, UsosOrigem, codigo);
    if (tabela.compare(QLatin1String("MOV_CAIXA"), Qt::CaseInsensitive) == 0)
        return procura(q, UsosCaixa, codigo);
    if (tabela.compare(QLatin1String("PLANOCONTAS"), Qt::CaseInsensitive) == 0)
        return procura(q, UsosPlanoContas, codigo);
    if (tabela.compare(QLatin1String("Cliente"), Qt::CaseInsensitive) == 0)
        return procura(q, UsosCliente, codigo);
    if (tabela.compare(QLatin1String("BORDERO"), Qt::CaseInsensitive) == 0)
        return procura(q, UsosBordero, codigo);
    if (tabela.compare(QLatin1String("CONTA"), Qt::CaseInsensitive) == 0)
        return procura(q, UsosConta, codigo);
    return {};
}

QString MsgEmUso(const QString& tabela, const QStringList& usos)
{
    QString lista;
    for (int i = 0; i < usos.size(); ++i) {
        // Three uses give "cheques, títulos e lançamentos": a comma before the middle one and " e
        // " before the last. A single use gets neither.
        if (i > 0)
            lista += (i == usos.size() - 1) ? QStringLiteral(" e ") : QStringLiteral(", ");
        lista += usos[i];
    }
    auto e = [&](const char* nome) { return tabela.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; };
    if (e("BORDERO"))
        return QStringLiteral("Não é possível excluir este borderô: ele ainda tem cheques.");
    if (e("MOV_CAIXA"))
        return QStringLiteral("Não é possível excluir este caixa/conta: ele ainda é usado em %1.").arg(lista);
    // The sentence below is in the feminine, so the masculine borderô and caixa have returned
    // above. A table not named here is called "esta origem".
    const QString oQue = e("SitCheque")     ? QStringLiteral("esta situação")
                         : e("PLANOCONTAS") ? QStringLiteral("esta conta")
                         : e("CONTA")       ? QStringLiteral("esta conta")
                         : e("Cliente")     ? QStringLiteral("esta pessoa")
                                            : QStringLiteral("esta origem");
    return QStringLiteral("Não é possível excluir %1: ela ainda é usada em %2.").arg(oQue, lista);
}

} // namespace RegistroEmUso
