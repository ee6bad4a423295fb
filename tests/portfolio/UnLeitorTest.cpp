// The cheque reader on real widgets: bands typed and received over a
// pseudo-terminal standing in for the serial reader.

#include "BancoAtualizado.h"
#include "PseudoTerminal.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/ui/FormRegistry.h"
#include "portfolio/BandaCMC7.h"
#include "portfolio/PortaLeitor.h"
#include "portfolio/UnConfLeitor.h"
#include "portfolio/UnLeitor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <gtest/gtest.h>
#include <random>
#include <sys/ioctl.h>
#include <termios.h>

// Drives the cheque reader form with real key presses and with bytes sent through a
// pseudo-terminal, then checks the parsed band, the form's Tag and the message boxes. The fixture
// writes the "Leitor" settings, and abre shows the shared TFrLeitor modally with a script queued
// beforehand, so settings must be stored before abre is called. Scripts note what they see while
// the form is open and the tests compare it afterwards. Port bytes arrive through the event loop,
// so scripts wait with espera. The PrintTo helpers stay outside the anonymous namespace because
// gtest finds them through the namespace of Qt's types.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{" << l.join(QStringLiteral("; ")).toStdString() << "}"; }

namespace {

using Drive::child;

// bands whose check digits were worked by the rule
const QString Banda341 = QStringLiteral("<34112341<0180001235>200001234566:");
// The three bands share one layout. Counted from 0, Banda341 has bank 341 at 1, branch 1234 at 4,
// a check digit at 8, comp 018 at 10, number 000123 at 13, type 5 at 19, a check digit at 21, ten
// account digits at 22 and the last check digit at 32; 0, 9, 20 and 33 are separators. The digit
// at 21 covers bank and branch: 3411234 weighted 2, 1, 2 and so on from the right gives
// 8+3+4+1+2+4+6 = 28, and 2 more reach 30.
const QString Banda104 = QStringLiteral("<10406056<0180000455>600100123454:");
const QString Banda237 = QStringLiteral("<23734565<0180012345>900012345674:");

QLineEdit* campo(TFrLeitor& f)
{
    return child<QLineEdit>(&f, "EdCodBarras");
}
QSerialPort* porta(TFrLeitor& f)
{
    return child<QSerialPort>(&f, "VaComm1");
}
// Runs the event loop until the condition holds, or gives up after five seconds and returns false.
// A plain sleep would not do, since the port's data is delivered by that same loop.
bool espera(const std::function<bool()>& condicao)
{
    return QTest::qWaitFor(condicao, 5000);
}
// the band fields as one text: banco|agência|conta|número|comp|tipificação|dvCCT|dvBcoAg|dvCMC7|banda
QString campos(const BandaCMC7::CamposCMC7& c)
{
    // The order of the check digits here differs from the band's: in Banda341 FDvCCT is the 1 at
    // position 8, FDvBcoAg the 2 at position 21 and FDvCMC7 the 6 at position 32.
    return QStringList{c.FBanco, c.FAgencia, c.FConta, c.FNumero, c.FComp, QString(c.FTipificacao), QString(c.FDvCCT),
                       QString(c.FDvBcoAg), QString(c.FDvCMC7), c.FCMC7}
        .join(QLatin1Char('|'));
}
// The five text fields and the band are empty, while the four single-character fields hold a
// blank, hence the spaces between the last bars.
const QString Vazios = QStringLiteral("||||| | | | |");

// types the text into the band field and presses Enter, as a user (or a reader that types) does
void digita(TFrLeitor& f, const QString& texto)
{
    Drive::focus(campo(f));
    // A refused text stays in the field, so it is selected first and the new text replaces it
    // instead of being added to it.
    campo(f)->selectAll();
    Drive::type(campo(f), texto);
    Drive::key(campo(f), Qt::Key_Return);
}

// Each test gets its own environment and script queue, but within one test the settings and the
// form live on from one abre to the next. Tests that loop over cases therefore clear what the
// previous case left.
class LeitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
    }
    // Writes through DM, so it works only once SetUp has run createDm. The int overload below
    // stores list positions, while this one stores texts such as the type and the device path.
    void grava(const char* chave, const QString& valor)
    {
        DM->ArqIni.writeString(QStringLiteral("Leitor"), QString::fromLatin1(chave), valor);
    }
    void grava(const char* chave, int valor)
    {
        DM->ArqIni.writeInteger(QStringLiteral("Leitor"), QString::fromLatin1(chave), valor);
    }
    // Sets just the type and the path. Speed, parity, data bits and stop bits keep whatever the
    // section already holds, or the form's defaults when the keys are missing.
    void usaPorta(const QString& caminho)
    {
        grava("Tipo", QStringLiteral("COM"));
        grava("Porta", caminho);
    }
    // shows the reader as the cheque form does; the script runs while it is open; its Tag afterwards
    int abre(std::function<void(TFrLeitor&)> script)
    {
        TFrLeitor& f = Forms::get<TFrLeitor>();
        // The same form object serves each call, so a Tag of 1 from an earlier accepted band would
        // otherwise be returned again.
        f.Tag = 0;
        // Queued before showModal, which does not return until the form has closed. References
        // captured by the script stay valid because it runs inside that call.
        forms.then<TFrLeitor>(std::move(script));
        Forms::showModal(f);
        return f.Tag;
    }

    TestEnv env;
    ScriptedForms forms;
};

