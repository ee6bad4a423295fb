/*
 * Adds a popup calendar to a masked date edit and keeps the edit wide enough for a full date plus
 * its arrow button. The arrow and Alt+Down both reach abrirCalendario(), which builds a fresh
 * popup each time; the popup's buttons and a double click end in escolher(), which writes the
 * text, closes the popup and announces the edit. The popup is deleted after closing, and the
 * guarded pointers to it and its calendar then become null.
 */
#include "base/ui/DataCalendario.h"

#include "base/Clock.h"
#include "base/DateCodec.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QString texto(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

DataCalendario::DataCalendario(QWidget* parent) : MaskEdit(parent)
{
    setMask(QStringLiteral("99/99/9999"));
    QAction* abrir = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    abrir->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
    connect(abrir, &QAction::triggered, this, &DataCalendario::abrirCalendario);
}

// the whole date beside the button, whatever width the form's layout gave
int DataCalendario::larguraNecessaria() const
{
    // The sample has one digit more than a real date, which leaves some slack.
    const int texto = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000"));
    const int botao = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) + 12;
    // With a 16 px icon and a 1 px frame this is the text's width plus 28 + 2 + 8 = 38.
    return texto + botao + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 8;
}

QSize DataCalendario::minimumSizeHint() const
{
    QSize s = MaskEdit::minimumSizeHint();
    s.setWidth(qMax(s.width(), larguraNecessaria()));
    return s;
}

QSize DataCalendario::sizeHint() const
{
    QSize s = MaskEdit::sizeHint();
    s.setWidth(qMax(s.width(), larguraNecessaria()));
    return s;
}

void DataCalendario::showEvent(QShowEvent* e)
{
    // Size hints only advise a layout, and limits set by the form can still be narrower, so both
    // are raised here.
    const int w = larguraNecessaria();
    if (maximumWidth() < w)
        setMaximumWidth(w);
    if (minimumWidth() < w)
        setMinimumWidth(w);
    MaskEdit::showEvent(e);
}

void DataCalendario::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) {
        abrirCalendario();
        return;
    }
    MaskEdit::keyPressEvent(e);
}

void DataCalendario::escolher(const QString& t)
{
    setEditText(t);
    // WA_DeleteOnClose deletes through deleteLater(), so the button whose click is being handled
    // outlives this call.
    if (popup_)
        popup_->close();
    setFocus();
    // Emitted by hand, because links that write the date on this signal would otherwise miss a
    // choice made in the popup.
    emit editingFinished();
}

void DataCalendario::abrirCalendario()
{
    if (popup_)
        popup_->close();
    auto* p = new QFrame(this, Qt::Popup);
    p->setAttribute(Qt::WA_DeleteOnClose);
    p->setFrameShape(QFrame::StyledPanel);
    auto* grade = new QCalendarWidget(p);
    grade->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    grade->setGridVisible(true);
    const QDate atual = DateCodec::parseBr(editText().trimmed());
    // Text that gives no valid date opens the calendar on today.
    grade->setSelectedDate(atual.isValid() ? atual : Clock::today());
    auto* hoje = new QPushButton(QStringLiteral("Hoje"), p);
    auto* limpar = new QPushButton(QStringLiteral("Limpar"), p);
    auto* definir = new QPushButton(QStringLiteral("Definir"), p);
    hoje->setObjectName(QStringLiteral("BuHoje"));
    limpar->setObjectName(QStringLiteral("BuLimpar"));
    definir->setObjectName(QStringLiteral("BuDefinir"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(hoje);
    botoes->addWidget(limpar);
    botoes->addStretch();
    botoes->addWidget(definir);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(grade);
    l->addLayout(botoes);
    connect(hoje, &QPushButton::clicked, this, [this] { escolher(texto(Clock::today())); });
    connect(limpar, &QPushButton::clicked, this, [this] { escolher(QString()); });
    // The calendar and this button share the popup as parent, so the captured pointer is valid
    // whenever the click arrives.
    connect(definir, &QPushButton::clicked, this, [this, grade] { escolher(texto(grade->selectedDate())); });
    connect(grade, &QCalendarWidget::activated, this, [this](const QDate& d) { escolher(texto(d)); });
    popup_ = p;
    grade_ = grade;
    p->adjustSize();
    // A popup is a top-level window, so the edit's bottom-left corner has to be given in screen
    // coordinates.
    p->move(mapToGlobal(QPoint(0, height())));
    p->show();
    grade->setFocus();
}
