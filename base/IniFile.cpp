#include "base/IniFile.h"

#include "base/DateCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

namespace {

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    // the ANSI code page of older files
    return QString::fromLatin1(bytes);
}

} // namespace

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
    loaded_ = true;
    lines_.clear();
    QFile f(path_);
    if (path_.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    QByteArray all = f.readAll();
    if (all.startsWith("\xEF\xBB\xBF"))
        all = all.mid(3);
    eol_ = all.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QList<QByteArray> raw = all.split('\n');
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
            qsizetype eq = text.indexOf('=');
            line.kind = Line::Entry;
            line.name = text.left(eq).trimmed();
            line.value = text.mid(eq + 1).trimmed();
        }
        lines_.push_back(std::move(line));
    }
}

int IniFile::findSection(const QString& section) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && lines_[i].name.compare(section, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int IniFile::sectionEnd(int s) const
{
    int i = s + 1;
    while (i < int(lines_.size()) && lines_[size_t(i)].kind != Line::Section)
        ++i;
    return i;
}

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

int IniFile::readInteger(const QString& section, const QString& key, int def)
{
    QString s = readString(section, key, QString()).trimmed();
    bool ok = false;
    int v = s.toInt(&ok);
    return ok ? v : def;
}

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
    int s = findSection(section);
    if (s < 0) {
        Line sec;
        sec.kind = Line::Section;
        sec.name = section;
        sec.raw = ('[' + section + ']').toUtf8();
        lines_.push_back(sec);
        s = int(lines_.size()) - 1;
    }
    int k = findKey(s, key);
    Line entry;
    entry.kind = Line::Entry;
    entry.name = k >= 0 ? lines_[size_t(k)].name : key;
    entry.value = value;
    entry.raw = (entry.name + '=' + value).toUtf8();
    if (k >= 0) {
        lines_[size_t(k)] = entry;
    } else {
        // after the section's last entry, before any blank lines that close it
        int end = sectionEnd(s);
        int at = end;
        while (at > s + 1 && lines_[size_t(at - 1)].kind == Line::Other && lines_[size_t(at - 1)].raw.trimmed().isEmpty())
            --at;
        lines_.insert(lines_.begin() + at, entry);
    }
    save();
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
    lines_.erase(lines_.begin() + k);
    save();
}

void IniFile::eraseSection(const QString& section)
{
    ensureLoaded();
    int s = findSection(section);
    if (s < 0)
        return;
    lines_.erase(lines_.begin() + s, lines_.begin() + sectionEnd(s));
    save();
}

void IniFile::save()
{
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": %2")
                                     .arg(path_, f.errorString()).toStdString());
    for (const Line& l : lines_) {
        f.write(l.raw);
        f.write(eol_);
    }
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": %2")
                                     .arg(path_, f.errorString()).toStdString());
}