// ------------------------------------------------------------------ typed bands

struct CasoTexto {
    const char* nome;
    QString texto;
    QString mensagem;   // empty: no box
    QString campos;     // the fields after it (Vazios when refused)
};

// An accepted text closes the form with Tag 1. A refused one leaves it open with one critical box
// and Tag 0. The positions named in the messages count from 1, so the letter put at index 4 is
// reported at position 5.
TEST_F(LeitorTest, TypedTextsAcceptedAndRefused)
{
    grava("Tipo", QStringLiteral("USB"));   // a reader that types: no port
    QString semUltimo = Banda341;
    semUltimo.chop(1);
    QString letra = Banda341;
    letra[4] = QLatin1Char('A');
    QString asterisco = Banda341;
    asterisco[9] = QLatin1Char('*');
    QString digito = Banda341;
    digito[32] = QLatin1Char('7');
    QString ponto = Banda341;
    ponto[33] = QLatin1Char('.');
    const QString campos341 = QStringLiteral("341|1234|123456|000123|018|5|1|2|6|") + Banda341;
    // The expected account depends on the bank: 341 gives 123456 from the ten digits 0000123456
    // and 237 gives 1234567 from 0001234567, but 104 keeps its leading zeros as 0010012345. The
    // thirty bare digits and the band ending in '.' both come out as the full Banda341, with its
    // separators restored.
    const CasoTexto casos[] = {
        {"341", Banda341, {}, campos341},
        {"104", Banda104, {}, QStringLiteral("104|0605|0010012345|000045|018|5|6|6|4|") + Banda104},
        {"237", Banda237, {}, QStringLiteral("237|3456|1234567|001234|018|5|5|9|4|") + Banda237},
        {"30 dígitos", QStringLiteral("341123410180001235200001234566"), {}, campos341},
        {"'.' no fim", ponto, {}, campos341},
        {"33 caracteres", semUltimo, QStringLiteral("Banda CMC7 deve ter 34 caracteres"), Vazios},
        {"letra na posição 5", letra, QStringLiteral("Caracter da posição 5 da Banda deve ser numérico"), Vazios},
        {"'*' na posição 10", asterisco, QStringLiteral("Caracter da posição 10 da Banda deve ser <"), Vazios},
        {"último dígito trocado", digito, QStringLiteral("CMC7 Inválido"), Vazios},
    };
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The boxes add up over the whole test, so they are cleared to compare just those of this
        // case.
        env.dialogs.messages.clear();
        bool aberta = true, vazio = false;
        QString depois;
        const int tag = abre([&](TFrLeitor& f) {
            // Taken before typing: the form must open with an empty, focused field even when the
            // case before left a refused text in it.
            vazio = campo(f)->text().isEmpty() && campo(f)->hasFocus();
            digita(f, c.texto);
            aberta = f.isVisible();
            depois = campo(f)->text();
        });
        EXPECT_TRUE(vazio);
        const bool aceita = c.mensagem.isEmpty();
        EXPECT_EQ(tag, aceita ? 1 : 0);
        EXPECT_EQ(aberta, !aceita);
        EXPECT_EQ(env.dialogs.texts(), aceita ? QStringList() : QStringList{c.mensagem});
        if (!aceita) {
            EXPECT_EQ(env.dialogs.last().icon, Dlg::Critical);
            EXPECT_EQ(depois, c.texto);   // the text stays in the field
        }
        // Refused cases follow accepted ones in the table, so this also shows that the fields of
        // an earlier band do not survive.
        EXPECT_EQ(campos(Forms::get<TFrLeitor>().Banda), c.campos);
    }
}

