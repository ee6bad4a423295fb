/*
 * Shows the whole chart of accounts in a grid, sorts it by a clicked title, prints it and opens
 * single accounts in a modal form. ListarPlanoContas is the centre: it runs the query in the order
 * kept in Ordem, copies the rows into CdCDC and reloads the grid. CdCDC is shared by the grid, its
 * painter, the report and abrirConta, so they work from the same rows in the same order. A title
 * click or the return from the account form goes through ListarPlanoContas again.
 */
#include "cashbook/UnCadPlanoContas.h"

#include "base/db/MemTableModel.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/FormRegistry.h"
#include "cashbook/UnCadPlanoContaDetalhe.h"
#include "core/UnDm.h"
#include "ui_UnCadPlanoContas.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// The columns the user sees and may sort by; ListarPlanoContas falls back to the mask for anything
// else.
const QStringList Colunas = {QStringLiteral("COD_CDC"), QStringLiteral("MASC_CDC"), QStringLiteral("DESC_CDC")};

// Even rows on a light green, top accounts in bold, accounts that group
// nothing below the top in green.
class PinturaPlano : public QStyledItemDelegate {
public:
    PinturaPlano(MemTable* t, QObject* parent) : QStyledItemDelegate(parent), t_(t) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // The base call fills the option from the model, background, font and palette included, so
        // it must come first or it would overwrite the colours set below.
        QStyledItemDelegate::initStyleOption(o, i);
        // Rows count from 0: index 1, the second row on screen, is the first one tinted.
        if (i.row() % 2 == 1)
            o->backgroundBrush = QColor(242, 255, 242);
        // NIVEL_CDC and CONTAMAE are hidden in the grid but still loaded in the table, so the
        // painter reads them by row and name.
        const int nivel = t_->value(i.row(), QStringLiteral("NIVEL_CDC")).toInt();
        if (nivel == 1) {
            o->font.setBold(true);
        } else if (t_->value(i.row(), QStringLiteral("CONTAMAE")).toInt() == 0) {
            o->palette.setColor(QPalette::Text, QColor(0, 128, 0));
        }
    }

private:
    MemTable* t_;
};

} // namespace

TFrCadPlanoConta::TFrCadPlanoConta(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrCadPlanoConta>())
{
    ui_->setupUi(this);
    setFreeOnClose(true);
    ui_->DBGrid1->setTable(&CdCDC);
    // A view does not take ownership of its delegate, so the grid is passed as parent to have it
    // deleted along with the grid.
    ui_->DBGrid1->setItemDelegate(new PinturaPlano(&CdCDC, ui_->DBGrid1));
    Application::onClick(ui_->BuNova, this, &TFrCadPlanoConta::BuNovaClick);
    Application::onClick(ui_->BuAlterar, this, &TFrCadPlanoConta::BuAlterarClick);
    Application::onClick(ui_->BuVisualizar, this, &TFrCadPlanoConta::BuVisualizarClick);
    connect(ui_->BtFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(ui_->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        Application::guarded([&] {
            // The clicked section is translated to a table column, since hidden columns make the
            // two numberings differ; a negative result sorts nothing.
            const int c = ui_->DBGrid1->memModel()->tableColumn(secao);
            if (c >= 0)
                OrdenarPor(CdCDC.column(c).name);
        });
    });
    installConventions();
}

TFrCadPlanoConta::~TFrCadPlanoConta() = default;

void TFrCadPlanoConta::FormShow()
{
    QApplication::restoreOverrideCursor();
    Ordem = QStringLiteral("MASC_CDC");
    ListarPlanoContas();
}

bool TFrCadPlanoConta::FormKeyDown(QWidget* focused, QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12) {
        close();
        return true;
    }
    return Form::FormKeyDown(focused, event);
}

void TFrCadPlanoConta::ListarPlanoContas()
{
    // the order is one of the list's columns, never outside text
    QString ordem = Ordem;
    const bool desc = ordem.endsWith(QStringLiteral(" DESC"));
    // Cuts the five characters of " DESC", blank included: "MASC_CDC DESC" gives "MASC_CDC". A
    // plain "DESC_CDC" does not end that way and stays whole.
    const QString coluna = desc ? ordem.left(ordem.size() - 5) : ordem;
    // A column name cannot be a bound parameter in ORDER BY, so it is joined into the SQL and must
    // pass this check first. Ordem is reset too, so that the next title click toggles from the
    // order really shown.
    if (!Colunas.contains(coluna))
        Ordem = ordem = QStringLiteral("MASC_CDC");
    QrCDC.close();
    QrCDC.setSql(QStringLiteral(" SELECT * FROM PLANOCONTAS ORDER BY ") + ordem);
    QrCDC.open();
    CdCDC.clearColumns();
    CdCDC.loadFrom(QrCDC);
    // Hidden, not removed: the level and CONTAMAE are still needed by the painter and by
    // abrirConta.
    for (int i = 0; i < CdCDC.columnCount(); ++i)
        CdCDC.column(i).visible = false;
    auto mostra = [this](const char* nome, const QString& titulo, int largura) {
        if (MemColumn* c = CdCDC.columnByName(QLatin1String(nome))) {
            c->visible = true;
            c->title = titulo;
            c->width = largura;
        }
    };
    mostra("COD_CDC", QStringLiteral("Código"), 8);
    mostra("MASC_CDC", QStringLiteral("Máscara"), 16);
    mostra("DESC_CDC", QStringLiteral("Descrição da Conta"), 50);
    ui_->DBGrid1->reload();
}

