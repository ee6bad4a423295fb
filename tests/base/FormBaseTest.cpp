// The pieces of the forms' base, each driven on a small form of its own.

#include "ScriptedDialogs.h"
#include "ScriptedForms.h"
#include "base/ui/FormRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Four controls in tab order: A, B, a memo, a check box and a button.
class FormTeste : public Form {
    Q_OBJECT
public:
    FormTeste()
    {
        // The controls are created without a parent; adding them to the form's own layout makes
        // them its children, so the form deletes them. A braced list is evaluated from left to
        // right, so they are created and added in the order written.
        auto* l = new QVBoxLayout(this);
        for (auto* w : std::initializer_list<QWidget*>{A = new QLineEdit, B = new QLineEdit, Memo = new QPlainTextEdit,
                                                       Check = new QCheckBox(QStringLiteral("Marca")),
                                                       Botao = new QPushButton(QStringLiteral("Ok"))})
            l->addWidget(w);
        // Only the two edits get a name. The memo's stays empty, and the key preview test counts
        // on that.
        A->setObjectName(QStringLiteral("A"));
        B->setObjectName(QStringLiteral("B"));
        connect(Botao, &QPushButton::clicked, this, [this] { ++cliques; });
        installConventions();
        focusHandlers().onEnter(A, [this] { log << QStringLiteral("entra A"); });
        focusHandlers().onExit(A, [this] { log << QStringLiteral("sai A"); });
        focusHandlers().onEnter(B, [this] { log << QStringLiteral("entra B"); });
        focusHandlers().onExit(B, [this] {
            log << QStringLiteral("sai B");
            // The hook is empty unless a test sets it, and calling an empty std::function throws.
            // The entry is logged before the hook runs, so "sai B" is there even when the hook
            // throws.
            if (exitB)
                exitB();
        });
    }

    bool FormKeyDown(QWidget* focused, QKeyEvent* e) override
    {
        // True for F2 alone. The false for other keys lets Enter and Esc go on to move the focus.
        if (e->key() == Qt::Key_F2) {
            teclasF2 << focused->objectName();
            return true;
        }
        return false;
    }

    QLineEdit *A, *B;
    QPlainTextEdit* Memo;
    QCheckBox* Check;
    QPushButton* Botao;
    QStringList log;
    int cliques = 0;
    QStringList teclasF2;
    std::function<void()> exitB;

protected:
    // The focus set here is what puts "entra A" in the log before a test body starts, so tests
    // that care only about later moves clear the log first.
    void FormShow() override
    {
        ++mostrado;
        A->setFocus();
    }
    void FormClose() override { ++fechado; }

public:
    int mostrado = 0;
    int fechado = 0;
};

class FormBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = new FormTeste;
        ScriptedForms::showAndActivate(*f);
    }
    // TearDown runs before the fixture's members are destroyed, so the form goes while dialogs
    // still exists.
    void TearDown() override { delete f; }

    ScriptedDialogs dialogs;
    FormTeste* f = nullptr;
};

TEST_F(FormBaseTest, EnterAndEscMoveBetweenControlsExceptInAMemo)
{
    ASSERT_TRUE(f->A->hasFocus());
    Drive::key(f->A, Qt::Key_Return);
    EXPECT_TRUE(f->B->hasFocus());
    Drive::key(f->B, Qt::Key_Escape);
    EXPECT_TRUE(f->A->hasFocus());
    EXPECT_TRUE(f->isVisible());   // Esc closes no form

    Drive::focus(f->Memo);
    Drive::type(f->Memo, QStringLiteral("um"));
    // In the memo Enter types a line break and Esc does nothing, so the two words end up as two
    // lines and the focus stays.
    Drive::key(f->Memo, Qt::Key_Return);
    Drive::type(f->Memo, QStringLiteral("dois"));
    Drive::key(f->Memo, Qt::Key_Escape);
    EXPECT_TRUE(f->Memo->hasFocus());
    EXPECT_EQ(f->Memo->toPlainText(), QStringLiteral("um\ndois"));
    EXPECT_TRUE(f->isVisible());

    // a check box is passed over, a button is pressed
    Drive::focus(f->Check);
    // Enter moves on from the check box without toggling it, and lands on the button, where the
    // next Enter counts as one click.
    Drive::key(f->Check, Qt::Key_Return);
    EXPECT_FALSE(f->Check->isChecked());
    EXPECT_TRUE(f->Botao->hasFocus());
    Drive::key(f->Botao, Qt::Key_Return);
    EXPECT_EQ(f->cliques, 1);
    // the Enter that moves reaches no control
    EXPECT_EQ(f->A->text(), QString());
}