// Closing with BuOk is not enough for Tag 1; a band must have been accepted. The second text has 0
// in place of the last check digit 6, and its single box shows that BuOk does not report the
// refusal again.
TEST_F(LeitorTest, OkWithoutABandReadGivesTagZero)
{
    grava("Tipo", QStringLiteral("NAO"));
    QString digito = Banda341;
    digito[32] = QLatin1Char('0');
    for (const QString& texto : {QString(), digito}) {
        SCOPED_TRACE(texto.toStdString());
        env.dialogs.messages.clear();
        const int tag = abre([&](TFrLeitor& f) {
            if (!texto.isEmpty())
                digita(f, texto);
            Drive::click(child<QPushButton>(&f, "BuOk"));
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(tag, 0);
        EXPECT_EQ(campos(Forms::get<TFrLeitor>().Banda), Vazios);
        EXPECT_EQ(env.dialogs.texts(), texto.isEmpty() ? QStringList() : QStringList{QStringLiteral("CMC7 Inválido")});
    }
}

TEST_F(LeitorTest, BlanksOnlyEmptyTheFieldAndAnEmptyFieldDoesNothing)
{
    grava("Tipo", QStringLiteral("NAO"));
    // Starts as something the form cannot leave there, so the check for an empty text fails if the
    // script does not run.
    QString texto = QStringLiteral("x");
    bool foco = false;
    const int tag = abre([&](TFrLeitor& f) {
        // Blanks are dropped without a message box, unlike a wrong band, and the cursor stays in
        // the field for another try.
        digita(f, QStringLiteral("   "));
        texto = campo(f)->text();
        foco = campo(f)->hasFocus();
        Drive::focus(campo(f));
        Drive::key(campo(f), Qt::Key_Return);   // empty: nothing happens
        EXPECT_TRUE(f.isVisible());
        Drive::click(child<QPushButton>(&f, "BuFechar"));
    });
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(texto, QString());
    EXPECT_TRUE(foco);
    EXPECT_TRUE(env.dialogs.messages.empty());
}

// ------------------------------------------------------------------ the serial port

TEST_F(LeitorTest, AFrameFromThePortClosesTheFormWithTheBandsFields)
{
    // Made before abre and destroyed after it, so the device exists for as long as the form has
    // the port open.
    PseudoTerminal pty;
    usaPorta(pty.slavePath());
    bool aberta = false;
    const int tag = abre([&](TFrLeitor& f) {
        aberta = porta(f)->isOpen();
        pty.send(PseudoTerminal::frame(Banda341));
        // Acceptance is seen from the form closing by itself; no key or button is used here.
        EXPECT_TRUE(espera([&] { return !f.isVisible(); }));
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(campos(Forms::get<TFrLeitor>().Banda), QStringLiteral("341|1234|123456|000123|018|5|1|2|6|") + Banda341);
    EXPECT_TRUE(env.dialogs.messages.empty());
    EXPECT_FALSE(porta(Forms::get<TFrLeitor>())->isOpen());   // closing closes the port
}

struct CasoPorta {
    const char* nome;
    int velocidade, paridade, dataBits, stopBits;   // positions; -1: key not written
    qint32 bps;
    speed_t termios;   // 0: a rate outside the termios table
    QSerialPort::Parity par;
    QSerialPort::DataBits dados;
    bool doisStop;
};

// Each row stores list positions and names the QSerialPort values they must lead to. Parity 0 to 4
// means none, odd, even, mark, space; data bits 1 to 4 mean 5 to 8; stop bits 0 means one and 2
// means two. The first two rows expect the same result because missing keys stand for positions 6,
// 1, 3 and 0.
TEST_F(LeitorTest, ThePortRunsWithTheStoredSettingsOnADeviceThatRefusesModemControl)
{
    const CasoPorta casos[] = {
        {"padrões", -1, -1, -1, -1, 9600, B9600, QSerialPort::OddParity, QSerialPort::Data7, false},
        {"posição 6", 6, 1, 3, 0, 9600, B9600, QSerialPort::OddParity, QSerialPort::Data7, false},
        {"110 N 5 1", 0, 0, 1, 0, 110, B110, QSerialPort::NoParity, QSerialPort::Data5, false},
        {"19200 E 8 2", 8, 2, 4, 2, 19200, B19200, QSerialPort::EvenParity, QSerialPort::Data8, true},
        {"115200 mark 6", 12, 3, 2, 0, 115200, B115200, QSerialPort::MarkParity, QSerialPort::Data6, false},
        {"57600 space 8", 11, 4, 4, 0, 57600, B57600, QSerialPort::SpaceParity, QSerialPort::Data8, false},
        {"14400", 7, 0, 4, 0, 14400, 0, QSerialPort::NoParity, QSerialPort::Data8, false},
        {"256000", 14, 0, 4, 0, 256000, 0, QSerialPort::NoParity, QSerialPort::Data8, false},
    };
    for (const CasoPorta& c : casos) {
        SCOPED_TRACE(c.nome);
        PseudoTerminal pty;
        // a pty refuses the modem-control lines: opening it must not need them
        int linhas = TIOCM_DTR | TIOCM_RTS;
        // Confirms the premise of the test: if the terminal took these lines, a port opened on it
        // would show nothing about doing without them.
        ASSERT_NE(ioctl(pty.slaveFd(), TIOCMBIS, &linhas), 0);
        // Without this the first row's missing keys could not be told from stored ones, and each
        // later row would start from the settings of the row before.
        DM->ArqIni.eraseSection(QStringLiteral("Leitor"));
        usaPorta(pty.slavePath());
        if (c.velocidade >= 0) {
            grava("Velocidade", c.velocidade);
            grava("Paridade", c.paridade);
            grava("DataBits", c.dataBits);
            grava("StopBits", c.stopBits);
        }
        env.dialogs.messages.clear();
        termios tio{};
        abre([&](TFrLeitor& f) {
            QSerialPort* p = porta(f);
            // A failed ASSERT inside the script leaves only the lambda. The checks after abre
            // still run, with tio zeroed as it was declared.
            ASSERT_TRUE(p->isOpen());
            EXPECT_EQ(p->baudRate(), c.bps);
            EXPECT_EQ(p->parity(), c.par);
            EXPECT_EQ(p->dataBits(), c.dados);
            EXPECT_EQ(p->stopBits(), c.doisStop ? QSerialPort::TwoStop : QSerialPort::OneStop);
            EXPECT_EQ(p->flowControl(), QSerialPort::NoFlowControl);
            // Read through the terminal's own descriptor while the form still holds the port open,
            // since closing the port may put the old settings back.
            ASSERT_EQ(tcgetattr(pty.slaveFd(), &tio), 0);
        });
        EXPECT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join(QLatin1Char(';')).toStdString();
        // what the device itself was set to (a pty keeps 8 bits without parity whatever it is told)
        if (c.termios) {
            EXPECT_EQ(cfgetispeed(&tio), c.termios);
        }
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.doisStop);
        EXPECT_EQ(tio.c_cflag & CRTSCTS, tcflag_t(0));
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), tcflag_t(0));
    }
}

struct CasoRecusa {
    const char* nome;
    const char* chave;   // nullptr: the port itself is at fault
    int valor;
};

// Four rows spoil one stored setting on a working device and the last one names a device that does
// not exist. The outcome is the same for each: the port ends up closed, one box names the path,
// and typing still gives a band with Tag 1.
TEST_F(LeitorTest, ASettingThePortCannotTakeShowsTheErrorAndTheFormStaysUsableForTyping)
{
    // DataBits 0 and StopBits 1 are positions in the lists whose values, 4 bits and 1.5 stop bits,
    // cannot be used here, while 15 and -1 lie outside their lists.
    const CasoRecusa casos[] = {
        {"db4", "DataBits", 0},          {"sb15", "StopBits", 1},     {"velocidade fora da lista", "Velocidade", 15},
        {"paridade fora da lista", "Paridade", -1}, {"porta que não existe", nullptr, 0},
    };
    for (const CasoRecusa& c : casos) {
        SCOPED_TRACE(c.nome);
        PseudoTerminal pty;
        DM->ArqIni.eraseSection(QStringLiteral("Leitor"));
        const QString caminho = c.chave ? pty.slavePath() : QStringLiteral("/dev/nao-existe-leitor");
        usaPorta(caminho);
        if (c.chave)
            grava(c.chave, c.valor);
        env.dialogs.messages.clear();
        bool aberta = true;
        const int tag = abre([&](TFrLeitor& f) {
            aberta = porta(f)->isOpen();
            // The error box has already come and gone when the script starts, and the focus must
            // be back in the field for typing to work.
            EXPECT_TRUE(campo(f)->hasFocus());
            digita(f, Banda237);
        });
        EXPECT_FALSE(aberta);
        EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Erro conectanto porta serial: ") + caminho});
        EXPECT_EQ(env.dialogs.last().icon, Dlg::Critical);
        EXPECT_EQ(env.dialogs.last().buttons, int(Dlg::Ok));
        EXPECT_EQ(tag, 1);
        EXPECT_EQ(Forms::get<TFrLeitor>().Banda.FBanco, QStringLiteral("237"));
    }
}

TEST_F(LeitorTest, AFrameInTwoChunksIsAssembled)
{
    PseudoTerminal pty;
    usaPorta(pty.slavePath());
    const QByteArray quadro = PseudoTerminal::frame(Banda104);
    QByteArray entre;
    const int tag = abre([&](TFrLeitor& f) {
        pty.send(quadro.left(15));
        // Waits for exactly the first fifteen bytes before sending the rest. Sent back to back,
        // both pieces could be read as one chunk and nothing would be assembled.
        ASSERT_TRUE(espera([&] { return f.conteudoBuffer() == quadro.left(15); }));
        entre = f.conteudoBuffer();
        EXPECT_TRUE(f.isVisible());
        pty.send(quadro.mid(15));
        EXPECT_TRUE(espera([&] { return !f.isVisible(); }));
    });
    EXPECT_EQ(entre, quadro.left(15));
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(Forms::get<TFrLeitor>().Banda.FConta, QStringLiteral("0010012345"));
}

// Twenty bytes of one frame are left hanging and a complete frame follows. The new start drops the
// old bytes silently, so the result is Banda237 alone, with no box about the broken one.
TEST_F(LeitorTest, AChunkBeginningWithSTXDiscardsThePartialFrame)
{
    PseudoTerminal pty;
    usaPorta(pty.slavePath());
    const int tag = abre([&](TFrLeitor& f) {
        pty.send(PseudoTerminal::frame(Banda341).left(20));
        ASSERT_TRUE(espera([&] { return f.conteudoBuffer().size() == 20; }));
        pty.send(PseudoTerminal::frame(Banda237));
        EXPECT_TRUE(espera([&] { return !f.isVisible(); }));
    });
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(Forms::get<TFrLeitor>().Banda.FCMC7, Banda237);
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(LeitorTest, ARefusedBandOverThePortKeepsTheFormOpenAndTheNextFrameIsAccepted)
{
    PseudoTerminal pty;
    usaPorta(pty.slavePath());
    QString digito = Banda341;
    digito[32] = QLatin1Char('0');
    bool abertaDepois = false;
    QString texto;
    const int tag = abre([&](TFrLeitor& f) {
        pty.send(PseudoTerminal::frame(digito));
        // The form does not close on a refusal, so the box is the sign that the frame was handled.
        // The settle that follows lets pending events finish before the form is looked at.
        ASSERT_TRUE(espera([&] { return !env.dialogs.messages.empty(); }));
        Drive::settle();
        abertaDepois = f.isVisible();
        texto = campo(f)->text();
        EXPECT_TRUE(f.Banda.FBanco.isEmpty());
        pty.send(PseudoTerminal::frame(Banda104));
        EXPECT_TRUE(espera([&] { return !f.isVisible(); }));
    });
    EXPECT_TRUE(abertaDepois);
    // Compared after Aparar, so characters around the band which that function strips do not count
    // as a difference.
    EXPECT_EQ(BandaCMC7::Aparar(texto), digito);
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("CMC7 Inválido")});
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(Forms::get<TFrLeitor>().Banda.FBanco, QStringLiteral("104"));
}

