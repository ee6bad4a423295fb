/*
 * Runs the SQL for the Bordero and BorderoDet tables and keeps no state between calls. Codes typed
 * as text pass through codigo() before they are bound, so every lookup by text compares the same
 * way. Most functions read on the connection given; somar opens and commits its own write
 * transaction, while incluirCheques works inside the caller's and leaves the commit to it.
 * incluirCheques does not touch NCheque or ValorTotal, so somar has to run after that commit for
 * the stored totals to match the rows.
 */
#include "portfolio/Borderos.h"

#include "base/Formats.h"
#include "base/db/DbError.h"
#include "base/db/Field.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"

namespace Borderos {

namespace {
// These names go straight into the SELECT of ultimosValores and are used again to read its fields,
// so each must be a real column of Bordero. Their order is also the order of the values returned:
// the 11 texts first, then the 10 rates.
const char* const Textos[] = {"tac", "Cidade", "Agencia", "Operacao", "Cedente", "CedenteDV",
                              "Carteira", "Titulo", "Devedor", "Responsavel", "CNPJ"};
const char* const Taxas[] = {"T06M", "T06A", "T31M", "T31A", "T61M", "T61A", "T91M", "T91A", "T121M", "T121A"};
} // namespace

QStringList colunasCopiadas()
{
    QStringList c;
    for (const char* n : Textos)
        c << QLatin1String(n);
    for (const char* n : Taxas)
        c << QLatin1String(n);
    return c;
}

// " 12 " binds as the number 12, while "12a" binds as the text exactly as typed, untrimmed.
QVariant codigo(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(texto);
}

QVariantList ultimosValores(const QString& cod, Connection* conexao)
{
    const QStringList colunas = colunasCopiadas();
    Query q(QStringLiteral("SELECT %1 FROM Bordero WHERE COD_BOR <> :cod ORDER BY COD_BOR DESC LIMIT 1")
                .arg(colunas.join(QStringLiteral(", "))),
            conexao);
    q.setParam(QStringLiteral("cod"), codigo(cod));
    q.open();
    QVariantList valores;
    if (q.isEmpty())
        return valores;
    for (const char* n : Textos)
        valores << q.field(QLatin1String(n)).value();
    for (const char* n : Taxas) {
        // A null rate is passed on as an empty QVariant, not as zero, and still takes its place in
        // the list so that later values stay aligned with their columns.
        const Field f = q.field(QLatin1String(n));
        valores << (f.isNull() ? QVariant() : QVariant::fromValue(f.asCurrency()));
    }
    return valores;
}

bool somar(const QString& cod, Totais& totais, Connection* conexao)
{
    WriteTransaction t(conexao);
    // The inner join leaves out detail rows whose cheque no longer exists, from both the count and
    // the sum.
    Query q(QStringLiteral("SELECT Count(*) AS NCheque, Sum(Cheque.Valor) AS Soma "
                           "FROM BorderoDet INNER JOIN Cheque ON Cheque.ID = BorderoDet.ID_CHEQUE "
                           "WHERE BorderoDet.COD_BOR = :CodBordero"),
            &t.connection());
    q.setParam(QStringLiteral("CodBordero"), codigo(cod));
    q.open();
    totais.cheques = q.field(QStringLiteral("NCheque")).asInteger();
    totais.valor = q.field(QStringLiteral("Soma")).asCurrency();
    Query u(QStringLiteral(" UPDATE Bordero SET    NCheque = :NCheque,    ValorTotal = :Soma  WHERE cod_bor = :cod_bor"),
            &t.connection());
    u.setParam(QStringLiteral("NCheque"), totais.cheques);
    u.setParam(QStringLiteral("Soma"), QVariant::fromValue(totais.valor));
    u.setParam(QStringLiteral("cod_bor"), codigo(cod));
    // The number of rows updated tells whether the borderô exists; totais has been filled by then
    // even when the answer is false.
    const bool existe = u.exec() > 0;
    t.commit();
    return existe;
}

void abrir(Query& q, const QString& cod)
{
    // The query belongs to the caller and may still hold another statement, hence the close and
    // the clearing of old parameters before binding.
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM Bordero WHERE COD_BOR = :cod"));
    q.clearParams();
    q.setParam(QStringLiteral("cod"), codigo(cod));
    q.open();
}

qint64 maiorCodigo(Connection* conexao)
{
    Query q(QStringLiteral("SELECT Max(COD_BOR) AS Maior FROM Bordero"), conexao);
    q.open();
    // An aggregate without GROUP BY gives one row even on an empty table, so no isEmpty() test is
    // needed.
    return q.field(QStringLiteral("Maior")).asInteger();
}

bool ler(qint64 cod, QString& descricao, QDate& movimento, Connection* conexao)
{
    Query q(QStringLiteral("SELECT desc_bor, dtmov FROM Bordero WHERE COD_BOR = :cod"), conexao);
    q.setParam(QStringLiteral("cod"), cod);
    q.open();
    if (q.isEmpty())
        return false;
    descricao = q.field(QStringLiteral("desc_bor")).asString();
    movimento = q.field(QStringLiteral("dtmov")).asDate();
    return true;
}

QString MsgChequeNoBordero(const QString& cheque, qint64 cod)
{
    return QStringLiteral("O cheque %1 já está no borderô %2.").arg(cheque).arg(cod);
}

// Stops at the first cheque that fails. Rows inserted before it are still pending in the
// transaction, so a caller that catches the error must not commit.
void incluirCheques(WriteTransaction& t, qint64 cod, const std::vector<int>& ids)
{
    Connection* c = &t.connection();
    Query ins(QStringLiteral(" INSERT INTO BorderoDet (  COD_BOR,  ID_CHEQUE ) "
                             "                 VALUES ( :COD_BOR, :ID_CHEQUE ) "),
              c);
    for (int id : ids) {
        ins.setParam(QStringLiteral("COD_BOR"), cod);
        ins.setParam(QStringLiteral("ID_CHEQUE"), id);
        try {
            ins.exec();
        } catch (const DbError& e) {
            // Only a duplicate key is turned into the readable message; any other database error
            // goes on unchanged.
            if (!e.alreadyThere())
                throw;
            // the key (borderô, cheque) is there already
            Query q(QStringLiteral("SELECT Cheque FROM Cheque WHERE id = :id"), c);
            q.setParam(QStringLiteral("id"), id);
            q.open();
            throw DbError(MsgChequeNoBordero(q.field(QStringLiteral("Cheque")).asString(), cod));
        }
    }
}

void abrirImpressao(Query& q, const QString& cod)
{
    q.close();
    // Bordero.* brings its own Agencia, so the cheque's is renamed AgenciaC. The id settles the
    // order of cheques due on the same day.
    q.setSql(QStringLiteral(
        "SELECT Cheque.Banco, Cheque.Agencia as AgenciaC, Cheque.Conta, Cheque.Cheque, Cheque.Vencimento, "
        "Cheque.Valor, Bordero.* "
        "FROM Cheque INNER JOIN (Bordero INNER JOIN BorderoDet ON Bordero.COD_BOR = BorderoDet.COD_BOR) "
        "ON Cheque.id = BorderoDet.ID_CHEQUE "
        "WHERE (((Bordero.COD_BOR)=:CodBordero)) "
        "ORDER BY Cheque.Vencimento, Cheque.id;"));
    q.clearParams();
    q.setParam(QStringLiteral("CodBordero"), codigo(cod));
    q.open();
}

QString cidadeData(const QString& cidade, const QDate& movimento)
{
    // The double quotes inside the format mark literal text; without them the "d" of "de" would be
    // read as a day.
    return cidade + QStringLiteral(" - ") +
           Formats::formatDateTime(QStringLiteral("dddd\", \"dd\" de \"mmmm\" de \"yyyy"), movimento) +
           QStringLiteral(".");
}

} // namespace Borderos
