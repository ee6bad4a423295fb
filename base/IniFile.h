#pragma once
// The settings file: loaded once per path, read from memory, written whole after
// every write (atomically). Section and key names are matched without regard to
// case; lines it does not understand survive a rewrite. A file that is not
// UTF-8 is Windows text (Windows-1252) and is written back in it.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path) { setPath(path); }

    // Setting the same path again loads nothing.
    void setPath(const QString& path);
    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& def = QString());
    int readInteger(const QString& section, const QString& key, int def = 0);
    bool readBool(const QString& section, const QString& key, bool def = false);
    QDate readDate(const QString& section, const QString& key, const QDate& def = QDate());

    // Each write stores the whole file at once through the checked writer. When it
    // cannot, the file and what is read from memory stay as they were, and it throws
    // std::runtime_error with "Não foi possível gravar "<arquivo>": <motivo>.".
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeDate(const QString& section, const QString& key, const QDate& value);

    bool sectionExists(const QString& section);
    bool valueExists(const QString& section, const QString& key);
    QStringList readSection(const QString& section);   // the keys of a section
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Reads the file again from disk.
    void reload();

private:
    struct Line {
        QByteArray raw;     // kept as read when not rewritten
        enum Kind { Other, Section, Entry } kind = Other;
        QString name;       // section or key
        QString value;
    };

    void ensureLoaded();
    // a change of the lines, saved; undone in memory when the save fails
    template <typename F>
    void alterar(F&& mudanca);
    void poeValor(const QString& section, const QString& key, const QString& value);
    void save();
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    int sectionEnd(int sectionLine) const;

    QString decode(const QByteArray& bytes) const;
    QByteArray encode(const QString& text);   // in the file's encoding

    QString path_;
    bool loaded_ = false;
    bool cp1252_ = false;   // read as Windows-1252 (not UTF-8): written so too
    bool bom_ = false;
    std::vector<Line> lines_;
    QByteArray eol_ = "\n";
};
