#pragma once
// The one service for message boxes, file and folder dialogs and the desktop
// (links, mail, programs). Tests install a scripted service.

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace Dlg {
enum Icon { NoIcon, Information, Warning, Critical, Question };
enum Button {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
} // namespace Dlg

struct MessageRequest {
    QString caption;
    QString text;
    Dlg::Icon icon = Dlg::NoIcon;
    int buttons = Dlg::Ok;
    int defaultButton = Dlg::NoButton;   // NoButton: the first of buttons
    bool topmost = false;                // system-modal, above every window
};

struct FileRequest {
    enum Kind { Open, Save, Folder } kind = Open;
    QString caption;
    QString directory;
    QString filter;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual int message(const MessageRequest& request) = 0;   // the button pressed
    virtual QString file(const FileRequest& request) = 0;       // empty when cancelled
    virtual bool openUrl(const QUrl& url) = 0;                  // documents, links, mail
    // Starts a program detached with an argument list (never through a shell).
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

namespace Dialogs {

DialogService& service();
// Installs a service (nullptr brings back the real one); returns the previous one.
DialogService* install(DialogService* service);

int message(const QString& caption, const QString& text, Dlg::Icon icon = Dlg::NoIcon,
            int buttons = Dlg::Ok, int defaultButton = Dlg::NoButton);
// The original's ShowMessage: the application's title, an OK button.
void showMessage(const QString& text);
// The original's MessageDlg: captions "Aviso", "Erro", "Informação", "Confirmação".
int messageDlg(const QString& text, Dlg::Icon icon, int buttons = Dlg::Ok);
// The default handler's box for an error no one caught.
void showError(const QString& text);

QString openFile(const QString& caption, const QString& directory = QString(), const QString& filter = QString());
QString saveFile(const QString& caption, const QString& directory = QString(), const QString& filter = QString());
QString folder(const QString& caption, const QString& directory = QString());
bool openUrl(const QUrl& url);
bool startProgram(const QString& program, const QStringList& arguments = {});

// The desktop's program for a file type ("xdg-mime query default"); empty when
// there is none or no xdg-mime.
QString desktopHandler(const QString& mimeType);
// The window a box belongs to: the modal form, else the active one, else the
// last visible form; nullptr when none.
QWidget* ownerWindow();

} // namespace Dialogs

// The real service: QMessageBox, QFileDialog, QDesktopServices, QProcess.
// Boxes open centred on their form; a local file opens only where the desktop
// has a program for its type (xdg-open would answer true and show nothing).
class WidgetDialogs : public DialogService {
public:
    int message(const MessageRequest& request) override;
    QString file(const FileRequest& request) override;
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
};
