/*
 * Imports statement lines into MOVCONTAS through the caller's transaction, after checking the
 * register and, if asked, updating its account number. importar turns each non-zero line into a
 * row with a comparison key, counts how many stored movements share each key, then inserts only
 * the lines beyond that count. Problems found in gravaConta leave as DbError before a movement is
 * written. The two lookups at the end go between a register and its account number, and the Msg
 * functions build the user's texts.
 */
#include "cashbook/ImportacaoExtrato.h"

#include "base/DateCodec.h"
#include "base/db/DbError.h"
#include "base/db/PtbrCollation.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace ImportacaoExtrato {

namespace {

// One part of a key: its length, then its bytes.
void junta(std::string& chave, const std::string& parte)
{
    // The length keeps neighbouring parts apart: without it the texts "ab" and "c" would give the
    // same bytes as "a" and "bc".
    const auto n = uint32_t(parte.size());
    chave.append(reinterpret_cast<const char*>(&n), sizeof n);
    chave.append(parte);
}

// The key of a movement of one register: texts by the collation's sort key
// (equal exactly when the database calls them equal), the stored date text
// and the two amounts (a null amount as 0, a null text as "").
std::string chave(QStringView historico, QStringView documento, const QString& data, Currency entrada,
                  Currency saida)
{
    std::string c, parte;
    PtbrCollation::sortKey(historico, parte);
    junta(c, parte);
    PtbrCollation::sortKey(documento, parte);
    junta(c, parte);
    junta(c, data.toStdString());
    // The amounts have a fixed size and come last, so they need no length in front.
    const int64_t v[2] = {entrada.raw(), saida.raw()};
    c.append(reinterpret_cast<const char*>(v), sizeof v);
    return c;
}

QVariant textoOuNulo(const QString& s)
{
    // Empty texts are stored as null; they read back as "" when the keys of stored rows are built,
    // so the two still match.
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Reads the register even when no number is to be written, so a register that is gone stops the
// import in either case.
void gravaConta(WriteTransaction& t, const Pedido& p)
{
    Query q(QStringLiteral(" SELECT NUM_CONTA FROM MOV_CAIXA WHERE COD_CAIXA = :c "), &t.connection());
    q.setParam(QStringLiteral("c"), p.caixa);
    q.open();
    if (q.isEmpty())
        throw DbError(MsgCaixaInexistente());
    const QString atual = q.field(QStringLiteral("NUM_CONTA")).asString().trimmed();
    // This test comes before the one on contaVista, so a number that another station has already
    // set to the same value is no conflict.
    if (!p.gravarConta || p.conta.isEmpty() || atual == p.conta)
        return;
    if (atual != p.contaVista)
        throw DbError(MsgContaAlterada());
    Query u(QStringLiteral(" UPDATE MOV_CAIXA SET NUM_CONTA = :n WHERE COD_CAIXA = :c "), &t.connection());
    u.setParam(QStringLiteral("n"), p.conta);
    u.setParam(QStringLiteral("c"), p.caixa);
    u.exec();
}

} // namespace

Resultado importar(WriteTransaction& t, const Pedido& p)
{
    // Must stay ahead of the inserts, since it can refuse the whole import.
    gravaConta(t, p);

    Resultado r;
    struct Linha {
        QString historico, documento, data;
        Currency entrada, saida;
        std::string chave;
    };
    std::vector<Linha> linhas;
    linhas.reserve(size_t(p.lancamentos.size()));
    // how many of each key are stored already
    std::unordered_map<std::string, int> gravados;
    QDate inicio, fim;
    for (const Lancamento& l : p.lancamentos) {
        // Skipped before the key and the date range are worked out, so a zero line can't widen the
        // days read below.
        if (l.valor.isZero()) {
            ++r.zerados;
            continue;
        }
        Linha x;
        x.historico = l.historico.trimmed();
        x.documento = l.documento.trimmed();
        x.data = DateCodec::toDb(l.data);
        // The sign picks the column and the amount is kept positive: -50.00 becomes an expense of
        // 50.00, with the receipt left at zero.
        if (l.valor > Currency())
            x.entrada = l.valor;
        else
            x.saida = -l.valor;
        x.chave = chave(x.historico, x.documento, x.data, x.entrada, x.saida);
        // Enters the key with a count of 0; a repeated line leaves the existing entry as it is.
        // Stored rows whose key is not entered here are ignored in the count.
        gravados.emplace(x.chave, 0);
        if (!inicio.isValid() || l.data < inicio)
            inicio = l.data;
        if (!fim.isValid() || l.data > fim)
            fim = l.data;
        linhas.push_back(std::move(x));
    }
    // With nothing to insert the day range would be invalid. The account number has been dealt
    // with by now, so it can be written even when no movement is.
    if (linhas.empty())
        return r;

    // the register's movements of the statement's days, as they were before this import
    Query q(QStringLiteral(" SELECT HISTORICO, NRODOCUMENTO, DTACONTA, VLRENTRADA, VLRSAIDA FROM MOVCONTAS "
                           " WHERE COD_CAIXA = :c AND DTACONTA >= :d0 AND DTACONTA < :d1 "),
            &t.connection());
    q.setParam(QStringLiteral("c"), p.caixa);
    q.setParam(QStringLiteral("d0"), inicio);
    // The upper bound is exclusive: a statement ending on 31 January reads movements dated before
    // 1 February.
    q.setParam(QStringLiteral("d1"), fim.addDays(1));
    q.open();
    for (; !q.eof(); q.next()) {
        // the texts as stored (a null as ""), the date as its stored text
        auto it = gravados.find(chave(q.field(0).value().toString(), q.field(1).value().toString(),
                                      q.field(2).value().toString(), q.field(3).asCurrency(),
                                      q.field(4).asCurrency()));
        if (it != gravados.end())
            ++it->second;
    }
    // The counting is finished before the first insert, so rows written by this import never count
    // as stored ones.
    q.close();

    Query ins(QStringLiteral(" INSERT INTO MOVCONTAS (COD_CAIXA, COD_USU, Dthora, COD_TMOV, DTACONTA, HISTORICO, "
                             " NRODOCUMENTO, VLRENTRADA, VLRSAIDA) "
                             " VALUES (:c, :u, :dh, :t, :d, :h, :n, :e, :s) "),
              &t.connection());
    // These three values are the same for every row, so they are set once; the loop sets the other
    // six again before each exec.
    ins.setParam(QStringLiteral("c"), p.caixa);
    ins.setParam(QStringLiteral("u"), p.usuario);
    ins.setParam(QStringLiteral("dh"), DateCodec::toDb(p.agora));
    for (const Linha& x : linhas) {
        // A reference, so that each skipped line uses up one stored movement. With three equal
        // lines and one already stored, the first is counted as repeated and the other two are
        // written.
        int& jaGravados = gravados[x.chave];
        if (jaGravados > 0) {
            // one of the stored ones stands for this line
            --jaGravados;
            ++r.repetidos;
            continue;
        }
        const bool entrada = x.entrada > Currency();
        // Type 1 goes with a receipt and 2 with an expense; the amount column that does not apply
        // is stored as null.
        ins.setParam(QStringLiteral("t"), entrada ? 1 : 2);
        ins.setParam(QStringLiteral("d"), x.data);
        ins.setParam(QStringLiteral("h"), textoOuNulo(x.historico));
        ins.setParam(QStringLiteral("n"), textoOuNulo(x.documento));
        ins.setParam(QStringLiteral("e"), entrada ? x.entrada.toVariant() : QVariant());
        ins.setParam(QStringLiteral("s"), entrada ? QVariant() : x.saida.toVariant());
        ins.exec();
        ++r.gravados;
    }
    return r;
}

QString contaGravada(int caixa, Connection* connection)
{
    Query q(QStringLiteral(" SELECT NUM_CONTA FROM MOV_CAIXA WHERE COD_CAIXA = :c "), connection);
    q.setParam(QStringLiteral("c"), caixa);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString().trimmed();
}

int caixaDaConta(const QString& conta, Connection* connection)
{
    const QString c = conta.trimmed();
    if (c.isEmpty())
        return 0;
    // When several registers hold the same number, the order makes the lowest code win.
    Query q(QStringLiteral(" SELECT COD_CAIXA FROM MOV_CAIXA WHERE NUM_CONTA = :conta ORDER BY COD_CAIXA LIMIT 1 "),
            connection);
    q.setParam(QStringLiteral("conta"), c);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

QString MsgContaAlterada()
{
    return QStringLiteral("O número da conta deste caixa/conta foi alterado em outra estação. "
                          "Nada foi importado; escolha o caixa/conta e importe de novo.");
}

QString MsgCaixaInexistente()
{
    return QStringLiteral("O caixa/conta escolhido não existe mais. Nada foi importado.");
}

QString MsgZerados(int quantos)
{
    if (quantos == 1)
        return QStringLiteral("1 lançamento com valor zero não foi importado.");
    return QStringLiteral("%1 lançamentos com valor zero não foram importados.").arg(quantos);
}

} // namespace ImportacaoExtrato
