#pragma once
// A report output for tests: records every report that prints and renders it
// to a PDF of its own instead of showing a preview or a print dialog.

#include "base/report/Report.h"
#include "base/report/ReportOutput.h"

#include <QString>
#include <QTemporaryDir>
#include <vector>

class ScriptedReportOutput : public report::OutputService {
public:
    ScriptedReportOutput();             // installs itself
    ~ScriptedReportOutput() override;   // brings back the previous service

    struct Printed {
        bool preview = false;           // false: through the print dialog
        report::OutputSettings settings;
        int pages = 0;
        QString pdf;                    // the rendered file
        QString text() const;           // its text, laid out (pdftotext -layout)
    };

    void preview(report::Report& report) override;
    void print(report::Report& report) override;
    // a picture goes into a PDF of one page, recorded in printed
    void printPicture(const QImage& picture, const QString& documentName) override;

    std::vector<Printed> printed;

private:
    void record(report::Report& report, bool preview);
    QTemporaryDir dir_;
    report::OutputService* previous_;
};

// The text of a PDF file, laid out as on the page (pdftotext -layout); pages
// are separated by a form feed.
QString pdfText(const QString& path);
