#include "core/IntercambioCheques.h"

#include "base/Currency.h"
#include "base/DateCodec.h"
#include "base/Progresso.h"
#include "base/db/DbError.h"
#include "base/db/PtbrCollation.h"
#include "base/db/Connection.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "core/Numeracao.h"
#include "core/TabelasCodigo.h"

#include <QHash>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <unordered_set>

using PacoteCheques::Campo;
using PacoteCheques::Pacote;
using PacoteCheques::Tipo;

namespace IntercambioCheques {

namespace {

const char* const ColunasCliente[] = {
    "endereco", "cidade", "telefone", "obs", "fonepro", "celular", "email", "site", "Contato",
    "Bairro", "TrabalhoEmpresa", "Residencial", "Ref1Nome", "Ref1Fone", "Ref2Nome", "Ref2Fone",
    "Ref3Nome", "Ref3Fone", "UF", "CEP", "CPF_CLI", "Conjuge", "ConjugeFone", "ConjugeTrabalho",
    "EnderecoTrabalho", "Salario", "ContaDesde",
};

// the cheque's columns copied by value, new or replaced
const char* const ColunasCopiadas[] = {
    "Agencia", "Conta", "Cheque", "Emissao", "Vencimento", "Valor", "Nome", "Destino", "CPF",
    "CNPJ", "DataDeposito", "Observacao", "Contrato", "ProximaCobranca", "percJuro", "PercMulta",
    "ValorTaxa", "Operador", "ValorFinal", "ValorJuro", "ValorMulta", "FCMC7", "FComp",
    "FTipificacao", "FDvCCT", "FDvBcoAg", "FDvCMC7",
};
// of those, the ones an existing cheque keeps (its identity)
const char* const ColunasIdentidade[] = {"Agencia", "Conta", "Cheque"};

constexpr int LarguraNomeLocal = 250;
constexpr int LarguraOrigemDados = 100;
constexpr int LarguraLocalExportado = 50;

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// as the original's Trim: every character up to the space goes at both ends
QString apara(const QString& s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && s[i].unicode() <= 0x20)
        ++i;
    while (j > i && s[j - 1].unicode() <= 0x20)
        --j;
    return (i == 0 && j == s.size()) ? s : s.mid(i, j - i);
}

std::string chave(const QString& texto)
{
    std::string k;
    PtbrCollation::sortKey(apara(texto), k);
    return k;
}

struct Coluna {
    Tipo tipo = Tipo::Texto;
    int largura = 0;
    bool existe = false;
};

Coluna colunaDe(const QString& declarado)
{
    Coluna c;
    c.existe = true;
    const QString t = declarado.trimmed().toUpper();
    if (t.startsWith(u"TEXT") || t.startsWith(u"CHAR") || t.startsWith(u"VARCHAR")) {
        c.tipo = Tipo::Texto;
        const qsizetype a = t.indexOf(u'('), b = t.indexOf(u')');
        c.largura = (a > 0 && b > a) ? t.mid(a + 1, b - a - 1).toInt() : 255;
    } else if (t.startsWith(u"LONGTEXT") || t.startsWith(u"MEMO")) {
        c.tipo = Tipo::Memo;
    } else if (t.startsWith(u"INT") || t.startsWith(u"BIT") || t.startsWith(u"SMALLINT")
               || t.startsWith(u"BYTE") || t.startsWith(u"LONG")) {
        c.tipo = Tipo::Inteiro;
    } else if (t.startsWith(u"MONEY") || t.startsWith(u"REAL") || t.startsWith(u"FLOAT")
               || t.startsWith(u"DOUBLE") || t.startsWith(u"CURRENCY") || t.startsWith(u"NUMERIC")) {
        c.tipo = Tipo::Dinheiro;
    } else if (t.startsWith(u"DATE") || t.startsWith(u"TIME")) {
        c.tipo = Tipo::DataHora;
    } else {
        c.tipo = Tipo::Memo;
    }
    return c;
}

// the columns of a table of the fixed list below, in the table's order
struct Tabela {
    std::vector<std::pair<QString, Coluna>> colunas;
    Coluna coluna(const QString& nome) const
    {
        for (const auto& [n, c] : colunas)
            if (n.compare(nome, Qt::CaseInsensitive) == 0)
                return c;
        return Coluna();
    }
};

Tabela tabela(const char* nome, Connection* connection)
{
    // nome is one of the literals of this file
    Query q(QStringLiteral("PRAGMA table_info(%1)").arg(L(nome)), connection);
    q.open();
    Tabela t;
    for (; !q.eof(); q.next())
        t.colunas.emplace_back(q.field(QStringLiteral("name")).asString(),
                               colunaDe(q.field(QStringLiteral("type")).asString()));
    return t;
}

Campo campo(const QString& nome, const Coluna& c)
{
    Campo f;
    f.nome = nome;
    f.tipo = c.tipo;
    f.largura = c.tipo == Tipo::Texto ? c.largura : 0;
    return f;
}

QVariant valorPara(const Coluna& destino, const Campo& origem, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    switch (destino.tipo) {
    case Tipo::Texto:
    case Tipo::Memo:
        if (origem.tipo == Tipo::Dinheiro)
            return Currency::fromVariant(v).toPlainString();
        return v.toString();
    case Tipo::Inteiro:
    case Tipo::Autoinc:
        return v.toLongLong();
    case Tipo::Dinheiro:
        return Currency::fromVariant(v).toVariant();
    case Tipo::DataHora:
        return v.toString();
    }
    return v;
}

bool compativel(const Coluna& destino, Tipo origem)
{
    switch (destino.tipo) {
    case Tipo::Texto:
    case Tipo::Memo:
        return origem != Tipo::DataHora;
    case Tipo::Inteiro:
    case Tipo::Autoinc:
        return origem == Tipo::Inteiro || origem == Tipo::Autoinc;
    case Tipo::Dinheiro:
        return origem == Tipo::Dinheiro || origem == Tipo::Inteiro;
    case Tipo::DataHora:
        return origem == Tipo::DataHora;
    }
    return false;
}

// Where each field the import uses goes: its destination column and whether
// the value is trimmed first.
struct Destino {
    QString campo;
    Coluna coluna;
    bool aparado = false;
    bool verificaLargura = true;
};

struct Esquema {
    Tabela cheque, cliente, banco, origem, situacao;
    std::vector<Destino> destinos;
};

Esquema esquema(Connection* connection)
{
    Esquema e;
    e.cheque = tabela("Cheque", connection);
    e.cliente = tabela("Cliente", connection);
    e.banco = tabela("BANCO", connection);
    e.origem = tabela("Origem", connection);
    e.situacao = tabela("SitCheque", connection);
    auto add = [&e](const QString& campo, const Coluna& c, bool aparado, bool largura = true) {
        e.destinos.push_back({campo, c, aparado, largura});
    };
    Coluna livre = colunaDe(QStringLiteral("TEXT(%1)").arg(LarguraNomeLocal));
    add(QStringLiteral("NomeLocal"), livre, true, false);
    add(QStringLiteral("NomeCliente"), e.cliente.coluna(QStringLiteral("nome")), true);
    for (const char* c : ColunasCliente)
        add(QStringLiteral("Cliente_") + L(c), e.cliente.coluna(L(c)), false);
    add(QStringLiteral("DESC_BAN"), e.banco.coluna(QStringLiteral("DESC_BAN")), true);
    add(QStringLiteral("ABRV_BAN"), e.banco.coluna(QStringLiteral("ABRV_BAN")), true);
    add(QStringLiteral("DESC_SIT"), e.situacao.coluna(QStringLiteral("DESC_SIT")), true);
    add(QStringLiteral("DESC_ORI"), e.origem.coluna(QStringLiteral("DESC_ORI")), true);
    add(QStringLiteral("OBS_ORI"), e.origem.coluna(QStringLiteral("OBS_ORI")), true);
    add(QStringLiteral("Banco"), e.banco.coluna(QStringLiteral("COD_BAN")), true);
    add(QStringLiteral("cod_cli"), e.cheque.coluna(QStringLiteral("cod_cli")), false);
    for (const char* c : ColunasCopiadas)
        add(L(c), e.cheque.coluna(L(c)), false);
    add(QStringLiteral("LOCAL_EXPORTADO"), e.cheque.coluna(QStringLiteral("LOCAL_EXPORTADO")), true, false);
    add(QStringLiteral("DT_CADASTRO"), e.cheque.coluna(QStringLiteral("DT_CADASTRO")), false);
    add(QStringLiteral("DT_ALTERACAO"), e.cheque.coluna(QStringLiteral("DT_ALTERACAO")), false);
    return e;
}

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// stored dates compared as their normalised text ("" the earliest)
QString dataNormal(const QVariant& v)
{
    if (v.isNull())
        return QString();
    // the stored form orders as the dates do; anything else is read as a date first
    const QString t = v.toString();
    if (t.size() == 19 && t[4] == u'-' && t[10] == u' ')
        return t;
    return DateCodec::toDb(DateCodec::fromVariant(v));
}

class Importacao {
public:
    Importacao(WriteTransaction& t, const Pacote& p, const QString& origem)
        : t_(t), p_(p), c_(&t.connection()), e_(esquema(c_)), origem_(localGravado(origem))
    {
        for (const Destino& d : e_.destinos)
            idx_.insert(d.campo.toLower(), p_.indice(d.campo));
        carregaCodigos(QStringLiteral("SELECT cod_cli, nome FROM Cliente ORDER BY cod_cli"), clientes_);
        carregaCodigos(QStringLiteral("SELECT COD_ORI, DESC_ORI FROM Origem ORDER BY COD_ORI"), origens_);
        carregaCodigos(QStringLiteral("SELECT COD_SIT, DESC_SIT FROM SitCheque ORDER BY COD_SIT"), situacoes_);
        Query q(QStringLiteral("SELECT COD_BAN FROM BANCO"), c_);
        q.open();
        for (; !q.eof(); q.next())
            bancos_.insert(chave(q.field(0).asString()));
        // a large file's pages stay in memory until the commit
        Query cache(QStringLiteral("PRAGMA cache_size"), c_);
        cache.open();
        cacheAntes_ = cache.field(0).asInteger();
        c_->exec(QStringLiteral("PRAGMA cache_size = -65536"));
    }
    ~Importacao()
    {
        for (auto& [sql, st] : comandos_)
            sqlite3_finalize(st);
        try {
            c_->exec(QStringLiteral("PRAGMA cache_size = %1").arg(cacheAntes_));
        } catch (const DbError&) {
        }
    }
    Importacao(const Importacao&) = delete;
    Importacao& operator=(const Importacao&) = delete;

