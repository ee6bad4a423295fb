/*
 * Turns rows of cheque fields into an XML packet and back, with no state kept between calls. On
 * the way out the three writers end in one loop that pulls values cell by cell from a callback and
 * sends them to the device in blocks. On the way in, the raw bytes are first checked and their
 * encoding settled, then a single-use parser object walks the XML and fills the caller's result.
 * Fields must be declared before rows, because a row is a vector whose positions are the positions
 * of the declared fields. Reading is all or nothing: one value that does not convert refuses the
 * whole file and the rows already read are dropped.
 */
#include "core/PacoteCheques.h"

#include "base/Cp1252.h"
#include "base/Currency.h"
#include "base/DateCodec.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>
#include <QTime>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdio>
#include <limits>

namespace PacoteCheques {

// Scans in declaration order, so the first match wins. The index is also the position of the
// field's value in each Linha.
int Pacote::indice(const QString& nome) const
{
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {

// money beyond this no longer holds four decimals in the database's REAL
constexpr double LimiteDinheiro = 1e11;

// Appends to what is already in the buffer. The text is walked by code point rather than by UTF-16
// unit, and everything above 0x7F leaves as a decimal reference, so the bytes stay ASCII: "ã"
// (U+00E3) becomes "&#227;".
void escapa(QByteArray& out, const QString& texto)
{
    const QChar* p = texto.constData();
    const QChar* fim = p + texto.size();
    while (p < fim) {
        char32_t c = p->unicode();
        ++p;
        // A surrogate pair has to be joined into one code point first, since XML forbids
        // references to the two halves. A lone half, or one of the noncharacters below, is
        // replaced by U+FFFD.
        if (QChar::isHighSurrogate(c) && p < fim && p->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), p->unicode());
            ++p;
        } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            c = 0xFFFD;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Line breaks and tabs must go as references: an XML parser turns literal ones inside an
        // attribute into spaces, and a text of several lines would come back as one.
        case '\r': out += "&#13;"; break;
        case '\n': out += "&#10;"; break;
        case '\t': out += "&#9;"; break;
        default:
            if (c < 0x20)
                out += ' ';   // XML has no way to carry the other control characters
            else if (c < 0x80)
                out += char(c);
            else {
                out += "&#";
                out += QByteArray::number(uint(c));
                out += ';';
            }
        }
    }
}

// Works on the scaled integer alone, so no floating-point rounding enters. With four decimals, raw
// 12345000 splits into 1234 and 5000 and gives "1234.5"; raw -500 gives "-0.05".
QByteArray dinheiroTexto(Currency v)
{
    const int64_t raw = v.raw();
    const bool negativo = raw < 0;
    // Negating in unsigned arithmetic keeps the most negative int64 defined, where a plain minus
    // would overflow.
    const uint64_t a = negativo ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    QByteArray s;
    if (negativo)
        s += '-';
    s += QByteArray::number(quint64(a / Currency::Scale));
    uint64_t frac = a % Currency::Scale;
    if (frac != 0) {
        // The padding restores the leading zeros of the fraction: 500 must become "0500" before
        // the trailing zeros are cut, or 0.05 would be written as 0.5.
        QByteArray f = QByteArray::number(quint64(frac)).rightJustified(4, '0');
        while (f.endsWith('0'))
            f.chop(1);
        s += '.';
        s += f;
    }
    return s;
}

