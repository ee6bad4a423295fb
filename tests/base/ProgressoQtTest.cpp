#include "base/ui/ProgressoQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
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
