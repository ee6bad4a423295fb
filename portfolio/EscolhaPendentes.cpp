/*
 * Fills the origin and situation combos, builds and runs the cheque listing they filter, and turns
 * the picked rows into a movement for the caller to carry out. A listing takes two calls on one
 * query: iniciarListagem writes the statement and the combo conditions, then carregar adds the
 * order, opens it and loads the first list. Between them a caller may append conditions of its
 * own. Combo codes travel as text, with "0" standing for no restriction. The combo queries belong
 * to the shared data module, so the order in which they are filled matters.
 */
#include "portfolio/EscolhaPendentes.h"

#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/ui/DbGrid.h"
#include "base/ui/Dialogs.h"
#include "base/ui/ValueCombo.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "portfolio/EditarCheque.h"

#include <QGroupBox>
#include <QLineEdit>

namespace {

const QString Todas = QStringLiteral("Todas");

// The names must match the columns and aliases selected in iniciarListagem. ID and COD_SIT are
// hidden but needed: movimento and alterarAtual read them back from the lists.
std::vector<MemColumn> colunasLista()
{
    auto col = [](const char* nome, ColType tipo, const QString& titulo, int largura, bool visivel = true) {
        MemColumn c;
        c.name = QString::fromLatin1(nome);
        c.type = tipo;
        c.title = titulo;
        c.width = largura;
        c.visible = visivel;
        return c;
    };
    // the grids' columns first, in their order; the rest hidden
    return {
        col("Vencimento", ColType::DateTime, QStringLiteral("Vencimento"), 12),
        col("Valor", ColType::Money, QStringLiteral("Valor"), 14),
        col("Cheque", ColType::String, QStringLiteral("Cheque"), 8),
        col("Banco", ColType::String, QStringLiteral("Banco"), 6),
        col("Agencia", ColType::String, QStringLiteral("Agência"), 8),
        col("Conta", ColType::String, QStringLiteral("Conta"), 10),
        col("NomeCorrentista", ColType::String, QStringLiteral("Correntista"), 22),
        col("DescSit", ColType::String, QStringLiteral("Situação"), 10),
        col("Emissao", ColType::DateTime, QStringLiteral("Emissão"), 12),
        col("Destino", ColType::String, QStringLiteral("Destino"), 16),
        col("NomeCli", ColType::String, QString(), 0, false),
        col("COD_SIT", ColType::Integer, QString(), 0, false),
        col("ID", ColType::Integer, QString(), 0, false),
    };
}

// A combo with nothing chosen gives "0", the same code as "Todas", so in a listing it adds no
// condition.
QString codigo(const ValueCombo* cb)
{
    const QVariant v = cb->value();
    return v.isValid() ? v.toString() : QStringLiteral("0");
}

void caixa(const QString& texto)
{
    Dialogs::message(QStringLiteral("Depósito"), texto, Dlg::Information);
}

} // namespace

EscolhaPendentes::EscolhaPendentes(const Controles& controles, QObject* parent)
    : c_(controles), lista_(new ListaEscolha(controles.lista, parent))
{
    lista_->definirColunas(colunasLista(),
                           {QStringLiteral("Vencimento"), QStringLiteral("NomeCorrentista"), QStringLiteral("Cheque")},
                           QStringLiteral("ID"), QStringLiteral("Valor"));
}

// With today at 10 March, an earliest due date of 3 March gives 3 March, while 20 March gives 10
// March. The result is therefore never later than today.
QDate EscolhaPendentes::MenorDataPendente()
{
    Query& q = DM->QrPesquisaGeral;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral(" Select count(*) as NCHeques, min(Vencimento) as Primeiro from Cheque where cod_sit = 1 "));
    q.open();
    const QDate hoje = Clock::today();
    QDate r = hoje;
    // An aggregate without grouping returns one row even when no cheque matches, with a null
    // minimum; the count tells that case apart and today stands.
    if (q.field(QStringLiteral("NCHeques")).asInteger() >= 1) {
        const QDate primeiro = q.field(QStringLiteral("Primeiro")).asDate();
        if (primeiro.isValid() && primeiro <= hoje)
            r = primeiro;
    }
    q.close();
    return r;
}

// ListarSituacaoPendente has to run before ListarSituacaoRecebido, which reads the rows the former
// leaves open.
void EscolhaPendentes::mostrar()
{
    lista_->desabilitar();
    c_.destino->clear();
    ListarOrigem();
    ListarSituacaoPendente();
    ListarSituacaoRecebido();
}

void EscolhaPendentes::ListarOrigem()
{
    Query& q = DM->QrListaOrigem;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral(" Select * from Origem order by DESC_ORI "));
    q.open();
    c_.origem->clear();
    c_.origem->addValue(Todas, QStringLiteral("0"));
    for (q.first(); !q.eof(); q.next())
        c_.origem->addValue(q.field(QStringLiteral("DESC_ORI")).asString(), q.field(QStringLiteral("COD_ORI")).asString());
    c_.origem->setCurrentIndex(0);
}

// Leaves QrListaSitucao open on purpose, as the destination combo is filled from the same rows.
void EscolhaPendentes::ListarSituacaoPendente()
{
    Query& q = DM->QrListaSitucao;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral(" Select * from SitCheque order by DESC_SIT "));
    q.open();
    ValueCombo* cb = c_.situacaoLista;
    cb->clear();
    cb->addValue(Todas, QStringLiteral("0"));
    for (q.first(); !q.eof(); q.next())
        cb->addValue(q.field(QStringLiteral("DESC_SIT")).asString(), q.field(QStringLiteral("COD_SIT")).asString());
    const int i = cb->indexOfValue(QStringLiteral("1"));
    // Index 0 is "Todas", so both a missing code 1 (-1) and index 0 end on "Todas".
    cb->setCurrentIndex(i > 0 ? i : 0);
}

