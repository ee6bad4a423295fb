#pragma once
// Where a report goes when it prints: the service that shows the preview or
// the print dialog. Tests install their own service, so nothing blocks.

#include <QString>

class QImage;
class QPagedPaintDevice;
class QPrinter;

namespace report {

class Report;

class OutputService {
public:
    virtual ~OutputService() = default;
    // on screen, maximised at 100 %, with printing and (when enabled) e-mail
    virtual void preview(Report& report) = 0;
    // the print dialog, then the printer
    virtual void print(Report& report) = 0;
    // a picture (a chart) alone on one page: the print dialog, then the printer
    virtual void printPicture(const QImage& picture, const QString& documentName);
};

// Paints a picture onto the page of a device, scaled to fit, keeping its proportions.
void paintPicture(QPagedPaintDevice& device, const QImage& picture);

OutputService& output();
// Installs a service (nullptr brings back the real one); returns the previous one.
OutputService* installOutput(OutputService* service);

// The real service: QPrintPreviewDialog, QPrintDialog, QPrinter.
class WidgetOutput : public OutputService {
public:
    void preview(Report& report) override;
    void print(Report& report) override;
};

// Writes the report into a PDF in a new temporary folder and opens the
// desktop's mail program (xdg-email, with an argument list) with it attached;
// an error box and false when it cannot.
bool sendByEmail(Report& report);

// A file name made of a document name: no folder separators, no control characters.
QString safeFileName(const QString& name);

// The printer the user chose for a document, kept while the program runs.
namespace PrinterSetup {
void save(const QString& documentName, const QPrinter& printer);
bool restore(const QString& documentName, QPrinter& printer);   // false when none was saved
void clear();
} // namespace PrinterSetup

// Prepares a printer for a report: job name, page layout, the saved setup.
void preparePrinter(const Report& report, QPrinter& printer);
// After a print: keeps the setup, completes a PDF printed to a file (and opens it when asked).
void finishPrint(const Report& report, const QPrinter& printer);

} // namespace report
