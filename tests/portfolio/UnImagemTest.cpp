// The pictures of a cheque in the folder "Fotos", and the export of the stored ones.

#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "LimiteArquivo.h"
#include "base/AppPaths.h"
#include "base/db/Query.h"
#include "portfolio/ImagensCheque.h"
#include "portfolio/UnExportarImagens.h"
#include "portfolio/UnImagem.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Drive::child;
using ImagensCheque::Lado;

// Encodes a plain picture of 16 by 8 pixels in memory. The buffer writes straight into b, so b
// holds the complete file once save returns. The size is unusual enough to be recognised again
// after the export.
QByteArray imagem(const char* formato, QColor cor)
{
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

// Replaces the whole content of the file. The file closes when the function returns, so the bytes
// are on disk before the next step looks at them. It has to return void, because ASSERT_TRUE
// leaves the function with a bare return.
void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that does not open reads as no bytes and does not fail the test by itself.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Works on real files below the program folder, which outlives a single test; hence the cleaning
// in SetUp.
class ImagemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        fotos = AppPaths::programFolder() + QStringLiteral("Fotos/");
        // Pictures left by an earlier test would enable the clear buttons and block the names that
        // must be free here.
        QDir(fotos).removeRecursively();
        escolhida = AppPaths::programFolder() + QStringLiteral("escolhida.jpg");
        // The cheques that the export tests store pictures for. Cheques 3 and 4, used further
        // down, have no row: the picture form goes by the number and the file name alone.
        env.exec("INSERT INTO Cheque (id, Cheque, Valor, cod_sit) VALUES (1, '000001', 10, 1), (2, '000002', 10, 1), "
                 "(5, '000005', 10, 1), (7, '000007', 10, 1)");
        escreve(escolhida, imagem("JPG", Qt::red));
    }
    // The number goes into Tag before the form is shown, because showing builds the two file names
    // from it and loads what exists. Forms::get hands out the same form again after a close, so a
    // test can keep using its first reference.
    TFrImagem& abre(int id)
    {
        auto& f = Forms::get<TFrImagem>();
        f.Tag = id;
        ScriptedForms::showAndActivate(f);
        return f;
    }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }

    TestEnv env;
    ScriptedForms forms;
    QString fotos, escolhida;
};

TEST_F(ImagemTest, EachSideShowsItsFileAndOnlyAnExistingOneCanBeCleared)
{
    TFrImagem& f = abre(3);
    EXPECT_TRUE(QDir(fotos).exists());   // made on showing
    EXPECT_EQ(f.DestinoFrente, fotos + QStringLiteral("3_Frente.jpg"));
    EXPECT_EQ(f.DestinoVerso, fotos + QStringLiteral("3_Verso.jpg"));
    EXPECT_TRUE(f.imagem(Lado::Frente).isNull());
    EXPECT_FALSE(bu(f, "BuLimparFrente")->isEnabled());
    EXPECT_FALSE(bu(f, "BuLimparVerso")->isEnabled());
    f.close();

    // Written while the form is closed: the files are looked up on showing, so only the next abre
    // can find it.
    escreve(fotos + QStringLiteral("3_Verso.jpg"), imagem("JPG", Qt::blue));
    abre(3);
    EXPECT_TRUE(f.imagem(Lado::Frente).isNull());
    EXPECT_FALSE(f.imagem(Lado::Verso).isNull());
    EXPECT_FALSE(bu(f, "BuLimparFrente")->isEnabled());
    EXPECT_TRUE(bu(f, "BuLimparVerso")->isEnabled());
    f.close();
    EXPECT_TRUE(f.imagem(Lado::Verso).isNull());   // closing clears both
}

TEST_F(ImagemTest, OpeningCopiesAJpegOnlyOntoAFreeNameAndClearingAsksFirst)
{
    TFrImagem& f = abre(4);
    env.dialogs.answerFile(escolhida);
    Drive::click(bu(f, "BuAbrirFrente"));
    // The bytes are compared, not the pixels: the chosen JPEG has to be copied as it is, without
    // being encoded again.
    EXPECT_EQ(le(f.DestinoFrente), le(escolhida));
    EXPECT_FALSE(f.imagem(Lado::Frente).isNull());
    EXPECT_TRUE(bu(f, "BuLimparFrente")->isEnabled());
    EXPECT_EQ(env.dialogs.files.back().filter, QStringLiteral("JPEG Image File (*.jpg)"));

    // a side that has a picture keeps it
    const QString outra = AppPaths::programFolder() + QStringLiteral("outra.jpg");
    // Green where the first file is red, so the comparison below can tell which of the two the
    // folder holds.
    escreve(outra, imagem("JPG", Qt::green));
    env.dialogs.answerFile(outra);
    Drive::click(bu(f, "BuAbrirFrente"));
    EXPECT_EQ(le(f.DestinoFrente), le(escolhida));

    // The same click twice with different answers: No must leave the file in place, and only Yes
    // removes it.
    env.dialogs.answer(Dlg::No);
    Drive::click(bu(f, "BuLimparFrente"));
    EXPECT_TRUE(QFile::exists(f.DestinoFrente));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuLimparFrente"));
    EXPECT_TRUE(env.dialogs.sawText(QStringLiteral("Confirma a alteração?")));
    EXPECT_FALSE(QFile::exists(f.DestinoFrente));
    EXPECT_TRUE(f.imagem(Lado::Frente).isNull());
    EXPECT_FALSE(bu(f, "BuLimparFrente")->isEnabled());
    EXPECT_TRUE(QDir(fotos).entryList(QDir::Files | QDir::Hidden).isEmpty());   // no temporary file left
    f.close();
}

