/*
 * Builds the trial balance in memory and shows, prints or exports it. A listing loads the chart of
 * accounts into contas_, sums the movements before the period and then those within it, carries
 * the sums up to the parent accounts and copies the accounts with something to show into CdContas.
 * The grid, the report and the spreadsheet are fed from CdContas, so they present what the last
 * listing left and run no query of their own. The steps of a listing must keep their order, since
 * they share contas_ and its two indexes, which are filled only while it runs.
 */
#include "cashbook/UnRelBalancete.h"

#include "base/Clock.h"
#include "base/db/MemTableModel.h"
#include "base/db/Query.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/ProgressoQt.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/CamposCaixa.h"
#include "cashbook/MascaraPlanoConta.h"
#include "core/UnDm.h"
#include "ui_UnRelBalancete.h"

#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

// The order by mask is also the order of the finished list: contas_ keeps it and
// ExcluirContasZeradas copies it unchanged.
const char* const SqlContas =
    " SELECT COD_CDC, MASC_CDC, DESC_CDC, NIVEL_CDC FROM PLANOCONTAS ORDER BY MASC_CDC ";

// "$#,0.00;($#,0.00)": the currency sign spelled out, so the negative section holds
const char* const Valor = "'R$ '#,0.00;('R$ '#,0.00)";

// accounts of the first level in bold
class NivelDelegate : public QStyledItemDelegate {
public:
    NivelDelegate(const MemTable& t, QObject* parent) : QStyledItemDelegate(parent), t_(t) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // The view's row is used directly as the table's row. The count is tested first because
        // the grid can still hold the rows of the last list while CdContas is being cleared and
        // refilled.
        if (i.row() < t_.rowCount() && t_.field(i.row(), QStringLiteral("Nivel")).asInteger() == 1)
            o->font.setBold(true);
    }

private:
    // Held by reference, so the delegate follows each new listing without being told; the table
    // has to exist for as long as the grid paints.
    const MemTable& t_;
};

} // namespace

