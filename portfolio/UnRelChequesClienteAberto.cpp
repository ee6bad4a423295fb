/*
 * Reports the cheques in the ticked situations, optionally narrowed by due date and issue date,
 * with count, total, credit limit and balance for each client. Printing and export both start with
 * listar, which gathers the ticked codes into codigos_ and has ListarCheques build and open qrRel_
 * from them. The situations live twice, as rows of the list widget and as rows of itens_, tied by
 * the widget's row number. Printing then sets the title lines and the visible bands, while export
 * copies the rows into a table for the sheet.
 */
#include "portfolio/UnRelChequesClienteAberto.h"

#include "base/Formats.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnRelChequesClienteAberto.h"

using namespace RelatorioCheques;

namespace {
const QString Situacoes = QStringLiteral("Situações");
// The part after the semicolon formats negative amounts, here with a minus sign; the Valor column
// of the detail rows puts them in parentheses instead.
const QString MascaraCliente = QStringLiteral("#,0.00;-#,0.00");

// " vencimento em " d, or " vencimento entre " d1 " e " d2
QString periodo(const QString& palavra, const QDate& ini, const QDate& fim)
{
    // A period of one day reads "em" and one date, a longer one "entre" and both. The leading
    // space lets the result be appended straight to filtro_.
    if (ini == fim)
        return QLatin1Char(' ') + palavra + QStringLiteral(" em ") + data(ini);
    return QLatin1Char(' ') + palavra + QStringLiteral(" entre ") + data(ini) + QStringLiteral(" e ") + data(fim);
}
} // namespace

