/*
 * Lists the issued cheques that match the chosen account, situation and due dates, and sends the
 * result to the printer or to a spreadsheet. The constructor lays out the report once over
 * QrRelChequeEmi, and FormShow refills the filter lists. Both buttons lead to Listar, which
 * composes the statement, opens the query and sets the title before anything is printed. The
 * query's order and the report's group depend on each other: cheques of one account must arrive
 * together for its subtotal to be complete.
 */
#include "cashbook/UnRelChequeEmi.h"

#include "base/Clock.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "cashbook/ChequesEmitidos.h"
#include "core/UnDm.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnRelChequeEmi.h"

using namespace RelatorioCheques;

namespace {

// every part of the account's text through IFNULL, so one missing part does
// not blank it; the groups break on the account's code
const char* const Selecao =
    "SELECT ChequeEmi.COD_CON, ChequeEmi.Cheque, ChequeEmi.Destino, ChequeEmi.Emissao, ChequeEmi.Vencimento, "
    "ChequeEmi.Valor, SITCHEQUE.DESC_SIT AS Situacao, "
    "IFNULL(Conta.NOMEC_CON, '') || ' - ' || IFNULL(Conta.NOMEBAN_CON, '') || ' (' || IFNULL(Conta.AGENCIA_CON, '') || "
    "') ' || IFNULL(Conta.CONTA_CON, '') AS DescConta, "
    "Conta.NOMEC_CON, Conta.NOMEBAN_CON, Conta.AGENCIA_CON, Conta.CONTA_CON "
    "FROM Conta INNER JOIN ChequeEmi ON Conta.COD_CON = ChequeEmi.COD_CON "
    "LEFT JOIN SITCHEQUE ON SITCHEQUE.COD_SIT = ChequeEmi.cod_sit WHERE 1 = 1";

} // namespace