// the stored text "yyyy-MM-dd hh:mm:ss" read without a time zone
bool textoGravado(const QString& t, int (&p)[6])
{
    // Exactly 19 characters with the separators in place; the length test comes first because it
    // makes the indexing after it valid. Anything else goes through DateCodec in the caller.
    if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' || t[16] != u':')
        return false;
    static const int inicio[6] = {0, 5, 8, 11, 14, 17};
    static const int tamanho[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        int v = 0;
        for (int j = inicio[i]; j < inicio[i] + tamanho[i]; ++j) {
            const char16_t c = t[j].unicode();
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        p[i] = v;
    }
    // Digits alone are not enough: month 13, 30 February or hour 25 is rejected here.
    return QDate(p[0], p[1], p[2]).isValid() && QTime(p[3], p[4], p[5]).isValid();
}

// Gives an empty result for a value that is no date, which the row writer takes as "leave the
// attribute out".
QByteArray dataTexto(const QVariant& v)
{
    int p[6];
    if (v.metaType().id() == QMetaType::QString && textoGravado(v.toString(), p)) {
        // the common case: no QDateTime, so no look at the time zone
    } else {
        const QDateTime dt = DateCodec::fromVariant(v);
        if (!dt.isValid())
            return QByteArray();
        const QDate d = dt.date();
        const QTime t = dt.time();
        p[0] = d.year(), p[1] = d.month(), p[2] = d.day(), p[3] = t.hour(), p[4] = t.minute(), p[5] = t.second();
    }
    char buf[40];
    // The final "000" is a fixed millisecond part, so fractions of a second are not carried.
    // "2024-03-05 14:07:09" becomes "20240305T14:07:09000".
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d:%02d:%02d000", p[0], p[1], p[2], p[3], p[4], p[5]);
    return QByteArray(buf);
}

// Leaves DATAPACKET and ROWDATA open; the row writer appends the rows and closes both.
QByteArray cabecalho(const std::vector<Campo>& campos)
{
    QByteArray s = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (const Campo& c : campos) {
        s += "<FIELD attrname=\"";
        escapa(s, c.nome);
        s += "\" fieldtype=\"";
        // Each case supplies the closing quote of fieldtype itself, because some types add a
        // SUBTYPE attribute right after it. A new type must keep to this.
        switch (c.tipo) {
        case Tipo::Texto: s += "string\""; break;
        case Tipo::Memo: s += "bin.hex\" SUBTYPE=\"Text\""; break;
        case Tipo::Inteiro: s += "i4\""; break;
        case Tipo::Autoinc: s += "i4\" SUBTYPE=\"Autoinc\""; break;
        case Tipo::Dinheiro: s += "r8\" SUBTYPE=\"Money\""; break;
        case Tipo::DataHora: s += "dateTime\""; break;
        }
        if (c.tipo == Tipo::Texto && c.largura > 0)
            s += " WIDTH=\"" + QByteArray::number(c.largura) + '"';
        s += "/>";
    }
    s += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    return s;
}

} // namespace

// The field's declared type, not the type held in the variant, chooses the format. That is why
// money may arrive as a Currency or as a plain REAL.
QByteArray valorTexto(const Campo& campo, const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QByteArray();
    QByteArray s;
    switch (campo.tipo) {
    case Tipo::Texto:
    case Tipo::Memo:
        escapa(s, valor.toString());
        return s;
    case Tipo::Inteiro:
    case Tipo::Autoinc:
        return QByteArray::number(valor.toLongLong());
    case Tipo::Dinheiro:
        return dinheiroTexto(Currency::fromVariant(valor));
    case Tipo::DataHora:
        return dataTexto(valor);
    }
    return s;
}

// Calls the callback once per cell, row by row and in field order. A failed write stops at once,
// and blocks already sent remain on the device.
bool escrever(const std::vector<Campo>& campos, int linhas,
              const std::function<QVariant(int linha, int campo)>& valor, QIODevice& destino)
{
    QByteArray bloco = cabecalho(campos);
    // The piece before each value, such as ' NOME="', is escaped once here instead of once per
    // row.
    std::vector<QByteArray> nomes;
    for (const Campo& c : campos) {
        QByteArray n = " ";
        escapa(n, c.nome);
        n += "=\"";
        nomes.push_back(n);
    }
    for (int r = 0; r < linhas; ++r) {
        bloco += "<ROW";
        for (size_t i = 0; i < campos.size(); ++i) {
            const QVariant v = valor(r, int(i));
            // A null is told apart from an empty text by the missing attribute: an empty text is
            // still written as NOME="", and reads back as an empty string.
            if (v.isNull() || !v.isValid())
                continue;
            const QByteArray texto = valorTexto(campos[i], v);
            // An empty date attribute would make the reader refuse the whole file, so an unusable
            // date is dropped like a null.
            if (campos[i].tipo == Tipo::DataHora && texto.isEmpty())
                continue;
            bloco += nomes[i];
            bloco += texto;
            bloco += '"';
        }
        bloco += "/>";
        // Sending the text whenever it passes 1 MiB keeps memory bounded however many rows there
        // are.
        if (bloco.size() > (1 << 20)) {
            if (destino.write(bloco) != bloco.size())
                return false;
            bloco.clear();
        }
    }
    bloco += "</ROWDATA></DATAPACKET>";
    return destino.write(bloco) == bloco.size();
}

