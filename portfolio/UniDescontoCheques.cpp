/*
 * Values a list of cheques for discount: from a base date and a rate it works out days, interest
 * and net value per cheque, saves the result and prints it grouped by client and base date. The
 * rows live in the table owned by the list helper, which the buttons, the grid and the report
 * share. prepararAbertura resets the form and empties that table, so rows have to be loaded after
 * it. A null interest marks a row as not yet valued, and Tag turns 1 once a save has written
 * something.
 */
#include "portfolio/UniDescontoCheques.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/Dialogs.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "core/FormPesquisa.h"
#include "ui_UniDescontoCheques.h"

#include <QPushButton>

using namespace DescontoCheque;

namespace {

// Section and key under which the last rate used is kept in the ini file; it is read when the form
// is prepared and written on each calculation.
const char* const Secao = "DescontoCheques";
const char* const Chave = "TaxaJuro";

// the list's own titles and formats (criarColunas)
const std::vector<FormPesquisa::ColunaGrade> Grade = {
    {.campo = "NomeCliente"},
    {.campo = "Correntista"},
    {.campo = "Banco"},
    {.campo = "Agencia"},
    {.campo = "Conta"},
    {.campo = "Numero"},
    {.campo = "Vencimento"},
    {.campo = "DataBaseDesconto"},
    {.campo = "DiasJuroDesconto"},
    {.campo = "Valor", .total = "EdTotalValor"},
    {.campo = "ValorJuroDesconto", .total = "EdTotalJuro"},
    {.campo = "ValorLiquidoDesconto", .total = "EdTotalLiquido"},
    {.campo = "LoteDesconto"},
};

const char* const Moeda = "#,0.00;-#,0.00";

// Each column starts one unit after the previous one ends: Correntista covers 0 to 38, so Ban
// starts at 39. Widening one means shifting those to its right.
const std::vector<FormPesquisa::ColunaRelatorio> ColunasRelatorio = {
    {.titulo = "Correntista", .campo = "Correntista", .x = 0, .largura = 38},
    {.titulo = "Ban", .campo = "Banco", .x = 39, .largura = 8},
    {.titulo = "Agência", .campo = "Agencia", .x = 48, .largura = 15},
    {.titulo = "Conta", .campo = "Conta", .x = 64, .largura = 18},
    {.titulo = "Cheque", .campo = "Numero", .x = 83, .largura = 14, .formato = "000000"},
    {.titulo = "Vencimento", .campo = "Vencimento", .x = 98, .largura = 20, .formato = "dd/mm/yyyy"},
    {.titulo = "Dias", .campo = "DiasJuroDesconto", .x = 119, .largura = 9, .direita = true},
    {.titulo = "Valor", .campo = "Valor", .x = 129, .largura = 20, .formato = Moeda, .direita = true},
    {.titulo = "Juro", .campo = "ValorJuroDesconto", .x = 150, .largura = 15, .formato = Moeda, .direita = true},
    {.titulo = "Líquido", .campo = "ValorLiquidoDesconto", .x = 166, .largura = 18, .formato = Moeda,
     .direita = true},
    {.titulo = "Lote", .campo = "LoteDesconto", .x = 185, .largura = 0, .direita = true},
};

} // namespace


// lista_ is created in the initialiser list because CdCheques() goes through it, and the body
// needs that table at once to create the columns the grid then names.
TFrDescontoCheque::TFrDescontoCheque(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrDescontoCheque>()), lista_(new FormPesquisa(this, QString()))
{
    ui_->setupUi(this);
    criarColunas(CdCheques());
    lista_->addGrid(ui_->DBGrid1, Grade, FormPesquisa::Ordenacao::Alterna);
    lista_->exibir();
    ui_->EdDataBase->setDate(Clock::today());
    ppMmTitulo = QStringList{QStringLiteral("Relação de Cheques para Desconto")};
    installConventions();

    Application::onClick(ui_->BuGerarValores, this, &TFrDescontoCheque::BuGerarValoresClick);
    Application::onClick(ui_->BuLimparDadosLote, this, &TFrDescontoCheque::BuLimparDadosLoteClick);
    Application::onClick(ui_->BuSalvarRelacao, this, &TFrDescontoCheque::BuSalvarRelacaoClick);
    Application::onClick(ui_->RzBitBtn1, this, &TFrDescontoCheque::RzBitBtn1Click);
    Application::onClick(ui_->BuImprimir, this, &TFrDescontoCheque::BuImprimirClick);
    connect(ui_->BuCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { reject(); });
}