// qrRel_ is the form's own query on the data module's connection, so running this report leaves
// DM->QrRelCheque, which the other cheque reports fill, untouched.
TFrRelChequesClienteAberto::TFrRelChequesClienteAberto(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrRelChequesClienteAberto>()), qrRel_(&DM->ADOConnection1)
{
    ui_->setupUi(this);
    hoje({ui_->DtIniVencimento, ui_->DtFimVencimento, ui_->DtIniEmissao, ui_->DtFimEmissao});
    ui_->CbVencimentos->setChecked(false);
    ui_->CbEmissao->setChecked(false);
    for (QCheckBox* c : {ui_->CbVencimentos, ui_->CbEmissao})
        connect(c, &QCheckBox::toggled, this, [this] { MostrarPeriodos(); });
    // The boxes were set before anything listened to them, so the first showing or hiding of the
    // dates is done by hand.
    MostrarPeriodos();
    installConventions();
    Application::onClick(ui_->BuImprimir, this, &TFrRelChequesClienteAberto::BuImprimirClick);
    Application::onClick(ui_->BuExcel, this, &TFrRelChequesClienteAberto::BuExcelClick);
    ligarFechar(this, ui_->BuFechar);
    itens_.addColumn(QStringLiteral("Categoria"), ColType::String);
    itens_.addColumn(QStringLiteral("Caption"), ColType::String);
    itens_.addColumn(QStringLiteral("Nome"), ColType::String);
    itens_.addColumn(QStringLiteral("Marcado"), ColType::Integer);
    itens_.addColumn(QStringLiteral("Item"), ColType::Integer);
    // Must come after the columns of itens_ are added, since it fills them by name.
    Application::guarded([&] { ListaSituacoes(); });

    report::Report& r = relatorio_;
    paginaComum(r, QStringLiteral("Relatório de Cheques"), QPageLayout::Landscape);
    r.setData(qrRel_);
    r.title().bold().fontSize(11);
    r.title().calc([this](const report::PrintContext&) { return empresa_; }, 0, 0);
    r.title().calc([this](const report::PrintContext&) { return titulo_; }, 0, 0).top(6);
    // The filter line grows with the number of ticked situations and the periods, hence the wrap.
    r.title().calc([this](const report::PrintContext&) { return filtro_; }, 0, 0).top(12).right().size(9).wrap();
    r.title().line().atBottom();
    // The column with only a width is a gap: it keeps the right-aligned value apart from the
    // issuer's name.
    colunas(r, {{.titulo = QStringLiteral("Banco"), .campo = QStringLiteral("Banco"), .largura = 10},
                {.titulo = QStringLiteral("Agência"), .campo = QStringLiteral("Agencia"), .largura = 14},
                {.titulo = QStringLiteral("Conta"), .campo = QStringLiteral("Conta"), .largura = 18},
                {.titulo = QStringLiteral("Cheque"), .campo = QStringLiteral("Cheque"), .largura = 14},
                {.titulo = QStringLiteral("Emissão"), .campo = QStringLiteral("emissao"), .largura = 19, .formato = QStringLiteral("dd/mm/yyyy")},
                {.titulo = QStringLiteral("Vencimento"), .campo = QStringLiteral("Vencimento"), .largura = 20, .formato = QStringLiteral("dd/mm/yyyy")},
                {.titulo = QStringLiteral("Valor"), .campo = QStringLiteral("Valor"), .largura = 24, .formato = QStringLiteral("#,0.00;(#,0.00)"), .direita = true},
                {.largura = 1},
                {.titulo = QStringLiteral("Correntista"), .campo = QStringLiteral("Correntista"), .largura = 44, .quebra = true},
                {.titulo = QStringLiteral("Situação"), .campo = QStringLiteral("SituacaoCheque"), .largura = 24, .quebra = true},
                {.titulo = QStringLiteral("Destino"), .campo = QStringLiteral("Destino"), .largura = 44, .quebra = true},
                {.titulo = QStringLiteral("Observação"), .campo = QStringLiteral("Observacao"), .largura = 0, .quebra = true}});
    // by the client's code: two clients of one name keep their own totals and limits
    report::Group& cli = r.addGroup(QStringLiteral("CodCliente"));
    cli.keepTogether();
    cli.header().field(QStringLiteral("NomeCliente"), 0, 0).bold().size(9);
    report::Band& f = cli.footer();
    f.bold();
    f.line(0, 0);
    // The name is repeated from the header because the header is hidden when printing without
    // details, and this footer is then the client's only line.
    f.field(QStringLiteral("NomeCliente"), 0, 80).top(0.8).wrap();
    f.text(QStringLiteral("Nº de Cheques:"), 82, 24).right().top(0.8);
    f.count(107, 12).format(QStringLiteral("#,0")).right().top(0.8);
    f.text(QStringLiteral("Total:"), 121, 12).right().top(0.8);
    f.sum(QStringLiteral("Valor"), 134, 28).format(MascaraCliente).right().top(0.8);
    f.text(QStringLiteral("Limite:"), 164, 14).right().top(0.8);
    // The limit comes from the client's record, so it is the same on every row of the group and is
    // shown once, not summed.
    f.field(QStringLiteral("limite"), 179, 28).format(MascaraCliente).right().top(0.8);
    f.text(QStringLiteral("Saldo:"), 209, 14).right().top(0.8);
    // Worked out when the footer is printed, from this group's sum: a limit of 1000 with cheques
    // of 300 and 250 leaves 450.
    f.calc([](const report::PrintContext& c) {
        return LbSaldoClientePrint(c.field(QStringLiteral("limite")).asCurrency(), c.sum(QStringLiteral("Valor")));
    }, 224, 30).right().top(0.8);
    resumo(r, {{QStringLiteral("Nº de Cheques:"), false}, {QStringLiteral("Total:")}});
}

TFrRelChequesClienteAberto::~TFrRelChequesClienteAberto() = default;