TEST_F(ImagemTest, WhatCannotBeWrittenOrReadSaysSoAndChangesNothing)
{
    TFrImagem& f = abre(5);
    // a text file named .jpg
    const QString texto = AppPaths::programFolder() + QStringLiteral("nota.jpg");
    // The extension fits and the content does not, so the refusal has to come from looking into
    // the file and not from its name.
    escreve(texto, "isto não é uma imagem");
    env.dialogs.answerFile(texto);
    Drive::click(bu(f, "BuAbrirVerso"));
    EXPECT_TRUE(env.dialogs.sawText(QStringLiteral("Não foi possível gravar \"%1\": o arquivo escolhido não é uma "
                                                   "imagem JPEG.")
                                        .arg(f.DestinoVerso)))
        << env.dialogs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(QFile::exists(f.DestinoVerso));
    EXPECT_FALSE(bu(f, "BuLimparVerso")->isEnabled());
    f.close();

    // a stored picture that does not decode: shown empty, and it can be removed
    escreve(fotos + QStringLiteral("5_Frente.jpg"), "danificado");
    env.dialogs.messages.clear();
    abre(5);
    EXPECT_TRUE(f.imagem(Lado::Frente).isNull());
    // The button follows the existence of the file and not whether it decodes; otherwise a damaged
    // picture could not be removed from the form.
    EXPECT_TRUE(bu(f, "BuLimparFrente")->isEnabled());
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.messages[0].text.contains(fotos + QStringLiteral("5_Frente.jpg")));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuLimparFrente"));
    EXPECT_FALSE(QFile::exists(fotos + QStringLiteral("5_Frente.jpg")));
    f.close();

    // no folder can be made where a file has the name "Fotos"
    QDir(fotos).removeRecursively();
    // The name is built again without the final slash, because here it names a file. The folder
    // had to go first, as the two cannot share a name.
    escreve(AppPaths::programFolder() + QStringLiteral("Fotos"), "um arquivo");
    env.dialogs.messages.clear();
    abre(5);
    env.dialogs.answerFile(escolhida);
    Drive::click(bu(f, "BuAbrirFrente"));
    // Showing the form may already have raised a message about the folder, so only the last one is
    // compared.
    ASSERT_FALSE(env.dialogs.messages.empty());
    EXPECT_TRUE(env.dialogs.messages.back().text.startsWith(QStringLiteral("Não foi possível gravar ")));
    f.close();
    // SetUp removes a folder of this name but not a file, so leaving it would keep the following
    // tests from making theirs.
    QFile::remove(AppPaths::programFolder() + QStringLiteral("Fotos"));
}

TEST_F(ImagemTest, WithoutACheckTheChosenFileIsOnlyShown)
{
    // The number 0 means no cheque, so there is no name to save under and the picture stays in the
    // form only.
    TFrImagem& f = abre(0);
    env.dialogs.answerFile(escolhida);
    Drive::click(bu(f, "BuAbrirFrente"));
    EXPECT_FALSE(f.imagem(Lado::Frente).isNull());
    // Both outcomes are accepted, no folder or an empty one; what counts is that no picture was
    // written.
    EXPECT_TRUE(!QDir(fotos).exists() || QDir(fotos).entryList(QDir::Files).isEmpty());
    f.close();
}