    Resultado executa(Progresso& progresso)
    {
        Resultado r;
        const int n = int(p_.linhas.size());
        progresso.inicio(n, QStringLiteral("Importando cheques"));
        for (int i = 0; i < n; ++i) {
            if (progresso.cancelado())
                throw ErroImportacao(QStringLiteral("A importação foi cancelada; nada foi gravado."), 0);
            const PacoteCheques::Linha& l = p_.linhas[size_t(i)];
            try {
                linha(l, r);
            } catch (const DbError& e) {
                throw ErroImportacao(QStringLiteral("Linha %1 do arquivo (cheque banco %2, agência %3, conta %4, "
                                                    "número %5): %6\n\nNada foi importado.")
                                         .arg(i + 1)
                                         .arg(apara(v(l, "Banco").toString()), apara(v(l, "Agencia").toString()),
                                              apara(v(l, "Conta").toString()), apara(v(l, "Cheque").toString()),
                                              e.message()),
                                     e.code());
            }
            progresso.avanco(i + 1);
        }
        return r;
    }

private:
    // the statements of one pass, prepared once (texts from the fixed names of this file)
    sqlite3_stmt* comando(const QString& sql)
    {
        const std::string k = sql.toStdString();
        if (auto it = comandos_.find(k); it != comandos_.end())
            return it->second;
        sqlite3* db = c_->handle();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(db, k.c_str(), int(k.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
        comandos_.emplace(k, st);
        return st;
    }
    // one step; true when it gave a row (the caller reads it, then calls termina)
    bool passo(sqlite3_stmt* st)
    {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            sqlite3* db = c_->handle();
            const DbError e(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
            termina(st);
            throw e;
        }
        return false;
    }
    static void termina(sqlite3_stmt* st)
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }

    QVariant v(const PacoteCheques::Linha& l, const char* campo) const
    {
        const int i = idx_.value(L(campo).toLower(), -1);
        return i < 0 ? QVariant() : l[size_t(i)];
    }
    QString s(const PacoteCheques::Linha& l, const char* campo) const { return apara(texto(v(l, campo))); }
    const Campo& campoDe(const char* nome) const { return p_.campos[size_t(idx_.value(L(nome).toLower()))]; }

    void carregaCodigos(const QString& sql, std::unordered_map<std::string, qint64>& mapa)
    {
        Query q(sql, c_);
        q.open();
        for (; !q.eof(); q.next())
            mapa.emplace(chave(q.field(1).asString()), q.field(0).asInteger());
    }

    qint64 cliente(const PacoteCheques::Linha& l, const QString& nome)
    {
        const std::string k = chave(nome);
        if (auto it = clientes_.find(k); it != clientes_.end())
            return it->second;
        const qint64 codigo = Numeracao::proximo(t_, Numerado::Cliente);
        QString cols = QStringLiteral("cod_cli, nome"), vals = QStringLiteral(":cod_cli, :nome");
        for (const char* c : ColunasCliente) {
            cols += QStringLiteral(", ") + L(c);
            vals += QStringLiteral(", :") + L(c);
        }
        Query q(QStringLiteral("INSERT INTO Cliente (%1) VALUES (%2)").arg(cols, vals), c_);
        q.setParam(QStringLiteral("cod_cli"), codigo);
        q.setParam(QStringLiteral("nome"), nome);
        for (const char* c : ColunasCliente) {
            const QByteArray campo = QByteArray("Cliente_") + c;
            q.setParam(L(c), valorPara(e_.cliente.coluna(L(c)), campoDe(campo.constData()), v(l, campo.constData())));
        }
        q.exec();
        clientes_.emplace(k, codigo);
        return codigo;
    }

    qint64 codigoTabela(std::unordered_map<std::string, qint64>& mapa, const char* tabela, const char* codigo,
                        const char* descricao, const QString& desc, const char* obsColuna, const QString& obs)
    {
        const std::string k = chave(desc);
        if (auto it = mapa.find(k); it != mapa.end())
            return it->second;
        const TabelaCodigo* tc = TabelasCodigo::pesquisa(L(tabela), L(codigo), L(descricao));
        if (!tc)
            throw DbError(TabelasCodigo::MsgNaoPermitida(L(tabela)));
        const qint64 novo = Numeracao::proximo(t_, *tc);
        // names from the fixed list above
        Query q(obsColuna ? QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (:c, :d, :o)")
                                .arg(L(tc->tabela), L(tc->codigo), L(tc->descricao), L(obsColuna))
                          : QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:c, :d)")
                                .arg(L(tc->tabela), L(tc->codigo), L(tc->descricao)),
                c_);
        q.setParam(QStringLiteral("c"), novo);
        q.setParam(QStringLiteral("d"), desc);
        if (obsColuna)
            q.setParam(QStringLiteral("o"), obs);
        q.exec();
        mapa.emplace(k, novo);
        return novo;
    }