TFrDescontoCheque::~TFrDescontoCheque() = default;

MemTable& TFrDescontoCheque::CdCheques()
{
    return lista_->lista();
}

// Saving stays disabled until a calculation values at least one row. The rate comes back from the
// ini file, or 0 when none was stored, and the list's sort order is dropped along with its rows.
void TFrDescontoCheque::prepararAbertura(const QStringList& titulo)
{
    Tag = 0;
    ui_->EdDataBase->setDate(Clock::today());
    ui_->BuSalvarRelacao->setEnabled(false);
    const Currency taxa = Currency::parse(DM->ArqIni.readString(QLatin1String(Secao), QLatin1String(Chave),
                                                                QStringLiteral("0")));
    ui_->EdTaxaJuro->setText(Formats::formatCurrency(QStringLiteral(",0.00"), taxa));
    ppMmTitulo = titulo;
    CdCheques().clear();
    lista_->limparOrdenacao();
    lista_->exibir();
}

void TFrDescontoCheque::FormShow()
{
    ui_->EdNroLote->clear();
    lista_->exibir();
}

// Tests for null, not zero, so a cheque whose interest came out as 0.00 still counts as valued.
bool TFrDescontoCheque::valorada(int row) const
{
    return !lista_->lista().field(row, QStringLiteral("ValorJuroDesconto")).isNull();
}

// Values just the rows still without interest. After changing the rate or base date, rows already
// valued keep their old figures until BuLimparDadosLoteClick empties them. The rate is stored even
// when no row needs a value.
void TFrDescontoCheque::BuGerarValoresClick()
{
    const Currency taxa = Currency::parse(ui_->EdTaxaJuro->text());
    DM->ArqIni.writeString(QLatin1String(Secao), QLatin1String(Chave), taxa.toPlainString());
    ui_->EdTaxaJuro->setText(Formats::formatCurrency(QStringLiteral(",0.00"), taxa));
    const QDate base = ui_->EdDataBase->date();
    MemTable& cd = CdCheques();
    for (int r = 0; r < cd.rowCount(); ++r) {
        if (valorada(r))
            continue;   // valued rows keep their values
        ui_->BuSalvarRelacao->setEnabled(true);
        const QDate venc = cd.field(r, QStringLiteral("Vencimento")).asDate();
        // Days run from the base date to the due date: 10 March to 9 April gives 30. A cheque due
        // before the base date gives a negative count, which is passed on as it is.
        const int dias = int(base.daysTo(venc));
        const Currency valor = cd.field(r, QStringLiteral("Valor")).asCurrency();
        const Currency juro = CalcularJuroDesconto(valor, taxa, dias);
        cd.setValue(r, QStringLiteral("DataBaseDesconto"), base);
        cd.setValue(r, QStringLiteral("TaxaDesconto"), QVariant::fromValue(taxa));
        cd.setValue(r, QStringLiteral("DiasJuroDesconto"), dias);
        cd.setValue(r, QStringLiteral("ValorJuroDesconto"), QVariant::fromValue(juro));
        // Net is face value less interest: 1000.00 with interest of 20.00 leaves 980.00.
        cd.setValue(r, QStringLiteral("ValorLiquidoDesconto"), QVariant::fromValue(valor - juro));
    }
    // Keeps the user on the current row; a negative index, meaning no current row, falls back to
    // the first.
    lista_->exibir(lista_->linhaAtual() < 0 ? 0 : lista_->linhaAtual());
}

// Setting the interest back to null is what makes valorada false again, so the next calculation
// takes these rows. Only the table in memory changes here, and LoteDesconto keeps its value.
void TFrDescontoCheque::BuLimparDadosLoteClick()
{
    if (!ConfirmaAlteracao())
        return;
    MemTable& cd = CdCheques();
    for (int r = 0; r < cd.rowCount(); ++r)
        for (const char* c : {"DataBaseDesconto", "TaxaDesconto", "DiasJuroDesconto", "ValorJuroDesconto",
                              "ValorLiquidoDesconto"})
            cd.setValue(r, QLatin1String(c), QVariant());
    lista_->exibir(0);
}

