#include "LimiteArquivo.h"
#include "base/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Opened without QIODevice::Text, so "\r\n" arrives as two bytes on every platform and line ends
// can be compared.
QByteArray readAll(const QString& p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// WriteOnly empties an existing file first, and the QFile closes on return, so whoever opens the
// file next sees exactly these bytes.
void writeAll(const QString& p, const QByteArray& b)
{
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}
} // namespace

TEST(IniFile, CaseInsensitiveSectionsAndKeysAndTypes)
{
    QTemporaryDir dir;
    QString p = dir.filePath("ArqIni.ini");
    IniFile ini(p);
    ini.writeString("Backup", "Ultimo", "01/02/2024");
    // Another spelling of the section must join the one already there; the count of headers below
    // would be 2 if it opened a new one.
    ini.writeString("backup", "destino", "/tmp/copias");
    EXPECT_EQ(ini.readString("BACKUP", "ULTIMO"), QStringLiteral("01/02/2024"));
    // The text is read day first: 01/02/2024 is the first of February.
    EXPECT_EQ(ini.readDate("backup", "Ultimo"), QDate(2024, 2, 1));
    ini.writeInteger("Config", "Atualizacao", 108);
    ini.writeBool("MenuEsquerda", "Aberto", true);
    EXPECT_EQ(ini.readInteger("config", "atualizacao", 0), 108);
    EXPECT_TRUE(ini.readBool("menuesquerda", "aberto", false));
    // missing key, non-number and non-date give the caller's default
    ini.writeString("Config", "Lixo", "abc");
    EXPECT_EQ(ini.readInteger("Config", "Lixo", 7), 7);
    EXPECT_EQ(ini.readInteger("Config", "Nada", 3), 3);
    EXPECT_EQ(ini.readDate("Config", "Lixo", QDate(2000, 1, 1)), QDate(2000, 1, 1));
    // one section, written to disk at once
    QByteArray disk = readAll(p);
    EXPECT_EQ(disk.count("[Backup]") + disk.count("[backup]"), 1);
    // A fresh object has to load the file, so this read proves the write.
    IniFile other(p);
    EXPECT_EQ(other.readString("Backup", "destino"), QStringLiteral("/tmp/copias"));
}

TEST(IniFile, UnknownLinesAndOldEncodingSurviveARewrite)
{
    QTemporaryDir dir;
    QString p = dir.filePath("ArqIni.ini");
    // Latin-1 text from an older file, a comment, a garbage line
    writeAll(p, QByteArray("; comentario\r\n[Figura]\r\nCaminho=C:\\Fotos\\Jo\xe3o.jpg\r\nlinha sem igual\r\n\r\n[Config]\r\nAtualizacao=12\r\n"));
    IniFile ini(p);
    EXPECT_EQ(ini.readString("Figura", "Caminho"), QStringLiteral("C:\\Fotos\\João.jpg"));
    // The value is replaced in its own line: the checks below want 13 present and 12 gone.
    ini.writeInteger("Config", "Atualizacao", 13);
    ini.writeString("Figura", "Novo", "1");
    QByteArray disk = readAll(p);
    EXPECT_TRUE(disk.contains("; comentario\r\n"));
    EXPECT_TRUE(disk.contains("linha sem igual\r\n"));
    EXPECT_TRUE(disk.contains("Caminho=C:\\Fotos\\Jo\xe3o.jpg"));   // untouched bytes kept
    EXPECT_TRUE(disk.contains("Atualizacao=13"));
    EXPECT_FALSE(disk.contains("Atualizacao=12"));
    // the new key sits in its section, before the blank line that closes it
    EXPECT_LT(disk.indexOf("Novo=1"), disk.indexOf("[Config]"));
}

TEST(IniFile, SamePathLoadsOnceAndAFailedWriteThrows)
{
    QTemporaryDir dir;
    QString p = dir.filePath("a.ini");
    writeAll(p, "[S]\nK=1\n");
    IniFile ini(p);
    EXPECT_EQ(ini.readString("S", "K"), QStringLiteral("1"));
    // The file changes behind the object's back. Still reading 1 afterwards shows that setPath
    // with the current path keeps what is in memory.
    writeAll(p, "[S]\nK=2\n");
    ini.setPath(p);   // same path: nothing reloaded
    EXPECT_EQ(ini.readString("S", "K"), QStringLiteral("1"));
    // The directory does not exist, so the file cannot be created. Constructing the object is
    // fine; the write is what throws.
    IniFile bad(dir.filePath("nao/existe/a.ini"));
    EXPECT_THROW(bad.writeString("S", "K", "v"), std::runtime_error);
}