    void banco(const PacoteCheques::Linha& l, const QString& codigo)
    {
        const std::string k = chave(codigo);
        if (bancos_.count(k))
            return;
        Query q(QStringLiteral("INSERT INTO BANCO (COD_BAN, DESC_BAN, ABRV_BAN) VALUES (:c, :d, :a)"), c_);
        q.setParam(QStringLiteral("c"), codigo);
        q.setParam(QStringLiteral("d"), s(l, "DESC_BAN"));
        q.setParam(QStringLiteral("a"), s(l, "ABRV_BAN"));
        q.exec();
        bancos_.insert(k);
    }

    // the first cheque with that bank, agency, account and number (null and empty alike)
    bool procura(const QString chaves[4], qint64& id, QVariant& alteracao)
    {
        static const char* const Colunas[] = {"Banco", "Agencia", "Conta", "Cheque"};
        QString onde;
        for (int i = 0; i < 4; ++i) {
            if (i)
                onde += QStringLiteral(" AND ");
            onde += chaves[i].isEmpty() ? QStringLiteral("(%1 = '' OR %1 IS NULL)").arg(L(Colunas[i]))
                                        : QStringLiteral("%1 = ?%2").arg(L(Colunas[i])).arg(i + 1);
        }
        sqlite3_stmt* st =
            comando(QStringLiteral("SELECT id, DT_ALTERACAO FROM Cheque WHERE %1 ORDER BY id LIMIT 1").arg(onde));
        for (int i = 0; i < 4; ++i)
            if (!chaves[i].isEmpty())
                Query::bindValue(st, i + 1, chaves[i]);
        const bool achou = passo(st);
        if (achou) {
            id = sqlite3_column_int64(st, 0);
            alteracao = Query::columnValue(st, 1);
        }
        termina(st);
        return achou;
    }

