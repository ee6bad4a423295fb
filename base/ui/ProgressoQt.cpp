/*
 * Shows the progress of long work on a bar and a label, and pumps the event loop from inside that
 * work so the window repaints without a second thread. Each report from the work ends in repintar,
 * which turns on an application-wide event filter and then runs pending events. The filter stays
 * on from the first report until fim() or, when the work leaves without calling it, until the
 * destructor.
 */
#include "base/ui/ProgressoQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace {

// Paint, timer and other types not listed pass through, which lets the window redraw during the
// work.
bool eventoDoUsuario(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

} // namespace

ProgressoQt::ProgressoQt(QProgressBar* barra, QLabel* rotulo, QAbstractButton* cancelar)
    : barra_(barra), rotulo_(rotulo), botao_(cancelar)
{
    if (botao_)
        QObject::connect(botao_, &QAbstractButton::clicked, this, [this] { cancelado_ = true; });
}

ProgressoQt::~ProgressoQt()
{
    // qApp is null once the application object is gone.
    if (filtrando_ && qApp)
        qApp->removeEventFilter(this);
}

void ProgressoQt::inicio(qint64 total, const QString& texto)
{
    total_ = total;
    if (barra_) {
        // A total beyond int is shown in thousandths.
        barra_->setRange(0, total > 0 ? int(qMin<qint64>(total, 1000000)) : 0);
        barra_->setValue(0);
    }
    if (rotulo_ && !texto.isEmpty())
        rotulo_->setText(texto);
    repintar(true);
}

void ProgressoQt::avanco(qint64 feito, const QString& texto)
{
    if (barra_ && total_ > 0) {
        // Must be the same scale that inicio gave the bar. With a total of 4,000,000 the range is
        // 1,000,000, so 1,000,000 done shows as 250,000.
        const qint64 escala = qMin<qint64>(total_, 1000000);
        barra_->setValue(int(qBound<qint64>(0, feito, total_) * escala / total_));
    }
    if (rotulo_ && !texto.isEmpty())
        rotulo_->setText(texto);
    repintar(false);
}

void ProgressoQt::fim()
{
    if (barra_) {
        if (total_ <= 0)
            barra_->setRange(0, 1);   // a stage of unknown size stops its busy bar
        barra_->setValue(barra_->maximum());
    }
    // Runs while the filter is still on, so input still queued is dropped here.
    repintar(true);
    if (filtrando_ && qApp) {
        qApp->removeEventFilter(this);
        filtrando_ = false;
    }
}

void ProgressoQt::repintar(bool agora)
{
    if (!agora && relogio_.isValid() && relogio_.elapsed() < intervaloMs_)
        return;
    relogio_.start();
    // whatever reported first (even a step before any stage), the filter is
    // on before the first event runs
    if (!filtrando_ && qApp) {
        qApp->installEventFilter(this);
        filtrando_ = true;
    }
    // Slots and timers can run here on the caller's stack. After 20 ms no further event is taken,
    // so a full queue can't hold up the work.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool ProgressoQt::eventFilter(QObject* alvo, QEvent* evento)
{
    if (!eventoDoUsuario(evento->type()))
        return false;
    if (botao_ && alvo->isWidgetType()) {
        auto* w = static_cast<QWidget*>(alvo);
        if (w == botao_ || botao_->isAncestorOf(w))
            return false;
    }
    return true;
}
