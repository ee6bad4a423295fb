/*
 * Runs the cash book window around ListarMovimentos, which turns the filter boxes into a query,
 * loads its rows into CdLista and refreshes the grid, the totals, the balances and the title. The
 * entry, exit, transfer and edit handlers open another form modally and then list again, so the
 * window follows the database. The printed statement makes no query of its own: it takes a sorted
 * copy of CdLista and the balance texts left by the last listing.
 */
#include "cashbook/MovContas.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/db/MemTableModel.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/ValueCombo.h"
#include "base/ui/CaixaTotal.h"
#include "cashbook/CamposCaixa.h"
#include "cashbook/MovimentosCaixa.h"
#include "cashbook/UnCadCaixa.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "ui_MovContas.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

const QColor Azul(0, 0, 255);
const QColor Vermelho(255, 0, 0);

// Receipts in blue, expenses in red.
class PinturaLista : public QStyledItemDelegate {
public:
    PinturaLista(MemTable* t, QObject* parent) : QStyledItemDelegate(parent), t_(t) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // The cast holds only while this delegate sits on a grid whose model is a MemTableModel.
        // Positions in the grid differ from those in the table because of the hidden columns,
        // hence the mapping before t_ is asked.
        auto* m = static_cast<const MemTableModel*>(i.model());
        const int c = m->tableColumn(i.column());
        if (c < 0)
            return;
        const QString& nome = t_->column(c).name;
        if (nome.compare(QLatin1String("VLRENTRADA"), Qt::CaseInsensitive) == 0)
            o->palette.setColor(QPalette::Text, Azul);
        else if (nome.compare(QLatin1String("VLRSAIDA"), Qt::CaseInsensitive) == 0)
            o->palette.setColor(QPalette::Text, Vermelho);
    }

private:
    // Borrowed: the table is a member of the form that creates the delegate.
    MemTable* t_;
};

} // namespace

TFrMovContas::TFrMovContas(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrMovContas>())
{
    ui_->setupUi(this);
    ui_->RzDBGrid1->setTable(&CdLista);
    ui_->RzDBGrid1->setItemDelegate(new PinturaLista(&CdLista, ui_->RzDBGrid1));
    // The amount is rewritten as money when the user leaves the box, and ListarMovimentos parses
    // that text again. A blank box stays blank.
    connect(ui_->EdValor, &QLineEdit::editingFinished, this, [this] {
        if (!ui_->EdValor->text().trimmed().isEmpty())
            ui_->EdValor->setText(
                Formats::formatCurrency(QStringLiteral(",0.00;(,0.00)"), Currency::parse(ui_->EdValor->text())));
    });
    CaixaTotal::pinta(ui_->EdTotalReceita, Azul);
    CaixaTotal::pinta(ui_->EdTotalDespesa, Vermelho);

    Application::onClick(ui_->AdvGlowButton4, this, &TFrMovContas::ListarMovimentos);
    Application::onClick(ui_->BuEntrada, this, &TFrMovContas::BuEntradaClick);
    Application::onClick(ui_->BuSaida, this, &TFrMovContas::BuSaidaClick);
    Application::onClick(ui_->BuTransferencia, this, &TFrMovContas::BuTransferenciaClick);
    Application::onClick(ui_->AdvGlowButton1, this, &TFrMovContas::ExtratoClick);
    Application::onClick(ui_->BuImprReceitasDespesas, this, &TFrMovContas::BalanceteClick);
    Application::onClick(ui_->BuCadastraCaixa, this, &TFrMovContas::BuCadastraCaixaClick);
    Application::onClick(ui_->BuImportarArquivo, this, &TFrMovContas::BuImportarArquivoClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { close(); });
    Application::connectGuarded(ui_->RzDBGrid1, &QAbstractItemView::doubleClicked, this, &TFrMovContas::AlterarMovimento);
    // A header section counts the columns on screen, so it is mapped to the table's column before
    // its name goes to OrdenarPor.
    connect(ui_->RzDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        Application::guarded([&] {
            const int c = ui_->RzDBGrid1->memModel()->tableColumn(secao);
            if (c >= 0)
                OrdenarPor(CdLista.column(c).name);
        });
    });

    // once: the period stays as the user leaves it between showings
    ui_->EdHis->clear();
    ui_->EdValor->clear();
    // Both ends belong to the period, so it opens with eight days: on the 8th it runs from the 1st
    // to the 8th.
    ui_->DtIni->setDate(Clock::today().addDays(-7));
    ui_->DtFim->setDate(Clock::today());
    installConventions();
}

TFrMovContas::~TFrMovContas() = default;

