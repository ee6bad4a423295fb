#pragma once
// The cheque reader's settings (section "Leitor" of the settings file) and
// what they mean for the serial port. The settings form shows the lists and
// stores positions in them; the reader form sets its port from them.

#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <optional>

class IniFile;

namespace PortaLeitor {

inline constexpr const char* Secao = "Leitor";
inline constexpr const char* ChaveTipo = "Tipo";
inline constexpr const char* ChavePorta = "Porta";
inline constexpr const char* ChaveVelocidade = "Velocidade";
inline constexpr const char* ChaveParidade = "Paridade";
inline constexpr const char* ChaveDataBits = "DataBits";
inline constexpr const char* ChaveStopBits = "StopBits";

// positions read when the key is missing
inline constexpr int VelocidadePadrao = 6;   // 9600
inline constexpr int ParidadePadrao = 1;     // odd
inline constexpr int DataBitsPadrao = 3;     // 7
inline constexpr int StopBitsPadrao = 0;     // 1

// the items of the settings form's lists, position 0 first
const QStringList& Velocidades();
const QStringList& Paridades();
const QStringList& ListaDataBits();
const QStringList& ListaStopBits();
// "COM1" to "COM5"
const QStringList& PortasCOM();

// What the port is set to.
struct Configuracao {
    QString porta;          // as stored ("COM1", "ttyUSB0", "/dev/pts/3")
    QString dispositivo;    // what the port opens
    qint32 velocidade = 9600;
    QSerialPort::Parity paridade = QSerialPort::OddParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data7;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// The meaning of a list position; nothing for a position out of the list or
// for a setting a Linux serial port cannot take (4 data bits, 1.5 stop bits).
std::optional<qint32> velocidade(int posicao);
std::optional<QSerialPort::Parity> paridade(int posicao);
std::optional<QSerialPort::DataBits> dataBits(int posicao);
std::optional<QSerialPort::StopBits> stopBits(int posicao);

// "COM1" to "COMn" are the serial ports /dev/ttyS0 onwards; a full path is
// used as it is; any other name ("ttyUSB0") is a device of /dev.
QString dispositivo(const QString& porta);

// The port named by the settings with the settings' parameters; nothing when
// one of them cannot be taken.
std::optional<Configuracao> ler(IniFile& ini);

// Opens the port for reading with the configuration: flow control off, DTR
// and RTS left as the device has them. False (and the port closed) when the
// port refuses a setting or cannot be opened.
bool abrir(QSerialPort& porta, const Configuracao& c);

// The box shown when the port cannot be set up.
QString MsgErroPorta(const QString& porta);

} // namespace PortaLeitor
