/*
 * Builds the assistant's window and hands its work to an AssistenteSerie, which is given the
 * form's widgets and CdTitulos. The opener calls preparar before showing the form, FormShow lets
 * the helper display that base, and linhas reads the instalments back from it. Edits typed in the
 * grid go through the grid's model and refresh the totals.
 */
#include "portfolio/UnTituloAssistente.h"

#include "base/Clock.h"
#include "base/db/MemTableModel.h"
#include "base/ui/Application.h"
#include "portfolio/AssistenteSerie.h"
#include "ui_UnTituloAssistente.h"

#include <QToolButton>

TFrTituloAssistente::TFrTituloAssistente(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrTituloAssistente>())
{
    Ui::TFrTituloAssistente& u = *ui_;
    u.setupUi(this);
    // Campos is filled by position, so this order must follow the struct's own; swapping two
    // widgets of the same type would still compile.
    AssistenteSerie::Campos c{u.EdBaseNumero,   u.EdBaseValor,    u.EdBaseData,      u.CbIntervalo, u.EdDias,
                              u.EdTotalCheques, u.BuOK,           u.DBGrid1,         u.EdTotalValor,
                              u.EdTotalCheque,  u.BuSalvarRelacao, u.BuCancelar,     u.BuFechar};
    serie_ = std::make_unique<AssistenteSerie>(*this, c, CdTitulos, QStringLiteral(",0;(,0)"), 2);
    serie_->montar(focusHandlers(), QStringLiteral("Título Nº"));
    // the date picker's today button
    auto* hoje = new QToolButton(u.EdBaseData->parentWidget());
    hoje->setObjectName(QStringLiteral("BuHoje"));
    hoje->setText(QStringLiteral("Hoje"));
    auto* linha = new QHBoxLayout;
    // The date field must leave LyBase first: a QFormLayout cell holds one item, and row 2 then
    // takes the field and button together.
    u.LyBase->removeWidget(u.EdBaseData);
    linha->addWidget(u.EdBaseData, 1);
    linha->addWidget(hoje);
    u.LyBase->setLayout(2, QFormLayout::FieldRole, linha);
    connect(hoje, &QToolButton::clicked, this, [this] { ui_->EdBaseData->setDate(Clock::today()); });
    // the number, value and due date of each instalment are typed in the list
    MemTableModel* m = u.DBGrid1->memModel();
    m->setEditable({QStringLiteral("Numero"), QStringLiteral("Valor"), QStringLiteral("Vencimento")});
    u.DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    connect(m, &MemTableModel::edited, this, [this] { serie_->mostrarTotais(); });
    connect(u.BuOK, &QAbstractButton::clicked, this, [this] { Application::guarded([this] { serie_->gerar(); }); });
    installConventions();
}

TFrTituloAssistente::~TFrTituloAssistente() = default;

void TFrTituloAssistente::preparar(qint64 numero, Currency valor, const QDate& data, int total)
{
    serie_->preparar(numero, valor, data, total);
    // Clears the result of an earlier run, so a reused form doesn't start out looking accepted.
    Tag = 0;
}

std::vector<SerieParcelas::Linha> TFrTituloAssistente::linhas() const
{
    return serie_->linhas();
}

void TFrTituloAssistente::FormShow()
{
    serie_->mostrar();
}