void TFrMovContas::FormShow()
{
    // the forms of later work open by name, once they are part of the build
    ui_->BuImprReceitasDespesas->setEnabled(Forms::isRegistered(QStringLiteral("TFrRelBalancete")));
    ui_->BuImportarArquivo->setEnabled(Forms::isRegistered(QStringLiteral("TFrImportaArquivo")));
    // The registers are filled in before the listing, which reads the combo's value for its
    // filter.
    ListaCaixas();
    ListarMovimentos();
    ui_->CbCaixa->setFocus();
}

bool TFrMovContas::FormKeyDown(QWidget* focused, QKeyEvent* event)
{
    // A plain E on the grid is taken here even when there is no row to edit; every other key goes
    // on to the base form.
    if (focused == ui_->RzDBGrid1 && (event->key() == Qt::Key_E) && event->modifiers() == Qt::NoModifier) {
        if (QrLista.isOpen() && !CdLista.isEmpty())
            Application::guarded([this] { AlterarMovimento(); });
        return true;
    }
    return Form::FormKeyDown(focused, event);
}

void TFrMovContas::ListaCaixas()
{
    CamposCaixa::filtroCaixas(ui_->CbCaixa);
}

Currency TFrMovContas::CalcularSaldoAnterior()
{
    // A query of its own, because saldoAnterior closes and refills the one it gets, while QrLista
    // has to stay open under the list.
    Query q;
    return MovimentosCaixa::saldoAnterior(q, ui_->CbCaixa->value().toInt(), ui_->DtIni->date());
}

void TFrMovContas::mostraSaldo(QLineEdit* e, Currency v)
{
    e->setText(MovimentosCaixa::textoSaldo(v));
    // Zero counts as positive here: only a balance below zero turns red.
    CaixaTotal::pinta(e, v < Currency() ? Vermelho : Azul);
}

void TFrMovContas::ListarMovimentos()
{
    // The rows go before their query closes, since the list may show them only while it is open.
    CdLista.clear();
    QrLista.close();
    MovimentosCaixa::Filtro f;
    // A combo value that is empty or no number becomes 0, which the filter takes as every
    // register.
    f.caixa = ui_->CbCaixa->value().toInt();
    f.inicio = ui_->DtIni->date();
    f.fim = ui_->DtFim->date();
    f.historico = ui_->EdHis->text();
    // Only an amount above zero narrows the list; prepararListagem leaves the condition out for 0
    // or less.
    f.valor = Currency::parse(ui_->EdValor->text());
    MovimentosCaixa::prepararListagem(QrLista, f);
    QrLista.open();

    CdLista.clearColumns();
    CdLista.loadFrom(QrLista);   // the query stays open while the list shows its rows
    // Everything is hidden first and only the columns named below come back. The keys and codes
    // stay in the table unseen: AlterarMovimento and OrdenarPor need ID_MOVCONTAS, and the
    // statement groups by COD_CAIXA.
    for (int i = 0; i < CdLista.columnCount(); ++i)
        CdLista.column(i).visible = false;
    // Sets only how a column looks; its place on screen follows the SELECT of prepararListagem. A
    // name the query does not return is passed over silently.
    auto mostra = [this](const char* nome, const QString& titulo, int largura, const QString& formato = {}) {
        if (MemColumn* c = CdLista.columnByName(QLatin1String(nome))) {
            c->visible = true;
            c->title = titulo;
            c->width = largura;
            c->displayFormat = formato;
        }
    };
    mostra("DTACONTA", QStringLiteral("Data"), 12, QStringLiteral("dd/mm/yyyy"));
    mostra("DESC_CDC", QStringLiteral("Conta"), 20);
    mostra("HISTORICO", QStringLiteral("Histórico"), 30);
    mostra("NRODOCUMENTO", QStringLiteral("Documento"), 12);
    mostra("VLRENTRADA", QStringLiteral("Receita"), 13, QStringLiteral("R$ ,0.00"));
    mostra("VLRSAIDA", QStringLiteral("Despesa"), 13, QStringLiteral("R$ ,0.00"));
    mostra("Obs", QStringLiteral("Obs"), 20);
    mostra("DESC_CAIXA", QStringLiteral("Caixa"), 16);
    mostra("NOME_USU", QStringLiteral("Usuário"), 12);
    ui_->RzDBGrid1->reload();

    // Receipts and expenses are summed over the loaded rows, so the history and value filters
    // shape them, while the earlier balance ignores both. With 100 before the period and listed
    // rows of 30 in and 10 out, the period shows 20 and the final balance 120.
    MovimentosCaixa::Saldos s;
    s.anterior = CalcularSaldoAnterior();
    s.receitas = TotalReceita();
    s.despesas = TotalDespesa();
    ui_->EdTotalReceita->setText(Formats::money(s.receitas));
    ui_->EdTotalDespesa->setText(Formats::money(s.despesas));
    mostraSaldo(ui_->EdSaldoAnterior, s.anterior);
    mostraSaldo(ui_->EdSaldoPdo, s.periodo());
    mostraSaldo(ui_->EdSaldoFinal, s.final());
    // Kept for montarExtrato, so the paper carries the same balance texts as the window.
    ppLbSaldoAnterior = ui_->EdSaldoAnterior->text();
    ppLbSaldoPeriodo = ui_->EdSaldoPdo->text();
    ppLbSaldoFinal = ui_->EdSaldoFinal->text();
    // The title uses the dates held in f, the very ones the query ran with.
    ui_->GbLanc->setTitle(MovimentosCaixa::titulo(ui_->CbCaixa->currentText(), f.inicio, f.fim));
}

