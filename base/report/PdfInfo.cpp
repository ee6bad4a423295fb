/*
 * Appends a new information dictionary to a finished PDF without touching the bytes already there.
 * It reads the last trailer from the file's end, then writes one object, a one-entry
 * cross-reference table and a trailer that points back to the old table.
 */
#include "base/report/PdfInfo.h"

#include "base/Clock.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace report {

namespace {

// A PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray pdfText(const QString& s)
{
    QByteArray out = "<FEFF";
    // Adding 0x10000 forces five hex digits, and dropping the first keeps the leading zeros: 'A'
    // is 10041, then 0041. A character beyond 0xFFFF goes out as its two surrogates, as UTF-16
    // wants.
    for (QChar c : s)
        out += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    out += '>';
    return out;
}

} // namespace

bool writePdfInfo(const QString& path, const PdfInfo& info)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = f.size();
    const qint64 tailSize = qMin<qint64>(size, 4096);
    f.seek(size - tailSize);
    const QByteArray tail = f.read(tailSize);

    // the last trailer: its /Size, /Root and the offset of its cross-reference table
    const qsizetype trailerAt = tail.lastIndexOf("trailer");
    const qsizetype startxrefAt = tail.lastIndexOf("startxref");
    // Refuses a tail without a plain trailer ahead of its startxref, before anything is written.
    if (trailerAt < 0 || startxrefAt < trailerAt)
        return false;
    const QString trailer = QString::fromLatin1(tail.mid(trailerAt, startxrefAt - trailerAt));
    const auto sizeMatch = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const auto rootMatch = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const auto xrefMatch =
        QRegularExpression(QStringLiteral("^startxref\\s+(\\d+)")).match(QString::fromLatin1(tail.mid(startxrefAt)));
    if (!sizeMatch.hasMatch() || !rootMatch.hasMatch() || !xrefMatch.hasMatch())
        return false;
    // /Size is one more than the highest object number, so it is the first free one. With /Size 12
    // the new object is 12 and the new trailer says 13.
    const qint64 objNum = sizeMatch.captured(1).toLongLong();
    const QByteArray root = rootMatch.captured(1).toLatin1();
    const QByteArray prevXref = xrefMatch.captured(1).toLatin1();

    QByteArray add = "\n";
    // Offsets count from the start of the file, so the old size is added to the position within
    // the appended block.
    const qint64 objOffset = size + add.size();
    add += QByteArray::number(objNum) + " 0 obj\n<<\n";
    if (!info.title.isEmpty())
        add += "/Title " + pdfText(info.title) + "\n";
    if (!info.author.isEmpty())
        add += "/Author " + pdfText(info.author) + "\n";
    if (!info.subject.isEmpty())
        add += "/Subject " + pdfText(info.subject) + "\n";
    if (!info.creator.isEmpty())
        add += "/Creator " + pdfText(info.creator) + "\n";
    add += "/Producer " + pdfText(QStringLiteral("ChequesVELT")) + "\n";
    add += "/CreationDate (D:" + Clock::now().toUTC().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() +
           "Z)\n>>\nendobj\n";
    const qint64 xrefOffset = size + add.size();
    add += "xref\n" + QByteArray::number(objNum) + " 1\n";
    // A cross-reference entry must be exactly 20 bytes, which the ten-digit offset, the space
    // before the newline and the fixed middle part give.
    add += QByteArray::number(objOffset).rightJustified(10, '0') + " 00000 n \n";
    // /Prev leads readers to the old table for all other objects, and /Root repeats the same
    // catalogue.
    add += "trailer\n<<\n/Size " + QByteArray::number(objNum + 1) + "\n/Root " + root + "\n/Info " +
           QByteArray::number(objNum) + " 0 R\n/Prev " + prevXref + "\n>>\nstartxref\n" +
           QByteArray::number(xrefOffset) + "\n%%EOF\n";

    f.seek(size);
    if (f.write(add) != add.size())
        return false;
    return f.flush();
}

} // namespace report
