#pragma once
// The pictures of a cheque's front and back: JPEG files "<id>_Frente.jpg" and
// "<id>_Verso.jpg" in the folder "Fotos" of the program's folder, and their
// export from table Fotos. Every file goes through the checked writer: a
// picture is never half written over a good one.

#include "base/ArquivoSeguro.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class Query;

namespace ImagensCheque {

enum class Lado { Frente, Verso };

// The folder "Fotos", made (one level) when missing; with a trailing separator.
QString pasta();
// "<pasta><id>_Frente.jpg" / "_Verso.jpg"
QString arquivo(qint64 id, Lado lado);

// The picture of a file decoded to fit `area` (proportional); a null image
// when the file does not decode. A missing file gives a null image and false in `existe`.
QImage carregar(const QString& caminho, const QSize& area, bool* existe = nullptr);

// Copies a chosen JPEG to the cheque's name, only while the name is free
// (an existing picture is kept: `jaExistia`). A file that is no JPEG is refused.
ArquivoSeguro::Resultado copiar(const QString& origem, const QString& destino, bool* jaExistia = nullptr);
QString MsgNaoEJpeg();

// The export of one side of a Fotos row: the stored picture, decoded (any
// format Qt reads; null when it did not decode), written as a bitmap to
// "<id>_Frente.bpm", then that bitmap as a JPEG (default settings) to
// "<id>_Frente.jpg", each replacing its file whole.
ArquivoSeguro::Resultado exportar(qint64 id, Lado lado, const QImage& imagem);

// The cheques with stored pictures (ID_CHEQUE of every Fotos row) into `q`, reopened.
void chequesComFotos(Query& q);
// The Fotos row of cheque `id` (every column) into `q`, reopened.
void fotos(Query& q, qint64 id);

} // namespace ImagensCheque