void TFrMovContas::OrdenarPor(const QString& coluna)
{
    if (!QrLista.isOpen())
        return;
    const int c = CdLista.columnIndex(coluna);
    const int id = CdLista.columnIndex(QStringLiteral("ID_MOVCONTAS"));
    if (c < 0)
        return;
    // The movement key breaks ties, so rows with equal values keep a fixed order. Only the rows in
    // memory are sorted: the next ListarMovimentos brings back the order by date.
    CdLista.sort({{c, false}, {id, false}});
    ui_->RzDBGrid1->reload();
}

// Opens an entry form found by its class name, so this window needs no header of it. Both tags are
// set before the form is shown; chave is 0 for a new movement and the ID_MOVCONTAS of the row when
// one is edited. If no form answers to the name nothing opens, and the caller still lists again.
void TFrMovContas::abrirLancamento(const char* classe, int tipo, int chave)
{
    Form* f = Forms::get(QString::fromLatin1(classe));
    if (!f)
        return;
    // the movement type in the Tag of the form's type combo, the key in its own Tag
    if (QWidget* cb = f->findChild<QWidget*>(QStringLiteral("CbTipo")))
        cb->setProperty("Tag", tipo);
    f->Tag = chave;
    Forms::showModal(*f);
}

void TFrMovContas::BuEntradaClick()
{
    // With the cash closed the user gets the message and no form opens; the exit and transfer
    // buttons follow the same rule.
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    abrirLancamento("TFrMovLanc", 1, 0);
    // Listed again whether or not something was saved, as the outcome of the form is not asked
    // for.
    ListarMovimentos();
}

void TFrMovContas::BuSaidaClick()
{
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    abrirLancamento("TFrMovLanc", 2, 0);
    ListarMovimentos();
}

void TFrMovContas::BuTransferenciaClick()
{
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    abrirLancamento("TFrMovTransferencia", 2, 0);
    ListarMovimentos();
}

void TFrMovContas::AlterarMovimento()
{
    const int linha = ui_->RzDBGrid1->currentRecord();
    if (linha < 0)
        return;
    // The key is read before the form opens, because the listing afterwards rebuilds the rows and
    // a record number may then mean another movement.
    const int id = CdLista.value(linha, QStringLiteral("ID_MOVCONTAS")).toInt();
    abrirLancamento("TFrMovLanc", 2, id);
    ListarMovimentos();
    // The row is found again by its key. It may be gone, for instance when its new date falls
    // outside the period; the grid's current record is then left alone.
    const int volta = CdLista.locate(QStringLiteral("ID_MOVCONTAS"), id);
    if (volta >= 0)
        ui_->RzDBGrid1->setCurrentRecord(volta);
}

void TFrMovContas::BuCadastraCaixaClick()
{
    Forms::showModal(Forms::get<TFrCadCaixa>());
    // Registers may have been added or renamed in that form, so the combo is filled again.
    ListaCaixas();
    ui_->CbCaixa->setFocus();
}

void TFrMovContas::BalanceteClick()
{
    Form* f = Forms::get(QStringLiteral("TFrRelBalancete"));
    if (!f)
        return;
    // The report form starts with the period on screen. The date boxes are looked up by name, and
    // one that is not found is simply skipped.
    if (auto* d = f->findChild<QDateEdit*>(QStringLiteral("DtIni")))
        d->setDate(ui_->DtIni->date());
    if (auto* d = f->findChild<QDateEdit*>(QStringLiteral("DtFim")))
        d->setDate(ui_->DtFim->date());
    Forms::showModal(*f);
}

void TFrMovContas::BuImportarArquivoClick()
{
    Form* f = Forms::get(QStringLiteral("TFrImportaArquivo"));
    if (!f)
        return;
    // The callback works on the import form after it closes. A Tag of 1 makes this window take
    // over the register and the period of the import; with another value the filters and the list
    // stay as they were.
    Forms::showModal(*f, [this](Form& fechado) {
        if (fechado.Tag != 1)
            return;
        if (auto* cb = fechado.findChild<ValueCombo*>(QStringLiteral("CbCaixa")))
            ui_->CbCaixa->setValue(cb->value());
        ui_->DtIni->setDate(fechado.property("DataInicial").toDateTime().date());
        ui_->DtFim->setDate(fechado.property("DataFinal").toDateTime().date());
        // The history and value filters are lifted, or they could hide movements of the imported
        // period; "0,00" means no value condition.
        ui_->EdHis->clear();
        ui_->EdValor->setText(QStringLiteral("0,00"));
        ListarMovimentos();
    });
}