// A box that stays open for a while, as a user reading it: frames arrive meanwhile.
class DialogosDemorados : public ScriptedDialogs {
public:
    // The base call comes first, so the box is already in texts() when the hook runs. The hook
    // runs before this returns, which to the form means the box is still on screen. A second box
    // raised meanwhile would take maximo to 2.
    int message(const MessageRequest& r) override
    {
        const int resposta = ScriptedDialogs::message(r);
        ++abertos;
        maximo = std::max(maximo, abertos);
        // The hook is emptied before it is called, so it runs for one box only and later boxes, or
        // one opened from inside the hook, do not start it again.
        if (auto f = std::exchange(enquantoAberta, {}))
            f();
        --abertos;
        return resposta;
    }
    std::function<void()> enquantoAberta;
    int abertos = 0, maximo = 0;
};

// A first refused frame opens a box, and from inside it a frame two characters short and a good
// one are sent. Both must wait unread, then be handled in order: the short one gets its own box,
// the good one closes the form.
TEST_F(LeitorTest, FramesArrivingWhileARefusalIsOnScreenWaitForItToClose)
{
    PseudoTerminal pty;
    usaPorta(pty.slavePath());
    DialogosDemorados caixas;
    QString curta = Banda237;
    curta.chop(2);
    QString digito = Banda341;
    digito[32] = QLatin1Char('0');
    bool abertaDuranteCaixa = false;
    QStringList caixasDuranteCaixa;
    const int tag = abre([&](TFrLeitor& f) {
        // Set inside the script because it needs the form. It is called during the wait at the end
        // of this script, while f and the captured variables are still alive.
        caixas.enquantoAberta = [&] {
            // a refused frame and a good one come while the first box is open
            const QByteArray q1 = PseudoTerminal::frame(curta), q2 = PseudoTerminal::frame(Banda104);
            pty.send(q1);
            // The count of waiting characters is the evidence that the bytes have arrived without
            // being processed; the second frame must add to it rather than replace the first.
            EXPECT_TRUE(espera([&] { return f.caracteresEmEspera() == q1.size(); }));
            pty.send(q2);
            EXPECT_TRUE(espera([&] { return f.caracteresEmEspera() == q1.size() + q2.size(); }));
            abertaDuranteCaixa = f.isVisible();
            caixasDuranteCaixa = caixas.texts();
        };
        pty.send(PseudoTerminal::frame(digito));
        EXPECT_TRUE(espera([&] { return !f.isVisible(); }));
    });
    EXPECT_TRUE(abertaDuranteCaixa);
    EXPECT_EQ(caixasDuranteCaixa, QStringList{QStringLiteral("CMC7 Inválido")});
    // then, in order and one at a time
    EXPECT_EQ(caixas.texts(), (QStringList{QStringLiteral("CMC7 Inválido"),
                                           QStringLiteral("Banda CMC7 deve ter 34 caracteres")}));
    EXPECT_EQ(caixas.maximo, 1);
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(Forms::get<TFrLeitor>().Banda.FCMC7, Banda104);
}

