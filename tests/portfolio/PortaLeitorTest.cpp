// The reader's settings as port parameters, and the receive buffer's limit
// under mutated frames.

#include "base/IniFile.h"
#include "portfolio/BandaCMC7.h"
#include "portfolio/PortaLeitor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace PortaLeitor;

TEST(PortaLeitor, PortNamesAndTheDevicesTheyOpen)
{
    // COMn stands for /dev/ttyS(n-1), so "COM5" gives ttyS4, whatever its case or surrounding
    // blanks. A bare device name gets "/dev/" in front, and a full path goes through unchanged.
    const std::pair<const char*, const char*> casos[] = {
        {"COM1", "/dev/ttyS0"},     {"COM5", "/dev/ttyS4"},         {"com2", "/dev/ttyS1"},
        {" COM3 ", "/dev/ttyS2"},   {"ttyUSB0", "/dev/ttyUSB0"},    {"ttyACM1", "/dev/ttyACM1"},
        {"/dev/pts/7", "/dev/pts/7"}, {"/dev/serial/by-id/x", "/dev/serial/by-id/x"},
    };
    for (const auto& [porta, dispositivo] : casos)
        EXPECT_EQ(PortaLeitor::dispositivo(QString::fromLatin1(porta)), QString::fromLatin1(dispositivo)) << porta;
}

TEST(PortaLeitor, WhatEachPositionOfTheListsMeans)
{
    // The settings hold positions in these lists, not speeds: position 0 is 110 and position 14 is
    // 256000. Inserting or reordering an entry would change what a stored position means.
    const qint32 bps[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(velocidade(i), std::optional<qint32>(bps[i])) << i;
    EXPECT_EQ(velocidade(6), std::optional<qint32>(9600));
    // The nearest positions outside 0 to 14 give an empty optional, not the speed at the nearer
    // end.
    for (int i : {-1, 15})
        EXPECT_FALSE(velocidade(i)) << i;

    // The order of the list is not the order of Qt's values: position 1 is odd parity, whose enum
    // value is 3, so a position cannot simply be cast.
    const QSerialPort::Parity par[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                       QSerialPort::MarkParity, QSerialPort::SpaceParity};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(paridade(i), std::optional(par[i])) << i;
    EXPECT_FALSE(paridade(5));
    EXPECT_FALSE(paridade(-1));

    // 4 data bits and 1.5 stop bits are no setting of a Linux port
    EXPECT_FALSE(dataBits(0));
    // The number of data bits is the position plus 4: 1 gives 5, 3 gives 7 and 4 gives 8.
    EXPECT_EQ(dataBits(1), std::optional(QSerialPort::Data5));
    EXPECT_EQ(dataBits(3), std::optional(QSerialPort::Data7));
    EXPECT_EQ(dataBits(4), std::optional(QSerialPort::Data8));
    EXPECT_FALSE(dataBits(5));
    EXPECT_EQ(stopBits(0), std::optional(QSerialPort::OneStop));
    EXPECT_FALSE(stopBits(1));
    EXPECT_EQ(stopBits(2), std::optional(QSerialPort::TwoStop));
    EXPECT_FALSE(stopBits(3));

    // The lists keep the entries that the conversions refuse. Dropping the refused first entry of
    // ListaDataBits would shift the later positions by one.
    EXPECT_EQ(Velocidades().size(), 15);
    EXPECT_EQ(Paridades().size(), 5);
    EXPECT_EQ(ListaDataBits().size(), 5);
    EXPECT_EQ(ListaStopBits().size(), 3);
}

TEST(PortaLeitor, TheSettingsReadWithTheirDefaults)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("ArqIni.ini")));
    // With just the port in the file, the values expected below for speed, parity, data bits and
    // stop bits are the defaults of ler.
    ini.writeString(QStringLiteral("LEITOR"), QStringLiteral("porta"), QStringLiteral("COM2"));
    std::optional<Configuracao> c = ler(ini);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->porta, QStringLiteral("COM2"));
    EXPECT_EQ(c->dispositivo, QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(c->velocidade, 9600);
    EXPECT_EQ(c->paridade, QSerialPort::OddParity);
    EXPECT_EQ(c->dataBits, QSerialPort::Data7);
    EXPECT_EQ(c->stopBits, QSerialPort::OneStop);
    // Position 0 is refused by dataBits, and one refused setting empties the whole result of ler.
    // The section is spelled differently from the first write, yet ler has to see both.
    ini.writeInteger(QStringLiteral("Leitor"), QStringLiteral("DataBits"), 0);
    EXPECT_FALSE(ler(ini));
    EXPECT_EQ(MsgErroPorta(QStringLiteral("COM2")), QStringLiteral("Erro conectanto porta serial: COM2"));
}