// Each row must hold at least as many values as there are fields, since cells are fetched by field
// index without a bounds check.
bool escrever(const Pacote& pacote, QIODevice& destino)
{
    return escrever(pacote.campos, int(pacote.linhas.size()),
                    [&pacote](int r, int c) { return pacote.linhas[size_t(r)][size_t(c)]; }, destino);
}

QByteArray escrever(const Pacote& pacote)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    escrever(pacote, b);
    return bytes;
}

// ---------------------------------------------------------------- reading

namespace {

// An unknown or absent type falls back to text, which accepts every value, so an unfamiliar field
// does not make the file unreadable. Each integer width maps to the same type; the 32-bit range is
// enforced later, on the value.
Tipo tipoDe(QStringView fieldtype, QStringView subtype)
{
    const QString t = fieldtype.toString().toLower();
    if (t == u"i1" || t == u"i2" || t == u"i4" || t == u"i8" || t == u"ui1" || t == u"ui2" || t == u"ui4"
        || t == u"ui8")
        return subtype.compare(u"Autoinc", Qt::CaseInsensitive) == 0 ? Tipo::Autoinc : Tipo::Inteiro;
    if (t == u"r8" || t == u"fixed" || t == u"fixedfmt")
        return Tipo::Dinheiro;
    if (t == u"datetime" || t == u"date" || t == u"sqldatetime")
        return Tipo::DataHora;
    if (t == u"bin.hex")
        return Tipo::Memo;
    return Tipo::Texto;
}

// A name a ROW attribute can have (ASCII; the reserved "xml" names left out):
// any other field can carry no value and is kept without a name.
bool nomeValido(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return false;
    for (qsizetype i = 0; i < nome.size(); ++i) {
        const char16_t c = nome[i].unicode();
        const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool outro = (c >= '0' && c <= '9') || c == '.' || c == '-';
        // Digits, "." and "-" are allowed only after the first character, as in XML names.
        if (!letra && (i == 0 || !outro))
            return false;
    }
    return true;
}

// Does no bounds check: the caller must already know that de + n lies within the text. When it
// returns false, v may hold a partial number.
bool digitos(QStringView s, qsizetype de, qsizetype n, int& v)
{
    v = 0;
    for (qsizetype i = de; i < de + n; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return false;
        v = v * 10 + (s[i].unicode() - '0');
    }
    return true;
}

// "yyyyMMdd" or "yyyyMMddThh:mm:ss" with optional fraction digits
bool converteData(QStringView s, QString& out)
{
    s = s.trimmed();
    int a, m, d, h = 0, mi = 0, se = 0;
    if (s.size() < 8 || !digitos(s, 0, 4, a) || !digitos(s, 4, 2, m) || !digitos(s, 6, 2, d))
        return false;
    // Only two shapes pass: 8 characters, or 17 and more with "T" at position 8 and ":" at 11 and
    // 14. Lengths from 9 to 16 are refused as cut-off times. "20240305T14:07:09000" gives
    // "2024-03-05 14:07:09", the last three digits being checked and then dropped; "20240305"
    // alone gives midnight.
    if (s.size() > 8) {
        if (s.size() < 17 || (s[8] != u'T' && s[8] != u't') || s[11] != u':' || s[14] != u':'
            || !digitos(s, 9, 2, h) || !digitos(s, 12, 2, mi) || !digitos(s, 15, 2, se))
            return false;
        for (qsizetype i = 17; i < s.size(); ++i)
            if (s[i] < u'0' || s[i] > u'9')
                return false;
    }
    const QDate data(a, m, d);
    const QTime hora(h, mi, se);
    if (!data.isValid() || !hora.isValid())
        return false;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", a, m, d, h, mi, se);
    out = QString::fromLatin1(buf);
    return true;
}

// Sets out only on success, so a refused value leaves the cell null. An empty attribute is fine
// for texts but fails for numbers and dates, where a null must be a missing attribute.
bool converte(const Campo& c, QStringView texto, QVariant& out)
{
    switch (c.tipo) {
    case Tipo::Texto:
    case Tipo::Memo:
        out = texto.toString();
        return true;
    case Tipo::Inteiro:
    case Tipo::Autoinc: {
        bool ok = false;
        const qlonglong v = texto.trimmed().toLongLong(&ok);
        // The value is held in 64 bits but must fit in 32: 2147483647 passes and 2147483648 is
        // refused.
        if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            return false;
        out = qint64(v);
        return true;
    }
    case Tipo::Dinheiro: {
        bool ok = false;
        // The C locale makes "." the decimal separator whatever the machine's settings. The finite
        // test is needed because "inf" and "nan" parse successfully; the limit itself, 1e11, is
        // already refused.
        const double v = QLocale::c().toDouble(texto.trimmed(), &ok);
        if (!ok || !std::isfinite(v) || std::fabs(v) >= LimiteDinheiro)
            return false;
        out = QVariant::fromValue(Currency::fromDouble(v));
        return true;
    }
    case Tipo::DataHora: {
        QString d;
        if (!converteData(texto, d))
            return false;
        out = d;
        return true;
    }
    }
    return false;
}

// Ends the refusal message after "não é", hence the article in each text.
QString nomeTipo(Tipo t)
{
    switch (t) {
    case Tipo::Inteiro:
    case Tipo::Autoinc: return QStringLiteral("um número inteiro");
    case Tipo::Dinheiro: return QStringLiteral("um valor");
    case Tipo::DataHora: return QStringLiteral("uma data");
    default: return QStringLiteral("um texto");
    }
}

// The declared encoding of the XML declaration, lower case; empty when none.
QByteArray codificacaoDeclarada(const QByteArray& bytes)
{
    // Reads the raw bytes before any decoding, so it finds a declaration only in ASCII-compatible
    // data that begins exactly with "<?xml". A UTF-16 file yields empty here, and its byte order
    // mark decides instead.
    if (!bytes.startsWith("<?xml"))
        return QByteArray();
    const qsizetype fim = bytes.indexOf("?>");
    if (fim < 0)
        return QByteArray();
    const QByteArray decl = bytes.left(fim);
    qsizetype i = decl.indexOf("encoding");
    if (i < 0)
        return QByteArray();
    i += 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '='))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        return QByteArray();
    // The value ends at the same kind of quote that opened it, as XML allows either.
    // encoding='Windows-1252' gives "windows-1252".
    const char aspa = decl[i];
    const qsizetype j = decl.indexOf(aspa, i + 1);
    if (j < 0)
        return QByteArray();
    return decl.mid(i + 1, j - i - 1).toLower();
}