// Forty chunks of 500 bytes make 20000 bytes without a frame. The buffer must reach its limit and
// stop there, and a proper frame afterwards must still be accepted.
TEST_F(LeitorTest, ADeviceThatNeverFramesDoesNotGrowTheBuffer)
{
    PseudoTerminal pty;
    usaPorta(pty.slavePath());
    qsizetype maior = 0;
    const int tag = abre([&](TFrLeitor& f) {
        for (int i = 0; i < 40; ++i) {
            // 499 digits and a letter: the letter says the whole chunk has come
            const QByteArray fim = QByteArray(1, char('0' + i % 10)) + char('A' + i % 26);
            // For i = 27 the chunk is 499 times '7' and then 'B'. Digit and letter repeat together
            // only every 130 rounds, so in forty rounds no two endings are equal and the wait
            // cannot be met by an earlier chunk.
            pty.send(QByteArray(498, fim[0]) + fim);
            ASSERT_TRUE(espera([&] { return f.conteudoBuffer().endsWith(fim); }));
            maior = std::max(maior, f.conteudoBuffer().size());
        }
        EXPECT_TRUE(f.isVisible());
        pty.send(PseudoTerminal::frame(Banda341));
        EXPECT_TRUE(espera([&] { return !f.isVisible(); }));
    });
    // Equality, not just an upper bound: it also shows that enough bytes came to fill the buffer.
    EXPECT_EQ(maior, BandaCMC7::BufferLeitor::Limite);
    EXPECT_EQ(tag, 1);
    EXPECT_TRUE(env.dialogs.messages.empty());
}

