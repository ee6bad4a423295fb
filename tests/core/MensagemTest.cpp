/*
 * Checks the document formatters and validators, the rounding, the digit-only input and the
 * message boxes that Mensagem.h declares. Most tests walk a table of inputs and expected results,
 * and name the failing input in the failure text. Where a function opens a box, a ScriptedDialogs
 * must already be alive: it supplies the queued answers and records each message, and the test
 * then reads caption, text, icon and buttons from it. The test of the edit filter needs a real,
 * shown window, because it sends keys to the focused field.
 */
#include "ScriptedDialogs.h"
#include "base/ui/Application.h"
#include "core/Mensagem.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Lets the rounding table hold plain decimal text, so that no expected value passes through a
// binary double on its way to Currency.
Currency c(const char* text)
{
    return Currency::parse(QString::fromLatin1(text));
}
} // namespace

TEST(Mensagem, FormataCPFeCNPJ)
{
    // Each input goes through both formatters, and the length picks which of them answers. In this
    // table 7 to 11 characters give a CPF and 12 to 14 a CNPJ, padded with zeros in front:
    // "1234567" becomes 00001234567 and then 000.012.345-67. With 6 or 15 characters both return
    // an empty text. Blanks around the number are not counted.
    struct Case { const char* in; const char* cpf; const char* cnpj; };
    const Case cases[] = {
        {"52998224725", "529.982.247-25", ""},
        {"998224725", "009.982.247-25", ""},            // 9 digits: two zeros in front
        {"1234567", "000.012.345-67", ""},
        {"  52998224725  ", "529.982.247-25", ""},
        {"123456", "", ""},
        {"", "", ""},
        {"abcdefghijk", "abc.def.ghi-jk", ""},          // taken as they are
        {"123456789012", "", "00.123.456/7890-12"},      // 12: too long for a CPF
        {"1222333000181", "", "01.222.333/0001-81"},     // 13: one zero in front
        {"11222333000181", "", "11.222.333/0001-81"},
        {" 11222333000181 ", "", "11.222.333/0001-81"},
        {"112223330001810", "", ""},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(FormataCPF(QString::fromLatin1(t.in)), QString::fromLatin1(t.cpf)) << t.in;
        EXPECT_EQ(FormataCNPJ(QString::fromLatin1(t.in)), QString::fromLatin1(t.cnpj)) << t.in;
    }
}

TEST(Mensagem, ValidaCPF)
{
    // The last two digits are check digits modulo 11. For 529982247 the weights 10 down to 2 give
    // 295, remainder 9, so the first is 11 - 9 = 2; with that 2 added, the weights 11 down to 2
    // give 347, remainder 6, so the second is 5. Hence 25 passes, while 24 and the swapped 52
    // fail.
    struct Case { const char* in; bool valid; };
    const Case cases[] = {
        {"529.982.247-25", true},  {"52998224725", true},     {"111.444.777-35", true},
        {"52998224725  ", true},   // blanks at the end
        {"529.982.247-24", false}, {"529.982.247-52", false},
        {"5299822472", false},     {"529982247250", false},   {"", false},
        {"529.982", false},        {"00000000000", true},     // no test of repeated digits, as the original
        {"5299822 725", false},
    };
    // The blank in "5299822 725" counts as 0 in place of the 4: the sum drops from 295 to 283,
    // which asks for a 3 where the text has a 2.
    for (const auto& t : cases)
        EXPECT_EQ(ValidaCPF(QString::fromLatin1(t.in)), t.valid) << t.in;
    // a digit of another script counts as a non-digit (0), not as its value
    EXPECT_FALSE(ValidaCPF(QStringLiteral("٥2998224725")));
}

