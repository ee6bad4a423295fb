/*
 * Stores a cheque's pictures as files named from its id and side, reads them back for display, and
 * issues the queries on table Fotos. Copying and exporting both write through ArquivoSeguro and
 * report by its Resultado, while loading reads the file directly. copiar leaves an occupied name
 * alone; exportar replaces what is there. The export is a chain: the bitmap is written, read back
 * from disk, and the JPEG is made from what was read.
 */
#include "portfolio/ImagensCheque.h"

#include "base/AppPaths.h"
#include "base/db/Query.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace ImagensCheque {

namespace {

QString sufixo(Lado lado)
{
    return lado == Lado::Frente ? QStringLiteral("_Frente") : QStringLiteral("_Verso");
}

// A library writes the picture to a temporary name; the writer checks and renames it.
ArquivoSeguro::Resultado salvar(const QImage& img, const QString& destino, const char* formato,
                                const ArquivoSeguro::Opcoes& opcoes)
{
    // An empty path is treated as failure to get a temporary file; motivo() then supplies the
    // error text.
    ArquivoSeguro::Temporario t(destino, opcoes);
    if (t.caminho().isEmpty())
        return {false, destino, t.motivo()};
    // The format is passed explicitly, so nothing depends on the suffix of the temporary name.
    QImageWriter w(t.caminho(), formato);
    if (!w.write(img))
        return {false, destino, w.errorString()};
    return t.confirmar(QFileInfo(t.caminho()).size());
}

} // namespace

QString pasta()
{
    const QString p = AppPaths::programFolder() + QStringLiteral("Fotos");
    // mkdir also returns false when the folder already exists, so its result is no test of
    // failure.
    QDir().mkdir(p);
    return p + QLatin1Char('/');
}

QString arquivo(qint64 id, Lado lado)
{
    return pasta() + QString::number(id) + sufixo(lado) + QStringLiteral(".jpg");
}

QImage carregar(const QString& caminho, const QSize& area, bool* existe)
{
    const bool ha = QFileInfo::exists(caminho);
    if (existe)
        *existe = ha;
    if (!ha)
        return {};
    QImageReader r(caminho);
    r.setAutoTransform(true);
    // size() normally comes from the header, before decoding. With an area of 400x400, a 1600x800
    // picture is decoded at 400x200; one of 300x200 keeps its size, as nothing is enlarged. If the
    // size is unknown, read() runs unscaled.
    const QSize tamanho = r.size();
    // decoded at the size it is shown
    if (tamanho.isValid() && area.isValid() && !area.isEmpty() &&
        (tamanho.width() > area.width() || tamanho.height() > area.height()))
        r.setScaledSize(tamanho.scaled(area, Qt::KeepAspectRatio));
    return r.read();
}

QString MsgNaoEJpeg()
{
    return QStringLiteral("o arquivo escolhido não é uma imagem JPEG");
}

ArquivoSeguro::Resultado copiar(const QString& origem, const QString& destino, bool* jaExistia)
{
    if (jaExistia)
        *jaExistia = false;
    // An occupied name counts as success and `origem` is not even opened, so only `jaExistia`
    // tells a kept picture from a new copy.
    if (QFileInfo::exists(destino)) {
        if (jaExistia)
            *jaExistia = true;
        return {true, destino, {}};
    }
    QFile f(origem);
    if (!f.open(QIODevice::ReadOnly))
        return {false, destino, f.errorString()};
    // Read once into memory: the bytes checked below are the very bytes written, with no second
    // compression.
    const QByteArray bytes = f.readAll();
    QBuffer b;
    b.setData(bytes);
    QImageReader r(&b);
    // A buffer has no file name, so the format is judged by content: a PNG renamed to .jpg is
    // refused. The full decode also refuses data that merely starts like a JPEG.
    if (r.format() != "jpeg" || r.read().isNull())
        return {false, destino, MsgNaoEJpeg()};
    ArquivoSeguro::Opcoes o;
    // The name may be taken between the test above and the write, so the writer is told to write
    // only if it is still free.
    o.soSeLivre = true;
    ArquivoSeguro::Resultado res = ArquivoSeguro::gravar(destino, bytes, o);
    if (!res.ok && QFileInfo::exists(destino)) {
        // another installation put a picture there meanwhile: it is kept
        if (jaExistia)
            *jaExistia = true;
        return {true, destino, {}};
    }
    return res;
}

ArquivoSeguro::Resultado exportar(qint64 id, Lado lado, const QImage& img)
{
    const QString base = pasta() + QString::number(id) + sufixo(lado);
    const QString bitmap = base + QStringLiteral(".bpm");
    // Refused before any write, so files from an earlier export stay as they were.
    if (img.isNull())
        return {false, bitmap, QStringLiteral("a imagem gravada no banco de dados não pôde ser lida")};
    // each file synced before its rename, the folder once after both
    ArquivoSeguro::Opcoes semPasta;
    semPasta.sincronizarPasta = false;
    ArquivoSeguro::Resultado r = salvar(img, bitmap, "bmp", semPasta);
    if (r.ok) {
        // If the bitmap cannot be read back, the new bitmap is already in place but the old JPEG
        // is untouched.
        const QImage lida(bitmap, "bmp");
        r = lida.isNull() ? ArquivoSeguro::Resultado{false, bitmap, QStringLiteral("o bitmap gravado não pôde ser lido")}
                          : salvar(lida, base + QStringLiteral(".jpg"), "jpeg", semPasta);
    }
    // Runs after a failure too, since the bitmap may have been renamed even when the JPEG was not.
    ArquivoSeguro::sincronizarPasta(QFileInfo(bitmap).absolutePath());
    return r;
}

void chequesComFotos(Query& q)
{
    q.setSql(QStringLiteral(" SELECT ID_CHEQUE FROM Fotos  "));
    q.open();
}

void fotos(Query& q, qint64 id)
{
    q.setSql(QStringLiteral("SELECT * FROM Fotos WHERE ID_CHEQUE = :id"));
    q.setParam(QStringLiteral("id"), id);
    q.open();
}

} // namespace ImagensCheque