TEST(BufferLeitor, ADeviceThatNeverFramesKeepsOnlyTheLastCharacters)
{
    // One buffer serves the whole test, so the later steps begin with whatever the earlier ones
    // left in it.
    BandaCMC7::BufferLeitor b;
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(b.receber(QByteArray(100, 'x')));
        EXPECT_LE(b.conteudo().size(), BandaCMC7::BufferLeitor::Limite);
    }
    EXPECT_EQ(b.conteudo().size(), BandaCMC7::BufferLeitor::Limite);
    // one chunk beyond the limit, and a frame after it
    EXPECT_FALSE(b.receber(QByteArray("\x02") + QByteArray(1000, '9')));
    EXPECT_EQ(b.conteudo().size(), BandaCMC7::BufferLeitor::Limite);
    // The buffer is full of nines when this frame arrives. None of them may reach the band, which
    // counts exactly 34 characters from "<" to ":".
    const std::optional<QString> q = b.receber(QByteArray("\x02<34112341<0180001235>200001234566:\x03\r"));
    ASSERT_TRUE(q);
    EXPECT_EQ(BandaCMC7::AceitarTextoCMC7(*q).situacao, BandaCMC7::Resultado::Aceita);
    // a frame that ends past the limit is handed over trimmed to it, and refused for its length
    const std::optional<QString> longo = b.receber(QByteArray(300, '1') + QByteArray("\x03\r"));
    ASSERT_TRUE(longo);
    EXPECT_EQ(longo->size(), BandaCMC7::BufferLeitor::Limite);
    EXPECT_EQ(BandaCMC7::AceitarTextoCMC7(*longo).mensagem, QStringLiteral("Banda CMC7 deve ter 34 caracteres"));
}

// many mutated frames in random chunks: the buffer within its limit, and
// every band accepted passes the rules again
TEST(BufferLeitor, MutatedFramesInRandomChunks)
{
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 sorte(7);
    // Gives 0 to n-1, so n must be at least 1. The shortest frame has 32 bytes and three mutations
    // remove at most 9, so q is not empty when it is asked for a position.
    auto ate = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(sorte)); };
    const QByteArray quadros[] = {"\x02<34112341<0180001235>200001234566:\x03\r",
                                  "\x02<10406056<0180000455>600100123454:\x03\r",
                                  "\x02<23734565<0180012345>900012345674:\x03\r",
                                  "341123410180001235200001234566\x03\r"};
    // Kept across the frames on purpose: the rest of a damaged frame runs into the next one.
    BandaCMC7::BufferLeitor b;
    int aceitas = 0, quadrosVistos = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray q = quadros[ate(4)];
        // Zero to three mutations, so about a quarter of the frames arrive intact.
        for (int m = ate(4); m > 0; --m) {
            const int pos = ate(int(q.size()));
            switch (ate(4)) {
            case 0: q[pos] = char(ate(256)); break;
            case 1: q.insert(pos, "\x02\x03\r:<>"[ate(6)]); break;
            case 2: q.remove(pos, 1 + ate(3)); break;
            default: q.insert(pos, QByteArray(ate(300), char(ate(256)))); break;
            }
        }
        for (qsizetype inicio = 0; inicio < q.size();) {
            // Between 1 and the bytes still left, so the chunks cover the frame exactly and may
            // split it even between its last two characters.
            const qsizetype n = 1 + ate(int(q.size() - inicio));
            const std::optional<QString> quadro = b.receber(q.mid(inicio, n));
            inicio += n;
            ASSERT_LE(b.conteudo().size(), BandaCMC7::BufferLeitor::Limite);
            if (!quadro)
                continue;
            ++quadrosVistos;
            ASSERT_LE(quadro->size(), BandaCMC7::BufferLeitor::Limite);
            const BandaCMC7::Resultado r = BandaCMC7::AceitarTextoCMC7(*quadro);
            if (r.situacao != BandaCMC7::Resultado::Aceita)
                continue;
            ++aceitas;
            // The accepted band is processed a second time and must give the same account.
            const BandaCMC7::Resultado outra = BandaCMC7::ProcessarBandaCMC7(r.campos.FCMC7);
            ASSERT_EQ(outra.situacao, BandaCMC7::Resultado::Aceita) << r.campos.FCMC7.toStdString();
            ASSERT_TRUE(BandaCMC7::ValidarDigitosCMC7(r.campos.FCMC7));
            ASSERT_EQ(r.campos.FCMC7.size(), 34);
            ASSERT_EQ(outra.campos.FConta, r.campos.FConta);
        }
    }
    // Guards against an empty success: enough bands must be accepted, and some frames must be
    // refused as well.
    EXPECT_GT(aceitas, 1000);
    EXPECT_GT(quadrosVistos, aceitas);
}

} // namespace
