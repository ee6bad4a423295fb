#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/ProgressoQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Janela {
    QWidget w;
    QProgressBar* barra = new QProgressBar;
    QLabel* rotulo = new QLabel;
    QLineEdit* edit = new QLineEdit;
    QPushButton* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    Janela()
    {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(barra);
        l->addWidget(rotulo);
        l->addWidget(edit);
        l->addWidget(cancelar);
        w.show();
    }
};

void posta(QWidget* alvo, QEvent* e) { QCoreApplication::postEvent(alvo, e); }

// a click as the window system delivers it: press and release, queued
void clique(QWidget* alvo)
{
    const QPointF centro(alvo->width() / 2.0, alvo->height() / 2.0);
    posta(alvo, new QMouseEvent(QEvent::MouseButtonPress, centro, alvo->mapToGlobal(centro), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier));
    posta(alvo, new QMouseEvent(QEvent::MouseButtonRelease, centro, alvo->mapToGlobal(centro), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier));
}

// Long work as the program's routines do it: n rows in one write
// transaction, each step reported; antes(i) runs before step i is reported.
// A cancel stops between steps and nothing of the work stays.
bool gravaLinhas(int n, Progresso& p, const std::function<void(int)>& antes)
{
    WriteTransaction t;
    p.inicio(n, QStringLiteral("Gravando"));
    Query ins(QStringLiteral("INSERT INTO Trabalho (quem, n) VALUES ('trabalho', :n)"));
    for (int i = 0; i < n; ++i) {
        ins.setParam(QStringLiteral("n"), i);
        ins.exec();
        antes(i);
        p.avanco(i + 1);
        if (p.cancelado()) {
            p.fim();
            return false;   // the transaction rolls back as it goes
        }
    }
    t.commit();
    p.fim();
    return true;
}

int linhas(const char* quem)
{
    Query q(QStringLiteral("SELECT COUNT(*) AS n FROM Trabalho WHERE quem = :q"));
    q.setParam(QStringLiteral("q"), QString::fromLatin1(quem));
    q.open();
    return q.field(QStringLiteral("n")).asInteger();
}

// A form during long work: a button that writes on its own, and the cancel button.
struct Formulario : QObject {
    Janela j;
    QPushButton* gravar = new QPushButton(QStringLiteral("Gravar"));
    int cliques = 0;
    Formulario()
    {
        j.w.layout()->addWidget(gravar);
        gravar->show();
        j.w.layout()->activate();
        Application::onClick(gravar, this, &Formulario::gravarClick);
    }
    void gravarClick()
    {
        ++cliques;
        WriteTransaction t;   // refused inside another write
        Query(QStringLiteral("INSERT INTO Trabalho (quem, n) VALUES ('usuario', 0)")).exec();
        t.commit();
    }
};

class ProgressoTrabalho : public ::testing::Test {
protected:
    ProgressoTrabalho()
    {
        env.createDm();
        env.exec("CREATE TABLE Trabalho (quem TEXT, n INTEGER)");
    }
    TestEnv env;
    ScriptedDialogs dialogs;
    Formulario f;
};

} // namespace

TEST(ProgressoQt, ShowsTheStageAndItsStepsOnTheBarAndLabel)
{
    Janela j;
    ProgressoQt p(j.barra, j.rotulo);
    p.inicio(4, QStringLiteral("Copiando"));
    EXPECT_EQ(j.barra->maximum(), 4);
    EXPECT_EQ(j.rotulo->text(), QStringLiteral("Copiando"));
    p.avanco(2);
    EXPECT_EQ(j.barra->value(), 2);
    EXPECT_EQ(j.rotulo->text(), QStringLiteral("Copiando"));
    p.avanco(9, QStringLiteral("Conferindo"));
    EXPECT_EQ(j.barra->value(), 4);
    EXPECT_EQ(j.rotulo->text(), QStringLiteral("Conferindo"));
    p.fim();

    // A total beyond the bar's range is scaled.
    p.inicio(qint64(5) << 33);
    p.avanco(qint64(5) << 32);
    EXPECT_EQ(j.barra->value(), j.barra->maximum() / 2);
    p.fim();
    EXPECT_FALSE(p.cancelado());
}