TEST_F(FormBaseTest, TheKeyPreviewSeesKeysFirst)
{
    Drive::key(f->A, Qt::Key_F2);
    Drive::focus(f->Memo);
    Drive::key(f->Memo, Qt::Key_F2);
    // The second entry is the memo's empty object name. It shows that the preview also runs for a
    // control that handles Enter itself.
    EXPECT_EQ(f->teclasF2, (QStringList{QStringLiteral("A"), QString()}));
}

TEST_F(FormBaseTest, EnterAndExitRunWhenTheFocusMovesBetweenControls)
{
    EXPECT_EQ(f->log, QStringList{QStringLiteral("entra A")});   // the first control, as the form is shown
    Drive::key(f->A, Qt::Key_Return);
    // The button has no handlers, so this move adds "sai B" and nothing after it.
    Drive::focus(f->Botao);
    EXPECT_EQ(f->log, (QStringList{QStringLiteral("entra A"), QStringLiteral("sai A"), QStringLiteral("entra B"),
                                   QStringLiteral("sai B")}));
}

TEST_F(FormBaseTest, AnotherWindowTakingTheFocusIsNoExit)
{
    f->log.clear();
    QWidget outra;
    outra.show();
    outra.activateWindow();
    // Activation is asynchronous. Without the wait the form could be activated again before it had
    // lost the focus, and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Queued work gets its turn before the log is read, so an empty log means that no handler ran,
    // not that one was still pending.
    Drive::settle();
    EXPECT_TRUE(f->A->hasFocus());
    EXPECT_EQ(f->log, QStringList());
}

TEST_F(FormBaseTest, AFocusMovedWhileAWindowWasAwayLeavesTheControl)
{
    f->log.clear();
    QWidget outra;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    // The form is not the active window here, so this changes only which control will get the
    // focus on its return. The handlers run then: exit of A, enter of B.
    f->B->setFocus();   // as a handler after a modal form
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    Drive::settle();
    EXPECT_EQ(f->log, (QStringList{QStringLiteral("sai A"), QStringLiteral("entra B")}));
}

TEST_F(FormBaseTest, AHandlerMovingTheFocusStartsNoOtherHandlerAndAReturnIsQueued)
{
    Drive::focus(f->B);
    f->log.clear();
    f->exitB = [this] {
        f->A->setFocus();   // moved from inside the handler: A's enter does not run
        FocusHandlers::returnFocus(f->B);
    };
    // Leaving B runs the hook at once. Its own focus move logs nothing, and the return to B is
    // still queued, so the log holds just "sai B" at this point.
    f->Botao->setFocus();
    EXPECT_EQ(f->log, QStringList{QStringLiteral("sai B")});
    // Cleared before the queued return runs, so that leaving B again later does not start the same
    // moves over.
    f->exitB = nullptr;
    Drive::settle();
    EXPECT_TRUE(f->B->hasFocus());
    // A was the control when the queued return ran
    EXPECT_EQ(f->log, (QStringList{QStringLiteral("sai B"), QStringLiteral("sai A"), QStringLiteral("entra B")}));
}

