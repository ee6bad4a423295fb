/*
 * Sends a report to the screen, a printer, a PDF file or the mail program, and prints single
 * pictures. Callers reach the current service through output(), which is the widget one unless
 * another was installed. Preview and direct printing follow the same path: preparePrinter sets up
 * a QPrinter, a dialog runs, the report paints itself, and finishPrint runs only if the dialog was
 * accepted. When a report asks for it, the printer choices are carried from finishPrint to the
 * next preparePrinter in a table held in memory, keyed by document name, so they last as long as
 * the process. Mailing skips the printer and renders a PDF into a temporary folder.
 */
#include "base/report/ReportOutput.h"

#include "base/report/PdfInfo.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QGraphicsView>
#include <QScrollBar>
#include <memory>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <exception>
#include <stdexcept>

namespace report {

namespace {

WidgetOutput g_widgets;
// Null stands for g_widgets, so output() has a service to return even before any install.
OutputService* g_output = nullptr;

QWidget* activeParent()
{
    // A modal dialog comes first so the new dialog opens above it. The result is null when no
    // window is active, which leaves the dialog without a parent.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

struct Setup {
    QString printerName;
    int copies = 1;
    bool collate = true;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::ColorMode color = QPrinter::Color;
    // Set only when the output was a PDF; empty means a real printer, and restore() branches on
    // that.
    QString outputFileName;
};

QHash<QString, Setup>& setups()
{
    static QHash<QString, Setup> s;
    return s;
}

} // namespace

OutputService& output()
{
    return g_output ? *g_output : g_widgets;
}

// Takes no ownership: the service must outlive its use here. The return value is null if none was
// installed, and passing it back later restores the earlier state.
OutputService* installOutput(OutputService* service)
{
    OutputService* old = g_output;
    g_output = service;
    return old;
}

namespace PrinterSetup {

void save(const QString& documentName, const QPrinter& printer)
{
    Setup s;
    s.printerName = printer.printerName();
    s.copies = printer.copyCount();
    s.collate = printer.collateCopies();
    s.duplex = printer.duplex();
    s.color = printer.colorMode();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        s.outputFileName = printer.outputFileName();
    setups().insert(documentName, s);
}

// Returns false and leaves the printer untouched when nothing was saved under this name. A saved
// file name wins over a printer name, and a printer that no longer exists on the system is passed
// over while the copies, collation, duplex and colour still apply.
bool restore(const QString& documentName, QPrinter& printer)
{
    auto it = setups().constFind(documentName);
    if (it == setups().constEnd())
        return false;
    const Setup& s = it.value();
    if (!s.outputFileName.isEmpty()) {
        printer.setOutputFileName(s.outputFileName);
    } else if (!s.printerName.isEmpty() && !QPrinterInfo::printerInfo(s.printerName).isNull()) {
        printer.setPrinterName(s.printerName);
    }
    printer.setCopyCount(s.copies);
    printer.setCollateCopies(s.collate);
    printer.setDuplex(s.duplex);
    printer.setColorMode(s.color);
    return true;
}

void clear()
{
    setups().clear();
}

} // namespace PrinterSetup

void preparePrinter(const Report& report, QPrinter& printer)
{
    const OutputSettings& s = report.settings();
    if (s.savePrinterSetup)
        PrinterSetup::restore(s.documentName, printer);
    printer.setDocName(s.documentName);
    printer.setCreator(s.pdf.creator);
    // Set after the restore, so the report's own page size, orientation and margins hold whichever
    // printer was picked.
    printer.setPageLayout(report.pageLayout());
}

// Call it once painting is over, since it works on the finished file. The setup is saved for paper
// and PDF alike; the rest needs a PDF that exists on disk.
void finishPrint(const Report& report, const QPrinter& printer)
{
    const OutputSettings& s = report.settings();
    if (s.savePrinterSetup)
        PrinterSetup::save(s.documentName, printer);
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty() ||
        !QFile::exists(printer.outputFileName()))
        return;
    PdfInfo info;
    info.title = s.pdf.title.isEmpty() ? s.documentName : s.pdf.title;
    info.author = s.pdf.author;
    info.subject = s.pdf.subject;
    info.creator = s.pdf.creator;
    // Written before the file is opened, so the viewer finds the title and author already in it.
    writePdfInfo(printer.outputFileName(), info);
    if (s.pdf.openAfter)
        Dialogs::openUrl(QUrl::fromLocalFile(printer.outputFileName()));
}

namespace {

// Holds the preview at 100 % on the top of page 1: the first preview built
// resets the zoom to fit, and the maximising scrolls it; until the user
// scrolls, zooms or clicks, every new size goes back to the top.
class TopoDaPrimeiraPagina : public QObject {
public:
    // The view is the parent and deletes this object, so preview() keeps no pointer to it.
    explicit TopoDaPrimeiraPagina(QPrintPreviewWidget* view) : QObject(view), view_(view)
    {
        QObject::connect(view, &QPrintPreviewWidget::previewChanged, this, [this] { aplicar(); });
        if ((grafico_ = view->findChild<QGraphicsView*>())) {
            grafico_->installEventFilter(this);
            // Wheel and mouse events arrive at the viewport, key presses at the view itself, so
            // both are watched.
            grafico_->viewport()->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            usuario_ = true;
            break;
        case QEvent::Resize:
        case QEvent::Show:
            // The zero timer puts the scroll off until the resize or show has been handled; before
            // that the scroll bar range may still be the old one. The base call below lets the
            // event through.
            if (!usuario_ && iniciado_)
                QTimer::singleShot(0, this, [this] { topo(); });
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    void aplicar()
    {
        // With no pages yet it returns without setting iniciado_, so a later previewChanged tries
        // again.
        if (usuario_ || iniciado_ || view_->pageCount() == 0)
            return;
        // Set before the zoom calls, so a previewChanged raised by them stops at the test above.
        iniciado_ = true;
        view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view_->setZoomFactor(1.0);
        view_->setCurrentPage(1);
        topo();
    }
    void topo()
    {
        if (usuario_ || !grafico_)
            return;
        grafico_->verticalScrollBar()->setValue(grafico_->verticalScrollBar()->minimum());
    }

    QPrintPreviewWidget* view_;
    QGraphicsView* grafico_ = nullptr;
    bool usuario_ = false;
    bool iniciado_ = false;
};

} // namespace

void WidgetOutput::preview(Report& report)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(report, printer);
    QPrintPreviewDialog dlg(&printer, activeParent());
    dlg.setWindowTitle(report.documentName());
    // Runs each time the dialog needs the pages, for the preview and again for the real print.
    // Capturing the report by reference holds because exec() below blocks until the dialog closes.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&report](QPrinter* p) { Application::guarded([&] { report.render(*p); }); });
    if (report.settings().email.enabled) {
        if (auto* bar = dlg.findChild<QToolBar*>()) {
            bar->addSeparator();
            QAction* mail = bar->addAction(QStringLiteral("Enviar por e-mail"));
            QObject::connect(mail, &QAction::triggered, &dlg, [&report] { sendByEmail(report); });
        }
    }
    if (auto* view = dlg.findChild<QPrintPreviewWidget*>())
        new TopoDaPrimeiraPagina(view);
    dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    if (dlg.exec() == QDialog::Accepted)
        finishPrint(report, printer);
}

void WidgetOutput::print(Report& report)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(report, printer);
    QPrintDialog dlg(&printer, activeParent());
    dlg.setWindowTitle(report.documentName());
    dlg.setOption(QAbstractPrintDialog::PrintToFile, report.settings().allowPrintToFile);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dlg.exec() != QDialog::Accepted)
        return;
    report.render(printer);
    finishPrint(report, printer);
}