TEST_F(ImagemTest, TheExportWritesTheBitmapAndTheJpegOfEveryStoredSide)
{
    Query ins(QStringLiteral("INSERT INTO Fotos (ID_CHEQUE, frente, verso) VALUES (:id, :f, :v)"));
    // Stores one row of pictures, setting all three parameters anew on each call so that nothing
    // is carried over from the previous cheque.
    auto foto = [&](int id, const QVariant& f, const QVariant& v) {
        ins.setParam(QStringLiteral("id"), id);
        ins.setParam(QStringLiteral("f"), f);
        ins.setParam(QStringLiteral("v"), v);
        ins.exec();
    };
    foto(5, imagem("BMP", Qt::red), imagem("BMP", Qt::blue));
    // A null of the byte array type, which stores no picture for the front; the list of files
    // below therefore has nothing called "7_Frente".
    foto(7, QVariant(QMetaType(QMetaType::QByteArray)), imagem("JPG", Qt::green));   // no front
    QDir().mkpath(fotos);
    // These bytes are no picture, so the JPEG that decodes below can only be the exported one.
    escreve(fotos + QStringLiteral("5_Frente.jpg"), "antiga");   // replaced whole
    auto& f = Forms::get<TFrExportarImagens>();
    ScriptedForms::showAndActivate(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Exportar Imagens do Banco de dados para o explorer"));
    Drive::click(bu(f, "BuIniciar"));
    EXPECT_EQ(child<QLabel>(&f, "LbExportando")->text(), QStringLiteral("Terminou"));
    EXPECT_FALSE(bu(f, "BuIniciar")->isEnabled());
    QStringList arquivos = QDir(fotos).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Each stored side gives two files whatever format it was stored in: three sides, six files.
    // The hidden ones are listed too, so a forgotten temporary file would show up.
    EXPECT_EQ(arquivos.join(' '),
              QStringLiteral("5_Frente.bpm 5_Frente.jpg 5_Verso.bpm 5_Verso.jpg 7_Verso.bpm 7_Verso.jpg"));
    QImage frente(fotos + QStringLiteral("5_Frente.jpg"), "jpeg");
    ASSERT_FALSE(frente.isNull());
    EXPECT_EQ(frente.size(), QSize(16, 8));
    // JPEG does not keep colours exactly, so the red is only required to be strong and not to be
    // 255.
    EXPECT_GT(qRed(frente.pixel(8, 4)), 200);
    // The format is named because the extension ".bpm" tells Qt nothing about it.
    EXPECT_EQ(QImage(fotos + QStringLiteral("5_Frente.bpm"), "bmp").size(), QSize(16, 8));
    EXPECT_TRUE(env.dialogs.messages.empty());
    f.close();
}

TEST_F(ImagemTest, TheExportStopsAtTheFirstPictureItCannotReadAndNamesTheCheque)
{
    // Cheque 1 holds three bytes, too few to be a picture, and cheque 2 has none at all. The
    // export has to stop at the first one and give its number in the message.
    Query(QStringLiteral("INSERT INTO Fotos (ID_CHEQUE, frente) VALUES (1, X'424D00'), (2, NULL)")).exec();
    auto& f = Forms::get<TFrExportarImagens>();
    ScriptedForms::showAndActivate(f);
    Drive::click(bu(f, "BuIniciar"));
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_TRUE(env.dialogs.messages[0].text.startsWith(QStringLiteral("Cheque 1: Não foi possível gravar ")));
    EXPECT_TRUE(QDir(fotos).entryList(QDir::Files).isEmpty());
    f.close();
}

// a side refused half way keeps the old bitmap and JPEG whole and leaves no temporary file
TEST_F(ImagemTest, ARefusedExportKeepsTheOldBitmapAndJpegWhole)
{
    struct Caso {
        const char* nome;
        rlim_t limite;         // the file-size limit of the export
        bool pastaNoBitmap;    // a folder holds the bitmap's name: its rename fails after the JPEG is made
    };
    // The first case fails while the bitmap is being written: 300 x 200 pixels at 4 bytes are
    // 240000 bytes against a limit of 65536. The second has no limit and fails only when the
    // finished bitmap is to take its name.
    for (const Caso& c : {Caso{"disco cheio no bitmap", 64 * 1024, false}, Caso{"bitmap que nao se renomeia", RLIM_INFINITY, true}}) {
        SCOPED_TRACE(c.nome);
        QDir(fotos).removeRecursively();
        QDir().mkpath(fotos);
        const QString bitmap = fotos + QStringLiteral("3_Frente.bpm"), jpeg = fotos + QStringLiteral("3_Frente.jpg");
        if (c.pastaNoBitmap) {
            // A folder with something in it cannot be replaced by a file, so the rename is certain
            // to fail.
            QDir().mkpath(bitmap + QStringLiteral("/dentro"));
        } else {
            escreve(bitmap, "bitmap antigo");
        }
        escreve(jpeg, "jpeg antigo");
        QImage img(300, 200, QImage::Format_RGB32);   // a bitmap of 240 KB
        img.fill(Qt::red);
        const LimiteArquivo::Fim fim = LimiteArquivo::rodar(c.limite, true, [&] {
            // Success becomes 1 and refusal 0, because a number is what comes back from the
            // limited run.
            return ImagensCheque::exportar(3, Lado::Frente, img).ok ? 1 : 0;
        });
        // Checked together with the code: a run cut short by the limit would not count as a
        // refusal.
        EXPECT_TRUE(fim.saiu);
        EXPECT_EQ(fim.codigo, 0);   // refused
        QFile j(jpeg);
        ASSERT_TRUE(j.open(QIODevice::ReadOnly));
        EXPECT_EQ(j.readAll(), "jpeg antigo");
        if (!c.pastaNoBitmap) {
            QFile b(bitmap);
            ASSERT_TRUE(b.open(QIODevice::ReadOnly));
            EXPECT_EQ(b.readAll(), "bitmap antigo");
        }
        // The filter leaves folders out, so the second case lists the JPEG alone although the
        // bitmap's name is taken. Anything beyond these names would be a temporary file left
        // behind.
        EXPECT_EQ(QDir(fotos).entryList(QDir::Files | QDir::Hidden).join(' '),
                  c.pastaNoBitmap ? QStringLiteral("3_Frente.jpg") : QStringLiteral("3_Frente.bpm 3_Frente.jpg"));
    }
}

} // namespace