// Rebuilds the widget and itens_ together. Each situation gets one row in both, and neither may be
// refilled or reordered alone, because MontarFiltroSituacoes finds the code through the row
// number.
void TFrRelChequesClienteAberto::ListaSituacoes()
{
    ui_->ClSituacoes->clear();
    auto* grupo = new QListWidgetItem(Situacoes, ui_->ClSituacoes);
    QFont f = grupo->font();
    f.setBold(true);
    grupo->setFont(f);
    // The heading can't be ticked, and the missing checkable flag is also how
    // MontarFiltroSituacoes tells it from a situation.
    grupo->setFlags(Qt::ItemIsEnabled);
    itens_.clear();
    Query& q = DM->QrAux;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral(" Select COD_SIT, DESC_SIT from SITCHEQUE order by DESC_SIT "));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString desc = q.field(QStringLiteral("DESC_SIT")).asString();
        const QString cod = q.field(QStringLiteral("COD_SIT")).asString();
        auto* item = new QListWidgetItem(desc + QStringLiteral(" - ") + cod, ui_->ClSituacoes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only the situation with code 1 starts ticked.
        item->setCheckState(cod == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        const int r = itens_.appendRow();
        itens_.setValue(r, QStringLiteral("Categoria"), Situacoes);
        itens_.setValue(r, QStringLiteral("Caption"), desc);
        itens_.setValue(r, QStringLiteral("Nome"), cod);
        itens_.setValue(r, QStringLiteral("Marcado"), 0);
        // The link between the two lists. The heading holds row 0, so the first situation is
        // stored with 1.
        itens_.setValue(r, QStringLiteral("Item"), ui_->ClSituacoes->row(item));
    }
    q.close();
}

// Shows the date edits of a period only while its box is ticked. Hidden edits keep their dates;
// the search goes by the box, so those dates have no effect until it is ticked again.
void TFrRelChequesClienteAberto::MostrarPeriodos()
{
    const bool venc = ui_->CbVencimentos->isChecked(), emi = ui_->CbEmissao->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->LbDeVencimento, ui_->DtIniVencimento, ui_->LbAteVencimento,
                                                      ui_->DtFimVencimento})
        w->setVisible(venc);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->LbDeEmissao, ui_->DtIniEmissao, ui_->LbAteEmissao, ui_->DtFimEmissao})
        w->setVisible(emi);
}

// Gathers the codes of the ticked situations into codigos_, starting afresh each time, and returns
// false when there are none.
bool TFrRelChequesClienteAberto::MontarFiltroSituacoes()
{
    codigos_.clear();
    for (int i = 0; i < ui_->ClSituacoes->count(); ++i) {
        const QListWidgetItem* item = ui_->ClSituacoes->item(i);
        if (!(item->flags() & Qt::ItemIsUserCheckable) || item->checkState() != Qt::Checked)
            continue;
        // The code is fetched from itens_ by row number, not cut out of the visible text, where a
        // description could itself contain " - ".
        const int r = itens_.locate(QStringLiteral("Item"), i);
        if (r >= 0)
            codigos_ << itens_.value(r, QStringLiteral("Nome")).toString();
    }
    return !codigos_.isEmpty();
}

// Needs codigos_ filled by MontarFiltroSituacoes. Builds the statement and, alongside it, the text
// in filtro_ that tells the reader which conditions were applied.
void TFrRelChequesClienteAberto::ListarCheques()
{
    filtro_.clear();
    Query& q = qrRel_;
    q.close();
    q.clearParams();
    // The left join keeps cheques that have no matching client, with the client's fields null. The
    // inner join drops a cheque whose situation is not in SitCheque.
    q.setSql(QStringLiteral(" SELECT p.nome AS NomeCliente, s.DESC_SIT AS SituacaoCheque, c.Nome AS Correntista, c.cod_sit, "
                            " c.Banco, c.Agencia, c.Conta, c.Cheque, c.Vencimento, c.Valor, c.Destino, c.Observacao, "
                            " c.emissao, p.limite, p.cod_cli AS CodCliente "
                            " FROM Cheque AS c LEFT JOIN Cliente AS p ON p.cod_cli = c.cod_cli "
                            " INNER JOIN SitCheque AS s ON s.COD_SIT = c.COD_SIT "));
    q.addLine(QStringLiteral(" WHERE c.cod_sit ") + emCodigos(q, codigos_));
    // Names the situations by code: with 1 and 3 ticked the text starts "Situações: 1, 3".
    filtro_ = QStringLiteral("Situações: ") + codigos_.join(QStringLiteral(", "));
    // One entry for each optional period. Both can be in the statement at once, so their parameter
    // names must differ.
    struct Filtro {
        QCheckBox* caixa;
        QDateEdit *ini, *fim;
        const char *coluna, *pIni, *pFim, *palavra;
    };
    for (const Filtro& f : {Filtro{ui_->CbVencimentos, ui_->DtIniVencimento, ui_->DtFimVencimento, "c.Vencimento", "DtIniVenc",
                                   "DtFimVenc", "vencimento"},
                            Filtro{ui_->CbEmissao, ui_->DtIniEmissao, ui_->DtFimEmissao, "c.emissao", "DtIniEmi", "DtFimEmi",
                                   "emitidos"}}) {
        if (!f.caixa->isChecked())
            continue;
        entreDatas(q, QString::fromLatin1(f.coluna), QString::fromLatin1(f.pIni), QString::fromLatin1(f.pFim), f.ini->date(),
                   f.fim->date());
        // Runs only for a ticked period, so the printed text and the conditions stay equal. Both
        // boxes ticked give the due period first, then the issue period.
        filtro_ += periodo(QString::fromLatin1(f.palavra), f.ini->date(), f.fim->date());
    }
    // The name puts the clients in reading order; the code after it keeps two clients of one name
    // from mixing their rows, which would split the groups made by CodCliente.
    q.addLine(QStringLiteral(" ORDER BY p.nome, p.cod_cli, c.Nome, c.Vencimento "));
    q.open();
}

