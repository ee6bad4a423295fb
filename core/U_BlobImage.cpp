/*
 * Moves pictures between a blob field, a file and a label. Saving and clearing act only while the
 * record is being edited and otherwise do nothing, and they change just the field, leaving the
 * posting of the record to the caller.
 */
#include "core/U_BlobImage.h"

#include "base/db/TableRecord.h"
#include "core/UnDm.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <stdexcept>

void CarregaImagemBlob(TableRecord& dataSet, const QString& campo, QLabel* imagem)
{
    QString local = DM->ArqIni.readString(QStringLiteral("Figura"), QStringLiteral("Local"), QString()).trimmed();
    // Four characters cannot hold more than an extension such as ".jpg", so the label is left as
    // it was.
    if (local.size() <= 4)
        return;
    // The format comes from the configured path, not from the stored bytes; whatever does not end
    // in BMP is read as JPG.
    const char* tipo = local.right(3).toUpper() == QLatin1String("BMP") ? "BMP" : "JPG";
    QByteArray bytes = dataSet.field(campo).asBytes();
    if (bytes.isEmpty())
        return;
    QImage img;
    if (!img.loadFromData(bytes, tipo))
        throw std::runtime_error("A imagem gravada no banco de dados está danificada.");
    imagem->setPixmap(QPixmap::fromImage(img));
}

void GravaImagemBlob(TableRecord& dataSet, const QString& campo, const QString& arquivo)
{
    if (!dataSet.isEditing())
        return;
    QString ext = QStringLiteral(".") + QFileInfo(arquivo).suffix().toUpper();
    if (ext != QLatin1String(".BMP") && ext != QLatin1String(".JPG") && ext != QLatin1String(".JPEG"))
        throw std::runtime_error("Formado de imagem não suportado! Formato suportado: Jpeg ou Bitmap");
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(arquivo, f.errorString()).toStdString());
    QByteArray bytes = f.readAll();
    // Decoded only as a test: the field receives the file's own bytes, not a re-encoded picture.
    QImage img;
    if (!img.loadFromData(bytes, ext == QLatin1String(".BMP") ? "BMP" : "JPG"))
        throw std::runtime_error(
            QStringLiteral("O arquivo \"%1\" não é uma imagem válida.").arg(arquivo).toStdString());
    dataSet.setField(campo, bytes);
}

void LimpaBlob(TableRecord& dataSet, const QString& campo)
{
    // A field that is already null is not set again.
    if (dataSet.isEditing() && !dataSet.field(campo).isNull())
        dataSet.setField(campo, QVariant());
}