// Opens nothing itself: first() rewinds the situations query, which the previous fill left at its
// end. There is no "Todas" here because a move needs one definite situation.
void EscolhaPendentes::ListarSituacaoRecebido()
{
    Query& q = DM->QrListaSitucao;
    ValueCombo* cb = c_.situacaoDestino;
    cb->clear();
    for (q.first(); !q.eof(); q.next())
        cb->addValue(q.field(QStringLiteral("DESC_SIT")).asString(), q.field(QStringLiteral("COD_SIT")).asString());
    const int i = cb->indexOfValue(QStringLiteral("2"));
    cb->setCurrentIndex(i >= 0 ? i : 0);
}

QString EscolhaPendentes::GetCodOrigemCheque() const
{
    return codigo(c_.origem);
}

QString EscolhaPendentes::getSituacaoOrigem() const
{
    return codigo(c_.situacaoLista);
}

QString EscolhaPendentes::getSituacaoDestino() const
{
    return codigo(c_.situacaoDestino);
}

// Leaves the statement open-ended, without an order, so that further lines starting with AND can
// follow. The left joins keep cheques that have no matching client or situation.
void EscolhaPendentes::iniciarListagem(Query& q) const
{
    q.close();
    q.clearSql();
    q.clearParams();
    q.addLine(QStringLiteral(" SELECT RTrim(Cliente.nome) AS NomeCli, RTrim(SitCheque.DESC_SIT) AS DescSit, "));
    q.addLine(QStringLiteral("        Cheque.ID, Cheque.COD_SIT, Cheque.Banco, Cheque.Agencia, Cheque.Conta, Cheque.Cheque, "));
    q.addLine(QStringLiteral("        Cheque.Emissao, Cheque.Vencimento, Cheque.Valor, "));
    q.addLine(QStringLiteral("        Cheque.Destino, RTrim(Cheque.Nome) AS NomeCorrentista "));
    q.addLine(QStringLiteral(" FROM Cheque LEFT JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "));
    q.addLine(QStringLiteral("             LEFT JOIN Cliente ON Cliente.cod_cli = Cheque.cod_cli "));
    // Always true; it lets every later condition start with AND, whichever of them are present.
    q.addLine(QStringLiteral(" WHERE 1 = 1 "));
    if (getSituacaoOrigem() != QLatin1String("0")) {
        q.addLine(QStringLiteral(" AND Cheque.cod_sit = :CodSit "));
        q.setParam(QStringLiteral("CodSit"), getSituacaoOrigem().toInt());
    }
    if (GetCodOrigemCheque() != QLatin1String("0")) {
        q.addLine(QStringLiteral(" AND Cheque.COD_ORI = :CodOri "));
        q.setParam(QStringLiteral("CodOri"), GetCodOrigemCheque().toInt());
    }
}

// Call it after the last condition is added, since the ORDER BY must end the statement. When no
// row comes back, the list and the group title are left untouched.
bool EscolhaPendentes::carregar(Query& q)
{
    q.addLine(QStringLiteral(" ORDER BY Cheque.Vencimento "));
    q.open();
    if (q.isEmpty()) {
        q.close();
        MsgNaoEncontrou();
        return false;
    }
    if (c_.grupoPendentes)
        c_.grupoPendentes->setTitle(QStringLiteral("Cheques na Situação: ") + c_.situacaoLista->currentText());
    // The rows are read from the open query, so closing comes after.
    lista_->carregar(q);
    q.close();
    return true;
}

bool EscolhaPendentes::conferirDestino()
{
    // The trimmed text goes back into the box, so blanks alone count as empty.
    c_.destino->setText(c_.destino->text().trimmed());
    if (c_.destino->text().isEmpty()) {
        caixa(QStringLiteral("Informe o Destino dos Cheques"));
        c_.destino->setFocus();
        return false;
    }
    if (getSituacaoOrigem() == getSituacaoDestino()) {
        caixa(QStringLiteral("A situação de Destino tem que ser\rdiferente da situação de origem"));
        c_.situacaoDestino->setFocus();
        return false;
    }
    return true;
}

// Takes the cheques from the second list, each with its own current situation, since a listing
// under "Todas" can mix several. For the origin, "Todas" leaves codOri at its default.
MovimentoCheques::Movimento EscolhaPendentes::movimento() const
{
    MovimentoCheques::Movimento m;
    m.codSitDestino = getSituacaoDestino().toInt();
    m.destino = c_.destino->text().trimmed();
    if (GetCodOrigemCheque() != QLatin1String("0"))
        m.codOri = GetCodOrigemCheque().toInt();
    m.codUsu = DM->CodUsu;
    const MemTable& t = lista_->destino();
    const int id = t.columnIndex(QStringLiteral("ID"));
    const int sit = t.columnIndex(QStringLiteral("COD_SIT"));
    m.cheques.reserve(size_t(t.rowCount()));
    for (int r = 0; r < t.rowCount(); ++r)
        m.cheques.push_back({t.value(r, id).toInt(), t.value(r, sit).toInt()});
    return m;
}

int EscolhaPendentes::alterarAtual()
{
    if (lista_->origem().isEmpty())
        return 0;
    const int linha = c_.lista.gradeOrigem->currentRecord();
    // With no current row (negative index) the first one is used; the empty check above guarantees
    // that it exists.
    const int id = lista_->origem().value(linha < 0 ? 0 : linha, QStringLiteral("ID")).toInt();
    return editarChequeDeposito(id) ? id : 0;
}