// Made for one pass over one file. It fills the caller's Leitura directly and sets ok only at the
// very end; the reason for a refusal stays in erro_ until the caller fetches it.
class Leitor {
public:
    explicit Leitor(Leitura& r) : r_(r) {}

    void ler(QXmlStreamReader& x)
    {
        // prologue: a DTD (with its entity declarations) is refused
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::DTD)
                return falha(QStringLiteral("O arquivo traz uma declaração de DTD ou de entidades, que não é aceita."));
            if (t == QXmlStreamReader::StartElement)
                break;
        }
        if (x.hasError())
            return falhaXml(x);
        if (x.tokenType() != QXmlStreamReader::StartElement || x.name() != u"DATAPACKET")
            return falha(QStringLiteral("O arquivo não é um pacote de cheques (falta o elemento DATAPACKET)."));
        // This loop ends both at the close of DATAPACKET and on an XML error, so leaving it proves
        // nothing yet; the checks after it tell the two apart.
        while (x.readNextStartElement()) {
            if (x.name() == u"METADATA")
                metadados(x);
            else if (x.name() == u"ROWDATA")
                linhas(x);
            else
                x.skipCurrentElement();
            if (!erro_.isEmpty())
                return;
        }
        // Reads past the root to the end of the document, so that damage after the packet is also
        // noticed before ok is set.
        while (!x.atEnd())
            x.readNext();
        if (x.hasError())
            return falhaXml(x);
        if (!camposVistos_)
            return falha(QStringLiteral("O arquivo não traz a descrição dos campos (FIELDS)."));
        if (!linhasVistas_)
            return falha(QStringLiteral("O arquivo não traz as linhas dos cheques (ROWDATA)."));
        r_.ok = true;
    }

    const QString& erro() const { return erro_; }

