/*
 * Holds a settings file as a list of lines, each with its raw bytes and, for a section or entry,
 * the parsed name and value. Public calls go through ensureLoaded first, so the file is read at
 * the first use and not when the path is set. Lookups walk from findSection to findKey within the
 * bounds given by sectionEnd. Changes run inside alterar, which edits the lines, calls save and
 * puts the old state back when either throws. Raw bytes are in the encoding told by cp1252_, so
 * the two must change together.
 */
#include "base/IniFile.h"

#include "base/ArquivoSeguro.h"
#include "base/DateCodec.h"

#include <QFile>
#include <QStringDecoder>
#include <stdexcept>

namespace {

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves out stand for
// themselves, as Windows reads them.
const char16_t Cp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// True for plain ASCII too, so such a file counts as UTF-8 until a write needs more.
bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object; storing it in a QString is what runs the conversion and sets
    // the error state, so this variable is needed though its text is not read.
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

QString fromCp1252(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        // Where char is signed, a byte such as 0xE7 would be negative and miss both the range test
        // and the right code point. As unsigned, 0xE7 gives U+00E7 and 0x80 gives entry 0 of the
        // table, U+20AC.
        auto b = static_cast<unsigned char>(c);
        s += (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252Alto[b - 0x80]) : QChar(char16_t(b));
    }
    return s;
}

// false when a character has no byte in Windows-1252
bool toCp1252(const QString& s, QByteArray* out)
{
    out->clear();
    for (QChar ch : s) {
        char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out->append(char(u));
            continue;
        }
        int i = 0;
        // The table read backwards: U+20AC is found at 0 and becomes byte 0x80. When nothing
        // matches, out is left partly filled and must not be used.
        while (i < 32 && Cp1252Alto[i] != u)
            ++i;
        if (i == 32)
            return false;
        out->append(char(0x80 + i));
    }
    return true;
}

} // namespace

QString IniFile::decode(const QByteArray& bytes) const
{
    return cp1252_ ? fromCp1252(bytes) : QString::fromUtf8(bytes);
}

// May re-encode every stored line as a side effect. Bytes encoded earlier but not yet in lines_
// would be missed and stay in the old code page.
QByteArray IniFile::encode(const QString& text)
{
    if (cp1252_) {
        QByteArray b;
        if (toCp1252(text, &b))
            return b;
        // a character the old code page lacks: the whole file goes to UTF-8
        for (Line& l : lines_)
            l.raw = fromCp1252(l.raw).toUtf8();
        cp1252_ = false;
    }
    return text.toUtf8();
}

void IniFile::setPath(const QString& path)
{
    if (path == path_ && loaded_)
        return;
    if (path != path_) {
        path_ = path;
        loaded_ = false;
        lines_.clear();
    }
}

void IniFile::reload()
{
    loaded_ = false;
    lines_.clear();
    ensureLoaded();
}

void IniFile::ensureLoaded()
{
    if (loaded_)
        return;
    // Set before the file is opened: a missing file counts as loaded and empty, and is not tried
    // again until reload or another path.
    loaded_ = true;
    lines_.clear();
    cp1252_ = false;
    bom_ = false;
    QFile f(path_);
    if (path_.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    QByteArray all = f.readAll();
    bom_ = all.startsWith("\xEF\xBB\xBF");
    if (bom_)
        all = all.mid(3);
    // the ANSI code page of files written on Windows, unless the whole file is UTF-8
    cp1252_ = !isUtf8(all);
    // One line end serves the whole file: a single "\r\n" anywhere makes save end every line that
    // way.
    eol_ = all.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QList<QByteArray> raw = all.split('\n');
    // "a\n" splits into "a" and an empty piece. Since save ends each line itself, keeping that
    // piece would add a blank line at every write.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    for (QByteArray r : raw) {
        if (r.endsWith('\r'))
            r.chop(1);
        Line line;
        line.raw = r;
        QString text = decode(r).trimmed();
        if (text.startsWith('[') && text.endsWith(']') && text.size() >= 2) {
            line.kind = Line::Section;
            line.name = text.mid(1, text.size() - 2).trimmed();
        } else if (!text.startsWith(';') && !text.startsWith('#') && text.indexOf('=') > 0) {
            // The first "=" splits the line, so "a=b=c" has the name "a" and the value "b=c". A
            // line that begins with "=" has no name and stays Other.
            qsizetype eq = text.indexOf('=');
            line.kind = Line::Entry;
            line.name = text.left(eq).trimmed();
            line.value = text.mid(eq + 1).trimmed();
        }
        lines_.push_back(std::move(line));
    }
}

