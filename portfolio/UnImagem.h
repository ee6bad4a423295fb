#pragma once
// The pictures of the front and the back of one cheque: shown, added from a
// JPEG file and removed. The opener sets Tag to the cheque's id and the caption.

#include "base/ui/Form.h"
#include "portfolio/ImagensCheque.h"

#include <QImage>
#include <memory>

namespace Ui {
class TFrImagem;
}
class QLabel;
class QPushButton;

class TFrImagem : public Form {
    Q_OBJECT
public:
    explicit TFrImagem(QWidget* parent = nullptr);
    ~TFrImagem() override;

    void BuAbrirFrenteClick();
    void BuAbrirVersoClick();
    void BuLimparFrenteClick();
    void BuLimparVersoClick();

    QString DestinoFrente;
    QString DestinoVerso;

    // the picture shown on a side (null when none)
    const QImage& imagem(ImagensCheque::Lado lado) const;

protected:
    void FormShow() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Quadro {
        QLabel* imagem;
        QPushButton* limpar;
        QString* destino;
        QImage atual;
    };
    void mostrar(Quadro& l, const QString& arquivo);
    void limparImagem(Quadro& l);
    void abrir(Quadro& l);
    void limpar(Quadro& l);

    std::unique_ptr<Ui::TFrImagem> ui_;
    Quadro frente_;
    Quadro verso_;
};
