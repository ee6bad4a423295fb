/*
 * Holds the SQL on TITULO behind the lookups by number or id, a client's lists and totals, and the
 * saving of titles. Reads fill a record or MemTable that the caller passes in, or return the
 * values found. Writes run inside the caller's WriteTransaction and are not committed here, so the
 * caller decides whether they stand. Saving a new title can lead through clientePorNome to a new
 * client, while a series is handed to SerieParcelas::copiar with the names of this table's
 * columns.
 */
#include "portfolio/Titulos.h"

#include "base/Clock.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"
#include "core/Numeracao.h"
#include "portfolio/SerieParcelas.h"

namespace Titulos {

// Nothing is returned here, unlike in abrirPorId, so a caller learns from r.isEmpty() that the
// number is missing.
void abrirPorNumero(TableRecord& r, const QString& numero)
{
    r.open(QStringLiteral("WHERE NUM_TIT = :n ORDER BY ID_TIT LIMIT 1"), {{QStringLiteral("n"), numero}});
}

bool abrirPorId(TableRecord& r, const QVariant& id)
{
    r.open(QStringLiteral("WHERE ID_TIT = :id"), {{QStringLiteral("id"), id}});
    return !r.isEmpty();
}

std::optional<Emitente> ultimoEmitente(const QVariant& codCli, Connection* connection)
{
    // Newest means the highest ID_TIT, not the latest Emissao.
    Query q(QStringLiteral("SELECT nome, CPF, CNPJ FROM TITULO WHERE COD_CLI = :cod ORDER BY ID_TIT DESC LIMIT 1"),
            connection);
    q.setParam(QStringLiteral("cod"), codCli);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Emitente{q.field(QStringLiteral("nome")).asString().trimmed(),
                    q.field(QStringLiteral("CPF")).asString().trimmed(),
                    q.field(QStringLiteral("CNPJ")).asString().trimmed()};
}

void listarDoCliente(MemTable& t, const QVariant& codCli, Connection* connection)
{
    Query q(QStringLiteral("SELECT ID_TIT, NUM_TIT, Emissao, Vencimento, Valor FROM TITULO WHERE COD_CLI = :cod "
                           "ORDER BY Vencimento DESC, ID_TIT DESC"),
            connection);
    q.setParam(QStringLiteral("cod"), codCli);
    t.reloadFrom(q);
}

void totaisPorSituacao(MemTable& t, qint64 codCli, Connection* connection)
{
    // The inner join leaves out situations in which the client has no title, and also titles whose
    // COD_SIT has no row in SitCheque.
    Query q(QStringLiteral(
                "SELECT SitCheque.COD_SIT, SitCheque.DESC_SIT, Count(Titulo.id_tit) AS NTitulos, Sum(Titulo.Valor) AS Valores "
                "FROM SitCheque INNER JOIN Titulo ON Titulo.COD_SIT = SitCheque.COD_SIT WHERE Titulo.COD_CLI = :cod "
                "GROUP BY SitCheque.COD_SIT, SitCheque.DESC_SIT ORDER BY SitCheque.DESC_SIT"),
            connection);
    q.setParam(QStringLiteral("cod"), codCli);
    t.reloadFrom(q);
}

void juroDeHoje(MemTable& t, qint64 codCli, Connection* connection)
{
    // Emissao equal to today, as a range on the stored text
    Query q(QStringLiteral("SELECT Vencimento, NUM_TIT, Valor, ValorTaxa, ValorJuro, ValorMulta, ValorFinal "
                           "FROM TITULO WHERE cod_cli = :CodCli AND Emissao >= :hoje AND Emissao < :amanha "
                           "ORDER BY Vencimento, NUM_TIT"),
            connection);
    q.setParam(QStringLiteral("CodCli"), codCli);
    q.setParam(QStringLiteral("hoje"), Clock::today());
    q.setParam(QStringLiteral("amanha"), Clock::today().addDays(1));
    t.reloadFrom(q);
}

Gravacao gravarNovo(WriteTransaction& t, TableRecord& r, const QString& nomeSemCliente, qint64* cliente)
{
    // Checked before the client step, so that JaExiste leaves no new client behind. The query uses
    // the transaction's connection and so also sees titles already written in t.
    Query dup(QStringLiteral("SELECT ID_TIT FROM TITULO WHERE NUM_TIT = :n LIMIT 1"), &t.connection());
    dup.setParam(QStringLiteral("n"), r.field(QStringLiteral("NUM_TIT")).asString());
    dup.open();
    if (!dup.isEmpty())
        return Gravacao::JaExiste;
    if (!nomeSemCliente.isEmpty()) {
        const qint64 cod = clientePorNome(t, nomeSemCliente);
        r.setField(QStringLiteral("COD_CLI"), cod);
        if (cliente)
            *cliente = cod;
    }
    r.post();
    return Gravacao::Gravada;
}

qint64 clientePorNome(WriteTransaction& t, const QString& nome)
{
    // Two rows are enough to tell one client from several: exactly one is reused, while none or
    // two lead to a new client.
    Query q(QStringLiteral("SELECT COD_CLI FROM Cliente WHERE nome = :nome LIMIT 2"), &t.connection());
    q.setParam(QStringLiteral("nome"), nome);
    q.open();
    if (q.recordCount() == 1)
        return q.field(0).asInteger();
    // none or several of that name: a new client
    const qint64 novo = Numeracao::proximo(t, Numerado::Cliente);
    Query ins(QStringLiteral("INSERT INTO Cliente (COD_CLI, nome) VALUES (:cod, :nome)"), &t.connection());
    ins.setParam(QStringLiteral("cod"), novo);
    ins.setParam(QStringLiteral("nome"), nome);
    ins.exec();
    return novo;
}

int copiarSerie(WriteTransaction& t, const QVariant& idBase, const std::vector<SerieParcelas::Linha>& linhas,
                const std::function<void(TableRecord&)>& juro)
{
    Query base(QStringLiteral("SELECT * FROM TITULO WHERE ID_TIT = :id"), &t.connection());
    base.setParam(QStringLiteral("id"), idBase);
    base.open();
    // -1 keeps a missing base title apart from 0, which means that no row was copied.
    if (base.isEmpty())
        return -1;
    // one indexed lookup per number
    Query dup(QStringLiteral("SELECT ID_TIT FROM TITULO WHERE NUM_TIT = :n LIMIT 1"), &t.connection());
    SerieParcelas::Copia c;
    c.tabela = QStringLiteral("TITULO");
    c.chave = QStringLiteral("ID_TIT");
    c.colunaNumero = QStringLiteral("NUM_TIT");
    c.colunaVencimento = QStringLiteral("VENCIMENTO");
    c.colunaValor = QStringLiteral("VALOR");
    c.numeroTexto = [](qint64 n) { return QString::number(n); };
    // Copia holds a bare pointer, so dup has to live until copiar returns.
    c.existe = &dup;
    // a copy's amounts are its own: they start as a new title's and the rule computes them
    for (const char* n : {"ValorJuro", "ValorMulta", "ValorFinal"})
        c.fixos.insert(QString::fromLatin1(n), QVariant::fromValue(Currency()));
    c.ajuste = juro;
    return SerieParcelas::copiar(t, base, linhas, c);
}

} // namespace Titulos
