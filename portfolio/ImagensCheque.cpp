#include "portfolio/ImagensCheque.h"

#include "base/db/Query.h"

#include "base/AppPaths.h"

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
// `img` written in `formato` to the temporary file of `t`; the writer's error, empty when written
QString escrever(const QImage& img, const ArquivoSeguro::Temporario& t, const char* formato)
{
    if (t.caminho().isEmpty())
        return t.motivo();
    QImageWriter w(t.caminho(), formato);
    return w.write(img) ? QString() : w.errorString();
}

} // namespace

QString pasta()
{
    const QString p = AppPaths::programFolder() + QStringLiteral("Fotos");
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
    if (QFileInfo::exists(destino)) {
        if (jaExistia)
            *jaExistia = true;
        return {true, destino, {}};
    }
    QFile f(origem);
    if (!f.open(QIODevice::ReadOnly))
        return {false, destino, f.errorString()};
    const QByteArray bytes = f.readAll();
    QBuffer b;
    b.setData(bytes);
    QImageReader r(&b);
    if (r.format() != "jpeg" || r.read().isNull())
        return {false, destino, MsgNaoEJpeg()};
    ArquivoSeguro::Opcoes o;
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
    const QString bitmap = base + QStringLiteral(".bpm"), jpeg = base + QStringLiteral(".jpg");
    if (img.isNull())
        return {false, bitmap, QStringLiteral("a imagem gravada no banco de dados não pôde ser lida")};
    // both files synced before their renames, the folder once after both
    ArquivoSeguro::Opcoes semPasta;
    semPasta.sincronizarPasta = false;
    ArquivoSeguro::Temporario tb(bitmap, semPasta);
    if (const QString erro = escrever(img, tb, "bmp"); !erro.isEmpty())
        return {false, bitmap, erro};
    // the disk takes the bitmap while it is read back and the JPEG is made
    tb.adiantar();
    const QImage lida(tb.caminho(), "bmp");
    if (lida.isNull())
        return {false, bitmap, QStringLiteral("o bitmap gravado não pôde ser lido")};
    ArquivoSeguro::Temporario tj(jpeg, semPasta);
    if (const QString erro = escrever(lida, tj, "jpeg"); !erro.isEmpty())
        return {false, jpeg, erro};
    // the bitmap in place first: when it fails, the JPEG is not replaced either
    ArquivoSeguro::Resultado r = tb.confirmar(QFileInfo(tb.caminho()).size());
    if (r.ok)
        r = tj.confirmar(QFileInfo(tj.caminho()).size());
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
