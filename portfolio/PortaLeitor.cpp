/*
 * Translates positions stored in the settings into QSerialPort values and opens the port with
 * them. ler() reads the section, converts the port name and the four positions, and yields a
 * configuration when all four convert. abrir() then applies that configuration to a port object.
 * The lists and the conversion functions share one numbering, so a change of order in a list
 * changes the meaning of positions already stored.
 */
#include "portfolio/PortaLeitor.h"

#include "base/IniFile.h"

#include <QRegularExpression>

namespace PortaLeitor {

namespace {

QString texto(const char* s)
{
    return QString::fromLatin1(s);
}

} // namespace

const QStringList& Velocidades()
{
    static const QStringList l{"br110",   "br300",   "br600",   "br1200",   "br2400",
                               "br4800",  "br9600",  "br14400", "br19200",  "br38400",
                               "br56000", "br57600", "br115200", "br128000", "br256000"};
    return l;
}

// The order has to stay equal to that of the array in paridade(), which is indexed by the same
// position.
const QStringList& Paridades()
{
    static const QStringList l{"paNone", "paOdd", "paEven", "paMark", "paSpace"};
    return l;
}

const QStringList& ListaDataBits()
{
    static const QStringList l{"db4", "db5", "db6", "db7", "db8"};
    return l;
}

const QStringList& ListaStopBits()
{
    static const QStringList l{"sb1", "sb15", "sb2"};
    return l;
}

const QStringList& PortasCOM()
{
    static const QStringList l{"COM1", "COM2", "COM3", "COM4", "COM5"};
    return l;
}

std::optional<qint32> velocidade(int posicao)
{
    if (posicao < 0 || posicao >= Velocidades().size())
        return std::nullopt;
    // The speed is the item's own text without its two-letter prefix: position 6 is "br9600",
    // which gives 9600.
    return Velocidades().at(posicao).mid(2).toInt();
}

std::optional<QSerialPort::Parity> paridade(int posicao)
{
    static const QSerialPort::Parity p[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                            QSerialPort::MarkParity, QSerialPort::SpaceParity};
    if (posicao < 0 || posicao >= int(std::size(p)))
        return std::nullopt;
    return p[posicao];
}

std::optional<QSerialPort::DataBits> dataBits(int posicao)
{
    // position 0 is 4 data bits, which a Linux port has no setting for
    static const QSerialPort::DataBits d[] = {QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7,
                                              QSerialPort::Data8};
    // The array starts at list position 1, hence the shifted range and index: position 3 reads
    // d[2], 7 data bits.
    if (posicao < 1 || posicao > int(std::size(d)))
        return std::nullopt;
    return d[posicao - 1];
}

std::optional<QSerialPort::StopBits> stopBits(int posicao)
{
    // Linux has one or two stop bits; 1.5 would silently become 1
    switch (posicao) {
    case 0:
        return QSerialPort::OneStop;
    case 2:
        return QSerialPort::TwoStop;
    default:
        return std::nullopt;
    }
}

QString dispositivo(const QString& porta)
{
    const QString p = porta.trimmed();
    // The number may not start with zero, so the subtraction below cannot go under 0: "COM3"
    // becomes /dev/ttyS2, while "COM0" does not match and becomes /dev/COM0.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(p);
    if (m.hasMatch())
        return QStringLiteral("/dev/ttyS") + QString::number(m.captured(1).toInt() - 1);
    if (p.startsWith(QLatin1Char('/')))
        return p;
    return QStringLiteral("/dev/") + p;
}

std::optional<Configuracao> ler(IniFile& ini)
{
    const QString secao = texto(Secao);
    Configuracao c;
    c.porta = ini.readString(secao, texto(ChavePorta));
    c.dispositivo = dispositivo(c.porta);
    const auto v = velocidade(ini.readInteger(secao, texto(ChaveVelocidade), VelocidadePadrao));
    const auto p = paridade(ini.readInteger(secao, texto(ChaveParidade), ParidadePadrao));
    const auto d = dataBits(ini.readInteger(secao, texto(ChaveDataBits), DataBitsPadrao));
    const auto s = stopBits(ini.readInteger(secao, texto(ChaveStopBits), StopBitsPadrao));
    // One unusable position discards the whole configuration; it is not replaced by its default,
    // which serves for a missing key.
    if (!v || !p || !d || !s)
        return std::nullopt;
    c.velocidade = *v;
    c.paridade = *p;
    c.dataBits = *d;
    c.stopBits = *s;
    return c;
}

bool abrir(QSerialPort& porta, const Configuracao& c)
{
    // A port still open from an earlier call is closed first, so that the new name and settings
    // take effect with the open() below. The && chain stops at the first refusal, so open() is not
    // reached after a setter fails.
    if (porta.isOpen())
        porta.close();
    porta.setPortName(c.dispositivo);
    // the settings are applied by open(); a driver that refuses one fails it
    const bool ok = porta.setBaudRate(c.velocidade) && porta.setParity(c.paridade) && porta.setDataBits(c.dataBits) &&
                    porta.setStopBits(c.stopBits) && porta.setFlowControl(QSerialPort::NoFlowControl) &&
                    porta.open(QIODevice::ReadOnly);
    if (!ok && porta.isOpen())
        porta.close();
    return ok;
}

QString MsgErroPorta(const QString& porta)
{
    return QStringLiteral("Erro conectanto porta serial: ") + porta;
}

} // namespace PortaLeitor
