#pragma once
// Pictures kept in BLOB columns.

#include <QString>

class QLabel;
class TableRecord;

// Loads the picture of the field into the label (the kind comes from the file
// name last chosen, section "Figura" key "Local"); nothing when the field is empty.
void CarregaImagemBlob(TableRecord& dataSet, const QString& campo, QLabel* imagem);
// Stores a BMP or JPEG file into the field of a row in edit or insert state.
void GravaImagemBlob(TableRecord& dataSet, const QString& campo, const QString& arquivo);
void LimpaBlob(TableRecord& dataSet, const QString& campo);