void TFrCadPlanoConta::OrdenarPor(const QString& coluna)
{
    // Clicks on one title alternate: "DESC_CDC", then "DESC_CDC DESC", then "DESC_CDC" again,
    // because the descending text no longer equals the bare column name. Another column starts
    // ascending.
    Ordem = (Ordem == coluna) ? coluna + QStringLiteral(" DESC") : coluna;
    ListarPlanoContas();
}

void TFrCadPlanoConta::abrirConta(bool nova)
{
    const int linha = ui_->DBGrid1->currentRecord();
    if (!QrCDC.isOpen() || CdCDC.isEmpty() || linha < 0)
        return;
    // Key and mask are copied out before the dialog, as the reload after it rebuilds the rows.
    const QVariant cod = CdCDC.value(linha, QStringLiteral("COD_CDC"));
    const QString mascara = CdCDC.value(linha, QStringLiteral("MASC_CDC")).toString().trimmed();
    TFrCadPlanoContaDetalhe& d = Forms::get<TFrCadPlanoContaDetalhe>();
    // The selected account is the parent of a new one, so a selection at level 2 passes "3".
    d.Nivel = QString::number(CdCDC.value(linha, QStringLiteral("NIVEL_CDC")).toInt() + 1);
    d.Mascara = mascara;
    d.ContaMae = nova ? CdCDC.value(linha, QStringLiteral("DESC_CDC")).toString().trimmed() + QStringLiteral(" - ") +
                            mascara
                      : QString();
    d.Tag = nova ? 0 : cod.toInt();
    Forms::showModal(d);
    ui_->DBGrid1->setUpdatesEnabled(false);
    ListarPlanoContas();
    // Row numbers may have shifted, so the selection is found again by key. After adding, that is
    // the parent, not the new account; if the selected one was deleted, nothing is reselected.
    const int volta = CdCDC.locate(QStringLiteral("COD_CDC"), cod);
    ui_->DBGrid1->setUpdatesEnabled(true);
    if (volta >= 0)
        ui_->DBGrid1->setCurrentRecord(volta);
}

void TFrCadPlanoConta::BuNovaClick()
{
    abrirConta(true);
}

void TFrCadPlanoConta::BuAlterarClick()
{
    abrirConta(false);
}

void TFrCadPlanoConta::montarRelatorio(report::Report& r)
{
    const QColor marinho(0, 0, 128);
    r.setDocumentName(QStringLiteral("Plano de Contas"));
    r.setData(CdCDC);
    r.title().text(QStringLiteral("Plano de Contas"), 0).bold().italic().size(18);
    auto& cab = r.pageHeader();
    cab.bold().italic().fontSize(11);
    // The number pairs 0/20, 25/35 and 62/0 are repeated in the detail band to keep titles over
    // their columns; change both together.
    cab.text(QStringLiteral("Código"), 0, 20).right().color(marinho);
    cab.text(QStringLiteral("Máscara"), 25, 35).color(marinho);
    cab.text(QStringLiteral("Conta"), 62, 0).color(marinho);
    cab.line().atBottom();
    auto& det = r.detail();
    det.fontSize(10);
    det.field(QStringLiteral("COD_CDC"), 0, 20).right();
    det.field(QStringLiteral("MASC_CDC"), 25, 35);
    det.field(QStringLiteral("DESC_CDC"), 62, 0);
    det.line().atBottom().dotted();
    auto& rod = r.pageFooter();
    rod.fontSize(9);
    rod.printDateTime(0, 60).color(marinho);
    rod.pageOfPages(140, 57).right().color(marinho);
}

void TFrCadPlanoConta::BuVisualizarClick()
{
    if (CdCDC.isEmpty())
        return;
    report::Report r;
    montarRelatorio(r);
    DM->ConfiguraRelatorio(r);
    r.print();
}
