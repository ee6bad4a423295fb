// The packet of cheques between installations: byte for byte against a
// hand-written file, write -> read -> write, the lenient reading of older
// files, and every refusal.

#include "FusoHorario.h"
#include "base/Cp1252.h"
#include "base/Currency.h"
#include "core/PacoteCheques.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace PacoteCheques;

namespace {

// Reads a sample file whole. EXPECT is used because ASSERT needs a function returning void; a file
// that does not open is reported and yields empty bytes.
QByteArray fixture(const char* nome)
{
    QFile f(QStringLiteral(TEST_FIXTURES_DIR "/intercambio/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// The raw amount counts ten-thousandths: 12345000 is 1234.5 and 1 is 0.0001.
QVariant din(int64_t raw)
{
    return QVariant::fromValue(Currency::fromRaw(raw));
}

// Builds in memory the packet that tres_cheques.xml holds. Values match fields by position alone,
// so a field added to campos needs a value at the same place in all three rows, and a change here
// needs the same change in the sample file.
Pacote tresCheques()
{
    Pacote p;
    p.campos = {{QStringLiteral("NomeLocal"), Tipo::Texto, 250}, {QStringLiteral("id"), Tipo::Autoinc, 0},
                {QStringLiteral("Banco"), Tipo::Texto, 3},       {QStringLiteral("Valor"), Tipo::Dinheiro, 0},
                {QStringLiteral("Emissao"), Tipo::DataHora, 0},  {QStringLiteral("Observacao"), Tipo::Texto, 250},
                {QStringLiteral("Nota"), Tipo::Memo, 0},         {QStringLiteral("Operador"), Tipo::Inteiro, 0}};
    const QString local = QStringLiteral("Matriz São José");
    // Observacao is an empty text and Nota is null; the two must stay apart through writing and
    // reading.
    p.linhas.push_back({local, qint64(1), QStringLiteral("341"), din(12345000),
                        QStringLiteral("2020-08-01 00:00:00"), QString(""), QVariant(), qint64(7)});
    // An XML parser turns a raw line break or tab inside an attribute into a blank, so these have
    // to be written as character references to survive. The memo adds a character outside the
    // basic plane, which takes two QChars.
    p.linhas.push_back({local, qint64(2), QVariant(), din(1), QStringLiteral("2020-08-12 23:59:59"),
                        QStringLiteral("linha 1\r\nlinha 2 & <3> \"ok\"\tfim"),
                        QStringLiteral("memo € ") + QString::fromUcs4(U"\U0001F600", 1), QVariant()});
    // Covers a bank code whose leading zeros must stay, a negative amount and the smallest 32-bit
    // integer.
    p.linhas.push_back({local, qint64(3), QStringLiteral("001"), din(-30000), QVariant(), QVariant(), QVariant(),
                        qint64(-2147483648LL)});
    return p;
}

std::string txt(const QByteArray& b)
{
    return b.toStdString();
}

} // namespace

TEST(PacoteCheques, WritesTheHandWrittenFileByteForByte)
{
    EXPECT_EQ(txt(escrever(tresCheques())), txt(fixture("tres_cheques.xml")));
}

TEST(PacoteCheques, ReadsItBackAndWritesItAgainIdentical)
{
    FusoHorario fuso("America/Sao_Paulo");
    const Leitura l = ler(fixture("tres_cheques.xml"));
    ASSERT_TRUE(l.ok) << l.erro.toStdString();
    const Pacote esperado = tresCheques();
    // The sizes are asserted first because the loops below index the packet read by the expected
    // one's positions.
    ASSERT_EQ(l.pacote.campos.size(), esperado.campos.size());
    ASSERT_EQ(l.pacote.linhas.size(), esperado.linhas.size());
    for (size_t r = 0; r < esperado.linhas.size(); ++r)
        for (size_t c = 0; c < esperado.campos.size(); ++c) {
            const QVariant& a = l.pacote.linhas[r][c];
            const QVariant& b = esperado.linhas[r][c];
            SCOPED_TRACE("row " + std::to_string(r) + " field " + esperado.campos[c].nome.toStdString());
            EXPECT_EQ(a.isNull(), b.isNull());
            // Money is compared by its raw amount, so neither the type held in the variant nor its
            // formatting matters.
            if (esperado.campos[c].tipo == Tipo::Dinheiro && !b.isNull()) {
                EXPECT_EQ(Currency::fromVariant(a).raw(), Currency::fromVariant(b).raw());
            } else if (!b.isNull()) {
                // Other types are compared as text, so an integer may come back in another integer
                // type.
                EXPECT_EQ(a.toString().toStdString(), b.toString().toStdString());
            }
        }
    // the empty text stays an empty text, the null stays null
    EXPECT_FALSE(l.pacote.linhas[0][5].isNull());
    EXPECT_TRUE(l.pacote.linhas[0][6].isNull());
    // Closes the circle: what was read must still carry enough, field widths included, to give the
    // same bytes.
    EXPECT_EQ(txt(escrever(l.pacote)), txt(fixture("tres_cheques.xml")));
}

TEST(PacoteCheques, WritesMoneyAndDatesAsTheFileKeepsThem)
{
    const Campo money{QStringLiteral("V"), Tipo::Dinheiro, 0};
    const Campo data{QStringLiteral("D"), Tipo::DataHora, 0};
    // Trailing zeros and a bare decimal point are dropped, and a zero stands before the point. The
    // last case is a plain double, rounded to four places: 12.34567 becomes 12.3457.
    const struct {
        QVariant valor;
        const char* texto;
    } dinheiro[] = {{din(12345000), "1234.5"}, {din(1), "0.0001"}, {din(-30000), "-3"}, {din(-5000), "-0.5"},
                    {din(0), "0"},           {QVariant(12.34567), "12.3457"}};
    for (const auto& c : dinheiro)
        EXPECT_EQ(txt(valorTexto(money, c.valor)), c.texto);
    EXPECT_EQ(txt(valorTexto(data, QStringLiteral("2018-11-04 00:00:00"))), "20181104T00:00:00000");
    // In São Paulo summer time began at midnight on this day, so 00:00 did not exist on the local
    // clock. A conversion through local time could move it to 01:00; the text must be the same
    // with and without this zone.
    FusoHorario fuso("America/Sao_Paulo");
    EXPECT_EQ(txt(valorTexto(data, QStringLiteral("2018-11-04 00:00:00"))), "20181104T00:00:00000");
}

TEST(PacoteCheques, ReadsOlderFilesLeniently)
{
    FusoHorario fuso("America/Sao_Paulo");
    // no declaration, Windows-1252 bytes, names in other case, a date without time,
    // money with an exponent, an unknown field and an undeclared attribute
    const QByteArray bytes = Cp1252::codificar(QStringLiteral(
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"NOMELOCAL\" fieldtype=\"string\" WIDTH=\"20\"/>"
        "<FIELD attrname=\"valor\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
        "<FIELD attrname=\"Vencimento\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"Estranho\" fieldtype=\"boolean\"/>"
        "</FIELDS><PARAMS LCID=\"1046\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"4\" NomeLocal=\"Filial Paraná\" VALOR=\"1.23456e2\" vencimento=\"20181104\" Estranho=\"TRUE\"/>"
        "</ROWDATA></DATAPACKET>"));
    // In Windows-1252 the "á" of Paraná is a single byte that is not valid UTF-8 here. With no
    // declaration to name the encoding, the reader has to cope with it by itself.
    const Leitura l = ler(bytes);
    ASSERT_TRUE(l.ok) << l.erro.toStdString() << "|" << l.erro.size() << "|" << bytes.size();
    // The file says NOMELOCAL, so the lookup ignores case; the row's attributes differ in case
    // from their fields too.
    EXPECT_EQ(l.pacote.indice(QStringLiteral("NomeLocal")), 0);
    ASSERT_EQ(l.pacote.linhas.size(), 1u);
    EXPECT_EQ(l.pacote.linhas[0][0].toString().toStdString(), "Filial Paraná");
    // 1.23456e2 is 123.456, or 1234560 ten-thousandths.
    EXPECT_EQ(Currency::fromVariant(l.pacote.linhas[0][1]).raw(), 1234560);
    // A date without time reads as midnight, even on the day when the local clock skipped it.
    EXPECT_EQ(l.pacote.linhas[0][2].toString().toStdString(), "2018-11-04 00:00:00");
}

TEST(PacoteCheques, RefusesWhatIsNoPacketOrDoesNotConvert)
{
    // Rows are spliced between cabeca and pe, so those cases differ from a good packet just in the
    // row, and the message can be tied to it.
    const QByteArray cabeca = "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                              "<FIELD attrname=\"Valor\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
                              "<FIELD attrname=\"Emissao\" fieldtype=\"dateTime\"/>"
                              "<FIELD attrname=\"Operador\" fieldtype=\"i4\"/>"
                              "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    const QByteArray pe = "</ROWDATA></DATAPACKET>";
    const QByteArray bom = fixture("tres_cheques.xml");
    // motivo is the start of the expected message, which leaves the column of a syntax error open.
    // The binary case gives its length because its bytes include zeros. In "money out of range" an
    // empty row comes first: the message must say 2, as it counts ROW elements and not lines of
    // text. 2147483648 is one more than a 32-bit integer holds.
    const struct {
        const char* caso;
        QByteArray bytes;
        const char* motivo;
    } casos[] = {
        {"empty", "", "O arquivo está vazio."},
        {"blanks", " \r\n ", "O arquivo está vazio."},
        {"binary", QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8),
         "O arquivo não é um pacote XML de cheques (o formato binário não é lido; exporte os cheques em XML)."},
        {"truncated", bom.left(bom.size() / 2), "O arquivo está incompleto (termina antes do fim do pacote)."},
        {"not well formed", cabeca + "<ROW Valor=\"1\"></RO>" + pe, "O arquivo não é um XML bem formado (linha 1, coluna "},
        {"foreign", "<?xml version=\"1.0\"?><OFX><BANKTRANLIST/></OFX>",
         "O arquivo não é um pacote de cheques (falta o elemento DATAPACKET)."},
        {"dtd", "<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY a \"aaaa\">]><DATAPACKET/>",
         "O arquivo traz uma declaração de DTD ou de entidades, que não é aceita."},
        {"undeclared entity", cabeca + "<ROW Valor=\"&a;\"/>" + pe, "O arquivo não é um XML bem formado (linha 1, coluna "},
        {"no fields", "<DATAPACKET><METADATA/><ROWDATA/></DATAPACKET>",
         "O arquivo não traz a descrição dos campos (FIELDS) antes das linhas."},
        {"no fields at all", "<DATAPACKET><ROWDATA2/></DATAPACKET>", "O arquivo não traz a descrição dos campos (FIELDS)."},
        {"no rows", "<DATAPACKET><METADATA><FIELDS/></METADATA></DATAPACKET>",
         "O arquivo não traz as linhas dos cheques (ROWDATA)."},
        {"money", cabeca + "<ROW Valor=\"12,50\"/>" + pe, "Linha 1 do arquivo, campo Valor: \"12,50\" não é um valor."},
        {"money out of range", cabeca + "<ROW/><ROW Valor=\"1e300\"/>" + pe,
         "Linha 2 do arquivo, campo Valor: \"1e300\" não é um valor."},
        {"date", cabeca + "<ROW Emissao=\"20200231\"/>" + pe,
         "Linha 1 do arquivo, campo Emissao: \"20200231\" não é uma data."},
        {"time", cabeca + "<ROW Emissao=\"20200201T25:00:00000\"/>" + pe,
         "Linha 1 do arquivo, campo Emissao: \"20200201T25:00:00000\" não é uma data."},
        {"integer", cabeca + "<ROW Operador=\"2147483648\"/>" + pe,
         "Linha 1 do arquivo, campo Operador: \"2147483648\" não é um número inteiro."},
        {"trailing garbage", bom + "<x>", "O arquivo não é um XML bem formado (linha "},
        {"fields after the rows", cabeca + "<ROW Valor=\"1\"/></ROWDATA><METADATA><FIELDS>"
                                           "<FIELD attrname=\"Banco\" fieldtype=\"string\"/></FIELDS></METADATA></DATAPACKET>",
         "O arquivo descreve campos (FIELDS) depois das linhas dos cheques."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const Leitura l = ler(c.bytes);
        EXPECT_FALSE(l.ok);
        EXPECT_TRUE(l.erro.startsWith(QString::fromUtf8(c.motivo))) << l.erro.toStdString();
        // A refusal hands over no rows, not even good ones read before the error: "trailing
        // garbage" follows three complete cheques, and "fields after the rows" a valid one.
        EXPECT_TRUE(l.pacote.linhas.empty());
    }
}

TEST(PacoteCheques, ControlCharactersThatXmlCannotCarryBecomeBlanks)
{
    Pacote p;
    p.campos = {{QStringLiteral("T"), Tipo::Texto, 10}};
    // The literal is split because "\x01b" would be read as the one character 0x1B.
    p.linhas.push_back({QStringLiteral("a\x01" "b")});
    // XML 1.0 has no way to carry U+0001, not even as a character reference. The writer has to
    // replace it, or the reader would refuse the whole packet over one character.
    const Leitura l = ler(escrever(p));
    ASSERT_TRUE(l.ok) << l.erro.toStdString();
    EXPECT_EQ(l.pacote.linhas[0][0].toString().toStdString(), "a b");
}
