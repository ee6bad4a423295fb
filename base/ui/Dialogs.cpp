/*
 * Turns requests for boxes, file pickers, links and programs into calls on one replaceable
 * service. The free functions fill in a request and pass it to service(), which picks the
 * installed object or the built-in one; WidgetDialogs then shows the Qt dialog over ownerWindow()
 * and translates the answer back into a Dlg flag, a path or a bool. desktopHandler() and
 * ownerWindow() bypass the service and ask the desktop and Qt directly.
 */
#include "base/ui/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QShowEvent>
#include <QProcess>
#include <QPushButton>

namespace {
WidgetDialogs g_widgets;
// Not owned: whoever installs a service keeps it alive until it is replaced.
DialogService* g_service = nullptr;

QWidget* activeParent()
{
    return Dialogs::ownerWindow();
}

// a message box that stands centred on its form once its size is known
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e);
        if (QWidget* p = parentWidget()) {
            const QRect r = p->window()->frameGeometry();
            // A form centred at (500, 400) and a box of 300 x 200 give the corner (350, 300).
            // Without a parent, Qt's own placement stands.
            move(r.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        }
    }
};
} // namespace

namespace Dialogs {

DialogService& service()
{
    return g_service ? *g_service : g_widgets;
}

DialogService* install(DialogService* s)
{
    DialogService* old = g_service;
    g_service = s;
    return old;
}

int message(const QString& caption, const QString& text, Dlg::Icon icon, int buttons, int defaultButton)
{
    // The topmost field keeps its default here; a caller that needs it fills in a MessageRequest
    // and calls the service itself.
    MessageRequest r;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return service().message(r);
}

void showMessage(const QString& text)
{
    message(QApplication::applicationName(), text, Dlg::NoIcon, Dlg::Ok);
}

int messageDlg(const QString& text, Dlg::Icon icon, int buttons)
{
    QString caption;
    switch (icon) {
    case Dlg::Warning: caption = QStringLiteral("Aviso"); break;
    case Dlg::Critical: caption = QStringLiteral("Erro"); break;
    case Dlg::Information: caption = QStringLiteral("Informação"); break;
    case Dlg::Question: caption = QStringLiteral("Confirmação"); break;
    default: caption = QApplication::applicationName(); break;
    }
    return message(caption, text, icon, buttons);
}

void showError(const QString& text)
{
    message(QApplication::applicationName(), text, Dlg::Critical, Dlg::Ok);
}

QString openFile(const QString& caption, const QString& directory, const QString& filter)
{
    return service().file({FileRequest::Open, caption, directory, filter});
}

QString saveFile(const QString& caption, const QString& directory, const QString& filter)
{
    return service().file({FileRequest::Save, caption, directory, filter});
}

QString folder(const QString& caption, const QString& directory)
{
    return service().file({FileRequest::Folder, caption, directory, QString()});
}

bool openUrl(const QUrl& url)
{
    return service().openUrl(url);
}

bool startProgram(const QString& program, const QStringList& arguments)
{
    return service().startProgram(program, arguments);
}

QString desktopHandler(const QString& mimeType)
{
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!p.waitForStarted(3000))
        return QString();   // no xdg-mime
    // Both waits block the caller. After kill() a further wait lets the process end before p is
    // destroyed.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    // The name comes with a line break, and trimming also turns blank output into the empty string
    // that means no handler.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QWidget* ownerWindow()
{
    // A modal form comes first, so that the box opens over the window that is taking input.
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    QWidget* last = nullptr;
    // Reached when no window of the program is active, for instance while another program has the
    // focus. Message boxes, popups and tooltips are passed over, since a box parented to one would
    // be destroyed with it. "Last" means last in Qt's list, which promises no order of opening.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !qobject_cast<QMessageBox*>(w) && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip)
            last = w;
    return last;
}

} // namespace Dialogs

int WidgetDialogs::message(const MessageRequest& r)
{
    CentredBox box(activeParent());
    box.setWindowTitle(r.caption);
    QString text = r.text;
    // The pair must be replaced first: "a\r\nb" becomes one line break, while replacing the lone
    // \r first would make two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    switch (r.icon) {
    case Dlg::Information: box.setIcon(QMessageBox::Information); break;
    case Dlg::Warning: box.setIcon(QMessageBox::Warning); break;
    case Dlg::Critical: box.setIcon(QMessageBox::Critical); break;
    case Dlg::Question: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { int flag; QMessageBox::StandardButton sb; const char* text; };
    // The table is read both ways: from flags to Qt buttons when the box is built, and back when
    // it is answered. Its order also decides the fallback answer: for Ok | Cancel, first is Ok.
    const B all[] = {{Dlg::Yes, QMessageBox::Yes, "&Sim"},     {Dlg::No, QMessageBox::No, "&Não"},
                     {Dlg::Ok, QMessageBox::Ok, "OK"},          {Dlg::Cancel, QMessageBox::Cancel, "Cancelar"},
                     {Dlg::Abort, QMessageBox::Abort, "&Anular"}, {Dlg::Retry, QMessageBox::Retry, "&Repetir"},
                     {Dlg::Ignore, QMessageBox::Ignore, "&Ignorar"}};
    int first = Dlg::NoButton;
    for (const B& b : all) {
        if (r.buttons & b.flag) {
            QAbstractButton* btn = box.addButton(b.sb);
            btn->setText(QString::fromUtf8(b.text));
            if (first == Dlg::NoButton)
                first = b.flag;
            if (r.defaultButton == b.flag)
                box.setDefaultButton(b.sb);
        }
    }
    // Done before exec(), because changing the window flags of a visible widget hides it.
    if (r.topmost)
        box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked) {
        // a box ended without an answer never confirms
        if (r.buttons & Dlg::Cancel)
            return Dlg::Cancel;
        if (r.buttons & Dlg::No)
            return Dlg::No;
        // Only without Cancel and No on offer: Ok alone answers Ok, and Abort | Retry | Ignore
        // answers Abort.
        return first;
    }
    // A request with no buttons gets Qt's own OK, which still maps to Dlg::Ok here.
    QMessageBox::StandardButton sb = box.standardButton(clicked);
    for (const B& b : all)
        if (b.sb == sb)
            return b.flag;
    return first;
}

QString WidgetDialogs::file(const FileRequest& r)
{
    switch (r.kind) {
    case FileRequest::Open:
        // Like the other two pickers, it returns a null string on cancel, which callers can test
        // with isEmpty().
        return QFileDialog::getOpenFileName(activeParent(), r.caption, r.directory, r.filter);
    case FileRequest::Save:
        return QFileDialog::getSaveFileName(activeParent(), r.caption, r.directory, r.filter);
    case FileRequest::Folder:
        return QFileDialog::getExistingDirectory(activeParent(), r.caption, r.directory);
    }
    return QString();
}

bool WidgetDialogs::openUrl(const QUrl& url)
{
    // Web and mail links skip this check. For a local file it can hold the caller for about 9 s at
    // worst (3 + 5 + 1, the waits in desktopHandler()).
    if (url.isLocalFile()) {
        const QString tipo = QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
        if (Dialogs::desktopHandler(tipo).isEmpty())
            return false;
    }
    return QDesktopServices::openUrl(url);
}

bool WidgetDialogs::startProgram(const QString& program, const QStringList& arguments)
{
    // True means only that the program started; it outlives this one and its exit code is not
    // reported. Arguments travel as separate items, so spaces in a path need no quoting.
    return QProcess::startDetached(program, arguments);
}
