// The pictures of the cheques: the image form opened on a cheque with two 2 MB
// JPEGs (decoded at the size shown), and the export of 50 rows of table Fotos,
// each with two 1,700 x 750 bitmaps, into the folder "Fotos". Resident memory
// is reported after 10 and after 50 rows.
//
//   build-rel/bin/bench_imagens

#include "BenchComum.h"
#include "base/AppPaths.h"
#include "base/db/Query.h"
#include "base/ui/FormRegistry.h"
#include "core/BancoInicial.h"
#include "core/UnAtualiza.h"
#include "portfolio/ImagensCheque.h"
#include "portfolio/UnExportarImagens.h"
#include "portfolio/UnImagem.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// a picture with detail, so that its JPEG is large
QImage imagem(int w, int h, quint32 semente)
{
    // This format holds 32 bits per pixel, which is what lets a scan line be written as an array
    // of QRgb.
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same picture, and so the same file size, on every run.
    QRandomGenerator g(semente);
    for (int y = 0; y < h; ++y) {
        auto* linha = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Red and green are smooth ramps cut to 0-255: at x = 40, y = 0 red is 280 & 255 = 24.
        // Blue is random noise, which JPEG compresses badly.
        for (int x = 0; x < w; ++x)
            linha[x] = qRgb((x * 7 + y) & 0xff, (y * 3) & 0xff, int(g.bounded(256)));
    }
    return img;
}

// Encodes into memory through a buffer that writes straight into the returned array. A quality of
// -1 leaves the choice to Qt's default for the format.
QByteArray bytes(const QImage& img, const char* formato, int qualidade = -1)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato, qualidade);
    return b;
}

void BM_AbrirComDuasFotosDe2MB(benchmark::State& state)
{
    const QString pasta = ImagensCheque::pasta();
    const QByteArray jpeg = bytes(imagem(2600, 1200, 1), "JPG", 95);
    for (const char* lado : {"_Frente.jpg", "_Verso.jpg"}) {
        // Gives "1_Frente.jpg" and "1_Verso.jpg", where 1 is the cheque set in the form's Tag
        // below. No separator is added, so the folder path must already end in one.
        QFile f(pasta + QStringLiteral("1") + QLatin1String(lado));
        f.open(QIODevice::WriteOnly);
        f.write(jpeg);
    }
    TFrImagem& f = Forms::get<TFrImagem>();
    f.Tag = 1;
    for (auto _ : state) {
        f.show();
        // Showing a window leaves events in the queue. Handling them here brings that work into
        // the timed pass, before the form is hidden again.
        QCoreApplication::processEvents();
        f.hide();
    }
    state.counters["bytes_jpeg"] = double(jpeg.size());
}

void BM_Exportar50Linhas(benchmark::State& state)
{
    const int linhas = int(state.range(0));
    // The function runs for 10 rows and then for 50, and ids 1 to 10 would otherwise still be
    // there from the earlier run.
    Query(QStringLiteral("DELETE FROM Fotos")).exec();
    Query ins(QStringLiteral("INSERT INTO Fotos (ID_CHEQUE, frente, verso) VALUES (:id, :f, :v)"));
    const QByteArray frente = bytes(imagem(1700, 750, 2), "BMP");
    const QByteArray verso = bytes(imagem(1700, 750, 3), "BMP");
    // Ids start at 1 and match the cheques that the main function inserts. It makes 50, so a
    // larger argument would need more of them.
    for (int id = 1; id <= linhas; ++id) {
        ins.setParam(QStringLiteral("id"), id);
        ins.setParam(QStringLiteral("f"), frente);
        ins.setParam(QStringLiteral("v"), verso);
        ins.exec();
    }
    for (auto _ : state) {
        // a new form each run: its button works once
        TFrExportarImagens f;
        f.show();
        f.findChild<QPushButton*>(QStringLiteral("BuIniciar"))->click();
    }
    state.counters["linhas"] = linhas;
    // Taken after the last form has been destroyed, so it shows what the process still holds and
    // not the peak during the export.
    state.counters["memoria_mb"] = bench::memoriaAtualMb();
}

} // namespace

BENCHMARK(BM_AbrirComDuasFotosDe2MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Exportar50Linhas)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    return bench::executar(argc, argv, [] {
        // Declared first, so the folder is removed only after the data module declared below has
        // closed.
        QTemporaryDir dir;
        BancoInicial::criar(bench::prepararPasta(dir.path()), QString::fromLatin1(bench::Senha));
        bench::Respostas respostas;
        // Installed before any form exists, so that message boxes don't wait for a user. It is a
        // local object and is taken out again before it ends.
        Dialogs::install(&respostas);
        auto dm = bench::abrirDm();
        AtualizaBanco(0);
        Query q(QStringLiteral("INSERT INTO Cheque (id, Cheque, Valor, cod_sit) VALUES (:id, '000001', 10, 1)"));
        for (int id = 1; id <= 50; ++id) {
            q.setParam(QStringLiteral("id"), id);
            q.exec();
        }
        std::fprintf(stderr, "pasta das fotos: %s\n", qPrintable(AppPaths::programFolder()));
        benchmark::RunSpecifiedBenchmarks();
        Forms::destroyAll();
        Dialogs::install(nullptr);
        return 0;
    });
}