// mutated frames fed to the receive routine: no crash, the buffer within its
// limit, and every band accepted passes the rules again
TEST_F(LeitorTest, MutatedFramesFedToTheReceiveRoutine)
{
    grava("Tipo", QStringLiteral("NAO"));
    // The fixed seed gives the same generator output on each run, so a failing frame comes up
    // again when the test is repeated.
    std::mt19937 sorte(20240315);
    // Draws from 0 to n - 1, so n must be at least 1. The callers keep to this: at most three
    // mutations are made, and each removes three bytes at most, so a frame is never used up.
    auto ate = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(sorte)); };
    const QString bandas[] = {Banda341, Banda104, Banda237};
    const char especiais[] = {'\x02', '\x03', '\r', '<', '>', ':', ' ', '\0'};
    TFrLeitor& f = Forms::get<TFrLeitor>();
    // Shown without a modal loop, so the test itself can go on feeding bytes through receber and
    // show the form again after each accepted band.
    ScriptedForms::showAndActivate(f);
    int aceitas = 0;
    for (int i = 0; i < 600; ++i) {
        QByteArray q = PseudoTerminal::frame(bandas[ate(3)]);
        // Zero to three mutations. About a quarter of the 600 frames stay whole, which gives a
        // steady supply of accepted bands among the damaged ones.
        for (int m = ate(4); m > 0; --m) {
            const int pos = ate(int(q.size()));
            switch (ate(5)) {
            case 0: q[pos] = char(ate(256)); break;
            case 1: q.insert(pos, especiais[ate(int(sizeof especiais))]); break;
            case 2: q.remove(pos, 1 + ate(3)); break;
            case 3: q.insert(pos, q.mid(ate(int(q.size())), ate(40))); break;
            default: q[pos] = char('0' + ate(10)); break;
            }
        }
        // in one to three chunks
        const int corte1 = ate(int(q.size()) + 1), corte2 = corte1 + ate(int(q.size()) - corte1 + 1);
        for (const QByteArray& pedaco : {q.left(corte1), q.mid(corte1, corte2 - corte1), q.mid(corte2)}) {
            f.receber(pedaco);
            ASSERT_LE(f.conteudoBuffer().size(), BandaCMC7::BufferLeitor::Limite);
            if (!f.isVisible()) {
                ASSERT_EQ(f.Tag, 1);
                // The stored band is run through the parser once more: it must be accepted and
                // give the same fields, so what the form keeps is already in its final shape.
                const BandaCMC7::Resultado r = BandaCMC7::ProcessarBandaCMC7(f.Banda.FCMC7);
                ASSERT_EQ(r.situacao, BandaCMC7::Resultado::Aceita) << f.Banda.FCMC7.toStdString();
                EXPECT_EQ(campos(r.campos), campos(f.Banda));
                EXPECT_TRUE(BandaCMC7::ValidarDigitosCMC7(f.Banda.FCMC7));
                ++aceitas;
                ScriptedForms::showAndActivate(f);
            }
        }
    }
    f.close();
    // Low floors that keep the loop meaningful: both accepting and refusing must have happened
    // often, not just one of them.
    EXPECT_GT(aceitas, 50);
    EXPECT_GT(env.dialogs.messages.size(), size_t(50));
}