// The permission is checked before anything is written. Tag becomes 1 only if salvar reports at
// least one cheque written, and a later save that writes none doesn't set it back.
void TFrDescontoCheque::BuSalvarRelacaoClick()
{
    if (!DM->CHEA_USU) {
        Dialogs::messageDlg(QStringLiteral("Usuário sem permissão para alterar cheques."), Dlg::Warning, Dlg::Ok);
        return;
    }
    const Gravacao g = salvar(CdCheques());
    if (g.gravados > 0)
        Tag = 1;
    lista_->exibir(lista_->linhaAtual() < 0 ? 0 : lista_->linhaAtual());
}

void TFrDescontoCheque::RzBitBtn1Click()
{
    bool ok = false;
    const int lote = ui_->EdNroLote->text().trimmed().toInt(&ok);
    // toInt fails on empty text, on "12a" and on numbers too large for an int; "0" converts but is
    // stopped by the lower limit. The current list is untouched in these cases.
    if (!ok || lote < 1) {
        Dialogs::showMessage(QStringLiteral("Informe o número do lote"));
        ui_->EdNroLote->setFocus();
        return;
    }
    ui_->BuSalvarRelacao->setEnabled(false);
    // The title lines described the previous list, so they are dropped before the lot's cheques
    // replace it.
    ppMmTitulo.clear();
    MemTable& cd = CdCheques();
    cd.clear();
    lista_->limparOrdenacao();
    DescontoCheque::carregarLote(cd, lote);
    lista_->exibir(0);
}

// The report is built on first use and kept, so later prints reuse the same layout.
report::Report& TFrDescontoCheque::relatorio()
{
    if (!relatorio_)
        montarRelatorio();
    return *relatorio_;
}

void TFrDescontoCheque::montarRelatorio()
{
    relatorio_ = lista_->novoRelatorio(
        QStringLiteral("Relação de Cheques"),
        [this](const report::PrintContext&) { return ppMmTitulo.join(QLatin1Char('\n')); }, ColunasRelatorio);
    report::Report& r = *relatorio_;
    // The client group is added first and the base date group second, so dates nest inside
    // clients. BuImprimirClick sorts by the same two fields in the same order; change both
    // together.
    auto& cli = r.addGroup(QStringLiteral("NomeCliente")).keepTogether();
    cli.header().text(QStringLiteral("Cliente:"), 0, 16).bold();
    cli.header().field(QStringLiteral("NomeCliente"), 17, 120).bold();
    auto& base = r.addGroup(QStringLiteral("DataBaseDesconto")).keepTogether();
    base.header().text(QStringLiteral("Data Base"), 5, 18);
    base.header().field(QStringLiteral("DataBaseDesconto"), 24, 22).format(QStringLiteral("dd/mm/yyyy"));
    base.header().text(QStringLiteral("Taxa de Juro"), 50, 22);
    base.header().field(QStringLiteral("TaxaDesconto"), 73, 20).format(QStringLiteral("#,0.00;-#,0.00"));
    // The closing band counts the cheques and sums value, interest and net. Its texts and figures
    // share one line, placed by hand below the rule.
    report::Band& s = r.summary();
    s.line();
    s.text(QStringLiteral("Número de Cheques"), 0, 40).top(1).bold();
    s.count(41, 15).format(QStringLiteral("#,0;-#,0")).top(1);
    s.text(QStringLiteral("Valor Total"), 58, 22).top(1).bold();
    s.sum(QStringLiteral("Valor"), 80, 28).format(QStringLiteral("$#,0.00;-$#,0.00")).top(1).right();
    s.text(QStringLiteral("Juro"), 110, 9).top(1).bold();
    s.sum(QStringLiteral("ValorJuroDesconto"), 119, 28).format(QStringLiteral("$#,0.00;-$#,0.00")).top(1).right();
    s.text(QStringLiteral("Líquido"), 149, 14).top(1).bold();
    s.sum(QStringLiteral("ValorLiquidoDesconto"), 163, 0).format(QStringLiteral("$#,0.00;-$#,0.00")).top(1).right();
}

void TFrDescontoCheque::BuImprimirClick()
{
    MemTable& cd = CdCheques();
    // Brings together the rows of each group before printing: with clients in the order A, B, A,
    // the cheques of A would otherwise be split around those of B. This reorders the form's own
    // table, hence the refresh from the first row.
    cd.sort({{cd.columnIndex(QStringLiteral("NomeCliente")), false},
             {cd.columnIndex(QStringLiteral("DataBaseDesconto")), false}});
    lista_->exibir(0);
    report::Report& r = relatorio();
    DM->ConfiguraRelatorio(r);
    r.print();
}
