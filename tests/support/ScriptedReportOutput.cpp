/*
 * Turns each preview, print or picture request into a numbered PDF in the object's temporary
 * folder and appends an entry to printed. Previews and prints share one path and differ only in a
 * flag. The folder is removed with the object, so the text of an entry must be read before then.
 */
#include "ScriptedReportOutput.h"

#include <QImage>
#include <QPdfWriter>
#include <QProcess>

ScriptedReportOutput::ScriptedReportOutput() : previous_(report::installOutput(this)) {}

ScriptedReportOutput::~ScriptedReportOutput()
{
    report::installOutput(previous_);
}

void ScriptedReportOutput::preview(report::Report& report)
{
    record(report, true);
}

void ScriptedReportOutput::print(report::Report& report)
{
    record(report, false);
}

void ScriptedReportOutput::record(report::Report& report, bool preview)
{
    Printed p;
    p.preview = preview;
    p.settings = report.settings();
    // The number follows the size of printed: the first file is relatorio-1.pdf, and clearing the
    // vector would start the numbering again.
    p.pdf = dir_.filePath(QStringLiteral("relatorio-%1.pdf").arg(printed.size() + 1));
    report.renderToPdf(p.pdf);
    p.pages = report.pageCount();
    printed.push_back(p);
}

void ScriptedReportOutput::printPicture(const QImage& picture, const QString& documentName)
{
    Printed p;
    p.settings.documentName = documentName;
    p.pdf = dir_.filePath(QStringLiteral("relatorio-%1.pdf").arg(printed.size() + 1));
    {
        // The inner block destroys the writer, which completes the PDF, before the entry is
        // recorded.
        QPdfWriter writer(p.pdf);
        writer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        report::paintPicture(writer, picture);
    }
    p.pages = 1;
    printed.push_back(p);
}

QString ScriptedReportOutput::Printed::text() const
{
    return pdfText(pdf);
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    // False also when pdftotext cannot be started, so the text is then empty.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
