/*
 * Keeps the two sides of a cheque in two Quadro records, so that one set of helpers serves both.
 * Showing the form works out the file paths from Tag and loads the files that exist. Opening a
 * picture copies it to its path and shows the copy; clearing one removes the file. The loaded
 * image stays in memory to be scaled again when the form is resized.
 */
#include "portfolio/UnImagem.h"

#include "base/ArquivoSeguro.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "core/Mensagem.h"
#include "ui_UnImagem.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using ImagensCheque::Lado;

namespace {

QString MsgImagemIlegivel(const QString& arquivo)
{
    return QStringLiteral("A imagem \"%1\" não pôde ser lida: o arquivo está danificado ou não é uma imagem.")
        .arg(arquivo);
}

} // namespace

TFrImagem::TFrImagem(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrImagem>())
{
    ui_->setupUi(this);
    // The record holds a pointer to the public path member, so the path FormShow assigns later is
    // seen through it.
    frente_ = {ui_->ImageFrente, ui_->BuLimparFrente, &DestinoFrente, {}};
    verso_ = {ui_->ImageVerso, ui_->BuLimparVerso, &DestinoVerso, {}};
    installConventions();
    Application::onClick(ui_->BuAbrirFrente, this, &TFrImagem::BuAbrirFrenteClick);
    Application::onClick(ui_->BuAbrirVerso, this, &TFrImagem::BuAbrirVersoClick);
    Application::onClick(ui_->BuLimparFrente, this, &TFrImagem::BuLimparFrenteClick);
    Application::onClick(ui_->BuLimparVerso, this, &TFrImagem::BuLimparVersoClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { close(); });
}

TFrImagem::~TFrImagem() = default;

const QImage& TFrImagem::imagem(Lado l) const
{
    return l == Lado::Frente ? frente_.atual : verso_.atual;
}

void TFrImagem::FormShow()
{
    frente_.limpar->setEnabled(false);
    verso_.limpar->setEnabled(false);
    // Without a cheque there are no files to look for, and both clear buttons stay disabled.
    if (Tag <= 0)
        return;
    DestinoFrente = ImagensCheque::arquivo(Tag, Lado::Frente);
    DestinoVerso = ImagensCheque::arquivo(Tag, Lado::Verso);
    for (Quadro* l : {&frente_, &verso_}) {
        // Emptied first, so a side without a file does not keep the picture of the cheque shown
        // before.
        limparImagem(*l);
        if (QFileInfo::exists(*l->destino)) {
            mostrar(*l, *l->destino);
            // a picture that does not decode can still be removed
            l->limpar->setEnabled(true);
        }
    }
}

void TFrImagem::FormClose()
{
    limparImagem(frente_);
    limparImagem(verso_);
}

void TFrImagem::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // Scales from the loaded image and not from the pixmap on the label, so repeated resizing does
    // not add up losses. A 1000 by 400 image in a 500 by 500 label becomes 500 by 200.
    for (Quadro* l : {&frente_, &verso_})
        if (!l->atual.isNull())
            l->imagem->setPixmap(QPixmap::fromImage(
                l->atual.scaled(l->imagem->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFrImagem::mostrar(Quadro& l, const QString& arquivo)
{
    // The old image is replaced before the check, so after a failed load imagem() returns a null
    // image.
    l.atual = ImagensCheque::carregar(arquivo, l.imagem->contentsRect().size());
    if (l.atual.isNull()) {
        l.imagem->clear();
        Dialogs::showMessage(MsgImagemIlegivel(arquivo));
        return;
    }
    l.imagem->setPixmap(QPixmap::fromImage(
        l.atual.scaled(l.imagem->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFrImagem::limparImagem(Quadro& l)
{
    l.atual = QImage();
    l.imagem->clear();
}

void TFrImagem::abrir(Quadro& l)
{
    const QString escolhido =
        Dialogs::openFile(QStringLiteral("Abrir"), QString(), QStringLiteral("JPEG Image File (*.jpg)"));
    if (escolhido.isEmpty())
        return;
    if (Tag <= 0 || l.destino->isEmpty()) {
        mostrar(l, escolhido);   // no cheque: only shown
        return;
    }
    // A failed copy leaves the picture shown and the button as they were. After a good one the
    // stored file is loaded, not the chosen one.
    const ArquivoSeguro::Resultado r = ImagensCheque::copiar(escolhido, *l.destino);
    if (!r.ok) {
        Dialogs::showMessage(r.mensagem());
        return;
    }
    mostrar(l, *l.destino);
    l.limpar->setEnabled(true);
}

void TFrImagem::limpar(Quadro& l)
{
    if (!ConfirmaAlteracao())
        return;
    // The display is cleared after the file is gone; if removal fails, the button stays enabled
    // for another try.
    const ArquivoSeguro::Resultado r = ArquivoSeguro::remover(*l.destino);
    if (!r.ok) {
        Dialogs::showMessage(r.mensagem());
        return;
    }
    limparImagem(l);
    l.limpar->setEnabled(false);
}

void TFrImagem::BuAbrirFrenteClick()
{
    abrir(frente_);
}

void TFrImagem::BuAbrirVersoClick()
{
    abrir(verso_);
}

void TFrImagem::BuLimparFrenteClick()
{
    limpar(frente_);
}

void TFrImagem::BuLimparVersoClick()
{
    limpar(verso_);
}
