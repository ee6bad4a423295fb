/*
 * Supplies the parts from which cheque reports are put together, from the SQL text to the final
 * output. select gives the statement without a WHERE; emCodigos and entreDatas supply conditions
 * with bound values. Column widths drive the layout: ladoALado turns them into positions, and
 * fimDoValor takes from the same calculation the edge where totais lines up its sums. concluir
 * ends the run, on a query the caller has opened.
 */
#include "portfolio/RelatorioCheques.h"

#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/ui/Form.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>

namespace RelatorioCheques {

namespace {
constexpr double Espaco = 1;   // between columns, mm
const QString MascaraSoma = QStringLiteral("$#,0.00;-$#,0.00");
}

// Pieces are joined as text, each ending in a space so the next can follow. aposDestino goes in as
// it is, so it must be a fixed column name and never typed text.
QString select(const Consulta& c)
{
    QString s = QStringLiteral(" SELECT RTrim(Cliente.nome) AS NomeCli, Cheque.Banco, ");
    if (c.nomeBan == NomeBanco::Branco)
        s += QStringLiteral("' ' AS NomeBan, ");
    else if (c.nomeBan == NomeBanco::Banco)
        s += QStringLiteral("BANCO.DESC_BAN AS NomeBan, ");
    s += QStringLiteral("Cheque.Agencia, Cheque.Conta, Cheque.Cheque, Cheque.Emissao, Cheque.Vencimento, "
                        "Month(Cheque.Vencimento) AS Mes, Cheque.Valor, Cheque.Destino, ");
    if (!c.aposDestino.isEmpty())
        s += QStringLiteral("Cheque.") + c.aposDestino + QStringLiteral(", ");
    if (c.situacao)
        s += QStringLiteral("SitCheque.DESC_SIT, ");
    // The left join keeps cheques without a client, with NomeCli null. The two inner joins below
    // drop cheques whose situation or bank code has no match.
    s += QStringLiteral("RTrim(Cheque.Nome) AS NomeCorrentista "
                        " FROM Cheque LEFT JOIN Cliente ON Cliente.cod_cli = Cheque.cod_cli ");
    if (c.situacao)
        s += QStringLiteral(" INNER JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit ");
    if (c.nomeBan == NomeBanco::Banco)
        s += QStringLiteral(" INNER JOIN BANCO ON Cheque.Banco = BANCO.COD_BAN ");
    return s;
}

// Text and values are made in one loop: codes 3 and 7 give IN (:s1, :s2) with s1 = 3 and s2 = 7.
// The text belongs in this same q, and a second call on q sets s1 and up again. A code that is not
// a number becomes 0.
QString emCodigos(Query& q, const QStringList& codigos)
{
    QStringList nomes;
    for (int i = 0; i < codigos.size(); ++i) {
        nomes << QStringLiteral(":s%1").arg(i + 1);
        q.setParam(QStringLiteral("s%1").arg(i + 1), codigos[i].toLongLong());
    }
    // An empty list still needs valid SQL; a comparison with NULL is never true, so no row passes.
    return QStringLiteral(" IN (") + (nomes.isEmpty() ? QStringLiteral("NULL") : nomes.join(QStringLiteral(", "))) +
           QStringLiteral(") ");
}

// The line opens with AND, so q must already have a WHERE condition. Both end dates are included,
// and a second range on the same query needs other parameter names.
void entreDatas(Query& q, const QString& coluna, const QString& pIni, const QString& pFim, const QDate& ini, const QDate& fim)
{
    q.addLine(QStringLiteral(" AND %1 Between :%2 And :%3  ").arg(coluna, pIni, pFim));
    q.setParam(pIni, ini);
    q.setParam(pFim, fim);
}

void preencherCombo(Query& q, const QString& sql, QComboBox* combo, const QString& campo)
{
    q.close();
    q.clearParams();
    q.setSql(sql);
    q.open();
    combo->clear();
    // q stays open after the loop, so codigoDe can look up the chosen text in it.
    for (q.first(); !q.eof(); q.next())
        combo->addItem(q.field(campo).asString());
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

QString codigoDe(Query& q, const QString& campoTexto, const QString& texto, const QString& campoCodigo)
{
    if (q.isOpen() && q.locate(campoTexto, texto))
        return q.field(campoCodigo).asString();
    return QStringLiteral("0");
}

QString tituloComDescricao(bool periodo, const QDate& ini, const QDate& fim, const QString& descricao)
{
    const QString base = QStringLiteral("Relatório de Cheques");
    return (periodo ? tituloPeriodo(base, ini, fim) : base) + QStringLiteral(" (") + descricao + QLatin1Char(')');
}

void hoje(std::initializer_list<QDateEdit*> pickers)
{
    for (QDateEdit* d : pickers)
        d->setDate(Clock::today());
}

QString empresa()
{
    Query q(QStringLiteral("SELECT nome FROM Config LIMIT 1"), &DM->ADOConnection1);
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("nome")).asString().trimmed();
}

QString data(const QDate& d)
{
    // Qt's mask, where MM is the month and mm the minutes; the report masks in this file write the
    // month as mm. An invalid date gives an empty text.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate dataDe(const QDateEdit* picker)
{
    return picker->date();
}

QString tituloPeriodo(const QString& prefixo, const QDate& ini, const QDate& fim)
{
    if (ini == fim)
        return prefixo + QStringLiteral(" que vencem em ") + data(ini);
    return prefixo + QStringLiteral(" que vencem entre ") + data(ini) + QStringLiteral(" e ") + data(fim);
}

namespace {
bool soEspaco(const Coluna& c)
{
    return c.titulo.isEmpty() && c.campo.isEmpty() && !c.calculo;
}

// x of every column, side by side; the room columns go
std::vector<Coluna> ladoALado(std::vector<Coluna> cols)
{
    std::vector<Coluna> r;
    double x = 0;
    // Room columns push x on but are not kept. With the client's column (width 44) Banco starts at
    // 45 and Agência at 56; Valor ends at 146 + 24 = 170, and the room column puts the next one at
    // 173.
    for (Coluna& c : cols) {
        c.x = x;
        x += c.largura + Espaco;
        if (!soEspaco(c))
            r.push_back(std::move(c));
    }
    return r;
}
} // namespace

void colunas(report::Report& r, std::vector<Coluna> cols)
{
    FormPesquisa::colunasRelatorio(r, ladoALado(std::move(cols)));
}

// Lays the columns out again, so the edge follows a change of width: 170 with the client's column,
// 125 without.
double fimDoValor(const Escolha& e)
{
    for (const Coluna& c : ladoALado(colunasCheque(e)))
        if (c.campo == QLatin1String("Valor"))
            return c.x + c.largura;
    return 0;
}

// Field names must match the names select gives; DESC_SIT is among them just when
// Consulta.situacao was set too.
std::vector<Coluna> colunasCheque(const Escolha& e)
{
    std::vector<Coluna> c;
    if (e.cliente)
        c.push_back({.titulo = QStringLiteral("Cliente"), .campo = QStringLiteral("NomeCli"), .largura = 44, .quebra = true});
    c.push_back({.titulo = QStringLiteral("Banco"), .campo = QStringLiteral("Banco"), .largura = 10});
    c.push_back({.titulo = QStringLiteral("Agência"), .campo = QStringLiteral("Agencia"), .largura = 14});
    c.push_back({.titulo = QStringLiteral("Conta"), .campo = QStringLiteral("Conta"), .largura = 18});
    c.push_back({.titulo = QStringLiteral("Cheque"), .campo = QStringLiteral("Cheque"), .largura = 14});
    c.push_back({.titulo = QStringLiteral("Emissão"), .campo = QStringLiteral("Emissao"), .largura = 19, .formato = QStringLiteral("dd/mm/yyyy")});
    c.push_back({.titulo = QStringLiteral("Vencimento"), .campo = QStringLiteral("Vencimento"), .largura = 20, .formato = QStringLiteral("dd/mm/yyyy")});
    c.push_back({.titulo = QStringLiteral("Valor"), .campo = QStringLiteral("Valor"), .largura = 24, .formato = QStringLiteral("#,0.00;(#,0.00)"), .direita = true});
    c.push_back({.largura = 1});   // room between the amount and the name
    if (e.correntista)
        c.push_back({.titulo = QStringLiteral("Correntista"), .campo = QStringLiteral("NomeCorrentista"), .largura = 44, .quebra = true});
    if (e.situacao)
        c.push_back({.titulo = QStringLiteral("Situação"), .campo = QStringLiteral("DESC_SIT"), .largura = 22, .quebra = true});
    // Width 0 belongs at the end: ladoALado would start a further column 1 mm after this one's
    // left edge.
    c.push_back({.titulo = QStringLiteral("Destino"), .campo = QStringLiteral("Destino"), .largura = 0, .quebra = true});
    return c;
}

void totais(report::Band& b, const std::vector<Total>& t, double top, double fimValor)
{
    // a sum and a count each in its own place, so every band's totals line up
    for (const Total& tt : t) {
        // the sum ends where the amounts of the detail end
        const double wv = tt.soma ? 30 : 14, wr = tt.soma ? 70 : 50;
        // For fimValor 170 a sum takes 140 to 170 with its label from 69 to 139, a count 230 to
        // 244 with its label from 179 to 229. Each kind has one place, so at one top a call has
        // room for one sum and one count.
        const double xv = tt.soma ? fimValor - wv : fimValor + 60;
        report::Cell& v = tt.soma ? b.sum(QStringLiteral("Valor"), xv, wv).format(MascaraSoma)
                                  : b.count(xv, wv).format(QStringLiteral("#,0"));
        v.right().top(top);
        report::Cell& r = tt.mascaraVencimento.isEmpty() ? b.text(tt.rotulo, xv - wr - 1, wr)
                                                         : b.field(QStringLiteral("Vencimento"), xv - wr - 1, wr).format(tt.mascaraVencimento);
        r.right().top(top);
    }
}

void paginaComum(report::Report& r, const QString& documento, QPageLayout::Orientation orientacao)
{
    r.setDocumentName(documento);
    r.setOrientation(orientacao);
    r.setMargins(6.35);
    r.setFont(QStringLiteral("DejaVu Sans"), 8);
    r.pageHeader().bold();
    r.pageHeader().line().atBottom();
    r.pageFooter().line(0, 0);
    r.pageFooter().printDateTime(0, 60).top(1);
    r.pageFooter().pageOfPages(120, 0).right().top(1);
}

void resumo(report::Report& r, const std::vector<Total>& t, double fimValor)
{
    r.summary().bold();
    r.summary().line(0, 0);
    r.summary().setHeight(7);
    totais(r.summary(), t, 1.5, fimValor);
}

void bandasComuns(report::Report& r, const QString& documento, const QString* titulo, const QString* empresa)
{
    paginaComum(r, documento, QPageLayout::Landscape);
    // The lambdas hold just the pointers and read the texts when they are called. So both strings
    // must outlive the report's printing, and a title filled in late, as by concluir's antes,
    // still shows.
    r.title().calc([titulo](const report::PrintContext&) { return *titulo; }, 0, 190).bold().size(12).wrap();
    r.title().calc([empresa](const report::PrintContext&) { return *empresa; }, 192, 0).bold().size(11).right().wrap();
    r.title().line().atBottom();
    r.title().setHeight(10);
    resumo(r, {{QStringLiteral("Total em Cheques:")}, {QStringLiteral("Nº de Cheques:"), false}});
}

int chaveMes(const QDate& d)
{
    // Year 2024 and month 3 give 202403, so the same month of two years stays apart. An invalid
    // date gets 0, which no valid date gives.
    return d.isValid() ? d.year() * 100 + d.month() : 0;
}

report::Group& grupoMes(report::Report& r)
{
    report::Group& g = r.addGroup([](const report::PrintContext& c) {
        return QVariant(chaveMes(c.field(QStringLiteral("Vencimento")).asDate()));
    });
    g.keepTogether();
    g.header().field(QStringLiteral("Vencimento"), 0, 120).format(QStringLiteral("mmmm - yyyy")).bold().size(10);
    g.header().setHeight(6);
    return g;
}

report::Group& grupoDia(report::Report& r, const QString& mascaraCabecalho)
{
    report::Group& g = r.addGroup([](const report::PrintContext& c) {
        return QVariant(c.field(QStringLiteral("Vencimento")).asDate());
    });
    g.keepTogether();
    g.header().field(QStringLiteral("Vencimento"), 4, 160).format(mascaraCabecalho).bold().italic();
    return g;
}

bool concluir(Query& q, report::Report& r, bool excel, const std::function<void()>& antes)
{
    if (q.isEmpty()) {
        MsgNaoEncontrou();
        return false;
    }
    if (antes)
        antes();
    if (excel) {
        // The sheet is made from q alone, so r is not passed on and its layout plays no part.
        DM->GerarXLS(q);
    } else {
        DM->ConfiguraRelatorio(r);
        r.print();
    }
    return true;
}

void ligarFechar(Form* form, QAbstractButton* fechar)
{
    // form is the context object, so Qt drops the connection when the form is destroyed.
    QObject::connect(fechar, &QAbstractButton::clicked, form, [form] { form->close(); });
}

} // namespace RelatorioCheques