// ------------------------------------------------------------------ types and the settings button

TEST_F(LeitorTest, WithoutASerialReaderNoPortIsOpened)
{
    PseudoTerminal pty;
    // The lower-case "com" shows that the type is compared with its case. A valid path is stored
    // each time, so a missing port cannot be the reason that nothing opens.
    for (const char* tipo : {"USB", "NAO", "com"}) {
        SCOPED_TRACE(tipo);
        grava("Tipo", QString::fromLatin1(tipo));
        grava("Porta", pty.slavePath());
        bool aberta = true;
        abre([&](TFrLeitor& f) { aberta = porta(f)->isOpen(); });
        EXPECT_FALSE(aberta);
    }
    // COM without a port named opens nothing either
    usaPorta(QString());
    bool aberta = true;
    abre([&](TFrLeitor& f) { aberta = porta(f)->isOpen(); });
    EXPECT_FALSE(aberta);
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(LeitorTest, TheSettingsButtonSetsThePortUpAgain)
{
    PseudoTerminal pty;
    grava("Tipo", QStringLiteral("NAO"));
    grava("Porta", pty.slavePath());
    bool antes = true, depois = false, foco = false;
    const int tag = abre([&](TFrLeitor& f) {
        antes = porta(f)->isOpen();
        // Queued before the click, because BuConfig shows the settings form modally and the click
        // returns only after BuIncluir has closed it.
        forms.then<TFrConfLeitor>([](TFrConfLeitor& c) {
            auto* tipo = child<QComboBox>(&c, "CbTipo");
            tipo->setCurrentIndex(tipo->findText(QStringLiteral("Porta COM")));
            Drive::click(child<QPushButton>(&c, "BuIncluir"));
        });
        Drive::click(child<QPushButton>(&f, "BuConfig"));
        depois = porta(f)->isOpen();
        foco = campo(f)->hasFocus();
        pty.send(PseudoTerminal::frame(Banda341));
        EXPECT_TRUE(espera([&] { return !f.isVisible(); }));
    });
    // Checked before the second abre, which would add two more names to the list.
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrLeitor"), QStringLiteral("FrConfLeitor")}));
    EXPECT_FALSE(antes);
    EXPECT_TRUE(depois);
    EXPECT_TRUE(foco);
    EXPECT_EQ(tag, 1);

    // and back to none: the port of the earlier set-up is closed
    bool fechada = false;
    // This opening starts from the COM type that the first round saved, so there is an open port
    // to be closed by the change.
    abre([&](TFrLeitor& f) {
        forms.then<TFrConfLeitor>([](TFrConfLeitor& c) {
            auto* tipo = child<QComboBox>(&c, "CbTipo");
            tipo->setCurrentIndex(tipo->findText(QStringLiteral("Não tem Leitor")));
            Drive::click(child<QPushButton>(&c, "BuIncluir"));
        });
        Drive::click(child<QPushButton>(&f, "BuConfig"));
        fechada = !porta(f)->isOpen();
    });
    EXPECT_TRUE(fechada);
}

TEST_F(LeitorTest, WithNoTypeStoredTheSettingsFormComesFirst)
{
    PseudoTerminal pty;
    grava("Porta", pty.slavePath());
    QStringList quando;
    // Queued ahead of the reader's script because scripts are met in the order the forms appear;
    // here the settings form must come up before the reader does.
    forms.then<TFrConfLeitor>([&](TFrConfLeitor& c) {
        quando << QStringLiteral("configuração");
        auto* tipo = child<QComboBox>(&c, "CbTipo");
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Porta COM")));
        Drive::click(child<QPushButton>(&c, "BuIncluir"));
    });
    const int tag = abre([&](TFrLeitor& f) {
        quando << QStringLiteral("leitor");
        EXPECT_TRUE(porta(f)->isOpen());
        pty.send(PseudoTerminal::frame(Banda237));
        EXPECT_TRUE(espera([&] { return !f.isVisible(); }));
    });
    EXPECT_EQ(quando, (QStringList{QStringLiteral("configuração"), QStringLiteral("leitor")}));
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(DM->ArqIni.readString(QStringLiteral("Leitor"), QStringLiteral("Tipo")), QStringLiteral("COM"));
}

} // namespace
