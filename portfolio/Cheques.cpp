/*
 * Reads and writes the Cheque table for lookups, lists, new cheques, series copies and changes.
 * The lookups and lists take a connection and leave nothing behind but their result or the filled
 * MemTable. gravarNovo, copiarSerie and gravarAlteracao work inside the caller's transaction and
 * never commit, so the caller decides by their outcome whether to keep the work. This matters most
 * for copiarSerie, which tests the client's limit after inserting the rows. cadastrarCliente is
 * the exception that opens and commits a transaction of its own.
 */
#include "portfolio/Cheques.h"

#include "base/Clock.h"
#include "base/db/MemTable.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"
#include "core/Numeracao.h"
#include "core/UnDm.h"
#include "portfolio/LimiteCliente.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/SerieParcelas.h"

namespace Cheques {

namespace {

// A text that is no number counts as 0. Leading zeros vanish, so "001" and "1" give the same bank
// in correntistaDaConta.
int numero(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Ends in WHERE on purpose: each list appends its own condition and order, and both therefore show
// the same columns.
const QString CamposLista =
    QStringLiteral("SELECT id, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor FROM Cheque WHERE ");

} // namespace

// The four values are compared as given, without trimming. More than one row may come back, the
// oldest id first.
void abrirPorConta(TableRecord& r, const QString& banco, const QString& agencia, const QString& conta,
                   const QString& numero)
{
    r.open(QStringLiteral("WHERE Banco = :b AND Agencia = :a AND Conta = :c AND Cheque = :n ORDER BY id"),
           {{QStringLiteral("b"), banco},
            {QStringLiteral("a"), agencia},
            {QStringLiteral("c"), conta},
            {QStringLiteral("n"), numero}});
}

bool abrirPorId(TableRecord& r, const QVariant& id)
{
    r.open(QStringLiteral("WHERE id = :id"), {{QStringLiteral("id"), id}});
    return !r.isEmpty();
}

// The cheque with the greatest id stands for the latest one recorded, whatever its dates are.
std::optional<Conta> ultimaConta(const QVariant& codCli, Connection* connection)
{
    Query q(QStringLiteral("SELECT Banco, Agencia, Conta FROM Cheque WHERE cod_cli = :cod ORDER BY id DESC LIMIT 1"),
            connection);
    q.setParam(QStringLiteral("cod"), codCli);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Conta{q.field(QStringLiteral("Banco")).asString(), q.field(QStringLiteral("Agencia")).asString(),
                 q.field(QStringLiteral("Conta")).asString()};
}

// The bank is compared by its numeric value, so a stored "001" is found by "1"; agency and account
// are compared as text, with only the arguments trimmed. When several cheques share the account,
// the one with the greatest id supplies the holder.
std::optional<Correntista> correntistaDaConta(const QString& banco, const QString& agencia, const QString& conta,
                                              Connection* connection)
{
    Query q(QStringLiteral("SELECT id, Nome, CPF, CNPJ, cod_cli FROM Cheque WHERE Agencia = :ag AND Conta = :cc "
                           "AND Val(Banco) = :ban ORDER BY id DESC LIMIT 1"),
            connection);
    q.setParam(QStringLiteral("ban"), numero(banco));
    q.setParam(QStringLiteral("ag"), agencia.trimmed());
    q.setParam(QStringLiteral("cc"), conta.trimmed());
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    const Field cli = q.field(QStringLiteral("cod_cli"));
    // A null client code is returned as an empty QVariant, so the caller can tell "no client" from
    // a code 0.
    return Correntista{q.field(QStringLiteral("Nome")).asString().trimmed(),
                       q.field(QStringLiteral("CPF")).asString().trimmed(),
                       q.field(QStringLiteral("CNPJ")).asString().trimmed(), cli.isNull() ? QVariant() : cli.value()};
}

void listarDoCliente(MemTable& t, const QVariant& codCli, Connection* connection)
{
    Query q(CamposLista + QStringLiteral("cod_cli = :cod ORDER BY Vencimento DESC"), connection);
    q.setParam(QStringLiteral("cod"), codCli);
    t.reloadFrom(q);
}

void listarDaConta(MemTable& t, const QString& banco, const QString& agencia, const QString& conta,
                   Connection* connection)
{
    Query q(CamposLista + QStringLiteral("Banco = :b AND Agencia = :a AND Conta = :c ORDER BY Vencimento DESC"),
            connection);
    q.setParam(QStringLiteral("b"), banco);
    q.setParam(QStringLiteral("a"), agencia);
    q.setParam(QStringLiteral("c"), conta);
    t.reloadFrom(q);
}

// The inner join leaves out situations in which the client has no cheque, so there are no zero
// rows.
void totaisPorSituacao(MemTable& t, int codCli, Connection* connection)
{
    Query q(QStringLiteral(
                "SELECT SitCheque.COD_SIT, SitCheque.DESC_SIT, Count(Cheque.id) AS NCheques, Sum(Cheque.Valor) AS Valores "
                "FROM SitCheque INNER JOIN Cheque ON Cheque.cod_sit = SitCheque.COD_SIT WHERE Cheque.cod_cli = :cod "
                "GROUP BY SitCheque.COD_SIT, SitCheque.DESC_SIT ORDER BY SitCheque.DESC_SIT"),
            connection);
    q.setParam(QStringLiteral("cod"), codCli);
    t.reloadFrom(q);
}

void juroDeHoje(MemTable& t, int codCli, Connection* connection)
{
    // the day part of DT_CADASTRO equal to today, as a range on the stored text
    Query q(QStringLiteral("SELECT Vencimento, Cheque, Valor, ValorTaxa, ValorJuro, ValorMulta, ValorFinal "
                           "FROM Cheque WHERE cod_cli = :CodCli AND DT_CADASTRO >= :hoje AND DT_CADASTRO < :amanha "
                           "ORDER BY Vencimento, Cheque"),
            connection);
    q.setParam(QStringLiteral("CodCli"), codCli);
    q.setParam(QStringLiteral("hoje"), Clock::today());
    // The upper bound is exclusive: a cheque entered today at 23:59 is listed, one stamped with
    // tomorrow's midnight is not.
    q.setParam(QStringLiteral("amanha"), Clock::today().addDays(1));
    t.reloadFrom(q);
}

// Tests for a duplicate first, then for the limit, and posts only when both pass; with any other
// answer the record is still unposted and nothing has been written. Both tests run on the
// transaction's connection, so they also see rows the caller has written there and not yet
// committed.
Gravacao gravarNovo(WriteTransaction& t, TableRecord& r, bool usarLimite)
{
    Query dup(QStringLiteral("SELECT id FROM Cheque WHERE Banco = :b AND Agencia = :a AND Conta = :c AND Cheque = :n "
                             "LIMIT 1"),
              &t.connection());
    dup.setParam(QStringLiteral("b"), r.field(QStringLiteral("Banco")).asString());
    dup.setParam(QStringLiteral("a"), r.field(QStringLiteral("Agencia")).asString());
    dup.setParam(QStringLiteral("c"), r.field(QStringLiteral("Conta")).asString());
    dup.setParam(QStringLiteral("n"), r.field(QStringLiteral("Cheque")).asString());
    dup.open();
    if (!dup.isEmpty())
        return Gravacao::JaExiste;
    const Field cli = r.field(QStringLiteral("cod_cli"));
    // A cheque without a client has no limit to be held against.
    if (usarLimite && !cli.isNull()) {
        const LimiteCliente::Limites l =
            LimiteCliente::calcular(true, QString::number(cli.asInteger()), &t.connection());
        // The cheque is not posted yet, so the balance does not include it. A limit of zero means
        // no limit is applied. With a limit of 1000 and a balance of 300, a cheque of 300 passes
        // and one of 300.01 is refused.
        if (l.limite > Currency() && r.field(QStringLiteral("Valor")).asCurrency() > l.saldo)
            return Gravacao::AcimaDoLimite;
    }
    r.post();
    return Gravacao::Gravada;
}

// Copies the base cheque once per line of the series. The refusals for the number's size and for a
// missing base come before any insert; the one for the limit comes after, with the rows already in
// the transaction.
CopiaSerie copiarSerie(WriteTransaction& t, const QVariant& idBase, const std::vector<SerieParcelas::Linha>& linhas,
                       bool usarLimite, const std::function<void(TableRecord&)>& juro)
{
    CopiaSerie res;
    // Tests the whole series before writing, so one bad number refuses all of it. Numbers are
    // stored with six digits: 999999 fits, 1000000 does not. Lines whose ordem is 0 or less are
    // not tested.
    for (const SerieParcelas::Linha& l : linhas)
        if (l.ordem > 0 && (l.numero > 999999 || l.numero < 0)) {
            res.resultado = CopiaSerie::Resultado::SeisDigitos;
            return res;
        }
    Query base(QStringLiteral("SELECT * FROM Cheque WHERE id = :id"), &t.connection());
    base.setParam(QStringLiteral("id"), idBase);
    base.open();
    if (base.isEmpty()) {
        res.resultado = CopiaSerie::Resultado::SemBase;
        return res;
    }
    // Bank, agency and account are the same for every copy and are bound once below. The number :n
    // is left open here, because it differs from line to line; the query is handed to
    // SerieParcelas::copiar through c.existe.
    Query dup(QStringLiteral("SELECT id FROM Cheque WHERE Banco = :b AND Agencia = :a AND Conta = :c AND Cheque = :n "
                             "LIMIT 1"),
              &t.connection());
    dup.setParam(QStringLiteral("b"), base.field(QStringLiteral("Banco")).value());
    dup.setParam(QStringLiteral("a"), base.field(QStringLiteral("Agencia")).value());
    dup.setParam(QStringLiteral("c"), base.field(QStringLiteral("Conta")).value());
    const Currency zero;
    SerieParcelas::Copia c;
    c.tabela = QStringLiteral("Cheque");
    c.chave = QStringLiteral("id");
    c.colunaNumero = QStringLiteral("Cheque");
    c.colunaVencimento = QStringLiteral("Vencimento");
    c.colunaValor = QStringLiteral("Valor");
    // Pads to six digits with zeros, so 42 becomes "000042", the form in which the number is both
    // stored and looked up.
    c.numeroTexto = [](qint64 n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); };
    c.existe = &dup;
    // a copy's amounts are its own: they start as a new cheque's and the rule computes them
    for (const char* n : {"ValorJuro", "ValorMulta", "ValorFinal"})
        c.fixos.insert(QString::fromLatin1(n), QVariant::fromValue(zero));
    c.ajuste = juro;
    Currency somado;
    // base, dup and c are used by the copy while it runs, so they have to stay alive until it
    // returns. somado receives the sum of the values added, which the limit test below depends on.
    res.gravados = SerieParcelas::copiar(t, base, linhas, c, &somado);
    const Field cli = base.field(QStringLiteral("cod_cli"));
    // With no row written there is nothing to hold against the limit, and the queries below are
    // spared.
    if (usarLimite && !cli.isNull() && res.gravados > 0) {
        // The limit applies only if the base cheque's situation is one that counts towards it,
        // marked by IN_LIMITE = 1.
        Query conta(QStringLiteral("SELECT IN_LIMITE FROM SitCheque WHERE COD_SIT = :s"), &t.connection());
        conta.setParam(QStringLiteral("s"), base.field(QStringLiteral("cod_sit")).value());
        conta.open();
        if (!conta.isEmpty() && conta.field(0).asInteger() == 1) {
            // the balance before the copy: the limit less what was used without these rows
            const LimiteCliente::Limites lim =
                LimiteCliente::calcular(true, QString::number(cli.asInteger()), &t.connection());
            // The balance just read already has the new rows taken off, so their sum is added
            // back. With a limit of 1000, 700 used before and copies worth 400, it reads -100;
            // adding 400 gives 300, and 400 > 300 refuses the series.
            const Currency saldo = lim.saldo + somado;
            if (lim.limite > zero && somado > saldo) {
                // The inserts are not undone here. gravados is set to 0 for the caller, who must
                // roll the transaction back for that to be true; saldo carries the balance before
                // the copy, for the message.
                res.resultado = CopiaSerie::Resultado::AcimaDoLimite;
                res.saldo = saldo;
                res.gravados = 0;
                return res;
            }
        }
    }
    return res;
}

// Compares the record's pending values with those in antes, logs the difference when there is one,
// and posts last. The post happens whether or not anything was logged.
void gravarAlteracao(WriteTransaction& t, TableRecord& r, const Carregado& antes, const QString& codUsu)
{
    r.setField(QStringLiteral("DT_ALTERACAO"), Clock::now());
    // the values written against the cheque as it was loaded
    if (r.isActive() && r.field(QStringLiteral("id")).asInteger() == antes.id) {
        const int sit = r.field(QStringLiteral("cod_sit")).asInteger();
        const QString destino = r.field(QStringLiteral("Destino")).asString();
        // Only a change of situation or destination is logged; editing the value or a date alone
        // leaves no movement.
        if (sit != antes.codSit || destino != antes.destino) {
            // One operation number is shared by the cheque's log and the MOVCONTA row, which is
            // what ties the two together. It is taken only when there is something to log.
            const int op = DM->getCodOperacaoLOG(t);
            const Field ori = r.field(QStringLiteral("COD_ORI"));
            MovimentoCheques::LogCheque log(t, destino, sit,
                                            ori.isNull() ? std::nullopt : std::optional<int>(ori.asInteger()), codUsu,
                                            op);
            // The old situation comes from antes, since the record already holds the new one.
            log.gravar(antes.id, antes.codSit);
            Query m(QStringLiteral("INSERT INTO MOVCONTA (COD_OPERACAO, COD_USU) VALUES (:Op, :Usu)"), &t.connection());
            m.setParam(QStringLiteral("Op"), op);
            // A blank user code is stored as null, not as an empty text.
            m.setParam(QStringLiteral("Usu"), codUsu.trimmed().isEmpty() ? QVariant() : QVariant(codUsu.trimmed()));
            m.exec();
        }
    }
    r.post();
}

// Gives the id only when the account has exactly one cheque and that cheque has no client. Two
// cheques give nothing, even if both lack a client.
std::optional<int> unicoSemCliente(const QString& banco, const QString& agencia, const QString& conta,
                                   Connection* connection)
{
    // Two rows are enough to tell a single cheque from several, so the rest of the account is not
    // read.
    Query q(QStringLiteral(
                "SELECT id, cod_cli FROM Cheque WHERE Banco = :b AND Agencia = :a AND Conta = :c ORDER BY id DESC LIMIT 2"),
            connection);
    q.setParam(QStringLiteral("b"), banco.trimmed());
    q.setParam(QStringLiteral("a"), agencia.trimmed());
    q.setParam(QStringLiteral("c"), conta.trimmed());
    q.open();
    if (q.recordCount() != 1 || !q.field(QStringLiteral("cod_cli")).isNull())
        return std::nullopt;
    return q.field(QStringLiteral("id")).asInteger();
}

// Takes the new code, inserts the client and links the cheque under a single commit, so that a
// client is not recorded without its cheque or the other way round. The name is stored as given,
// untrimmed.
qint64 cadastrarCliente(const QString& nome, int idCheque, Connection* connection)
{
    WriteTransaction t(connection);
    const qint64 novo = Numeracao::proximo(t, Numerado::Cliente);
    Query ins(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (:cod, :nome)"), &t.connection());
    ins.setParam(QStringLiteral("cod"), novo);
    ins.setParam(QStringLiteral("nome"), nome);
    ins.exec();
    Query upd(QStringLiteral("UPDATE Cheque SET cod_cli = :cod WHERE id = :id"), &t.connection());
    upd.setParam(QStringLiteral("cod"), novo);
    upd.setParam(QStringLiteral("id"), idCheque);
    upd.exec();
    t.commit();
    return novo;
}

// Writes only if the stored limit is still the one the user saw. If 500 was shown and someone has
// since saved 800, no row matches and the answer is false. A null limit compares as 0. False also
// comes back when the client does not exist, so it does not tell the two cases apart.
bool salvarLimite(const QVariant& codCli, Currency limite, Currency mostrado, Connection* connection)
{
    // guarded by the limit shown: another installation's change is never written over
    Query q(QStringLiteral("UPDATE Cliente SET LIMITE = :lim WHERE cod_cli = :cod AND IFNULL(LIMITE, 0) = :mostrado"),
            connection);
    q.setParam(QStringLiteral("lim"), QVariant::fromValue(limite));
    q.setParam(QStringLiteral("cod"), codCli);
    q.setParam(QStringLiteral("mostrado"), QVariant::fromValue(mostrado));
    return q.exec() > 0;
}

} // namespace Cheques
