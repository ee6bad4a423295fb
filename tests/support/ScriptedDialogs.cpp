/*
 * Stores each request before answering it, so a test can look afterwards at what was asked even
 * when the reply came from a fallback. The constructor keeps the service it displaces and the
 * destructor reinstalls it, so nested objects must be destroyed in reverse order of creation.
 */
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ScriptedDialogs::ScriptedDialogs() : previous_(Dialogs::install(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::install(previous_);
    // the spreadsheets handed to the viewer that a test stands in for
    const QString temporaria = QFileInfo(QDir::tempPath()).canonicalFilePath();
    // Deletes only local files with this name prefix that lie directly in the temporary folder;
    // canonical paths let a symlinked temporary folder still match.
    for (const QUrl& u : urls) {
        const QFileInfo f(u.toLocalFile());
        if (u.isLocalFile() && f.fileName().startsWith(QLatin1String("ChequesVELT-planilha-"))
            && f.absoluteDir().canonicalPath() == temporaria)
            QFile::remove(f.absoluteFilePath());
    }
}

int ScriptedDialogs::message(const MessageRequest& request)
{
    messages.push_back(request);
    // A scripted answer is returned as it stands, even when the box does not offer that button.
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    if (request.defaultButton != Dlg::NoButton)
        return request.defaultButton;
    // The list order decides, not the bit values: with no default, No and Cancel together give No.
    for (int b : {Dlg::Yes, Dlg::Ok, Dlg::No, Dlg::Cancel, Dlg::Abort, Dlg::Retry, Dlg::Ignore})
        if (request.buttons & b)
            return b;
    return Dlg::Ok;
}

QString ScriptedDialogs::file(const FileRequest& request)
{
    files.push_back(request);
    if (fileAnswers.empty())
        return QString();
    QString f = fileAnswers.front();
    fileAnswers.pop_front();
    return f;
}

bool ScriptedDialogs::openUrl(const QUrl& url)
{
    urls.push_back(url);
    return urlResult;
}

bool ScriptedDialogs::startProgram(const QString& program, const QStringList& arguments)
{
    programs.push_back(QStringList{program} + arguments);
    return programResult;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList t;
    for (const auto& m : messages)
        t << m.text;
    return t;
}

bool ScriptedDialogs::sawText(const QString& text) const
{
    return countText(text) > 0;
}

int ScriptedDialogs::countText(const QString& text) const
{
    int n = 0;
    for (const auto& m : messages)
        if (m.text == text)
            ++n;
    return n;
}
