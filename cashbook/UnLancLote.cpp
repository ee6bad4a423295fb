/*
 * Shows one batch in an editable grid and writes corrected rows back one by one, when the current
 * row changes or on OK. The first cell of each row carries the row as it was listed, which
 * gravarLinha hands to Lancamentos to find out whether another station changed it meanwhile.
 * alterada_ marks the row waiting to be written, and carregando_ keeps the filling of the grid
 * from counting as an edit. abrirLote comes first, as both the listing and OK work on lote_.
 */
#include "cashbook/UnLancLote.h"

#include "base/Currency.h"
#include "base/Formats.h"
#include "base/db/Query.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "cashbook/Lancamentos.h"
#include "ui_UnLancLote.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {
// the grid's columns: field, title
const std::pair<const char*, const char*> Colunas[] = {{"NR_PARCELA", "Parcela"},
                                                       {"NRO_DOCUMENTO", "Documento"},
                                                       {"DT_VENCIMENTO", "Vencimento"},
                                                       {"VALOR", "Valor"},
                                                       {"DS_LANCAMENTO", "Descrição"}};
// Same order as Colunas: these values index the grid, whose titles come from that table.
enum { CParcela, CDocumento, CVencimento, CValor, CDescricao };
const QLocale Br(QLocale::Portuguese, QLocale::Brazil);
} // namespace

TFrLancLote::TFrLancLote(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrLancLote>())
{
    ui_->setupUi(this);
    QTableWidget* g = ui_->DBGrid1;
    g->setColumnCount(5);
    QStringList titulos;
    for (const auto& c : Colunas)
        titulos << QString::fromUtf8(c.second);
    g->setHorizontalHeaderLabels(titulos);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setColumnWidth(CDocumento, 140);
    g->setColumnWidth(CVencimento, 110);
    g->setColumnWidth(CValor, 110);
    // itemChanged also fires for cells the program sets, so without the carregando_ test a fresh
    // listing would look edited.
    connect(g, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!carregando_)
            alterada_ = it->row();
    });
    // Moving between cells of one row writes nothing: a new document and a new amount in the same
    // row go out together once the row is left.
    connect(g, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (anterior >= 0 && anterior != linha && alterada_ == anterior)
            Application::guarded([&] { gravarLinha(anterior); });
    });
    Application::onClick(ui_->BuOK, this, &TFrLancLote::BuOKClick);
    Application::onClick(ui_->BuCancelar, this, &TFrLancLote::BuCancelarClick);
}

TFrLancLote::~TFrLancLote() = default;

void TFrLancLote::abrirLote(int lote)
{
    lote_ = lote;
    listar();
}

void TFrLancLote::listar()
{
    carregando_ = true;
    // Cleared before the rows are removed, because removing them can change the current cell, and
    // a row still marked would then be written in the middle of the listing.
    alterada_ = -1;
    QTableWidget* g = ui_->DBGrid1;
    g->setRowCount(0);
    Query q = Lancamentos::lote(lote_);
    g->setRowCount(q.recordCount());
    for (int r = 0; !q.eof(); q.next(), ++r) {
        auto item = [&](int col, const QString& texto) {
            auto* it = new QTableWidgetItem(texto);
            if (col == CParcela)
                it->setTextAlignment(Qt::AlignCenter);
            if (col == CValor)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            it->setData(Qt::UserRole, q.field(QStringLiteral("ID_LANCAMENTO")).asInteger());
            // One copy per row is enough, kept in column 0 next to the id; gravarLinha reads both
            // from there.
            if (col == 0)
                it->setData(Qt::UserRole + 1, Lancamentos::listada(q));
            g->setItem(r, col, it);
        };
        item(CParcela, q.field(QStringLiteral("NR_PARCELA")).asString());
        item(CDocumento, q.field(QStringLiteral("NRO_DOCUMENTO")).asString());
        item(CVencimento, q.field(QStringLiteral("DT_VENCIMENTO")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Brazilian format, 1234.5 as "1.234,50"; gravarLinha parses this same text back, even
        // when only another cell was edited.
        item(CValor, Br.toString(double(q.field(QStringLiteral("VALOR")).asCurrency().toDouble()), 'f', 2));
        item(CDescricao, q.field(QStringLiteral("DS_LANCAMENTO")).asString());
    }
    carregando_ = false;
}

const QString TFrLancLote::MsgParcelaAlterada = QStringLiteral(
    "Esta parcela foi alterada por outra estação depois de listada aqui.\r\nNada foi gravado: confira e altere de novo.");

// True means the caller may go on, which includes a row that doesn't exist. The cells are checked
// one after the other and the first bad one is reported; nothing is written until number, date and
// amount all parse. "2a" fails as a number and 31/02/2024 as a date.
bool TFrLancLote::gravarLinha(int linha)
{
    QTableWidget* g = ui_->DBGrid1;
    if (linha < 0 || linha >= g->rowCount() || !g->item(linha, 0))
        return true;
    auto texto = [&](int c) { return g->item(linha, c) ? g->item(linha, c)->text().trimmed() : QString(); };
    bool ok = false;
    const int parcela = texto(CParcela).toInt(&ok);
    if (!ok) {
        Dialogs::showMessage(QStringLiteral("Parcela inválida: %1").arg(texto(CParcela)));
        return false;
    }
    const QDate venc = QDate::fromString(texto(CVencimento), QStringLiteral("dd/MM/yyyy"));
    if (!venc.isValid()) {
        Dialogs::showMessage(QStringLiteral("Data de vencimento inválida: %1").arg(texto(CVencimento)));
        return false;
    }
    Currency valor;
    if (!Currency::tryParse(texto(CValor), valor)) {
        Dialogs::showMessage(QStringLiteral("Valor inválido: %1").arg(texto(CValor)));
        return false;
    }
    const std::optional<QVariantList> gravada = Lancamentos::gravarParcela(
        g->item(linha, 0)->data(Qt::UserRole),
        {parcela, texto(CDocumento), venc, valor, texto(CDescricao)}, g->item(linha, 0)->data(Qt::UserRole + 1).toList());
    if (!gravada) {
        Dialogs::showMessage(MsgParcelaAlterada);
        // The new listing replaces what was typed in the row, so the user corrects it again from
        // the stored values.
        listar();   // the batch as it is now
        return false;
    }
    // The row as just written becomes the new basis for comparison; with the old one, a second
    // correction would be taken for another station's change. Setting it can fire itemChanged and
    // mark the row again, so alterada_ is cleared after it, not before.
    g->item(linha, 0)->setData(Qt::UserRole + 1, *gravada);
    if (alterada_ == linha)
        alterada_ = -1;
    return true;
}

void TFrLancLote::BuOKClick()
{
    // The row being edited may not have been left yet, so it is written here; a refusal keeps the
    // form open.
    if (alterada_ >= 0 && !gravarLinha(alterada_))
        return;
    // a cheque batch: each document number is its row's cheque
    Lancamentos::documentosDosCheques(lote_);
    ui_->DBGrid1->setRowCount(0);
    close();
}

void TFrLancLote::BuCancelarClick()
{
    // Unmarked before the rows go, otherwise emptying the grid could write the very edit being
    // cancelled. Rows already written when they were left stay written.
    alterada_ = -1;
    ui_->DBGrid1->setRowCount(0);
    close();
}
