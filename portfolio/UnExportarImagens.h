#pragma once
// The export of the pictures kept in table Fotos into the folder "Fotos", as
// the image form names them.

#include "base/db/Query.h"
#include "base/ui/Form.h"

#include <QImage>
#include <memory>

namespace Ui {
class TFrExportarImagens;
}

class TFrExportarImagens : public Form {
    Q_OBJECT
public:
    explicit TFrExportarImagens(QWidget* parent = nullptr);
    ~TFrExportarImagens() override;

    void BuIniciarClick();

    // the row being exported
    Query QrFotos;
    QString DestinoFrente;
    QString DestinoVerso;

private:
    void mostrar(const QImage& img, class QLabel* imagem);

    std::unique_ptr<Ui::TFrExportarImagens> ui_;
};