TEST(IniFile, WindowsTextIsReadAsWindows1252AndWrittenBackInIt)
{
    struct Caso {
        const char* nome;
        QByteArray disco;       // the file as another program left it
        QString lido;           // Figura/Legenda as read
        QString escrito;        // written to Figura/Nova
        QByteArray esperado;    // the file afterwards
    };
    // In Windows-1252 the bytes 96, 80, 93 and 94 are a dash, the euro sign and curly quotes,
    // where Latin-1 has control codes. The new line must take over the line end of its file,
    // "\r\n" or "\n". When adding cases, mind that a hex escape swallows any hex digits after it:
    // "\xe3o" ends at the "o", but a letter from a to f would be read as part of the number.
    const Caso casos[] = {
        {"windows", QByteArray("[Figura]\r\nLegenda=Jo\xe3o \x96 \x80 10 \x93ok\x94\r\n"),
         QStringLiteral("João – € 10 “ok”"), QStringLiteral("Ação – “sim”"),
         QByteArray("[Figura]\r\nLegenda=Jo\xe3o \x96 \x80 10 \x93ok\x94\r\nNova=A\xe7\xe3o \x96 \x93sim\x94\r\n")},
        {"utf-8", QByteArray("[Figura]\nLegenda=Jo\xc3\xa3o \xe2\x80\x93 \xe2\x82\xac\n"), QStringLiteral("João – €"),
         QStringLiteral("Ação"), QByteArray("[Figura]\nLegenda=Jo\xc3\xa3o \xe2\x80\x93 \xe2\x82\xac\nNova=A\xc3\xa7\xc3\xa3o\n")},
        // a character Windows-1252 lacks: the whole file becomes UTF-8, nothing is lost
        {"windows to utf-8", QByteArray("[Figura]\r\nLegenda=Jo\xe3o \x96\r\n"), QStringLiteral("João –"),
         QStringLiteral("Ω"), QByteArray("[Figura]\r\nLegenda=Jo\xc3\xa3o \xe2\x80\x93\r\nNova=\xce\xa9\r\n")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        QString p = dir.filePath("ArqIni.ini");
        writeAll(p, c.disco);
        IniFile ini(p);
        EXPECT_EQ(ini.readString("Figura", "Legenda"), c.lido);
        ini.writeString("Figura", "Nova", c.escrito);
        // The whole file is compared, so a changed old line, a lost line end or a mixed encoding
        // fails here.
        EXPECT_EQ(readAll(p), c.esperado);
        // The encoding is worked out again from the new bytes, and must give back the same texts.
        IniFile outra(p);
        EXPECT_EQ(outra.readString("Figura", "Legenda"), c.lido);
        EXPECT_EQ(outra.readString("Figura", "Nova"), c.escrito);
    }
}

// Under a file-size limit a rewrite fails whole: the file stays byte for byte,
// the value read is the old one, and the error names the file.
TEST(IniFile, AWriteThatDoesNotFitKeepsTheFileAndTheValuesInMemory)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("ArqIni.ini");
    QByteArray antes = "[Config]\nAtualizacao=108\n[Desconto]\nTaxa=2.5\n";
    for (int i = 0; antes.size() < 3900; ++i)
        antes += "; linha de comentario " + QByteArray::number(i) + "\n";
    writeAll(p, antes);
    const QString longo(1200, QLatin1Char('9'));
    for (bool ignorar : {true, false}) {
        SCOPED_TRACE(ignorar ? "SIGXFSZ ignored" : "SIGXFSZ kills");
        const QByteArray agora = readAll(p);
        const LimiteArquivo::Fim fim = LimiteArquivo::rodar(4096, ignorar, [&] {
            IniFile ini(p);
            ini.readString("Config", "Atualizacao");
            try {
                ini.writeString("Desconto", "Taxa", longo);
                return 1;   // reported as written
            } catch (const std::runtime_error& e) {
                const QString m = QString::fromUtf8(e.what());
                if (!m.startsWith(QStringLiteral("Não foi possível gravar \"%1\": ").arg(p)) || !m.endsWith('.'))
                    return 2;
            }
            // the copy in memory is the file's
            if (ini.readString("Desconto", "Taxa") != QLatin1String("2.5"))
                return 3;
            try {
                ini.deleteKey("Config", "Atualizacao");   // smaller: fits
            } catch (...) {
                return 4;
            }
            return ini.valueExists("Config", "Atualizacao") ? 5 : 0;
        });
        if (ignorar) {
            EXPECT_TRUE(fim.saiu);
            EXPECT_EQ(fim.codigo, 0);
        } else {
            EXPECT_TRUE(fim.morto);
            EXPECT_EQ(readAll(p), agora);
        }
    }
    // the smaller write of the first child went through
    IniFile ini(p);
    EXPECT_FALSE(ini.valueExists("Config", "Atualizacao"));
    EXPECT_EQ(ini.readString("Desconto", "Taxa"), QStringLiteral("2.5"));
}