void OutputService::printPicture(const QImage& picture, const QString& documentName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dlg(&printer, activeParent());
    dlg.setWindowTitle(documentName);
    if (dlg.exec() != QDialog::Accepted)
        return;
    paintPicture(printer, picture);
}

// Fits the picture to the page without distortion, centred across and flush with the top. On a
// 4000 x 6000 page, a 1000 x 2000 picture grows to 3000 x 6000 and starts at x = 500. Throws if
// the device cannot be painted on.
void paintPicture(QPagedPaintDevice& device, const QImage& picture)
{
    QPainter p;
    if (!p.begin(&device))
        throw std::runtime_error("Não foi possível iniciar a impressão.");
    const QRect page(0, 0, device.width(), device.height());
    QSize size = picture.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint((page.width() - size.width()) / 2, 0), size), picture);
    p.end();
}

// Turns control characters and those reserved in file names into underscores, then drops outer
// blanks and leading dots: " ..a/b: " becomes "a_b_". A name made only of dots or blanks gives an
// empty string, so the caller needs a fallback.
QString safeFileName(const QString& name)
{
    QString out;
    for (QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127 || QStringLiteral("/\\:*?\"<>|").contains(c))
            out += '_';
        else
            out += c;
    }
    out = out.trimmed();
    while (out.startsWith('.'))
        out.remove(0, 1);
    // The second trim removes a blank bared by the cut at 100 characters or by the dots taken off
    // the front.
    return out.left(100).trimmed();
}

// True means the mail program was started, not that a message was sent. Failures are shown to the
// user here and do not reach the caller as std::exception.
bool sendByEmail(Report& report)
{
    const OutputSettings& s = report.settings();
    QString path;
    try {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ChequesVELT-email-XXXXXX"));
        if (!dir.isValid())
            throw std::runtime_error("Não foi possível criar uma pasta temporária.");
        QString base = safeFileName(s.email.fileName.isEmpty() ? s.documentName : s.email.fileName);
        if (base.isEmpty())
            base = QStringLiteral("Relatorio");
        path = dir.filePath(base + QStringLiteral(".pdf"));
        report.renderToPdf(path);
        // Reached only after a successful rendering; if renderToPdf throws, auto-removal is still
        // on and the folder goes as dir is destroyed.
        dir.setAutoRemove(false);   // the mail program reads the file after we return
    } catch (const std::exception& e) {
        Dialogs::messageDlg(QStringLiteral("Não foi possível enviar o relatório por e-mail: ") + QString::fromUtf8(e.what()),
                            Dlg::Critical);
        return false;
    }
    QStringList args{QStringLiteral("--utf8")};
    if (!s.email.subject.isEmpty())
        args << QStringLiteral("--subject") << s.email.subject;
    if (!s.email.body.isEmpty())
        args << QStringLiteral("--body") << s.email.body;
    args << QStringLiteral("--attach") << path;
    if (!Dialogs::startProgram(QStringLiteral("xdg-email"), args)) {
        Dialogs::messageDlg(QStringLiteral("Não foi possível abrir o programa de e-mail."), Dlg::Critical);
        return false;
    }
    return true;
}

} // namespace report