TFrRelChequeEmi::TFrRelChequeEmi(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrRelChequeEmi>())
{
    ui_->setupUi(this);
    // On 10 March this proposes 3 March to 9 April. The dates filter nothing unless CbSepararData
    // is checked.
    ui_->DtIni->setDate(Clock::today().addDays(-7));
    ui_->DtFim->setDate(Clock::today().addDays(30));
    // the value is the ORDER BY column, from this fixed pair only
    ui_->CbOrdem->addValue(QStringLiteral("Nro Cheque"), QStringLiteral("Cheque"));
    ui_->CbOrdem->addValue(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"));
    ui_->CbOrdem->setCurrentIndex(0);
    Application::onClick(ui_->BuGeral, this, &TFrRelChequeEmi::BuGeralClick);
    Application::onClick(ui_->BuExcel, this, &TFrRelChequeEmi::BuExcelClick);
    ligarFechar(this, ui_->BitBtn1);

    report::Report& r = relatorio_;
    paginaComum(r, QStringLiteral("Relatório de Cheques Emitidos"), QPageLayout::Portrait);
    // Title and company are read through callbacks while printing, because both strings are still
    // empty when the layout is built and Listar changes them later.
    r.title().calc([this](const report::PrintContext&) { return titulo_; }, 0, 150).bold().size(12).wrap();
    r.title().calc([this](const report::PrintContext&) { return empresa_; }, 152, 0).bold().size(10).right().wrap();
    r.title().line().atBottom();
    r.title().setHeight(10);
    r.setData(QrRelChequeEmi);
    colunas(r, {{.titulo = "Cheque", .campo = "Cheque", .largura = 14, .formato = "000000"},
                {.titulo = "Emissão", .campo = "Emissao", .largura = 18, .formato = "dd/mm/yyyy"},
                {.titulo = "Vencimento", .campo = "Vencimento", .largura = 20, .formato = "dd/mm/yyyy"},
                {.titulo = "Valor", .campo = "Valor", .largura = 22, .formato = "#,0.00;(#,0.00)", .direita = true},
                {.largura = 2},   // room between the amount and the destination
                {.titulo = "Destino", .campo = "Destino", .largura = 55, .quebra = true},
                {.titulo = "Situação", .campo = "Situacao", .largura = 30, .quebra = true},
                {.titulo = "Conta", .campo = "CONTA_CON", .largura = 0}});
    r.detail().line().atBottom().dotted();
    report::Group& g = r.addGroup(QStringLiteral("COD_CON"));
    g.keepTogether();
    g.header().field(QStringLiteral("DescConta"), 0, 0).bold().size(10);
    g.header().setHeight(6);
    g.footer().text(QStringLiteral("Total em Cheques da Conta:"), 40, 50).top(1).bold().right();
    g.footer().sum(QStringLiteral("Valor"), 91, 35).format(QStringLiteral("$#,0.00;-$#,0.00")).top(1).right().bold();
    g.footer().count(130, 20).format(QStringLiteral("#")).top(1).bold();
    report::Band& s = r.summary();
    // The general total repeats the horizontal positions of the account totals, 40, 91 and 130, so
    // that the figures stand in the same columns.
    s.line();
    s.text(QStringLiteral("Total em Cheques:"), 40, 50).top(2).bold().right();
    s.sum(QStringLiteral("Valor"), 91, 35).format(QStringLiteral("$#,0.00;-$#,0.00")).top(2).right().bold();
    s.count(130, 20).format(QStringLiteral("#")).top(2).bold();
}

TFrRelChequeEmi::~TFrRelChequeEmi() = default;

void TFrRelChequeEmi::FormShow()
{
    ValueCombo* contas = ui_->CbConta;
    // Both lists are emptied first, so showing the form again does not double their entries; it
    // does reset the earlier choices.
    contas->clear();
    contas->addValue(QStringLiteral("Todas as Contas"), QStringLiteral("0"));
    for (const ChequesEmitidos::Conta& c : ChequesEmitidos::contas())
        contas->addValue(c.texto + QStringLiteral(" ) "), c.codigo);
    // Entry 0 stands for all accounts, so entry 1 is the first real one. With no account
    // registered, the list falls back to entry 0.
    contas->setCurrentIndex(contas->count() > 1 ? 1 : 0);
    ValueCombo* sit = ui_->CbSituacao;
    sit->clear();
    sit->addValue(QStringLiteral("Todas"), QStringLiteral("0"));
    Query s;
    ChequesEmitidos::abrirSituacoes(s);
    for (; !s.eof(); s.next())
        sit->addValue(s.field(QStringLiteral("DESC_SIT")).asString().trimmed(),
                      s.field(QStringLiteral("COD_SIT")).asString());
    sit->setCurrentIndex(0);
    ui_->CbConta->setFocus();
}

void TFrRelChequeEmi::FormClose()
{
    QrRelChequeEmi.close();
}

void TFrRelChequeEmi::BuGeralClick()
{
    Listar(false);
}

void TFrRelChequeEmi::BuExcelClick()
{
    Listar(true);
}

// Each call composes the statement afresh from the current filters. The query stays open after
// printing or exporting, until the next call or FormClose closes it.
void TFrRelChequeEmi::Listar(bool excel)
{
    empresa_ = empresa();
    Query& q = QrRelChequeEmi;
    q.close();
    // The filters below bind a parameter only when they are in use, so those of the previous
    // listing have to go first.
    q.clearParams();
    // The text ends in WHERE 1 = 1, which lets each filter be appended as a further AND, whether
    // or not another came before. Its joins keep a cheque whose situation is unknown but leave out
    // one whose account does not exist.
    q.setSql(QLatin1String(Selecao));
    const QString conta = ui_->CbConta->value().toString();
    // An empty value and "0" both mean no filter; the situation below follows the same rule.
    if (!conta.isEmpty() && conta != QLatin1String("0")) {
        q.addLine(QStringLiteral(" AND ChequeEmi.COD_CON = :Conta "));
        q.setParam(QStringLiteral("Conta"), conta.toLongLong());
    }
    const QString sit = ui_->CbSituacao->value().toString();
    if (!sit.isEmpty() && sit != QLatin1String("0")) {
        q.addLine(QStringLiteral(" AND ChequeEmi.cod_sit = :Situacao "));
        q.setParam(QStringLiteral("Situacao"), sit.toLongLong());
    }
    const bool periodo = ui_->CbSepararData->isChecked();
    const QDate d1 = ui_->DtIni->date(), d2 = ui_->DtFim->date();
    if (periodo) {
        // the whole last day too, whatever time of day is stored
        q.addLine(QStringLiteral(" AND ChequeEmi.Vencimento >= :DtIni AND ChequeEmi.Vencimento < :DtFim "));
        q.setParam(QStringLiteral("DtIni"), d1);
        // For a range ending on 31 March the limit becomes "before 1 April", so a cheque stored as
        // 31 March 15:00 is included and one of 1 April is not.
        q.setParam(QStringLiteral("DtFim"), d2.addDays(1));
    }
    // A column name cannot be bound as a parameter, so the choice selects between two fixed texts;
    // any value other than Vencimento sorts by cheque number.
    const QString ordem = ui_->CbOrdem->value().toString() == QLatin1String("Vencimento")
                              ? QStringLiteral("ChequeEmi.Vencimento")
                              : QStringLiteral("ChequeEmi.Cheque");
    // The account's code comes after its texts and before the chosen column. Without it, two
    // accounts with identical texts would have their cheques mixed, and the group would break
    // repeatedly with partial totals.
    q.addLine(QStringLiteral(" ORDER BY Conta.NOMEC_CON, Conta.NOMEBAN_CON, Conta.AGENCIA_CON, Conta.CONTA_CON, "
                             "ChequeEmi.COD_CON, ") + ordem);
    q.open();
    // With nothing found, the method ends before the title changes and before any output, and the
    // focus returns to the filters.
    if (q.isEmpty()) {
        Dialogs::message(QStringLiteral("Cheques VELT"), QStringLiteral("Não encontrou cheques"), Dlg::Information);
        ui_->CbConta->setFocus();
        return;
    }
    // The dates appear in the title only when they really limited the query, and the last day is
    // shown as chosen, not the day added for the comparison.
    titulo_ = periodo ? QStringLiteral("Cheques Emitidos que vencem entre ") + RelatorioCheques::data(d1) +
                            QStringLiteral(" e ") + RelatorioCheques::data(d2)
                      : QStringLiteral("Relatório de Cheques Emitidos");
    if (excel) {
        DM->GerarXLS(q);
    } else {
        DM->ConfiguraRelatorio(relatorio_);
        relatorio_.print();
    }
}