private:
    // The first reason is kept and later ones are ignored, so the user sees the original cause
    // rather than a consequence of it.
    void falha(const QString& motivo)
    {
        if (erro_.isEmpty())
            erro_ = motivo;
    }
    void falhaXml(const QXmlStreamReader& x)
    {
        if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            falha(QStringLiteral("O arquivo está incompleto (termina antes do fim do pacote)."));
        else
            falha(QStringLiteral("O arquivo não é um XML bem formado (linha %1, coluna %2).")
                      .arg(x.lineNumber())
                      .arg(x.columnNumber()));
    }

    // Several FIELDS blocks add up as long as no ROWDATA has been seen. Fields added later would
    // leave the earlier rows shorter than the field list.
    void metadados(QXmlStreamReader& x)
    {
        while (x.readNextStartElement()) {
            if (x.name() == u"FIELDS") {
                // the rows read so far have a value for each field declared before them
                if (linhasVistas_)
                    return falha(QStringLiteral("O arquivo descreve campos (FIELDS) depois das linhas dos cheques."));
                camposVistos_ = true;
                while (x.readNextStartElement()) {
                    if (x.name() == u"FIELD")
                        campo(x.attributes());
                    x.skipCurrentElement();
                }
            } else {
                x.skipCurrentElement();
            }
        }
    }

    void campo(const QXmlStreamAttributes& a)
    {
        Campo c;
        c.nome = a.value(QStringLiteral("attrname")).toString();
        if (c.nome.isEmpty())
            c.nome = a.value(QStringLiteral("fieldname")).toString();
        c.tipo = tipoDe(a.value(QStringLiteral("fieldtype")), a.value(QStringLiteral("SUBTYPE")));
        c.largura = a.value(QStringLiteral("WIDTH")).toInt();
        // a name declared twice: the first declaration holds
        if (!nomeValido(c.nome) || r_.pacote.indice(c.nome) >= 0)
            c.nome = QString();
        // A field whose name was cleared is still added, so positions keep following the file's
        // declarations; its column stays null in every row.
        r_.pacote.campos.push_back(c);
    }

    // Attributes usually come in field order, so the field after the last match is tried first,
    // with exact case. Otherwise the whole list is scanned without regard to case. With fields
    // NUM, VALOR and DATA and a row lacking VALOR, DATA misses at index 1, is found at 2 by the
    // scan, and the guess moves to 3.
    int procura(QStringView nome)
    {
        const auto& campos = r_.pacote.campos;
        const int n = int(campos.size());
        if (palpite_ < n && campos[size_t(palpite_)].nome == nome)
            return palpite_++;
        for (int i = 0; i < n; ++i)
            if (!campos[size_t(i)].nome.isEmpty() && nome.compare(campos[size_t(i)].nome, Qt::CaseInsensitive) == 0) {
                palpite_ = i + 1;
                return i;
            }
        return -1;
    }

    void linhas(QXmlStreamReader& x)
    {
        if (!camposVistos_)
            return falha(QStringLiteral("O arquivo não traz a descrição dos campos (FIELDS) antes das linhas."));
        linhasVistas_ = true;
        auto& campos = r_.pacote.campos;
        while (x.readNextStartElement()) {
            if (x.name() != u"ROW") {
                x.skipCurrentElement();
                continue;
            }
            // The row starts with one null per declared field, so absent attributes need no
            // further handling. The guess goes back to the first field for each row.
            Linha l(campos.size());
            palpite_ = 0;
            // Counts ROW elements from 1, which is what the message calls "Linha"; it is not the
            // line of text in the file.
            const int numero = int(r_.pacote.linhas.size()) + 1;
            for (const QXmlStreamAttribute& a : x.attributes()) {
                const int i = procura(a.name());
                if (i < 0)
                    continue;
                // A failed conversion leaves the reader in the middle of the element. That is fine
                // only because ler looks at erro_ right after this method returns and reads no
                // further.
                if (!converte(campos[size_t(i)], a.value(), l[size_t(i)]))
                    return falha(QStringLiteral("Linha %1 do arquivo, campo %2: \"%3\" não é %4.")
                                     .arg(numero)
                                     .arg(campos[size_t(i)].nome, a.value().left(60).toString(),
                                          nomeTipo(campos[size_t(i)].tipo)));
            }
            r_.pacote.linhas.push_back(std::move(l));
            // Moves past the end tag of the row, and past any nested elements, so that the loop
            // finds the next sibling.
            x.skipCurrentElement();
        }
    }

    Leitura& r_;
    QString erro_;
    bool camposVistos_ = false;
    bool linhasVistas_ = false;
    int palpite_ = 0;
};

} // namespace