TEST(Mensagem, ValidaCNPJ)
{
    // The weights here are 5 4 3 2 9 8 7 6 5 4 3 2. For 112223330001 they give 102, remainder 3,
    // so the first check digit is 8; the second round, starting at weight 6, gives 120, remainder
    // 10, so the second is 1. A wrong length yields false before any digit is converted.
    struct Case { const char* in; bool valid; };
    const Case cases[] = {
        {"11.222.333/0001-81", true}, {"11222333000181", true},   {"11.444.777/0001-61", true},
        {" 11.222.333/0001-81 ", true}, {"11.222.333/0001-80", false}, {"11.222.333/0001-18", false},
        {"1122233300018", false},     // 13 digits: refused without an error
        {"", false},                  {"112223330001811", false},
    };
    for (const auto& t : cases)
        EXPECT_EQ(ValidaCNPJ(QString::fromLatin1(t.in)), t.valid) << t.in;

    // a non-digit among the first twelve is the conversion error, not a result
    EXPECT_THROW(ValidaCNPJ(QStringLiteral("1122 333000181")), std::invalid_argument);
    // The punctuation is skipped, so the letter stands at the fourth of the first twelve places
    // and fails to convert.
    EXPECT_THROW(ValidaCNPJ(QStringLiteral("11.2A2.333/0001-81")), std::invalid_argument);
    // ... which the default handler shows in one box
    ScriptedDialogs dlg;
    // guarded turns the exception into a box and returns false; the quoted character in the text
    // is the blank that failed to convert.
    EXPECT_FALSE(Application::guarded([] { ValidaCNPJ(QStringLiteral("1122 333000181")); }));
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(dlg.last().icon, Dlg::Critical);
    EXPECT_EQ(dlg.last().text, QStringLiteral("' ' não é um valor inteiro válido"));
}

