#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/db/Connection.h"
#include "base/db/WriteTransaction.h"
#include "core/U_BlobImage.h"
#include "core/UnConfig.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "base/ui/ValueCombo.h"

using Drive::child;
using Consulta::texto;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// a click on the radio's indicator, as the user clicks it
static void clicaOpcao(QRadioButton* r)
{
    QTest::mouseClick(r, Qt::LeftButton, Qt::NoModifier, QPoint(6, r->height() / 2));
    Drive::settle();
}

namespace {

QByteArray lerArquivo(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray imagem(const char* formato, QColor cor = Qt::red)
{
    QImage img(24, 16, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

void gravaArquivo(const QString& p, const QByteArray& b)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.exec(QStringLiteral("UPDATE Config SET JuroOperador = NULL"));
        DM->QrConfig.close();
        DM->QrConfig.open();
        DM->AtualizarVariaveisJuro();
    }

    void abre(std::function<void(TFrConfig&)> script)
    {
        forms.then<TFrConfig>(std::move(script));
        Forms::showModal(Forms::get<TFrConfig>());
    }
    static void salva(TFrConfig& f, int resposta = Dlg::Yes, TestEnv* env = nullptr)
    {
        if (env)
            env->dialogs.answer(resposta);
        Drive::click(child<QPushButton>(&f, "BuSalvar"));
    }
    QString ini() { return QString::fromUtf8(lerArquivo(env.path(QStringLiteral("ArqIni.ini")))); }
    QString configLinha() { return Consulta::linhas(QStringLiteral("SELECT * FROM Config")).join(QLatin1Char('\n')); }

    TestEnv env;
    ScriptedForms forms;
};

TEST_F(ConfigTest, ShowsTheFirstPageFocusedOnNameAndThePictureChoiceOfTheSettingsFile)
{
    DM->ArqIni.writeInteger(QStringLiteral("Figura"), QStringLiteral("Opcao"), 1);
    DM->ArqIni.writeString(QStringLiteral("Figura"), QStringLiteral("Local"), QStringLiteral("/tmp/x.jpg"));
    abre([&](TFrConfig& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Configuração"));
        EXPECT_EQ(child<QTabWidget>(&f, "PageControl1")->currentIndex(), 0);
        EXPECT_TRUE(child<QLineEdit>(&f, "EdNome")->hasFocus());
        EXPECT_TRUE(child<QRadioButton>(&f, "RbNaoMostrar")->isChecked());
        QLineEdit* origem = child<QLineEdit>(&f, "MMOrigem");
        EXPECT_EQ(origem->text(), QStringLiteral("/tmp/x.jpg"));
        EXPECT_FALSE(origem->isEnabled());
        EXPECT_FALSE(child<QPushButton>(&f, "BuAbrir")->isEnabled());
        child<QTabWidget>(&f, "PageControl1")->setCurrentIndex(1);
        clicaOpcao(child<QRadioButton>(&f, "RbLocalizar"));
        EXPECT_TRUE(origem->isEnabled());
        EXPECT_TRUE(child<QPushButton>(&f, "BuAbrir")->isEnabled());
        clicaOpcao(child<QRadioButton>(&f, "RbPadrao"));
        EXPECT_FALSE(origem->isEnabled());
        EXPECT_EQ(origem->text(), QStringLiteral("/tmp/x.jpg"));   // kept while disabled
        env.dialogs.answerFile(QStringLiteral("/fotos/logo.bmp"));
        clicaOpcao(child<QRadioButton>(&f, "RbLocalizar"));
        Drive::click(child<QPushButton>(&f, "BuAbrir"));
        EXPECT_EQ(origem->text(), QStringLiteral("/fotos/logo.bmp"));
        Drive::click(child<QPushButton>(&f, "BuFechar"));
    });
}

TEST_F(ConfigTest, EveryControlStoresItsColumn)
{
    struct Caso {
        const char* controle;
        const char* valor;   // typed, or for a check box "1", for a combo the item's text
        const char* coluna;
        const char* gravado;
    };
    const Caso casos[] = {
        {"EdNome", "Loja do Zé", "nome", "Loja do Zé"},
        {"EdEndereco", "Rua A, 1", "endereco", "Rua A, 1"},
        {"EdCidade", "Curitiba", "cidade", "Curitiba"},
        {"EdTelefone", "41 3333-0000", "telefone", "41 3333-0000"},
        {"EdSite", "www.loja.com", "site", "www.loja.com"},
        {"EdEmail", "loja@x.com", "email", "loja@x.com"},
        {"EdTextCliente", "Paciente", "textCliente", "Paciente"},
        {"CkUsarAssis", "0", "UsarAssis", "0"},
        {"CkUsarRemessa", "1", "UsarRemessa", "1"},
        {"CkUsarContrato", "1", "UsarContrato", "1"},
        {"CkUsarProximaCobranca", "1", "UsarProximaCobranca", "1"},
        {"CkUsarLimite", "1", "UsarLimite", "1"},
        {"CkUsarCobranca", "1", "UsarCobranca", "1"},
        {"EdPercMulta", "2,5", "PercMulta", "2.5"},
        {"EdPercJuroMes", "1,25", "PercJuroMes", "1.25"},
        {"CbCampoJuro", "Emissão até hoje", "CampoJuro", "Emissao"},
        {"CbCampoJuro", "Vencimento até hoje", "CampoJuro", "VencimentoHoje"},
        {"CbCampoJuro", "Emissão até Vencimento", "CampoJuro", "Vencimento"},
        {"CbJuroOperador", "Descontar do Valor do Cheque", "JuroOperador", "-1"},
        {"CbJuroOperador", "Somar ao Valor do Cheque", "JuroOperador", "1"},
        {"EdValorTaxa", "12,30", "ValorTaxa", "12.3"},
        {"CkUsuarioPodeAlterarJuro", "1", "UsuarioPodeAlterarJuro", "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.controle);
        abre([&](TFrConfig& f) {
            QWidget* w = child<QWidget>(&f, c.controle);
            Drive::focus(w);
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                e->selectAll();
                Drive::type(e, QString::fromUtf8(c.valor));
                Drive::key(e, Qt::Key_Return);
            } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
                if (k->isChecked() != (QLatin1String(c.valor) == QLatin1String("1")))
                    Drive::click(k);
            } else if (auto* v = qobject_cast<ValueCombo*>(w)) {
                const int i = v->findText(QString::fromUtf8(c.valor));
                ASSERT_GE(i, 0);
                v->setCurrentIndex(i);
                emit v->activated(i);
            }
            salva(f, Dlg::Yes, &env);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(texto(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM Config").arg(QLatin1String(c.coluna))),
                  QString::fromUtf8(c.gravado));
    }
    EXPECT_EQ(DM->CadastroDe, QStringLiteral("Paciente"));
    EXPECT_EQ(DM->JuroOperador, 1);
    EXPECT_TRUE(DM->UsarLimite);
    EXPECT_EQ(DM->ValorTaxa, Currency::fromDouble(12.3));
}

TEST_F(ConfigTest, NoToTheConfirmationAndCloseKeepTheRow)
{
    const QString antes = configLinha();
    abre([&](TFrConfig& f) {
        Drive::focus(child<QLineEdit>(&f, "EdNome"));
        Drive::type(child<QLineEdit>(&f, "EdNome"), QStringLiteral("Outro"));
        salva(f, Dlg::No, &env);
        EXPECT_TRUE(f.isVisible());
        Drive::click(child<QPushButton>(&f, "BuFechar"));
    });
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")});
    DM->QrConfig.close();
    DM->QrConfig.open();
    EXPECT_EQ(configLinha(), antes);
}

class OperadorTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        env.exec(QStringLiteral("INSERT INTO Cheque (Nome, Operador, DT_ALTERACAO) VALUES "
                                "('a', 1, '2026-05-01 10:00:00'), ('b', -1, '2026-05-02 10:00:00'), "
                                "('c', NULL, '2026-05-03 10:00:00')"));
    }
    QStringList cheques()
    {
        return Consulta::linhas(QStringLiteral("SELECT Nome, CAST(Operador AS INTEGER), DT_ALTERACAO FROM Cheque ORDER BY Nome"));
    }
};

TEST_F(OperadorTest, DiscountSetsMinusOneWhereOneWasAndKeepsNullsAndDates)
{
    abre([&](TFrConfig& f) {
        auto* cb = child<ValueCombo>(&f, "CbJuroOperador");
        cb->setCurrentIndex(cb->findText(QStringLiteral("Descontar do Valor do Cheque")));
        emit cb->activated(cb->currentIndex());
        salva(f, Dlg::Yes, &env);
    });
    EXPECT_EQ(cheques(), (QStringList{QStringLiteral("a|-1|2026-05-01 10:00:00"), QStringLiteral("b|-1|2026-05-02 10:00:00"),
                                      QStringLiteral("c|-|2026-05-03 10:00:00")}));
}

TEST_F(OperadorTest, ASaveWithTheOperationNeverChosenChangesNoCheque)
{
    const QStringList antes = cheques();
    abre([&](TFrConfig& f) {
        Drive::focus(child<QLineEdit>(&f, "EdNome"));
        Drive::type(child<QLineEdit>(&f, "EdNome"), QStringLiteral("Nova"));
        salva(f, Dlg::Yes, &env);
    });
    EXPECT_EQ(texto(QStringLiteral("SELECT nome FROM Config")), QStringLiteral("Nova"));
    EXPECT_EQ(cheques(), antes);
}

TEST_F(OperadorTest, AChangeOfAnotherInstallationMeanwhileIsRefusedNotOverwritten)
{
    abre([&](TFrConfig& f) {
        env.exec(QStringLiteral("UPDATE Config SET nome = 'Da outra'"));
        Drive::focus(child<QLineEdit>(&f, "EdCidade"));
        Drive::type(child<QLineEdit>(&f, "EdCidade"), QStringLiteral("Aqui"));
        auto* cb = child<ValueCombo>(&f, "CbJuroOperador");
        cb->setCurrentIndex(cb->findText(QStringLiteral("Descontar do Valor do Cheque")));
        emit cb->activated(cb->currentIndex());
        salva(f, Dlg::Yes, &env);
        EXPECT_TRUE(f.isVisible());
        // the edits stay on screen
        EXPECT_EQ(child<QLineEdit>(&f, "EdCidade")->text(), QStringLiteral("Aqui"));
        Drive::click(child<QPushButton>(&f, "BuFechar"));
    });
    EXPECT_TRUE(env.dialogs.sawText(TFrConfig::MsgAlteradaPorOutra())) << env.dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT nome FROM Config")), QStringLiteral("Da outra"));
    EXPECT_EQ(texto(QStringLiteral("SELECT cidade FROM Config")), QStringLiteral("-"));
    EXPECT_EQ(texto(QStringLiteral("SELECT CAST(Operador AS INTEGER) FROM Cheque WHERE Nome = 'a'")), QStringLiteral("1"));
}

class FiguraTest : public ConfigTest {
protected:
    QString escolhe(int opcao, const QString& arquivo)
    {
        QString erro;
        abre([&](TFrConfig& f) {
            const char* nomes[] = {"RbPadrao", "RbNaoMostrar", "RbLocalizar"};
            child<QTabWidget>(&f, "PageControl1")->setCurrentIndex(1);
            clicaOpcao(child<QRadioButton>(&f, nomes[opcao]));
            child<QLineEdit>(&f, "MMOrigem")->setEnabled(true);
            child<QLineEdit>(&f, "MMOrigem")->setText(arquivo);
            const size_t antes = env.dialogs.messages.size();
            salva(f, Dlg::Yes, &env);
            if (env.dialogs.messages.size() > antes + 1)
                erro = env.dialogs.last().text;
            if (f.isVisible())
                Drive::click(child<QPushButton>(&f, "BuFechar"));
        });
        return erro;
    }
    QByteArray guardada() { return Consulta::valor(QStringLiteral("SELECT Imagem FROM Config")).toByteArray(); }
    bool imagemNula() { return texto(QStringLiteral("SELECT Imagem IS NULL FROM Config")) == QLatin1String("1"); }
    QPixmap mostrada()
    {
        QLabel l;
        DM->QrConfig.close();
        DM->QrConfig.open();
        CarregaImagemBlob(DM->QrConfig, QStringLiteral("Imagem"), &l);
        return l.pixmap();
    }
};

TEST_F(FiguraTest, AJpegIsStoredWhateverTheOptionAndAnEmptyNameClearsIt)
{
    const QString jpg = env.path(QStringLiteral("logo.jpg"));
    gravaArquivo(jpg, imagem("JPG"));
    EXPECT_EQ(escolhe(2, jpg), QString());
    EXPECT_EQ(guardada(), lerArquivo(jpg));
    EXPECT_EQ(DM->ArqIni.readInteger(QStringLiteral("Figura"), QStringLiteral("Opcao"), -1), 2);
    EXPECT_EQ(DM->ArqIni.readString(QStringLiteral("Figura"), QStringLiteral("Local")), jpg);
    EXPECT_EQ(mostrada().size(), QSize(24, 16));

    const QString bmp = env.path(QStringLiteral("outra.bmp"));
    gravaArquivo(bmp, imagem("BMP", Qt::blue));
    EXPECT_EQ(escolhe(0, bmp), QString());
    EXPECT_EQ(guardada(), lerArquivo(bmp));

    EXPECT_EQ(escolhe(1, QString()), QString());
    EXPECT_TRUE(imagemNula());
}

TEST_F(FiguraTest, ARefusedFileLeavesTheSettingsFileAndTheRowByteIdentical)
{
    const QString jpg = env.path(QStringLiteral("logo.jpg"));
    gravaArquivo(jpg, imagem("JPG"));
    ASSERT_EQ(escolhe(2, jpg), QString());
    struct Caso {
        const char* nome;
        QByteArray bytes;
        bool formato;   // refused by its extension
    };
    QByteArray quebrado = imagem("JPG");
    quebrado.truncate(20);
    const Caso casos[] = {
        {"logo.png", imagem("PNG"), true},
        {"quebrado.jpg", quebrado, false},
        {"texto.jpg", "isto não é uma imagem", false},
        {"png-disfarcado.bmp", imagem("PNG"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arq = env.path(QString::fromLatin1(c.nome));
        gravaArquivo(arq, c.bytes);
        const QByteArray iniAntes = lerArquivo(env.path(QStringLiteral("ArqIni.ini")));
        const QString linhaAntes = configLinha();
        const QString erro = escolhe(0, arq);
        if (c.formato)
            EXPECT_EQ(erro, MsgFormatoNaoSuportado());
        else
            EXPECT_TRUE(erro.contains(QStringLiteral("não é uma imagem válida"))) << erro.toStdString();
        EXPECT_EQ(lerArquivo(env.path(QStringLiteral("ArqIni.ini"))), iniAntes);
        EXPECT_EQ(configLinha(), linhaAntes);
    }
    // a file that does not exist
    EXPECT_TRUE(escolhe(2, env.path(QStringLiteral("sumiu.jpg"))).contains(QStringLiteral("Não foi possível abrir")));
    EXPECT_EQ(guardada(), lerArquivo(jpg));
}

TEST_F(FiguraTest, AStoredPictureWhoseFileVanishedStaysAndTheRestIsSaved)
{
    const QString jpg = env.path(QStringLiteral("logo.jpg"));
    gravaArquivo(jpg, imagem("JPG"));
    ASSERT_EQ(escolhe(2, jpg), QString());
    const QByteArray bytes = lerArquivo(jpg);
    QFile::remove(jpg);
    abre([&](TFrConfig& f) {
        child<QTabWidget>(&f, "PageControl1")->setCurrentIndex(1);
        clicaOpcao(child<QRadioButton>(&f, "RbPadrao"));   // MMOrigem disabled: it cannot be cleared
        Drive::focus(child<QLineEdit>(&f, "EdNome"));
        Drive::type(child<QLineEdit>(&f, "EdNome"), QStringLiteral("Depois"));
        salva(f, Dlg::Yes, &env);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(texto(QStringLiteral("SELECT nome FROM Config")), QStringLiteral("Depois"));
    EXPECT_EQ(guardada(), bytes);
}

TEST_F(FiguraTest, ABitmapStoredByOneInstallationShowsInOneWhoseFileNameIsAJpeg)
{
    const QString bmp = env.path(QStringLiteral("logo.bmp"));
    gravaArquivo(bmp, imagem("BMP"));
    ASSERT_EQ(escolhe(2, bmp), QString());
    // the second installation's settings file names a .jpg
    DM->ArqIni.writeString(QStringLiteral("Figura"), QStringLiteral("Local"), QStringLiteral("C:/fotos/logo.jpg"));
    EXPECT_EQ(mostrada().size(), QSize(24, 16));
    // a name of 4 characters or fewer shows nothing
    DM->ArqIni.writeString(QStringLiteral("Figura"), QStringLiteral("Local"), QStringLiteral("a.jp"));
    EXPECT_TRUE(mostrada().isNull());
    // damaged stored bytes
    DM->ArqIni.writeString(QStringLiteral("Figura"), QStringLiteral("Local"), QStringLiteral("C:/fotos/logo.jpg"));
    env.exec(QStringLiteral("UPDATE Config SET Imagem = X'89504E470D0A1A0A'"));
    EXPECT_THROW(mostrada(), std::runtime_error);
}

} // namespace