TFrRelBalancete::TFrRelBalancete(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrRelBalancete>())
{
    ui_->setupUi(this);
    setFreeOnClose(true);
    // ExcluirContasZeradas writes these columns by position, from 0 for Cod to 7 for Nivel, so a
    // column added or moved here changes the numbers there.
    CdContas.addColumn(QStringLiteral("Cod"), ColType::Integer, QStringLiteral("Código"), 7);
    CdContas.addColumn(QStringLiteral("masc"), ColType::String, QStringLiteral("Cod Plano"), 12);
    CdContas.addColumn(QStringLiteral("conta"), ColType::String, QStringLiteral("Descrição da Conta"), 44);
    const QString dinheiro = QStringLiteral("R$ ,0.00;-R$ ,0.00");
    CdContas.addColumn(QStringLiteral("SaldoAnterior"), ColType::Money, QStringLiteral("Saldo Anterior"), 17, dinheiro);
    CdContas.addColumn(QStringLiteral("Entradas"), ColType::Money, QString(), 17, dinheiro);
    CdContas.addColumn(QStringLiteral("Saida"), ColType::Money, QStringLiteral("Saídas"), 17, dinheiro);
    CdContas.addColumn(QStringLiteral("Saldo"), ColType::Money, QStringLiteral("Saldo Atual"), 17, dinheiro);
    CdContas.addColumn(QStringLiteral("Nivel"), ColType::Integer);
    ui_->DBGrid1->setTable(&CdContas);
    ui_->DBGrid1->setItemDelegate(new NivelDelegate(CdContas, ui_->DBGrid1));
    // Nivel has to stay in the table because NivelDelegate reads it to choose the bold rows;
    // hiding it concerns the grid alone.
    ui_->DBGrid1->setColumnHidden(ui_->DBGrid1->memModel()->viewColumn(QStringLiteral("Nivel")), true);

    // created: the first of this month to today; the opener then gives its own
    const QDate hoje = Clock::today();
    ui_->DtIni->setDate(QDate(hoje.year(), hoje.month(), 1));
    ui_->DtFim->setDate(hoje);

    relatorio_ = std::make_unique<report::Report>();
    report::Report& r = *relatorio_;
    r.setDocumentName(QStringLiteral("Balancete"));
    r.setData(CdContas);
    r.setMargins(6.35);
    r.setFont(QStringLiteral("DejaVu Sans"), 8);
    r.title().line();
    r.title().text(QStringLiteral("Balancete"), 0, 0).size(16).center().top(2);
    report::Band& h = r.pageHeader();
    h.bold().fontSize(9);
    h.line();
    h.text(QStringLiteral("Cod"), 0, 20).top(1);
    h.text(QStringLiteral("Conta"), 21, 66).top(1);
    h.text(QStringLiteral("Saldo Anterior"), 88, 28).top(1);
    h.text(QStringLiteral("Entradas"), 117, 26).right().top(1);
    h.text(QStringLiteral("Saídas"), 144, 26).right().top(1);
    h.text(QStringLiteral("Saldo Final"), 171, 0).right().top(1);
    h.line().atBottom();
    report::Band& d = r.detail();
    d.fontSize(8);
    // The position and width of each field repeat those of its title in the page header, such as
    // 117 and 26 for Entradas. A column moved here must be moved there too, or titles and amounts
    // no longer line up.
    d.field(QStringLiteral("masc"), 0, 20).wrap();
    d.field(QStringLiteral("conta"), 21, 66).wrap();
    // An account is listed as soon as one of its amounts is not zero, so the others can be zero on
    // the same row; those print as blanks.
    d.field(QStringLiteral("SaldoAnterior"), 88, 28).format(Valor).right().blankWhenZero();
    d.field(QStringLiteral("Entradas"), 117, 26).format(Valor).right().blankWhenZero();
    d.field(QStringLiteral("Saida"), 144, 26).format(Valor).right().blankWhenZero();
    d.field(QStringLiteral("Saldo"), 171, 0).format(Valor).right().blankWhenZero();
    d.line().atBottom().dotted().color(Qt::gray);
    r.pageFooter().printDateTime(0, 60);
    r.pageFooter().pageOfPages(150, 0).right();

    Application::onClick(ui_->BuListar, this, &TFrRelBalancete::BuListarClick);
    Application::onClick(ui_->BuVisualizar, this, &TFrRelBalancete::BuVisualizarClick);
    Application::onClick(ui_->BuExcel, this, &TFrRelBalancete::BuExcelClick);
    Application::onClick(ui_->BuFechar, this, &TFrRelBalancete::BuFecharClick);
    installConventions();
}

TFrRelBalancete::~TFrRelBalancete() = default;

// Showing the form refills the register list but runs no listing; the bar is hidden here because
// it belongs to a running listing.
void TFrRelBalancete::FormShow()
{
    ui_->RzProgressBar1->hide();
    ListaCaixas();
    ui_->CbCaixa->setFocus();
}

void TFrRelBalancete::ListaCaixas()
{
    CamposCaixa::filtroCaixas(ui_->CbCaixa);
}

void TFrRelBalancete::BuListarClick()
{
    Listar();
}

void TFrRelBalancete::Listar()
{
    // no user input runs between the steps (the bar repaints only), and after
    // an error the buttons come back, the bar hides and no half list is left
    struct Etapas {
        // A local struct has no access to the form's own this, so it carries a reference to reach
        // the members it restores.
        TFrRelBalancete& f;
        ProgressoQt progresso;
        bool concluido = false;
        explicit Etapas(TFrRelBalancete& form) : f(form), progresso(form.ui_->RzProgressBar1)
        {
            f.ui_->BuVisualizar->setEnabled(false);
            f.ui_->BuExcel->setEnabled(false);
            f.ui_->RzProgressBar1->show();
            // Four steps, matching the avanco calls 1 to 4 below; a step added to the listing
            // changes both.
            progresso.inicio(4);
        }
        // Runs on a normal end and also when a query throws. The working accounts and their
        // indexes are dropped in both cases, while CdContas is emptied only if concluido was not
        // reached.
        ~Etapas()
        {
            f.contas_.clear();
            f.porCodigo_.clear();
            f.porMascara_.clear();
            if (!concluido) {
                f.CdContas.clear();
                f.ui_->DBGrid1->reload();
            }
            progresso.fim();
            f.ui_->RzProgressBar1->hide();
            f.ui_->BuVisualizar->setEnabled(true);
            f.ui_->BuExcel->setEnabled(true);
        }
    } etapas(*this);
    // the grid stays still, on the last list, until the new one is whole
    CarregarContas();
    etapas.progresso.avanco(1);
    CalcularSaldosAnteriores();
    etapas.progresso.avanco(2);
    CalcularMovimentoPeriodo();
    etapas.progresso.avanco(3);
    ExcluirContasZeradas();
    // Set once CdContas is whole and before the grid reads it; set any earlier, an error in a step
    // would leave a partial list behind.
    etapas.concluido = true;
    ui_->DBGrid1->reload();
    etapas.progresso.avanco(4);
    // Table and grid are both put on the first record, and an empty list has no record to select
    // in the grid.
    CdContas.first();
    if (!CdContas.isEmpty())
        ui_->DBGrid1->setCurrentRecord(0);
}