// With duplicate sections the first one wins, for reads and writes alike; -1 when there is none.
int IniFile::findSection(const QString& section) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && lines_[i].name.compare(section, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// One past the section's last line: the index of the next header, or the line count for the last
// section.
int IniFile::sectionEnd(int s) const
{
    int i = s + 1;
    while (i < int(lines_.size()) && lines_[size_t(i)].kind != Line::Section)
        ++i;
    return i;
}

// Accepts the -1 of findSection, so callers can nest the two calls without a test between them.
int IniFile::findKey(int s, const QString& key) const
{
    if (s < 0)
        return -1;
    int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i)
        if (lines_[size_t(i)].kind == Line::Entry && lines_[size_t(i)].name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def)
{
    ensureLoaded();
    int k = findKey(findSection(section), key);
    return k < 0 ? def : lines_[size_t(k)].value;
}

// The whole text must be a number: "12abc", an empty value and a missing key all give def.
int IniFile::readInteger(const QString& section, const QString& key, int def)
{
    QString s = readString(section, key, QString()).trimmed();
    bool ok = false;
    int v = s.toInt(&ok);
    return ok ? v : def;
}

// Any number other than 0 is true; a word such as "true" is no number and gives def.
bool IniFile::readBool(const QString& section, const QString& key, bool def)
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QDate IniFile::readDate(const QString& section, const QString& key, const QDate& def)
{
    QString s = readString(section, key, QString());
    QDate d = DateCodec::parseBr(s);
    return d.isValid() ? d : def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    ensureLoaded();
    alterar([&] { poeValor(section, key, value); });
}

// Changes memory only, so it must run inside alterar to be saved or undone.
void IniFile::poeValor(const QString& section, const QString& key, const QString& value)
{
    int s = findSection(section);
    if (s < 0) {
        Line sec;
        sec.kind = Line::Section;
        sec.name = section;
        sec.raw = encode('[' + section + ']');
        lines_.push_back(sec);
        s = int(lines_.size()) - 1;
    }
    int k = findKey(s, key);
    Line entry;
    entry.kind = Line::Entry;
    // An existing key keeps its spelling in the file, whatever case the caller used.
    entry.name = k >= 0 ? lines_[size_t(k)].name : key;
    entry.value = value;
    entry.raw = encode(entry.name + '=' + value);
    if (k >= 0) {
        lines_[size_t(k)] = entry;
    } else {
        // after the section's last entry, before any blank lines that close it
        int end = sectionEnd(s);
        // With "[A]", "x=1", a blank line and "[B]", end is 3 and at steps back to 2, so the new
        // entry follows "x=1". Only blank lines are stepped over; a comment line stops the walk,
        // and the header is never passed.
        int at = end;
        while (at > s + 1 && lines_[size_t(at - 1)].kind == Line::Other && lines_[size_t(at - 1)].raw.trimmed().isEmpty())
            --at;
        lines_.insert(lines_.begin() + at, entry);
    }
}

// The encoding flag is saved with the lines because encode can switch both; restoring only one
// would leave raw bytes read in the wrong encoding.
template <typename F>
void IniFile::alterar(F&& mudanca)
{
    // what the file still holds when the save fails
    const std::vector<Line> linhas = lines_;
    const bool cp1252 = cp1252_;
    try {
        mudanca();
        save();
    } catch (...) {
        lines_ = linhas;
        cp1252_ = cp1252;
        throw;
    }
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDate(const QString& section, const QString& key, const QDate& value)
{
    writeString(section, key, DateCodec::toBr(value));
}

bool IniFile::sectionExists(const QString& section)
{
    ensureLoaded();
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key)
{
    ensureLoaded();
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::readSection(const QString& section)
{
    ensureLoaded();
    QStringList keys;
    int s = findSection(section);
    if (s < 0)
        return keys;
    for (int i = s + 1; i < sectionEnd(s); ++i)
        if (lines_[size_t(i)].kind == Line::Entry)
            keys << lines_[size_t(i)].name;
    return keys;
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    ensureLoaded();
    int k = findKey(findSection(section), key);
    if (k < 0)
        return;
    alterar([&] { lines_.erase(lines_.begin() + k); });
}

void IniFile::eraseSection(const QString& section)
{
    ensureLoaded();
    int s = findSection(section);
    if (s < 0)
        return;
    alterar([&] { lines_.erase(lines_.begin() + s, lines_.begin() + sectionEnd(s)); });
}

void IniFile::save()
{
    QByteArray bytes;
    // The mark belongs to UTF-8 only and was cut off at loading, so it is put back here unless the
    // lines are Windows-1252.
    if (bom_ && !cp1252_)
        bytes += "\xEF\xBB\xBF";
    for (const Line& l : lines_) {
        bytes += l.raw;
        bytes += eol_;
    }
    const ArquivoSeguro::Resultado r = ArquivoSeguro::gravar(path_, bytes);
    if (!r)
        throw std::runtime_error(r.mensagem().toStdString());
}