TEST(Mensagem, Arredonda)
{
    // Halves go away from zero on both sides: 2.345 gives 2.35 and -2.345 gives -2.35. Asking for
    // as many places as the value has, or more, leaves it unchanged, and a small negative such as
    // -0.0499 at one place ends as plain 0.
    struct Case { int casas; const char* valor; const char* esperado; };
    const Case cases[] = {
        {2, "10.005", "10.01"}, {2, "-10.005", "-10.01"}, {2, "10.004", "10.00"},
        {2, "2.345", "2.35"},   {2, "-2.345", "-2.35"},   {2, "2.344", "2.34"},
        {4, "1.2345", "1.2345"}, {5, "-1.2345", "-1.2345"},
        {0, "2.5", "3"},        {0, "-2.5", "-3"},        {0, "2.4999", "2"},
        {1, "0.05", "0.1"},     {1, "-0.0499", "0"},      {3, "1.0005", "1.001"},
        {2, "0", "0"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(Arredonda(t.casas, c(t.valor)), c(t.esperado)) << t.casas << " " << t.valor;
}

TEST(Mensagem, SoNumeroKeyPress)
{
    // Codes 8, 13 and 27 are Backspace, Enter and Escape, which have to pass or the field could
    // not be edited or left. The last case is a digit to Unicode but not one of 0 to 9, so it is
    // refused.
    struct Case { char16_t in; bool passes; };
    const Case cases[] = {{u'0', true}, {u'5', true},  {u'9', true}, {8, true},   {13, true},   {27, true},
                          {u'a', false}, {u'.', false}, {u',', false}, {u' ', false}, {u'-', false}, {u'٣', false}};
    for (const auto& t : cases) {
        // The function works on its argument in place: a refused key comes back as character 0, an
        // accepted one untouched.
        QChar k(t.in);
        SoNumeroKeyPress(k);
        EXPECT_EQ(k, t.passes ? QChar(t.in) : QChar(0)) << int(t.in);
    }
}

TEST(Mensagem, SoNumeroFiltroOnAnEdit)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* edit = new QLineEdit(&w);
    auto* next = new QLineEdit(&w);
    layout->addWidget(edit);
    layout->addWidget(next);
    SoNumeroFiltro::instalar(edit);
    w.show();
    // Focus goes to a field of the active window, so without this the hasFocus checks below could
    // fail.
    QApplication::setActiveWindow(&w);
    edit->setFocus();

    // Nine keys are typed and four stay: the letters, the point, the blank and the comma are
    // dropped one by one without stopping the digits after them.
    QTest::keyClicks(edit, QStringLiteral("12a.3 x,4"));
    EXPECT_EQ(edit->text(), QStringLiteral("1234"));
    QTest::keyClick(edit, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12347"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("1234"));
    // Home and Delete type no character; the filter has to let them through for the first digit to
    // go.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("234"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);   // select all
    QTest::keyClicks(edit, QStringLiteral("9"));
    EXPECT_EQ(edit->text(), QStringLiteral("9"));

    // Counts the signal to show that Return reaches the edit once, neither swallowed nor sent
    // twice.
    QSignalSpy enter(edit, &QLineEdit::returnPressed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);

    // Tab is not a typed character: it still moves to the next field
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());

    // an edit without the filter takes anything
    QTest::keyClicks(next, QStringLiteral("a.1"));
    EXPECT_EQ(next->text(), QStringLiteral("a.1"));
}

TEST(Mensagem, Boxes)
{
    struct Box {
        const char* name;
        std::function<bool()> call;
        QString caption, text;
        Dlg::Icon icon;
        int buttons;
    };
    const QString conf = QStringLiteral("Cheque VELT - Confirmação");
    const std::vector<Box> boxes = {
        {"ConfirmaAlteracao", ConfirmaAlteracao, conf, QStringLiteral("Confirma a alteração?"), Dlg::Question,
         Dlg::Yes | Dlg::No},
        {"ConfirmaMaisTitulos", ConfirmaMaisTitulos, conf, QStringLiteral("Lançar mais títulos para esse cliente?"),
         Dlg::Question, Dlg::Yes | Dlg::No},
        {"ConfirmaExclusao", ConfirmaExclusao, conf, QStringLiteral("Confirma a exclusão do registro?"), Dlg::Question,
         Dlg::Yes | Dlg::No},
        {"ConfirmaInclusao", ConfirmaInclusao, conf, QStringLiteral("Confirma a inclusão do registro?"), Dlg::Question,
         Dlg::Yes | Dlg::No},
    };
    for (const Box& b : boxes) {
        // A new recorder for each box, so the count of two below holds for this box alone. The
        // answers are used in the order they were queued: Yes makes the first call true, No the
        // second false.
        ScriptedDialogs dlg;
        dlg.answer(Dlg::Yes);
        dlg.answer(Dlg::No);
        EXPECT_TRUE(b.call()) << b.name;
        EXPECT_FALSE(b.call()) << b.name;
        ASSERT_EQ(dlg.messages.size(), 2u) << b.name;
        for (const auto& m : dlg.messages) {
            EXPECT_EQ(m.caption, b.caption) << b.name;
            EXPECT_EQ(m.text, b.text) << b.name;
            EXPECT_EQ(m.icon, b.icon) << b.name;
            EXPECT_EQ(m.buttons, b.buttons) << b.name;
        }
    }

    ScriptedDialogs dlg;
    MsgNaoEncontrou();
    MsgCaixaFechado();
    // Stops the test here when a box is missing, since the lines below index both entries.
    ASSERT_EQ(dlg.messages.size(), 2u);
    EXPECT_EQ(dlg.messages[0].caption, QStringLiteral("Controle de Cheques VELT"));   // the application's title
    EXPECT_EQ(dlg.messages[0].text, QStringLiteral("Não Encontrou!"));
    EXPECT_EQ(dlg.messages[0].buttons, int(Dlg::Ok));
    EXPECT_EQ(dlg.messages[0].icon, Dlg::NoIcon);
    EXPECT_EQ(dlg.messages[1].caption, QStringLiteral("Cheque VELT - Informação"));
    EXPECT_EQ(dlg.messages[1].text, QStringLiteral("Caixa FECHADO, não pode mais alterar/cadastrar os cheques"));
    EXPECT_EQ(dlg.messages[1].buttons, int(Dlg::Ok));
    EXPECT_EQ(dlg.messages[1].icon, Dlg::Warning);
}