// Settles emptiness, format and encoding on the raw bytes before the XML reader sees them, so that
// a file of another kind gets a message about its format rather than a syntax error.
Leitura ler(const QByteArray& bytes)
{
    Leitura r;
    qsizetype inicio = 0;
    while (inicio < bytes.size() && (bytes[inicio] == ' ' || bytes[inicio] == '\t' || bytes[inicio] == '\r'
                                     || bytes[inicio] == '\n'))
        ++inicio;
    if (inicio >= bytes.size()) {
        r.erro = QStringLiteral("O arquivo está vazio.");
        return r;
    }
    // A byte order mark exempts the file from the "<" test, because its first byte is then part of
    // the mark.
    const bool bom8 = bytes.startsWith("\xEF\xBB\xBF");
    const bool bom16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!bom8 && !bom16 && bytes[inicio] != '<') {
        r.erro = QStringLiteral("O arquivo não é um pacote XML de cheques (o formato binário não é lido; "
                                "exporte os cheques em XML).");
        return r;
    }

    // The UTF-8 mark is skipped, since the declaration is recognised only at the very start of the
    // bytes it is given.
    const QByteArray declarada = codificacaoDeclarada(bytes.mid(bom8 ? 3 : 0));
    const bool windows = declarada == "windows-1252" || declarada == "cp1252";
    QXmlStreamReader x;
    // the packet has no namespaces: names are read as written
    x.setNamespaceProcessing(false);
    // Decoded here in two cases: Windows-1252 is declared, or nothing is declared and the bytes
    // are not valid UTF-8. A lone byte 0xE3 for "ã", for instance, is invalid as UTF-8 and leads
    // to the second case. Otherwise the XML reader works out the encoding from the mark or the
    // declaration.
    if (windows || (!bom16 && declarada.isEmpty() && !bytes.isValidUtf8()))
        x.addData(Cp1252::decodificar(bytes));
    else
        x.addData(bytes);

    Leitor leitor(r);
    leitor.ler(x);
    if (!r.ok) {
        r.erro = leitor.erro();
        // Discards fields and rows read before the failure, so a caller cannot import part of a
        // refused file.
        r.pacote = Pacote();
    }
    return r;
}

} // namespace PacoteCheques