// The common first half of printing and export. It returns true only with qrRel_ open and holding
// rows; in both other cases the user has already been told, so the callers just return.
bool TFrRelChequesClienteAberto::listar()
{
    if (!MontarFiltroSituacoes()) {
        Dialogs::showMessage(QStringLiteral("Marque pelo menos uma situação"));
        ui_->ClSituacoes->setFocus();
        return false;
    }
    ListarCheques();
    if (qrRel_.isEmpty()) {
        MsgNaoEncontrou();
        return false;
    }
    return true;
}

void TFrRelChequesClienteAberto::BuImprimirClick()
{
    if (!listar())
        return;
    empresa_ = empresa();
    titulo_ = QStringLiteral("Relatório de Cheques Pendentes");
    const bool detalhes = ui_->CbDetalhes->isChecked();
    // Without details only the client footers and the final summary carry the figures. The layout
    // is kept between prints, so visibility is set on each run, both ways; otherwise a print
    // without details would leave the next one without them too.
    relatorio_.detail().setVisible(detalhes);
    relatorio_.pageHeader().setVisible(detalhes);
    // Group 0 is the client's group, the only one this layout has.
    relatorio_.group(0).header().setVisible(detalhes);
    DM->ConfiguraRelatorio(relatorio_);
    relatorio_.print();
}

void TFrRelChequesClienteAberto::BuExcelClick()
{
    if (!listar())
        return;
    // the sheet has the listed columns, without the client's code that only breaks the groups
    MemTable folha;
    // The rows are read into memory first, so that columns and values can be copied by index.
    MemTable lidos;
    lidos.loadFrom(qrRel_);
    const int semCodigo = lidos.columnIndex(QStringLiteral("CodCliente"));
    for (int c = 0; c < lidos.columnCount(); ++c)
        if (c != semCodigo)
            folha.addColumn(lidos.column(c));
    for (int r = 0; r < lidos.rowCount(); ++r) {
        const int n = folha.appendRow();
        // d counts the columns written and falls one behind c once the code is skipped. The
        // statement gives fifteen columns with the code last, so fourteen are written, but the
        // copy works wherever the code stands.
        for (int c = 0, d = 0; c < lidos.columnCount(); ++c)
            if (c != semCodigo)
                folha.setValue(n, d++, lidos.value(r, c));
    }
    DM->GerarXLS(folha);
}

// What is left of the limit after the client's listed cheques. It turns negative when they exceed
// it: a limit of 1000 and a total of 1300 give minus 300, shown with a space after the sign.
QString TFrRelChequesClienteAberto::LbSaldoClientePrint(Currency limite, Currency total)
{
    return Formats::formatCurrency(QStringLiteral("#,0.00;- #,0.00"), limite - total);
}
