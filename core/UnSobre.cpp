/*
 * Fills the about box with the application icon, the version, the maker's name and the contact
 * address, all but the icon from macros. The address label works as a link: eventFilter turns a
 * left click on it into LbEmailClick, which hands a mailto URL to Dialogs.
 */
#include "core/UnSobre.h"

#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "ui_UnSobre.h"

#include <QMouseEvent>
#include <QStyle>
#include <QUrl>

TFrSobre::TFrSobre(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrSobre>())
{
    ui_->setupUi(this);
    const QIcon icone = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                            : QApplication::windowIcon();
    ui_->Image1->setPixmap(icone.pixmap(64, 64).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui_->LbVersao->setText(QStringLiteral("Versão: ") + versao());
    ui_->LbFabricante->setText(QStringLiteral(CHEQUESVELT_FABRICANTE));
    ui_->LbEmail->setText(QStringLiteral(CHEQUESVELT_EMAIL_CONTATO));
    // A label has no clicked signal, so its mouse events are taken through eventFilter.
    ui_->LbEmail->installEventFilter(this);
    connect(ui_->BuFechar, &QPushButton::clicked, this, &QWidget::close);
    installConventions();
}

TFrSobre::~TFrSobre() = default;

QString TFrSobre::versao()
{
    return QStringLiteral(CHEQUESVELT_VERSAO);
}

void TFrSobre::LbEmailClick()
{
    // "mailto:" + the address shown + "?Body=" (an empty body)
    Dialogs::openUrl(QUrl(QStringLiteral("mailto:") + ui_->LbEmail->text() + QStringLiteral("?Body=")));
}

bool TFrSobre::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since only mouse events may be read as QMouseEvent.
    if (watched == ui_->LbEmail && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Application::guarded([this] { LbEmailClick(); });
        return true;
    }
    return Form::eventFilter(watched, event);
}
