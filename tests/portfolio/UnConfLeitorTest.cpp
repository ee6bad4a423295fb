// The reader settings form: what it shows, what it stores, and the main
// window's action that opens it.

#include "BancoAtualizado.h"
#include "JanelaPrincipal.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "app/RegistroForms.h"
#include "base/Clock.h"
#include "base/IniFile.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/ValueCombo.h"
#include "core/UnAtualiza.h"
#include "core/UnMenu.h"
#include "portfolio/UnConfLeitor.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Drive::child;

// CbTipo is a ValueCombo but is fetched here as a plain QComboBox too, so index and text can be
// driven the same way for all the lists.
QComboBox* cb(Form& f, const char* n)
{
    return child<QComboBox>(&f, n);
}

// Each test opens the real form modally and compares two strings of the same layout: gravado() for
// the file and mostrado() for the screen. Because both list type, port, speed, parity, data bits
// and stop bits in that order, a saved state and a shown state can be held against the same
// literal.
class ConfLeitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
    }
    // The script is queued before showModal because that call returns only once the form has
    // closed. Scripts that click no closing button still come back, so the form is closed for them
    // when they end. Forms::get hands out the form already made until Forms::destroyAll drops it.
    int abre(std::function<void(TFrConfLeitor&)> script)
    {
        TFrConfLeitor& f = Forms::get<TFrConfLeitor>();
        forms.then<TFrConfLeitor>(std::move(script));
        return Forms::showModal(f);
    }
    // the six keys as the file on disk holds them
    QString gravado()
    {
        // A second IniFile on the same path reads what has reached the disk, not what DM->ArqIni
        // holds in memory. The dash marks a key that is absent, which an empty value would not
        // show.
        IniFile ini(DM->ArqIni.path());
        QStringList l;
        for (const char* k : {"Tipo", "Porta", "Velocidade", "Paridade", "DataBits", "StopBits"})
            l << ini.readString(QStringLiteral("Leitor"), QString::fromLatin1(k), QStringLiteral("-"));
        return l.join(QLatin1Char('|'));
    }
    // what the form shows: type value, port, the four lists' positions
    static QString mostrado(TFrConfLeitor& f)
    {
        // The four serial lists are reported by position because positions are what the file
        // stores. The port is reported by its text, since a stored port need not be on the list.
        return QStringList{child<ValueCombo>(&f, "CbTipo")->value().toString(), cb(f, "CbPorta")->currentText(),
                           QString::number(cb(f, "CbVelocidade")->currentIndex()),
                           QString::number(cb(f, "CbParidade")->currentIndex()),
                           QString::number(cb(f, "CbDataBits")->currentIndex()),
                           QString::number(cb(f, "CbStopBits")->currentIndex())}
            .join(QLatin1Char('|'));
    }

    // env is declared before forms, so it is built first and destroyed last, and the scripted
    // forms never outlive the environment.
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(ConfLeitorTest, AnEmptyFileShowsTheDefaultsAndTheLists)
{
    QString visto, titulo, grupo;
    // The flags start at the opposite of what is expected, so a script that never ran fails the
    // test.
    bool foco = false, serialNoFoco = false, serialDepois = true;
    QStringList tipos, velocidades, paridades, dataBits, stopBits, portas;
    abre([&](TFrConfLeitor& f) {
        titulo = f.windowTitle();
        visto = mostrado(f);
        foco = cb(f, "CbTipo")->hasFocus();
        grupo = child<QGroupBox>(&f, "GbSerial")->title();
        serialNoFoco = child<QGroupBox>(&f, "GbSerial")->isEnabled();
        for (int i = 0; i < cb(f, "CbTipo")->count(); ++i)
            tipos << cb(f, "CbTipo")->itemText(i);
        // Usable only while the form is open: the texts are copied out so that they can be checked
        // after it has closed.
        auto itens = [&](const char* n) {
            QStringList l;
            for (int i = 0; i < cb(f, n)->count(); ++i)
                l << cb(f, n)->itemText(i);
            return l;
        };
        velocidades = itens("CbVelocidade");
        paridades = itens("CbParidade");
        dataBits = itens("CbDataBits");
        stopBits = itens("CbStopBits");
        portas = itens("CbPorta");
        // leaving the type with "Não tem Leitor" disables the serial group
        Drive::focus(child<QPushButton>(&f, "BuIncluir"));
        serialDepois = child<QGroupBox>(&f, "GbSerial")->isEnabled();
        Drive::click(child<QPushButton>(&f, "BitBtn2"));
    });
    EXPECT_EQ(titulo, QStringLiteral("Configurar Leitora"));
    EXPECT_EQ(grupo, QStringLiteral("Configuração Serial"));
    // Positions count from zero: 6 is br9600, 1 is paOdd, 3 is db7 and 0 is sb1.
    EXPECT_EQ(visto, QStringLiteral("NAO|COM1|6|1|3|0"));
    EXPECT_TRUE(foco);
    EXPECT_TRUE(serialNoFoco);
    EXPECT_FALSE(serialDepois);
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("Porta COM"), QStringLiteral("Entrada USB"), QStringLiteral("Não tem Leitor")}));
    EXPECT_EQ(velocidades, (QStringList{"br110", "br300", "br600", "br1200", "br2400", "br4800", "br9600", "br14400",
                                        "br19200", "br38400", "br56000", "br57600", "br115200", "br128000", "br256000"}));
    EXPECT_EQ(paridades, (QStringList{"paNone", "paOdd", "paEven", "paMark", "paSpace"}));
    EXPECT_EQ(dataBits, (QStringList{"db4", "db5", "db6", "db7", "db8"}));
    EXPECT_EQ(stopBits, (QStringList{"sb1", "sb15", "sb2"}));
    // Only COM1 to COM5 are the same on any machine. What follows depends on the devices plugged
    // in, so just the name prefixes are checked.
    EXPECT_EQ(portas.mid(0, 5), (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5"}));
    EXPECT_EQ(portas, TFrConfLeitor::portasDisponiveis());
    for (const QString& p : portas.mid(5))
        EXPECT_TRUE(p.startsWith(QLatin1String("ttyUSB")) || p.startsWith(QLatin1String("ttyACM"))) << p.toStdString();
    EXPECT_EQ(gravado(), QStringLiteral("-|-|-|-|-|-"));   // closing writes nothing
}

TEST_F(ConfLeitorTest, TheSerialGroupFollowsTheTypeWhenTheTypeIsLeft)
{
    struct Caso {
        const char* tipo;
        bool habilitado;
    } casos[] = {{"Porta COM", true}, {"Entrada USB", false}, {"Não tem Leitor", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Both start at the wrong answer, so neither expectation can pass unless the script
        // assigns it.
        bool depois = !c.habilitado, entrando = false;
        abre([&](TFrConfLeitor& f) {
            auto* tipo = cb(f, "CbTipo");
            tipo->setCurrentIndex(tipo->findText(QString::fromUtf8(c.tipo)));
            Drive::focus(child<QPushButton>(&f, "BuIncluir"));
            depois = child<QGroupBox>(&f, "GbSerial")->isEnabled();
            // Going back to the type enables the group whatever type is chosen. Otherwise the
            // serial fields could not be reached by tab after changing the type to a COM port.
            Drive::focus(tipo);
            entrando = child<QGroupBox>(&f, "GbSerial")->isEnabled();
        });
        EXPECT_EQ(depois, c.habilitado);
        EXPECT_TRUE(entrando);
    }
}

TEST_F(ConfLeitorTest, OkStoresTheSixKeysAndTheFormShowsThemAgain)
{
    abre([&](TFrConfLeitor& f) {
        auto* tipo = cb(f, "CbTipo");
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Porta COM")));
        cb(f, "CbPorta")->setCurrentIndex(cb(f, "CbPorta")->findText(QStringLiteral("COM3")));
        // Position 12 is br115200; below, parity 2 is paEven, data bits 4 is db8 and stop bits 2
        // is sb2. All differ from the defaults 6, 1, 3 and 0, so a key that was not saved shows
        // up.
        cb(f, "CbVelocidade")->setCurrentIndex(12);
        cb(f, "CbParidade")->setCurrentIndex(2);
        cb(f, "CbDataBits")->setCurrentIndex(4);
        cb(f, "CbStopBits")->setCurrentIndex(2);
        Drive::click(child<QPushButton>(&f, "BuIncluir"));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(gravado(), QStringLiteral("COM|COM3|12|2|4|2"));
    QString visto;
    abre([&](TFrConfLeitor& f) { visto = mostrado(f); });
    EXPECT_EQ(visto, QStringLiteral("COM|COM3|12|2|4|2"));

    // a form made anew reads them from the file as well
    Forms::destroyAll();
    // Without the reload the values could come from the memory of ArqIni, and the file itself
    // would not be tested.
    DM->ArqIni.reload();
    abre([&](TFrConfLeitor& f) { visto = mostrado(f); });
    EXPECT_EQ(visto, QStringLiteral("COM|COM3|12|2|4|2"));
}

TEST_F(ConfLeitorTest, CancelAndCloseWriteNothing)
{
    // Only the type is seeded, and with a value other than the one the script picks. A wrong write
    // would then show either as COM or as a speed replacing its dash.
    DM->ArqIni.writeString(QStringLiteral("Leitor"), QStringLiteral("Tipo"), QStringLiteral("USB"));
    for (const char* botao : {"BitBtn1", "BitBtn2"}) {
        SCOPED_TRACE(botao);
        bool fechou = false;
        abre([&](TFrConfLeitor& f) {
            auto* tipo = cb(f, "CbTipo");
            tipo->setCurrentIndex(tipo->findText(QStringLiteral("Porta COM")));
            cb(f, "CbVelocidade")->setCurrentIndex(0);
            Drive::click(child<QPushButton>(&f, botao));
            fechou = !f.isVisible();
        });
        EXPECT_TRUE(fechou);
        // The second button starts from the file the first one left, so this must hold after each
        // pass.
        EXPECT_EQ(gravado(), QStringLiteral("USB|-|-|-|-|-"));
    }
    QString texto, ok;
    abre([&](TFrConfLeitor& f) {
        texto = child<QPushButton>(&f, "BitBtn1")->text() + QLatin1Char('|') + child<QPushButton>(&f, "BitBtn2")->text();
        ok = child<QPushButton>(&f, "BuIncluir")->text();
    });
    EXPECT_EQ(texto, QStringLiteral("&Cancelar|&Fechar"));
    EXPECT_EQ(ok, QStringLiteral("&Ok"));
}

TEST_F(ConfLeitorTest, APortStoredThatIsNotOnTheListIsShownAndKept)
{
    // a device unplugged now, and a full path
    for (const char* porta : {"ttyUSB7", "/dev/serial/by-id/leitora"}) {
        SCOPED_TRACE(porta);
        // The form made in the first pass still exists in the second, so the new port appears only
        // if the settings are read at each showing.
        DM->ArqIni.writeString(QStringLiteral("Leitor"), QStringLiteral("Tipo"), QStringLiteral("COM"));
        DM->ArqIni.writeString(QStringLiteral("Leitor"), QStringLiteral("Porta"), QString::fromLatin1(porta));
        QString visto;
        abre([&](TFrConfLeitor& f) {
            visto = cb(f, "CbPorta")->currentText();
            Drive::click(child<QPushButton>(&f, "BuIncluir"));
        });
        EXPECT_EQ(visto, QString::fromLatin1(porta));
        // Ok writes all six keys, so the defaults 6, 1, 3 and 0 that were merely shown are now
        // stored beside the port.
        EXPECT_EQ(gravado(), QStringLiteral("COM|%1|6|1|3|0").arg(QString::fromLatin1(porta)));
    }
}

TEST_F(ConfLeitorTest, StoredValuesOutOfTheListsShowTheDefaults)
{
    IniFile& ini = DM->ArqIni;
    // One bad value of each kind: an unknown type, a position past the end (40, where the last is
    // 14), a negative one, a text that is no number, and 3, just past the last stop bits position
    // 2. The port is left out and falls back to COM1.
    ini.writeString(QStringLiteral("Leitor"), QStringLiteral("Tipo"), QStringLiteral("XYZ"));
    ini.writeInteger(QStringLiteral("Leitor"), QStringLiteral("Velocidade"), 40);
    ini.writeInteger(QStringLiteral("Leitor"), QStringLiteral("Paridade"), -2);
    ini.writeString(QStringLiteral("Leitor"), QStringLiteral("DataBits"), QStringLiteral("oito"));
    ini.writeInteger(QStringLiteral("Leitor"), QStringLiteral("StopBits"), 3);
    QString visto;
    abre([&](TFrConfLeitor& f) { visto = mostrado(f); });
    EXPECT_EQ(visto, QStringLiteral("NAO|COM1|6|1|3|0"));
}

TEST(MenuConfLeitor, TheReaderSettingsActionOpensTheSettingsForm)
{
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    JanelaPrincipal janela;
    {
        ScriptedForms forms;
        auto m = JanelaPrincipal::abrir();
        QAction* a = m->acao(QStringLiteral("AcConfLeitora"));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(a->text(), QStringLiteral("Configura Leitora"));
        // An empty script is enough: what matters is that the form was shown, which forms.shown
        // records.
        forms.then([](Form&) {});
        a->trigger();
        EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrConfLeitor")});
        // The window is released while the scripted forms and the clock still exist.
        m.reset();
    }
}

} // namespace
