#pragma once
// The document information of a PDF file (title, author, subject, creator),
// which Qt's PDF writer only partly sets: written as an incremental update
// appended to the file.

#include <QString>

namespace report {

struct PdfInfo {
    QString title;
    QString author;
    QString subject;
    QString creator;
};

// false when the file is not a PDF this program wrote or cannot be written
bool writePdfInfo(const QString& path, const PdfInfo& info);

} // namespace report