void TFrMovContas::montarExtrato(report::Report& r, MemTable& linhas)
{
    // Negative amounts print in parentheses, both in the rows and in the sums.
    const QString valor = QStringLiteral("$#,0.00;($#,0.00)");
    r.setDocumentName(QStringLiteral("Extrato"));
    r.setMargins(6.35);
    r.setData(linhas);
    auto& t = r.title();
    t.line();
    t.text(QStringLiteral("Extrato"), 0).center().size(16).top(1);
    auto& cab = r.pageHeader();
    cab.bold().fontSize(9);
    cab.line();
    cab.text(QStringLiteral("Data"), 0, 15).top(1);
    cab.text(QStringLiteral("Histórico"), 16, 62).top(1);
    cab.text(QStringLiteral("Documento"), 79, 25).top(1);
    // The offsets 105 and 130 return in the detail fields and in the footer sums; the three places
    // must change together or the amounts leave their headings.
    cab.text(QStringLiteral("Entrada"), 105, 24).right().top(1);
    cab.text(QStringLiteral("Saída"), 130, 24).right().top(1);
    cab.text(QStringLiteral("Conta"), 156, 0).top(1);
    cab.line().atBottom();
    // one group per register (its code, so two registers of one name stay apart)
    auto& g = r.addGroup(QStringLiteral("COD_CAIXA"));
    g.header().field(QStringLiteral("DESC_CAIXA"), 0, 120).bold().size(10);
    auto& d = r.detail();
    d.fontSize(8);
    d.field(QStringLiteral("DTACONTA"), 0, 15).format(QStringLiteral("dd/mm/yy"));
    d.field(QStringLiteral("HISTORICO"), 16, 62).wrap();
    d.field(QStringLiteral("NRODOCUMENTO"), 79, 25);
    // A zero amount is left blank, so a plain receipt shows nothing under "Saída" and an expense
    // nothing under "Entrada".
    d.field(QStringLiteral("VLRENTRADA"), 105, 24).format(valor).right().blankWhenZero();
    d.field(QStringLiteral("VLRSAIDA"), 130, 24).format(valor).right().blankWhenZero();
    d.field(QStringLiteral("DESC_CDC"), 156, 0);
    d.line().atBottom().dotted().color(Qt::gray);
    auto& rod = g.footer();
    rod.fontSize(8).bold();
    rod.sum(QStringLiteral("VLRENTRADA"), 105, 24).format(valor).right();
    rod.sum(QStringLiteral("VLRSAIDA"), 130, 24).format(valor).right();
    rod.text(QStringLiteral("Saldo Anterior:"), 105, 30).top(5);
    // This and the next two balances are the texts saved by ListarMovimentos, not sums over
    // linhas, so a listing must have run before the report is built.
    rod.text(ppLbSaldoAnterior, 140, 40).right().top(5);
    rod.text(QStringLiteral("Saldo Período:"), 105, 30).top(9);
    rod.text(ppLbSaldoPeriodo, 140, 40).right().top(9);
    rod.text(QStringLiteral("Saldo Final:"), 105, 30).top(13);
    rod.text(ppLbSaldoFinal, 140, 40).right().top(13);
    auto& pe = r.pageFooter();
    pe.fontSize(8);
    pe.printDateTime(0, 60);
    pe.pageOfPages(140, 0).right();
}

void TFrMovContas::ExtratoClick()
{
    if (CdLista.isEmpty()) {
        Dialogs::showMessage(QStringLiteral("Não tem lançamentos"));
        return;
    }
    // by register, date and key, so every register is one group
    MemTable linhas = CdLista;
    // Sorting a copy leaves the grid in the order the user chose. The name puts the registers in
    // alphabetical order and the code after it keeps two of the same name apart; without the code
    // their rows would mix by date, and the group on COD_CAIXA would break again and again.
    linhas.sort({{linhas.columnIndex(QStringLiteral("DESC_CAIXA")), false},
                 {linhas.columnIndex(QStringLiteral("COD_CAIXA")), false},
                 {linhas.columnIndex(QStringLiteral("DTACONTA")), false},
                 {linhas.columnIndex(QStringLiteral("ID_MOVCONTAS")), false}});
    report::Report r;
    montarExtrato(r, linhas);
    DM->ConfiguraRelatorio(r);
    r.print();
}