TEST(ProgressoQt, WhileItRepaintsOnlyTheCancelButtonTakesInput)
{
    Janela j;
    ProgressoQt p(j.barra, j.rotulo, j.cancelar);
    p.inicio(10);
    posta(j.edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    const QPointF centro(j.cancelar->width() / 2.0, j.cancelar->height() / 2.0);
    posta(j.cancelar, new QMouseEvent(QEvent::MouseButtonPress, centro, j.cancelar->mapToGlobal(centro),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    posta(j.cancelar, new QMouseEvent(QEvent::MouseButtonRelease, centro, j.cancelar->mapToGlobal(centro),
                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    p.fim();
    EXPECT_TRUE(j.edit->text().isEmpty());
    EXPECT_TRUE(p.cancelado());

    // Once the work is over, input flows again.
    posta(j.edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    QCoreApplication::processEvents();
    EXPECT_EQ(j.edit->text(), QStringLiteral("b"));
}

TEST_F(ProgressoTrabalho, NoUserInputRunsInsideTheWorksWriteTransaction)
{
    ProgressoQt p(f.j.barra, f.j.rotulo, f.j.cancelar);
    p.setIntervalo(0);   // every step repaints
    const bool feito = gravaLinhas(4, p, [&](int i) {
        if (i == 1) {
            clique(f.gravar);
            posta(f.j.edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        }
    });
    EXPECT_TRUE(feito);
    EXPECT_EQ(linhas("trabalho"), 4);
    // the click and the key were dropped, not kept for after the work
    QCoreApplication::processEvents();
    EXPECT_EQ(f.cliques, 0);
    EXPECT_EQ(linhas("usuario"), 0);
    EXPECT_TRUE(f.j.edit->text().isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());

    // with the work over, the same click writes on its own
    clique(f.gravar);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.cliques, 1);
    EXPECT_EQ(linhas("usuario"), 1);
}

TEST_F(ProgressoTrabalho, WhatRunsWhileItRepaintsCannotWriteInsideTheWork)
{
    // not user input: a timer's slot runs while the bar repaints; its own
    // write is refused and the work goes on whole
    ProgressoQt p(f.j.barra, f.j.rotulo, f.j.cancelar);
    p.setIntervalo(0);   // every step repaints
    const bool feito = gravaLinhas(3, p, [&](int i) {
        if (i == 0)
            QTimer::singleShot(0, &f, [&] { Application::guarded([&] { f.gravarClick(); }); });
    });
    EXPECT_TRUE(feito);
    EXPECT_EQ(f.cliques, 1);
    EXPECT_EQ(dialogs.texts(), QStringList{WriteTransaction::MsgAninhada()});
    EXPECT_EQ(linhas("trabalho"), 3);
    EXPECT_EQ(linhas("usuario"), 0);
}

TEST_F(ProgressoTrabalho, ACancelRollsTheWholeWorkBack)
{
    ProgressoQt p(f.j.barra, f.j.rotulo, f.j.cancelar);
    p.setIntervalo(0);   // every step repaints
    int passos = 0;
    const bool feito = gravaLinhas(10, p, [&](int i) {
        passos = i + 1;
        if (i == 2)
            clique(f.j.cancelar);
    });
    EXPECT_FALSE(feito);
    EXPECT_TRUE(p.cancelado());
    EXPECT_EQ(passos, 3);   // it stopped at the next step
    EXPECT_EQ(linhas("trabalho"), 0);
    // the connection is free again
    WriteTransaction t;
    EXPECT_TRUE(t.active());
}

TEST(ProgressoQt, AStepBeforeAnyStageBlocksInputAndAnUnknownTotalEndsFull)
{
    Janela j;
    ProgressoQt p(j.barra, j.rotulo);
    posta(j.edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    p.avanco(1, QStringLiteral("Lendo"));
    EXPECT_TRUE(j.edit->text().isEmpty());
    EXPECT_EQ(j.rotulo->text(), QStringLiteral("Lendo"));
    p.inicio(0);
    EXPECT_EQ(j.barra->maximum(), 0);   // busy
    p.fim();
    EXPECT_EQ(j.barra->value(), j.barra->maximum());
    EXPECT_GT(j.barra->maximum(), 0);
}
