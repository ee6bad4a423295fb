#pragma once
// Pictures kept in BLOB columns.

#include <QByteArray>
#include <QString>

class QImage;
class QLabel;
class TableRecord;

// "BMP" or "JPG" by the bytes' signature (not by a file name); nullptr for anything else.
const char* TipoImagem(const QByteArray& bytes);
// Decodes a BMP or JPEG by its signature; false for anything else or a damaged picture.
bool DecodificaImagem(const QByteArray& bytes, QImage& imagem);

// Loads the picture of the field into the label; nothing when the field is
// empty or when this installation names no file (section "Figura" key "Local"
// of 4 characters or fewer). A stored picture that is neither a BMP nor a
// JPEG, or does not decode, throws.
void CarregaImagemBlob(TableRecord& dataSet, const QString& campo, QLabel* imagem);
// Stores a BMP or JPEG file into the field of a row in edit or insert state;
// throws (the field unchanged) for another extension, a missing file or bytes
// that are not a whole picture.
void GravaImagemBlob(TableRecord& dataSet, const QString& campo, const QString& arquivo);
void LimpaBlob(TableRecord& dataSet, const QString& campo);

// The refusal of a file of another kind.
QString MsgFormatoNaoSuportado();
