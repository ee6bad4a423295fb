/*
 * Moves pictures between files, BLOB fields and a label. Loading and storing both go through
 * DecodificaImagem, which asks TipoImagem for the kind, so a picture is accepted by its bytes and
 * must decode completely before it is shown or written.
 */
#include "core/U_BlobImage.h"

#include "base/db/TableRecord.h"
#include "core/UnDm.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <stdexcept>

QString MsgFormatoNaoSuportado()
{
    return QStringLiteral("Formado de imagem não suportado! Formato suportado: Jpeg ou Bitmap");
}

const char* TipoImagem(const QByteArray& bytes)
{
    if (bytes.size() >= 2 && bytes.startsWith("BM"))
        return "BMP";
    // The casts matter where char is signed: there the byte 0xFF reads as -1 and would not equal
    // 0xFF.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF)
        return "JPG";
    return nullptr;
}

bool DecodificaImagem(const QByteArray& bytes, QImage& imagem)
{
    const char* tipo = TipoImagem(bytes);
    if (!tipo)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer, tipo);
    leitor.setDecideFormatFromContent(false);
    imagem = leitor.read();
    return !imagem.isNull();
}

void CarregaImagemBlob(TableRecord& dataSet, const QString& campo, QLabel* imagem)
{
    const QString local =
        DM->ArqIni.readString(QStringLiteral("Figura"), QStringLiteral("Local"), QString()).trimmed();
    if (local.size() <= 4)
        return;
    const QByteArray bytes = dataSet.field(campo).asBytes();
    if (bytes.isEmpty())
        return;
    QImage img;
    if (!DecodificaImagem(bytes, img))
        throw std::runtime_error("A imagem gravada no banco de dados está danificada.");
    imagem->setPixmap(QPixmap::fromImage(img));
}

void GravaImagemBlob(TableRecord& dataSet, const QString& campo, const QString& arquivo)
{
    // A row that is not being edited is left alone without a message, before the file is even
    // looked at.
    if (!dataSet.isEditing())
        return;
    const QString ext = QStringLiteral(".") + QFileInfo(arquivo).suffix().toUpper();
    // The extension is only a first filter; the signature is tested apart from it, so a JPEG named
    // .bmp passes both.
    if (ext != QLatin1String(".BMP") && ext != QLatin1String(".JPG") && ext != QLatin1String(".JPEG"))
        throw std::runtime_error(MsgFormatoNaoSuportado().toStdString());
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(arquivo, f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();
    QImage img;
    if (!DecodificaImagem(bytes, img))
        throw std::runtime_error(
            QStringLiteral("O arquivo \"%1\" não é uma imagem válida.").arg(arquivo).toStdString());
    // The file's own bytes are stored, not the decoded picture, so nothing is compressed a second
    // time. img serves only as the test.
    dataSet.setField(campo, bytes);
}

void LimpaBlob(TableRecord& dataSet, const QString& campo)
{
    if (dataSet.isEditing() && !dataSet.field(campo).isNull())
        dataSet.setField(campo, QVariant());
}
