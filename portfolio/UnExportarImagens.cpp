#include "portfolio/UnExportarImagens.h"

#include "base/db/Field.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/ProgressoQt.h"
#include "portfolio/ImagensCheque.h"
#include "ui_UnExportarImagens.h"

#include <QLabel>
#include <QPushButton>

using ImagensCheque::Lado;

TFrExportarImagens::TFrExportarImagens(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrExportarImagens>())
{
    ui_->setupUi(this);
    installConventions();
    Application::onClick(ui_->BuIniciar, this, &TFrExportarImagens::BuIniciarClick);
}

TFrExportarImagens::~TFrExportarImagens() = default;

void TFrExportarImagens::mostrar(const QImage& img, QLabel* imagem)
{
    if (img.isNull())
        imagem->clear();
    else
        imagem->setPixmap(QPixmap::fromImage(
            img.scaled(imagem->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFrExportarImagens::BuIniciarClick()
{
    // one run per opening of the program
    ui_->BuIniciar->setEnabled(false);
    // nothing typed or clicked runs while it works, and the form does not close
    ProgressoQt progresso(nullptr, ui_->LbExportando);
    progresso.inicio(0, QStringLiteral("Iniciando a exportação..."));
    const QString pasta = ImagensCheque::pasta();
    Query ids;
    ImagensCheque::chequesComFotos(ids);
    const int total = ids.recordCount();
    int n = 0;
    for (ids.first(); !ids.eof(); ids.next()) {
        ++n;
        const qint64 id = ids.field(QStringLiteral("ID_CHEQUE")).asInteger();
        ImagensCheque::fotos(QrFotos, id);
        // each stored picture decoded once: shown, then exported
        struct Foto {
            const char* campo;
            Lado lado;
            QLabel* imagem;
            bool gravada;
            QImage lida;
        } lados[] = {{"frente", Lado::Frente, ui_->DBImageFrente, false, QImage()},
                     {"verso", Lado::Verso, ui_->DBImageVerso, false, QImage()}};
        for (Foto& l : lados) {
            const Field f = QrFotos.field(QLatin1String(l.campo));
            l.gravada = !f.isNull();
            if (l.gravada)
                l.lida = QImage::fromData(f.value().toByteArray());
            mostrar(l.lida, l.imagem);
        }
        DestinoFrente = pasta + QString::number(id) + QStringLiteral("_Frente.bpm");
        DestinoVerso = pasta + QString::number(id) + QStringLiteral("_Verso.bpm");
        for (const Foto& l : lados) {
            if (!l.gravada)
                continue;
            const ArquivoSeguro::Resultado r = ImagensCheque::exportar(id, l.lado, l.lida);
            if (!r.ok) {
                // stops at the first error; what was written before stays
                progresso.fim();
                ui_->LbExportando->setText(QStringLiteral("Exportando %1 %2 de %3").arg(id).arg(n).arg(total));
                Dialogs::showMessage(QStringLiteral("Cheque %1: ").arg(id) + r.mensagem());
                return;
            }
        }
        progresso.avanco(n, QStringLiteral("Exportando %1 %2 de %3").arg(id).arg(n).arg(total));
    }
    QrFotos.close();
    progresso.avanco(total, QStringLiteral("Terminou"));
    progresso.fim();
}
