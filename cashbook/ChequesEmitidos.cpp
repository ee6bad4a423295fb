/*
 * Reads the issued cheques and their lists, and writes further instalments of a saved cheque. The
 * reading functions return an opened Query, fill the caller's tables or give plain values. For a
 * series the caller reads the cheque with salvo and passes that row, with the generated lines, to
 * gravarSerie. That function works on the caller's transaction and neither commits nor rolls back,
 * so the caller must look at the result before ending it.
 */
#include "cashbook/ChequesEmitidos.h"

#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"
#include "portfolio/SerieParcelas.h"

#include <QSet>

namespace ChequesEmitidos {

namespace {

// an account's rows with the situation's description
const QString DaConta = QStringLiteral("FROM ChequeEmi E LEFT JOIN SITCHEQUE S ON S.COD_SIT = E.cod_sit "
                                       "WHERE E.COD_CON = :conta ");

// The query is handed over unopened, with its parameter already bound. The statement must name
// :conta, as every one built on DaConta does.
void carregar(MemTable& t, const QString& sql, qint64 conta, Connection* connection)
{
    Query q(sql, connection);
    q.setParam(QStringLiteral("conta"), conta);
    t.loadFrom(std::move(q));
}

} // namespace

std::vector<Conta> contas(Connection* connection)
{
    Query q(QStringLiteral(" Select * from Conta order By NomeC_Con "), connection);
    q.open();
    std::vector<Conta> r;
    r.reserve(size_t(q.recordCount()));
    // Reads the row q is on at the moment of the call, so it is of use only inside the loop below.
    auto t = [&](const char* n) { return q.field(QLatin1String(n)).asString().trimmed(); };
    for (; !q.eof(); q.next())
        r.push_back({t("NOMEC_CON") + QStringLiteral(" - ") + t("NOMEBAN_CON") + QStringLiteral(" ( ") +
                         t("AGENCIA_CON") + QStringLiteral(" - ") + t("CONTA_CON"),
                     q.field(QStringLiteral("COD_CON")).asString()});
    return r;
}

QString sqlDestinatariosComCheques()
{
    return QStringLiteral("SELECT cod_cli, nome FROM Cliente WHERE cod_cli IN "
                          "(SELECT COD_FOR FROM ChequeEmi) ORDER BY nome");
}

Query destinatarios(Connection* connection)
{
    Query q(QStringLiteral("SELECT cod_cli, nome FROM Cliente ORDER BY nome"), connection);
    q.open();
    return q;
}

void abrirSituacoes(Query& q)
{
    // The query is shared and may still be open on earlier rows, so it is closed before its
    // statement changes.
    q.close();
    q.setSql(QStringLiteral(" SELECT * FROM SITCHEQUE ORDER BY DESC_SIT "));
    q.open();
}

void abrir(TableRecord& r, qint64 conta, qint64 cheque)
{
    r.open(QStringLiteral("WHERE COD_CON = :conta AND Cheque = :cheque"),
           {{QStringLiteral("conta"), conta}, {QStringLiteral("cheque"), cheque}});
}

std::optional<qint64> proximoNumero(qint64 conta, Connection* connection)
{
    // The last registered cheque decides, not the highest number: if 150 was registered after 900,
    // the proposal is 151. On equal ORDEM_CADASTRO the later Emissao wins, then the lower number.
    // SQLite puts nulls last in a descending order, so rows without ORDEM_CADASTRO count only when
    // no other row has one.
    Query q(QStringLiteral("SELECT Cheque FROM ChequeEmi WHERE COD_CON = :conta "
                           "ORDER BY ORDEM_CADASTRO DESC, Emissao DESC, Cheque LIMIT 1"),
            connection);
    q.setParam(QStringLiteral("conta"), conta);
    q.open();
    if (q.isEmpty() || q.field(QStringLiteral("Cheque")).asLargeInt() <= 0)
        return std::nullopt;
    return q.field(QStringLiteral("Cheque")).asLargeInt() + 1;
}

void listar(qint64 conta, MemTable& cheques, MemTable& porSituacao, MemTable& porAno, Connection* connection)
{
    // The three statements share DaConta, so they cover the same cheques. Its LEFT JOIN keeps a
    // cheque whose situation code has no match; such cheques are grouped under a null Situacao
    // instead of dropping out of the totals.
    carregar(porSituacao,
             QStringLiteral("SELECT DESC_SIT AS Situacao, count(*) AS NCheques, sum(E.Valor) AS Total ") + DaConta +
                 QStringLiteral("GROUP BY DESC_SIT ORDER BY DESC_SIT"),
             conta, connection);
    // The year is cut from the stored date text: '2024-02-01 00:00:00' gives the integer 2024. A
    // null due date gives a null year, which sorts after all the others.
    carregar(porAno,
             QStringLiteral("SELECT CAST(strftime('%Y', E.Vencimento) AS INTEGER) AS AnoVencimento, "
                            "DESC_SIT AS Situacao, count(*) AS NCheques, sum(E.Valor) AS Total ") +
                 DaConta + QStringLiteral("GROUP BY DESC_SIT, AnoVencimento ORDER BY AnoVencimento DESC, DESC_SIT"),
             conta, connection);
    carregar(cheques,
             QStringLiteral("SELECT E.Cheque, E.Destino, E.Emissao, E.Vencimento, E.Valor, DESC_SIT AS Situacao ") +
                 DaConta + QStringLiteral("ORDER BY E.Vencimento DESC, E.Cheque DESC"),
             conta, connection);
}

Query salvo(qint64 conta, qint64 cheque, Connection* connection)
{
    Query q(QStringLiteral("SELECT * FROM ChequeEmi WHERE COD_CON = :conta AND Cheque = :cheque"), connection);
    q.setParam(QStringLiteral("conta"), conta);
    q.setParam(QStringLiteral("cheque"), cheque);
    q.open();
    return q;
}

Serie gravarSerie(WriteTransaction& t, const Query& salvo, const std::vector<SerieParcelas::Linha>& linhas)
{
    Serie r;
    // With no saved row there is nothing to copy: the result is still Gravada, with gravados 0.
    if (salvo.isEmpty())
        return r;
    Connection* con = &t.connection();
    // the other columns copied by name; ORDEM_CADASTRO is the trigger's, so
    // the proposal follows the order of registration
    QStringList originais, colunas, valores;
    for (const QString& c : salvo.fieldNames()) {
        if (c.compare(QLatin1String("ORDEM_CADASTRO"), Qt::CaseInsensitive) == 0)
            continue;
        // Quoted as an SQL identifier, with inner quotes doubled, so a column name with a space or
        // a reserved word still works.
        colunas << QLatin1Char('"') + QString(c).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        // Numbered by the size of originais before the append, so :cN always belongs to
        // originais[N], even after the skipped column. COD_CON, ORDEM_CADASTRO, Cheque give :c0
        // for COD_CON and :c1 for Cheque.
        valores << QStringLiteral(":c%1").arg(originais.size());
        originais << c;
    }
    const qint64 conta = salvo.field(QStringLiteral("COD_CON")).asLargeInt();
    QSet<qint64> nestaPassada{salvo.field(QStringLiteral("Cheque")).asLargeInt()};
    Query existe(QStringLiteral("SELECT 1 FROM ChequeEmi WHERE COD_CON = :conta AND Cheque = :cheque"), con);
    Query insere(QStringLiteral("INSERT INTO ChequeEmi (%1) VALUES (%2)").arg(colunas.join(','), valores.join(',')),
                 con);
    for (const SerieParcelas::Linha& l : linhas) {
        // Must come before the database test: existe runs on the same connection and sees the rows
        // inserted by this pass, so a number repeated in linhas would otherwise be reported as
        // NumeroExiste. Here it is just skipped.
        if (nestaPassada.contains(l.numero))
            continue;
        existe.close();
        existe.setParam(QStringLiteral("conta"), conta);
        existe.setParam(QStringLiteral("cheque"), l.numero);
        existe.open();
        if (!existe.isEmpty()) {
            r.resultado = Serie::Resultado::NumeroExiste;
            r.numero = l.numero;
            return r;
        }
        for (int i = 0; i < originais.size(); ++i) {
            // Upper-cased because the names arrive as the table spells them, such as Cheque or
            // Vencimento.
            const QString n = originais[i].toUpper();
            QVariant v;
            if (n == QLatin1String("CHEQUE"))
                v = l.numero;
            else if (n == QLatin1String("VENCIMENTO"))
                v = l.vencimento;   // a date: bound as its midnight text
            else if (n == QLatin1String("NRO_PARCELA"))
                v = l.ordem;
            else if (n == QLatin1String("VALOR"))
                v = QVariant::fromValue(l.valor);
            else
                v = salvo.field(originais[i]).value();   // a null stays null
            insere.setParam(QStringLiteral("c%1").arg(i), v);
        }
        insere.exec();
        nestaPassada.insert(l.numero);
        ++r.gravados;
    }
    return r;
}

} // namespace ChequesEmitidos