    void linha(const PacoteCheques::Linha& l, Resultado& r)
    {
        const QString chaves[4] = {s(l, "Banco"), s(l, "Agencia"), s(l, "Conta"), s(l, "Cheque")};
        qint64 id = 0;
        QVariant alteracaoGravada;
        const bool existe = procura(chaves, id, alteracaoGravada);
        if (existe) {
            const QString daqui = dataNormal(alteracaoGravada);
            const QString dele = dataNormal(v(l, "DT_ALTERACAO"));
            if (dele.isEmpty() || dele <= daqui) {
                ++r.ignorados;
                return;
            }
            ++r.alterados;
        } else {
            ++r.novos;
        }

        // columns and parameters; a reference left out keeps what is stored
        QStringList cols;
        QHash<QString, QVariant> vals;
        auto poe = [&](const QString& col, const QVariant& valor) {
            cols << col;
            vals.insert(col, valor);
        };
        for (const char* c : ColunasCopiadas) {
            if (existe && std::find_if(std::begin(ColunasIdentidade), std::end(ColunasIdentidade),
                                       [c](const char* x) { return qstrcmp(x, c) == 0; })
                              != std::end(ColunasIdentidade))
                continue;
            poe(L(c), valorPara(e_.cheque.coluna(L(c)), campoDe(c), v(l, c)));
        }
        const QString local = localGravado(texto(v(l, "LOCAL_EXPORTADO")));
        poe(QStringLiteral("LOCAL_EXPORTADO"), local.isEmpty() ? origem_ : local);
        poe(QStringLiteral("DT_CADASTRO"), valorPara(e_.cheque.coluna(QStringLiteral("DT_CADASTRO")),
                                                     campoDe("DT_CADASTRO"), v(l, "DT_CADASTRO")));
        poe(QStringLiteral("DT_ALTERACAO"), valorPara(e_.cheque.coluna(QStringLiteral("DT_ALTERACAO")),
                                                      campoDe("DT_ALTERACAO"), v(l, "DT_ALTERACAO")));

        const QString descOri = s(l, "DESC_ORI");
        if (!descOri.isEmpty())
            poe(QStringLiteral("COD_ORI"),
                codigoTabela(origens_, "ORIGEM", "COD_ORI", "DESC_ORI", descOri, "OBS_ORI", s(l, "OBS_ORI")));
        else if (!existe)
            poe(QStringLiteral("COD_ORI"), QVariant());
        const QString descSit = s(l, "DESC_SIT");
        if (!descSit.isEmpty())
            poe(QStringLiteral("cod_sit"),
                codigoTabela(situacoes_, "SitCheque", "COD_SIT", "DESC_SIT", descSit, nullptr, QString()));
        else if (!existe)
            poe(QStringLiteral("cod_sit"), QVariant());
        if (!existe) {
            poe(QStringLiteral("Banco"), chaves[0]);
            if (!chaves[0].isEmpty())
                banco(l, chaves[0]);
        }
        const QString nomeCliente = s(l, "NomeCliente");
        if (!v(l, "cod_cli").isNull() && !nomeCliente.isEmpty())
            poe(QStringLiteral("cod_cli"), cliente(l, nomeCliente));
        else if (!existe)
            poe(QStringLiteral("cod_cli"), QVariant());

        QString sql;
        QStringList marcas;
        for (int i = 0; i < cols.size(); ++i)
            marcas << (existe ? cols[i] + QStringLiteral(" = ?") : QStringLiteral("?")) + QString::number(i + 1);
        if (existe)
            sql = QStringLiteral("UPDATE Cheque SET %1 WHERE id = ?%2")
                      .arg(marcas.join(QStringLiteral(", ")))
                      .arg(cols.size() + 1);
        else
            sql = QStringLiteral("INSERT INTO Cheque (%1) VALUES (%2)")
                      .arg(cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        sqlite3_stmt* st = comando(sql);
        for (int i = 0; i < cols.size(); ++i)
            Query::bindValue(st, i + 1, vals.value(cols[i]));
        if (existe)
            sqlite3_bind_int64(st, int(cols.size()) + 1, id);
        passo(st);
        termina(st);
    }

    WriteTransaction& t_;
    const Pacote& p_;
    Connection* c_;
    Esquema e_;
    QString origem_;
    QHash<QString, int> idx_;
    std::unordered_map<std::string, qint64> clientes_, origens_, situacoes_;
    std::unordered_set<std::string> bancos_;
    std::unordered_map<std::string, sqlite3_stmt*> comandos_;
    qint64 cacheAntes_ = 2000;
};

} // namespace

QString origemDados(const Periodo& p)
{
    if (p.todos)
        return QStringLiteral("Todos");
    return QStringLiteral("Moventos Entre ") + p.textoInicio + QStringLiteral(" e ") + p.textoFim;
}

QString localGravado(const QString& local)
{
    return apara(local).left(LarguraLocalExportado);
}

void preparaConsulta(Query& q, const Periodo& p, const QString& nomeLocal)
{
    q.close();
    q.clearSql();
    q.clearParams();
    q.addLine(QStringLiteral("SELECT :NomeLocal AS NomeLocal, :OrigemDados AS OrigemDados, "
                             "trim(Cliente.nome) AS NomeCliente"));
    for (const char* c : ColunasCliente)
        q.addLine(QStringLiteral(", Cliente.%1 AS Cliente_%1").arg(L(c)));
    q.addLine(QStringLiteral(", trim(BANCO.DESC_BAN) AS DESC_BAN, trim(BANCO.ABRV_BAN) AS ABRV_BAN, "
                             "trim(SitCheque.DESC_SIT) AS DESC_SIT, trim(Origem.DESC_ORI) AS DESC_ORI, "
                             "trim(Origem.OBS_ORI) AS OBS_ORI, Cheque.*"));
    q.addLine(QStringLiteral("FROM Cheque LEFT JOIN Cliente ON Cliente.cod_cli = Cheque.cod_cli "
                             "LEFT JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "
                             "LEFT JOIN Origem ON Origem.COD_ORI = Cheque.COD_ORI "
                             "LEFT JOIN BANCO ON Cheque.Banco = BANCO.COD_BAN"));
    if (!p.todos) {
        q.addLine(QStringLiteral("WHERE (Cheque.DT_CADASTRO >= :DtIni1 AND Cheque.DT_CADASTRO < :DtFim1) "
                                 "OR (Cheque.DT_ALTERACAO >= :DtIni2 AND Cheque.DT_ALTERACAO < :DtFim2)"));
        const QString ini = DateCodec::toDb(p.inicio), fim = DateCodec::toDb(p.fim.addDays(1));
        q.setParam(QStringLiteral("DtIni1"), ini);
        q.setParam(QStringLiteral("DtIni2"), ini);
        q.setParam(QStringLiteral("DtFim1"), fim);
        q.setParam(QStringLiteral("DtFim2"), fim);
    }
    q.addLine(QStringLiteral("ORDER BY Cheque.DT_ALTERACAO"));
    q.setParam(QStringLiteral("NomeLocal"), localGravado(nomeLocal));
    q.setParam(QStringLiteral("OrigemDados"), origemDados(p));
}

std::vector<Campo> camposExportacao(Connection* connection)
{
    const Esquema e = esquema(connection);
    std::vector<Campo> r;
    r.push_back(campo(QStringLiteral("NomeLocal"), colunaDe(QStringLiteral("TEXT(%1)").arg(LarguraNomeLocal))));
    r.push_back(campo(QStringLiteral("OrigemDados"), colunaDe(QStringLiteral("TEXT(%1)").arg(LarguraOrigemDados))));
    r.push_back(campo(QStringLiteral("NomeCliente"), e.cliente.coluna(QStringLiteral("nome"))));
    for (const char* c : ColunasCliente)
        r.push_back(campo(QStringLiteral("Cliente_") + L(c), e.cliente.coluna(L(c))));
    r.push_back(campo(QStringLiteral("DESC_BAN"), e.banco.coluna(QStringLiteral("DESC_BAN"))));
    r.push_back(campo(QStringLiteral("ABRV_BAN"), e.banco.coluna(QStringLiteral("ABRV_BAN"))));
    r.push_back(campo(QStringLiteral("DESC_SIT"), e.situacao.coluna(QStringLiteral("DESC_SIT"))));
    r.push_back(campo(QStringLiteral("DESC_ORI"), e.origem.coluna(QStringLiteral("DESC_ORI"))));
    r.push_back(campo(QStringLiteral("OBS_ORI"), e.origem.coluna(QStringLiteral("OBS_ORI"))));
    for (const auto& [nome, c] : e.cheque.colunas) {
        Campo f = campo(nome, c);
        if (nome.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
            f.tipo = Tipo::Autoinc;
        r.push_back(f);
    }
    return r;
}

QString nomeArquivo(const QString& pasta, const QDate& dia)
{
    QString p = pasta;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p + QStringLiteral("/Cheques_") + dia.toString(QStringLiteral("yyyy_MM_dd"));
}

QString verificar(const Pacote& pacote, Connection* connection)
{
    const Esquema e = esquema(connection);
    QStringList faltam;
    std::vector<std::pair<int, const Destino*>> usados;
    for (const Destino& d : e.destinos) {
        const int i = pacote.indice(d.campo);
        if (i < 0) {
            faltam << d.campo;
            continue;
        }
        if (!d.coluna.existe)
            return QStringLiteral("Este banco de dados não tem a coluna do campo %1.").arg(d.campo);
        if (!compativel(d.coluna, pacote.campos[size_t(i)].tipo))
            return QStringLiteral("O campo %1 do arquivo não é do tipo da coluna que o recebe.").arg(d.campo);
        usados.emplace_back(i, &d);
    }
    if (!faltam.isEmpty())
        return (faltam.size() == 1 ? QStringLiteral("Falta no arquivo o campo %1.")
                                   : QStringLiteral("Faltam no arquivo os campos %1."))
            .arg(faltam.join(QStringLiteral(", ")));
    for (size_t r = 0; r < pacote.linhas.size(); ++r) {
        const PacoteCheques::Linha& l = pacote.linhas[r];
        for (const auto& [i, d] : usados) {
            if (!d->verificaLargura || d->coluna.tipo != Tipo::Texto || d->coluna.largura <= 0)
                continue;
            const QVariant& val = l[size_t(i)];
            if (val.isNull())
                continue;
            const QString t = d->aparado ? apara(val.toString()) : val.toString();
            if (t.size() > d->coluna.largura)
                return QStringLiteral("Linha %1 do arquivo, campo %2: o texto tem %3 caracteres, e este banco de "
                                      "dados aceita até %4.")
                    .arg(r + 1)
                    .arg(d->campo)
                    .arg(t.size())
                    .arg(d->coluna.largura);
        }
    }
    return QString();
}

Resultado importar(WriteTransaction& t, const Pacote& pacote, const QString& origem, Progresso& progresso)
{
    Importacao imp(t, pacote, origem);
    return imp.executa(progresso);
}

QString MsgSemCheques()
{
    return QStringLiteral("Não tem Cheques para ser importados");
}

QString MsgExportados(int quantos, const QString& arquivo)
{
    return QString::number(quantos) + QStringLiteral(" cheques exportados em:") + QStringLiteral("\r") + arquivo;
}

QString MsgResumo(const Resultado& r)
{
    return QStringLiteral("Importação de cheques concluída:\r") + QString::number(r.novos) + QStringLiteral(" novos") +
           QStringLiteral("\r") + QString::number(r.alterados) + QStringLiteral(" alterados") + QStringLiteral("\r") +
           QString::number(r.ignorados) + QStringLiteral(" ignorados(já estavam cadastrados)");
}

} // namespace IntercambioCheques