TEST_F(FormBaseTest, AnErrorInAHandlerIsShownAndHandlersGoOn)
{
    Drive::focus(f->B);
    // The exception must not escape into Qt's event delivery. It becomes one critical message
    // carrying the text of what().
    f->exitB = [] { throw std::runtime_error("falhou"); };
    Drive::focus(f->Botao);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("falhou"));
    EXPECT_EQ(dialogs.last().icon, Dlg::Critical);
    f->exitB = nullptr;
    f->log.clear();
    // The focus comes from the button, which has no exit handler, so "entra A" alone shows that
    // handlers still run after the error.
    Drive::focus(f->A);
    EXPECT_EQ(f->log, QStringList{QStringLiteral("entra A")});
}

TEST_F(FormBaseTest, EachShowingEntersTheFirstControlAgain)
{
    f->close();
    EXPECT_EQ(f->fechado, 1);
    f->log.clear();
    // SetUp made the first showing, so this is the second. A had the focus before the close and is
    // entered again all the same.
    ScriptedForms::showAndActivate(*f);
    EXPECT_EQ(f->mostrado, 2);
    EXPECT_EQ(f->log, QStringList{QStringLiteral("entra A")});
}

// --- the registry

class FormRegistrado : public Form {
    Q_OBJECT
public:
    // The count of living instances lets the registry tests tell a kept form from one destroyed
    // and created again.
    FormRegistrado() { ++vivos; }
    ~FormRegistrado() override { --vivos; }
    void liberaAoFechar() { setFreeOnClose(true); }
    static int vivos;
};
int FormRegistrado::vivos = 0;

TEST(FormRegistry, CreatesOnFirstUseKeepsAndShowsThroughTheRunner)
{
    ScriptedForms forms;
    FormRegistrado& a = Forms::get<FormRegistrado>();
    EXPECT_EQ(&Forms::get<FormRegistrado>(), &a);
    EXPECT_EQ(Forms::get(QStringLiteral("FormRegistrado")), &a);
    EXPECT_EQ(Forms::get(QStringLiteral("TFrNaoExiste")), nullptr);
    EXPECT_EQ(FormRegistrado::vivos, 1);

    // Differs from the class name on purpose: lookup by text uses "FormRegistrado", while the
    // runner's list of shown forms holds the object name.
    a.setObjectName(QStringLiteral("FrRegistrado"));
    bool visivelNoScript = false, fechadoNoDepois = false;
    // The script runs while the form is open, and accept() ends the modal run. Tag carries a value
    // out of it, which the callback given to showModal reads once the form is hidden.
    forms.then([&](Form& f) {
        visivelNoScript = f.isVisible();
        f.Tag = 7;
        f.accept();
    });
    int r = Forms::showModal(a, [&](Form& f) { fechadoNoDepois = !f.isVisible() && f.Tag == 7; });
    EXPECT_TRUE(visivelNoScript);
    EXPECT_TRUE(fechadoNoDepois);
    EXPECT_EQ(r, int(QDialog::Accepted));
    EXPECT_EQ(forms.shown, QStringList{QStringLiteral("FrRegistrado")});
    EXPECT_EQ(FormRegistrado::vivos, 1);   // kept

    // without a script the form is closed as by its close box
    EXPECT_EQ(Forms::showModal(a), int(QDialog::Rejected));
}

TEST(FormRegistry, AFormThatFreesItselfIsCreatedAnewAtEachOpening)
{
    ScriptedForms forms;
    FormRegistrado* a = &Forms::get<FormRegistrado>();
    a->liberaAoFechar();
    Forms::showModal(*a);
    Drive::settle();
    // deleteLater only posts an event, and outside a running event loop such events wait until
    // they are sent by hand. After this line the pointer a is dangling.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormRegistrado::vivos, 0);
    // exists asks without creating. A get here would make a new form and hide the answer.
    EXPECT_FALSE(Forms::exists<FormRegistrado>());
    Forms::get<FormRegistrado>();
    EXPECT_EQ(FormRegistrado::vivos, 1);
}

} // namespace

#include "FormBaseTest.moc"
