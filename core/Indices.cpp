#include "core/Indices.h"

#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"

#include <QHash>
#include <QSet>
#include <iterator>
#include <vector>

namespace {

const Indices::Indice Lista[] = {
    // the cheque form: a cheque by its account and number, the account's and the client's cheques
    {"Cheque", "Banco,Agencia,Conta,Cheque"},
    {"Cheque", "cod_cli,cod_sit"},
    // the account's newest cheque, whose bank is compared by its number (Val(Banco))
    {"Cheque", "Agencia,Conta"},
    // due dates by situation (deposit, searches), the cheques due today
    {"Cheque", "cod_sit,Vencimento"},
    {"Cheque", "Vencimento"},
    // returned cheques of an issuer, discount batches, entry dates
    {"Cheque", "CPF"},
    {"Cheque", "CNPJ"},
    {"Cheque", "LoteDesconto"},
    {"Cheque", "DT_CADASTRO"},
    {"Cheque", "DT_ALTERACAO"},   // the cheque search's "Alterados entre"
    // the cheque searches' two orders, by drawer and by due date (every cheque read in order, no sorting)
    {"Cheque", "Nome,Vencimento", "Vencimento"},
    {"Cheque", "Vencimento,Nome", "Vencimento"},
    // the log of a cheque, of an operation, of a day's deposits
    {"LogCheque", "ID_CHEQUE"},
    {"LogCheque", "COD_OPERACAO"},
    {"LogCheque", "DataDeposito,COD_SIT_DESTINO"},
    {"BorderoDet", "ID_CHEQUE"},
    {"TITULO", "NUM_TIT"},
    {"TITULO", "COD_CLI"},
    {"TITULO", "Vencimento"},
    // the title form: a client's titles per situation, returned titles of a client, a CPF or a CNPJ
    {"TITULO", "COD_CLI,COD_SIT"},
    {"TITULO", "CPF"},
    {"TITULO", "CNPJ"},
    // the joint search's entry and change dates
    {"TITULO", "DT_CADASTRO"},
    {"TITULO", "DT_ALTERACAO"},
    // the title search's order by drawer
    {"TITULO", "Nome,Vencimento", "Vencimento"},
    // the cash book: a register's movements by date, an account's movements
    {"MOVCONTAS", "COD_CAIXA,DTACONTA"},
    {"MOVCONTAS", "ID_PLANOCONTAS"},
    {"MOVCONTAS", "DTACONTA"},   // all registers over a period, and the balance before it
    // the trial balance's sums per account, read from the index alone
    {"MOVCONTAS", "ID_PLANOCONTAS,DTACONTA,COD_CAIXA,VLRENTRADA,VLRSAIDA"},
    {"LANCAMENTOS", "DT_VENCIMENTO"},
    {"LANCAMENTOS", "COD_CLI"},
    {"LANCAMENTOS", "ID_LOTE"},
    // whether a person is still the supplier of issued cheques (deleting him)
    {"ChequeEmi", "COD_FOR"},
    // issued cheques: the insert trigger's greatest order, the account's last
    // registered cheque (the proposal), a due month
    {"ChequeEmi", "ORDEM_CADASTRO"},
    {"ChequeEmi", "COD_CON,ORDEM_CADASTRO"},
    {"ChequeEmi", "Vencimento"},
};

QString citado(const QString& id)
{
    QString s = id;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

struct Tabela {
    QString nome;
    QHash<QString, QString> colunas;   // upper case -> name as declared
    QSet<QString> inicios;             // first columns (upper case) of the indexes and the rowid key
};

struct Plano {
    QString tabela;
    QStringList colunas;
    QStringList descendentes;
};

// What the file holds now: tables, columns, the columns indexes start with, references.
class Esquema {
public:
    explicit Esquema(Connection* c) : c_(c)
    {
        QHash<QString, int> chaves;
        QHash<QString, QString> chaveInteira;
        Query col(QStringLiteral("SELECT m.name, p.name, p.type, p.pk FROM sqlite_schema m "
                                 "JOIN pragma_table_info(m.name) p "
                                 "WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_'"),
                  c);
        col.open();
        for (; !col.eof(); col.next()) {
            const QString t = col.field(0).asString();
            Tabela& tab = tabelas_[t.toUpper()];
            tab.nome = t;
            const QString nome = col.field(1).asString();
            tab.colunas.insert(nome.toUpper(), nome);
            if (col.field(3).asInteger() > 0) {
                ++chaves[t.toUpper()];
                if (col.field(2).asString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    chaveInteira.insert(t.toUpper(), nome.toUpper());
            }
        }
        // an INTEGER PRIMARY KEY alone is the rowid: searched without an index
        for (auto it = chaveInteira.cbegin(); it != chaveInteira.cend(); ++it)
            if (chaves.value(it.key()) == 1)
                tabelas_[it.key()].inicios.insert(it.value());

        Query idx(QStringLiteral("SELECT m.name, ii.name FROM sqlite_schema m "
                                 "JOIN pragma_index_list(m.name) il JOIN pragma_index_info(il.name) ii "
                                 "WHERE m.type = 'table' AND ii.seqno = 0 AND ii.name IS NOT NULL"),
                  c);
        idx.open();
        for (; !idx.eof(); idx.next())
            tabelas_[idx.field(0).asString().toUpper()].inicios.insert(idx.field(1).asString().toUpper());

        Query nomes(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index'"), c);
        nomes.open();
        for (; !nomes.eof(); nomes.next())
            indices_.insert(nomes.field(0).asString().toUpper());
    }

    // The references of every table, each as its referring columns in order.
    std::vector<Plano> referencias() const
    {
        std::vector<Plano> r;
        Query fk(QStringLiteral("SELECT m.name, f.id, f.\"from\" FROM sqlite_schema m "
                                "JOIN pragma_foreign_key_list(m.name) f "
                                "WHERE m.type = 'table' ORDER BY m.name, f.id, f.seq"),
                 c_);
        fk.open();
        QString tabela;
        int id = -1;
        for (; !fk.eof(); fk.next()) {
            const QString t = fk.field(0).asString();
            const int i = fk.field(1).asInteger();
            if (r.empty() || t != tabela || i != id)
                r.push_back({t, {}, {}});
            tabela = t;
            id = i;
            r.back().colunas << fk.field(2).asString();
        }
        return r;
    }

    // The entry with the names as declared; false when the file lacks the table or a column.
    bool resolve(Plano& p) const
    {
        auto t = tabelas_.constFind(p.tabela.toUpper());
        if (t == tabelas_.cend())
            return false;
        p.tabela = t->nome;
        for (QString& col : p.colunas) {
            auto c = t->colunas.constFind(col.trimmed().toUpper());
            if (c == t->colunas.cend())
                return false;
            col = *c;
        }
        return true;
    }

    bool coberta(const Plano& p) const
    {
        return tabelas_.value(p.tabela.toUpper()).inicios.contains(p.colunas.first().toUpper());
    }
    bool existe(const QString& indice) const { return indices_.contains(indice.toUpper()); }
    void planeja(const Plano& p)
    {
        tabelas_[p.tabela.toUpper()].inicios.insert(p.colunas.first().toUpper());
        indices_.insert(Indices::nome(p.tabela, p.colunas).toUpper());
    }

private:
    Connection* c_;
    QHash<QString, Tabela> tabelas_;
    QSet<QString> indices_;
};

} // namespace

namespace Indices {

const Indice* lista(int* quantos)
{
    if (quantos)
        *quantos = int(std::size(Lista));
    return Lista;
}

QString nome(const QString& tabela, const QStringList& colunas)
{
    return QStringLiteral("IX_") + tabela + QLatin1Char('_') + colunas.join(QLatin1Char('_'));
}

void CriarIndices(Connection* c)
{
    if (!c)
        c = Connection::defaultConnection();
    if (!c)
        throw DbError(QStringLiteral("Não há conexão com o banco de dados."));

    Esquema esquema(c);
    std::vector<Plano> plano;
    for (const Indice& i : Lista) {
        Plano p{QString::fromLatin1(i.tabela), QString::fromLatin1(i.colunas).split(QLatin1Char(',')),
                i.descendentes ? QString::fromLatin1(i.descendentes).split(QLatin1Char(',')) : QStringList()};
        if (!esquema.resolve(p) || esquema.existe(nome(p.tabela, p.colunas)))
            continue;
        esquema.planeja(p);
        plano.push_back(p);
    }
    for (Plano p : esquema.referencias()) {
        if (!esquema.resolve(p) || esquema.coberta(p) || esquema.existe(nome(p.tabela, p.colunas)))
            continue;
        esquema.planeja(p);
        plano.push_back(p);
    }

    if (!plano.empty()) {
        WriteTransaction t(c);
        for (const Plano& p : plano) {
            QStringList colunas;
            for (const QString& col : p.colunas)
                colunas << citado(col) + (p.descendentes.contains(col, Qt::CaseInsensitive) ? QStringLiteral(" DESC")
                                                                                            : QString());
            Query(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                      .arg(citado(nome(p.tabela, p.colunas)), citado(p.tabela), colunas.join(QStringLiteral(", "))),
                  c)
                .exec();
        }
        t.commit();
    }
    c->exec(QStringLiteral("PRAGMA optimize"));
}

} // namespace Indices