// Starts a listing from nothing: the three amounts of each account begin at zero, and somar later
// adds to them.
void TFrRelBalancete::CarregarContas()
{
    contas_.clear();
    Query q(QString::fromLatin1(SqlContas));
    q.open();
    contas_.reserve(size_t(q.recordCount()));
    for (; !q.eof(); q.next())
        contas_.push_back({q.field(QStringLiteral("COD_CDC")).asInteger(), q.field(QStringLiteral("MASC_CDC")).asString(),
                           q.field(QStringLiteral("DESC_CDC")).asString(), int(q.field(QStringLiteral("NIVEL_CDC")).asInteger()),
                           {}, {}, {}});
    porCodigo_.clear();
    porMascara_.clear();
    for (qsizetype i = 0; i < qsizetype(contas_.size()); ++i) {
        // The indexes hold positions in contas_, which stay valid because the vector does not
        // change until the listing ends. A code leads to one position, but a mask leads to a list,
        // since several accounts may carry the same one.
        porCodigo_.insert(contas_[size_t(i)].cod, i);
        porMascara_[contas_[size_t(i)].masc.trimmed()].append(i);
    }
}

// The condition chooses the movements and the callback chooses which amounts of Conta receive the
// two sums. CarregarContas must have run before, and because amounts are added to, running the
// same condition twice would count its movements twice.
void TFrRelBalancete::somar(const QString& condicaoData, const std::function<void(Conta&, Currency, Currency)>& somarEm)
{
    // one grouped statement: the sums of each account moved; movements without
    // an account never enter, nor do the registers' opening balances. The "+"
    // keeps the date and register indexes out: the index by account that holds
    // every column answers alone, in account order, with no row read.
    const QString caixa = ui_->CbCaixa->value().toString();
    QString sql = QStringLiteral(" SELECT m.ID_PLANOCONTAS AS Id, Sum(m.VLRENTRADA) AS e, Sum(m.VLRSAIDA) AS s "
                                 " FROM MOVCONTAS AS m WHERE m.ID_PLANOCONTAS IS NOT NULL AND ") +
                  condicaoData;
    // Both "0" and an empty value mean all registers. The same test guards the parameter further
    // down, so it is bound exactly when the statement names it.
    if (caixa != QLatin1String("0") && !caixa.isEmpty())
        sql += QStringLiteral(" AND +m.COD_CAIXA = :Caixa ");
    sql += QStringLiteral(" GROUP BY m.ID_PLANOCONTAS ");
    Query q(sql);
    const QDate ini = ui_->DtIni->date(), fim = ui_->DtFim->date();
    // The text of the condition decides what is bound: one with :Data1 is taken to have :Data2 as
    // well, any other to have :Data alone. A new condition has to follow one of these two forms.
    if (condicaoData.contains(QLatin1String(":Data1"))) {
        q.setParam(QStringLiteral("Data1"), ini);
        q.setParam(QStringLiteral("Data2"), fim);
    } else {
        q.setParam(QStringLiteral("Data"), ini);
    }
    if (caixa != QLatin1String("0") && !caixa.isEmpty())
        q.setParam(QStringLiteral("Caixa"), caixa.toInt());
    q.open();

    // each account's sums go to it and to the accounts whose mask holds its
    // own (MascaraPlanoConta::mesmaOuAbaixo), found one level up at a time
    for (; !q.eof(); q.next()) {
        const auto c = porCodigo_.constFind(q.field(QStringLiteral("Id")).asInteger());
        // A movement whose code is not in the chart has no row to go to, so its sums are left out
        // of the list.
        if (c == porCodigo_.cend())
            continue;
        const Currency e = q.field(QStringLiteral("e")).asCurrency();
        const Currency s = q.field(QStringLiteral("s")).asCurrency();
        // For an account two levels below the top, receipts of 100 add 100 to it, to its parent
        // and to its grandparent. Rows of different levels therefore overlap and cannot be added
        // together into a grand total.
        for (QString m = contas_[size_t(*c)].masc.trimmed(); !m.isEmpty(); m = MascaraPlanoConta::mae(m)) {
            const auto mesmas = porMascara_.constFind(m);
            // A mask that no account carries is passed over and the climb goes on, so a gap in the
            // chart does not keep the sums from the levels above. Accounts sharing a mask each
            // receive the full sums.
            if (mesmas != porMascara_.cend())
                for (qsizetype i : *mesmas)
                    somarEm(contas_[size_t(i)], e, s);
        }
    }
}

