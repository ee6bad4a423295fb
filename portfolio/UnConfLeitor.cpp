#include "portfolio/UnConfLeitor.h"

#include "base/ui/Application.h"
#include "core/UnDm.h"
#include "portfolio/PortaLeitor.h"
#include "ui_UnConfLeitor.h"

#include <QSerialPortInfo>

using namespace PortaLeitor;

namespace {

QString t(const char* s)
{
    return QString::fromLatin1(s);
}

// a stored position, or the default when the list has no such item
void posiciona(QComboBox* cb, int posicao, int padrao)
{
    // The default is used unchecked, so it has to be a valid position itself. With 3 items and
    // default 1, a stored 2 is kept, while 3 or -1 gives 1.
    cb->setCurrentIndex(posicao >= 0 && posicao < cb->count() ? posicao : padrao);
}

} // namespace

TFrConfLeitor::TFrConfLeitor(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrConfLeitor>())
{
    ui_->setupUi(this);
    ui_->CbTipo->setItems({QStringLiteral("Porta COM"), QStringLiteral("Entrada USB"), QStringLiteral("Não tem Leitor")},
                          {QStringLiteral("COM"), QStringLiteral("USB"), QStringLiteral("NAO")});
    ui_->CbVelocidade->addItems(Velocidades());
    ui_->CbParidade->addItems(Paridades());
    ui_->CbDataBits->addItems(ListaDataBits());
    ui_->CbStopBits->addItems(ListaStopBits());

    focusHandlers().onEnter(ui_->CbTipo, [this] { CbTipoEnter(); });
    focusHandlers().onExit(ui_->CbTipo, [this] { CbTipoExit(); });
    Application::onClick(ui_->BuIncluir, this, &TFrConfLeitor::BuIncluirClick);
    connect(ui_->BitBtn1, &QAbstractButton::clicked, this, [this] { close(); });
    connect(ui_->BitBtn2, &QAbstractButton::clicked, this, [this] { close(); });
    installConventions();
}

TFrConfLeitor::~TFrConfLeitor() = default;

QStringList TFrConfLeitor::portasDisponiveis()
{
    QStringList l = PortasCOM();
    QStringList usb;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) {
        const QString n = p.portName();
        if (n.startsWith(QLatin1String("ttyUSB")) || n.startsWith(QLatin1String("ttyACM")))
            usb << n;
    }
    // A text sort: ttyACM0 comes before ttyUSB0, and ttyUSB10 before ttyUSB2. Only the USB names
    // are sorted, so the COM names keep their own order at the top.
    usb.sort();
    return l + usb;
}

void TFrConfLeitor::FormShow()
{
    IniFile& ini = DM->ArqIni;
    const QString secao = t(Secao);
    Ui::TFrConfLeitor& u = *ui_;

    u.CbTipo->setValue(ini.readString(secao, t(ChaveTipo), QStringLiteral("NAO")));
    // A stored code that is not in the list selects nothing; it is then treated as having no
    // reader.
    if (u.CbTipo->currentIndex() < 0)
        u.CbTipo->setValue(QStringLiteral("NAO"));

    // a port stored that is not present now (a device unplugged, a path) stays on the list
    const QString porta = ini.readString(secao, t(ChavePorta), QStringLiteral("COM1"));
    QStringList portas = portasDisponiveis();
    if (!porta.isEmpty() && !portas.contains(porta))
        portas << porta;
    u.CbPorta->clear();
    u.CbPorta->addItems(portas);
    // A non-empty port was added above if it was absent, so indexOf finds it here; an empty one
    // selects the first entry.
    u.CbPorta->setCurrentIndex(porta.isEmpty() ? 0 : portas.indexOf(porta));

    posiciona(u.CbVelocidade, ini.readInteger(secao, t(ChaveVelocidade), VelocidadePadrao), VelocidadePadrao);
    posiciona(u.CbParidade, ini.readInteger(secao, t(ChaveParidade), ParidadePadrao), ParidadePadrao);
    posiciona(u.CbDataBits, ini.readInteger(secao, t(ChaveDataBits), DataBitsPadrao), DataBitsPadrao);
    posiciona(u.CbStopBits, ini.readInteger(secao, t(ChaveStopBits), StopBitsPadrao), StopBitsPadrao);

    u.CbTipo->setFocus(Qt::OtherFocusReason);
}

void TFrConfLeitor::CbTipoEnter()
{
    // The serial group is enabled while the type is being chosen, whatever the type; CbTipoExit
    // then keeps it enabled for COM alone.
    ui_->GbSerial->setEnabled(true);
}

void TFrConfLeitor::CbTipoExit()
{
    ui_->GbSerial->setEnabled(ui_->CbTipo->value().toString() == QLatin1String("COM"));
}

void TFrConfLeitor::BuIncluirClick()
{
    IniFile& ini = DM->ArqIni;
    const QString secao = t(Secao);
    const Ui::TFrConfLeitor& u = *ui_;
    ini.writeString(secao, t(ChaveTipo), u.CbTipo->value().toString());
    ini.writeString(secao, t(ChavePorta), u.CbPorta->currentText());
    ini.writeInteger(secao, t(ChaveVelocidade), u.CbVelocidade->currentIndex());
    ini.writeInteger(secao, t(ChaveParidade), u.CbParidade->currentIndex());
    ini.writeInteger(secao, t(ChaveDataBits), u.CbDataBits->currentIndex());
    ini.writeInteger(secao, t(ChaveStopBits), u.CbStopBits->currentIndex());
    close();
}
