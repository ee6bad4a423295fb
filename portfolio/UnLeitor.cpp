#include "portfolio/UnLeitor.h"

#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "core/UnDm.h"
#include "portfolio/PortaLeitor.h"
#include "portfolio/UnConfLeitor.h"
#include "ui_UnLeitor.h"

#include <QSerialPort>

namespace {

QString t(const char* s)
{
    return QString::fromLatin1(s);
}

// marks the form busy (a box or another form of it open) for one scope
class Ocupado {
public:
    explicit Ocupado(bool& flag) : flag_(flag), antes_(flag) { flag_ = true; }
    ~Ocupado() { flag_ = antes_; }
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;

private:
    bool& flag_;
    bool antes_;
};

} // namespace

TFrLeitor::TFrLeitor(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrLeitor>()), VaComm1(new QSerialPort(this))
{
    ui_->setupUi(this);
    VaComm1->setObjectName(QStringLiteral("VaComm1"));
    // readyRead comes on this thread's event loop: the buffer is only touched here
    connect(VaComm1, &QSerialPort::readyRead, this, [this] { VaComm1RxChar(); });

    focusHandlers().onExit(ui_->EdCodBarras, [this] { EdCodBarrasExit(); });
    connect(ui_->BuOk, &QAbstractButton::clicked, this, [this] { BuOkClick(); });
    connect(ui_->BuFechar, &QAbstractButton::clicked, this, [this] { BuFecharClick(); });
    Application::onClick(ui_->BuConfig, this, &TFrLeitor::BuConfigClick);
    installConventions();
}

TFrLeitor::~TFrLeitor() = default;

void TFrLeitor::FormShow()
{
    Banda = BandaCMC7::CamposCMC7();
    Tag = 0;
    ConfiguraPorta();
    ui_->EdCodBarras->clear();
    ui_->EdCodBarras->setFocus(Qt::OtherFocusReason);
}

void TFrLeitor::FormClose()
{
    if (VaComm1->isOpen())
        VaComm1->close();
    buffer_.limpar();
    fila_.clear();
    tamanhoFila_ = 0;
    ++geracao_;
}

void TFrLeitor::ConfiguraPorta()
{
    using namespace PortaLeitor;
    buffer_.limpar();
    fila_.clear();
    tamanhoFila_ = 0;
    ++geracao_;
    // a port of an earlier set-up does not stay open under another type
    if (VaComm1->isOpen())
        VaComm1->close();

    IniFile& ini = DM->ArqIni;
    const QString secao = t(Secao);
    if (ini.readString(secao, t(ChaveTipo)).isEmpty()) {
        Ocupado o(ocupado_);
        Forms::showModal(Forms::get<TFrConfLeitor>());
    }
    const QString porta = ini.readString(secao, t(ChavePorta));
    if (ini.readString(secao, t(ChaveTipo)) != QLatin1String("COM") || porta.trimmed().isEmpty())
        return;
    const std::optional<Configuracao> c = ler(ini);
    if (!c || !abrir(*VaComm1, *c)) {
        Ocupado o(ocupado_);
        Dialogs::messageDlg(MsgErroPorta(porta), Dlg::Critical, Dlg::Ok);
    }
}

void TFrLeitor::VaComm1RxChar()
{
    const QByteArray pedaco = VaComm1->readAll();
    if (pedaco.isEmpty())
        return;
    // Handled from the event loop, outside the port's signal: the port does
    // not signal again while its signal is being handled, so a box opened for
    // this chunk would hold back every chunk after it. A chunk read before the
    // port was set up again (or the form closed) is dropped.
    const int geracao = geracao_;
    QMetaObject::invokeMethod(
        this,
        [this, pedaco, geracao] {
            if (geracao == geracao_)
                Application::guarded([&] { receber(pedaco); });
        },
        Qt::QueuedConnection);
}

void TFrLeitor::receber(const QByteArray& pedaco)
{
    if (pedaco.isEmpty())
        return;
    if (ocupado_) {
        // kept in order, the oldest dropped past the limit
        fila_.push_back(pedaco.size() > LimiteFila ? pedaco.right(LimiteFila) : pedaco);
        tamanhoFila_ += fila_.back().size();
        while (tamanhoFila_ > LimiteFila && fila_.size() > 1) {
            tamanhoFila_ -= fila_.front().size();
            fila_.pop_front();
        }
        return;
    }
    const std::optional<QString> quadro = buffer_.receber(pedaco);
    if (!quadro)
        return;
    ui_->EdCodBarras->setText(*quadro);
    EdCodBarrasExit();
}

void TFrLeitor::processarFila()
{
    if (drenando_)
        return;
    drenando_ = true;
    while (!fila_.empty() && !ocupado_ && isVisible()) {
        const QByteArray p = fila_.front();
        fila_.pop_front();
        tamanhoFila_ -= p.size();
        receber(p);
    }
    drenando_ = false;
}

void TFrLeitor::EdCodBarrasExit()
{
    if (ui_->EdCodBarras->text().isEmpty())
        return;
    {
        Ocupado o(ocupado_);
        aceitar();
    }
    if (!ocupado_)
        processarFila();
}

void TFrLeitor::aceitar()
{
    Banda = BandaCMC7::CamposCMC7();
    const BandaCMC7::Resultado r = BandaCMC7::AceitarTextoCMC7(ui_->EdCodBarras->text());
    switch (r.situacao) {
    case BandaCMC7::Resultado::Aceita:
        Banda = r.campos;
        if (!Banda.FBanco.isEmpty()) {
            BuOkClick();
            return;
        }
        break;
    case BandaCMC7::Resultado::Recusada:
        // the text stays for the user to see and mend
        Dialogs::messageDlg(r.mensagem, Dlg::Critical, Dlg::Ok);
        return;
    case BandaCMC7::Resultado::Vazia:
        break;
    }
    ui_->EdCodBarras->clear();
    FocusHandlers::returnFocus(ui_->EdCodBarras);
}

void TFrLeitor::BuOkClick()
{
    // Tag 1 tells the opener a band was read: OK without one gives the
    // opener nothing to take (its fields are not emptied)
    Tag = Banda.FBanco.isEmpty() ? 0 : 1;
    close();
}

void TFrLeitor::BuFecharClick()
{
    Tag = 0;
    close();
}

void TFrLeitor::BuConfigClick()
{
    {
        Ocupado o(ocupado_);
        Forms::showModal(Forms::get<TFrConfLeitor>());
    }
    ConfiguraPorta();
    ui_->EdCodBarras->setFocus(Qt::OtherFocusReason);
}