// Takes the days strictly before the first date, while the period begins on that date itself, so a
// movement dated on the first day counts once. Receipts of 500 and expenses of 200 before it give
// an opening balance of 300.
void TFrRelBalancete::CalcularSaldosAnteriores()
{
    somar(QStringLiteral(" +m.DTACONTA < :Data "), [](Conta& c, Currency e, Currency s) { c.anterior += e - s; });
}

void TFrRelBalancete::CalcularMovimentoPeriodo()
{
    somar(QStringLiteral(" +m.DTACONTA BETWEEN :Data1 AND :Data2 "), [](Conta& c, Currency e, Currency s) {
        c.entradas += e;
        c.saidas += s;
    });
}

// Fills CdContas anew from contas_ instead of deleting rows from it, so it must come after both
// sums.
void TFrRelBalancete::ExcluirContasZeradas()
{
    CdContas.clear();
    for (const Conta& c : contas_) {
        // An opening balance of 300 with 120 received and 50 spent closes at 370.
        const Currency saldo = c.anterior + c.entradas - c.saidas;
        // An account that received 80 and spent 80 closes at zero but is still listed, because it
        // had movement; leaving it out takes zero in all the amounts.
        if (c.anterior.isZero() && c.entradas.isZero() && c.saidas.isZero() && saldo.isZero())
            continue;
        const int r = CdContas.appendRow();
        CdContas.setValue(r, 0, c.cod);
        CdContas.setValue(r, 1, c.masc);
        CdContas.setValue(r, 2, c.conta);
        CdContas.setValue(r, 3, QVariant::fromValue(c.anterior));
        CdContas.setValue(r, 4, QVariant::fromValue(c.entradas));
        CdContas.setValue(r, 5, QVariant::fromValue(c.saidas));
        CdContas.setValue(r, 6, QVariant::fromValue(saldo));
        CdContas.setValue(r, 7, c.nivel);
    }
}

// Prints the last list as it stands. Dates or a register changed since then have no effect until
// BuListar is clicked again.
void TFrRelBalancete::BuVisualizarClick()
{
    DM->ConfiguraRelatorio(*relatorio_);
    relatorio_->print();
}

void TFrRelBalancete::BuExcelClick()
{
    // the sheet's titles are the field names
    MemTable planilha = CdContas;
    // The changes go to a copy, so the titles and formats that the grid shows stay as they are.
    for (int c = 0; c < planilha.columnCount(); ++c) {
        planilha.column(c).title.clear();
        planilha.column(c).visible = true;
        planilha.column(c).displayFormat.clear();
    }
    DM->GerarXLS(planilha);
}

void TFrRelBalancete::BuFecharClick()
{
    close();
}
