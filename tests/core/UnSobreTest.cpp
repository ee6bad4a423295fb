/*
 * Drives the about window as a user would, from its labels to the close button. The script queued
 * in forms runs while showModal holds the window open: it checks the texts, clicks the address and
 * closes the window. What the click asked to open is checked afterwards through env.dialogs.
 */
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "core/UnSobre.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using Drive::child;

TEST(Sobre, ShowsNameVersionMakerAndOpensAMailToTheAddress)
{
    TestEnv env(false);
    ScriptedForms forms;
    forms.then<TFrSobre>([&](TFrSobre& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Sobre"));
        EXPECT_EQ(child<QLabel>(&f, "LbNomePrograma")->text(), QStringLiteral("Cheques VELT"));
        EXPECT_EQ(child<QLabel>(&f, "LbVersao")->text(), QStringLiteral("Versão: ") + QStringLiteral(CHEQUESVELT_VERSAO));
        EXPECT_FALSE(TFrSobre::versao().isEmpty());
        EXPECT_EQ(child<QLabel>(&f, "LbDesenvolvido")->text(), QStringLiteral("Desenvolvido por:"));
        EXPECT_EQ(child<QLabel>(&f, "LbFabricante")->text(), QStringLiteral(CHEQUESVELT_FABRICANTE));
        QLabel* email = child<QLabel>(&f, "LbEmail");
        EXPECT_EQ(email->text(), QStringLiteral(CHEQUESVELT_EMAIL_CONTATO));
        EXPECT_TRUE(email->font().underline());
        EXPECT_EQ(email->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(email, Qt::LeftButton);
        Drive::click(child<QPushButton>(&f, "BuFechar"));
        EXPECT_FALSE(f.isVisible());
    });
    Forms::showModal(Forms::get<TFrSobre>());
    // ASSERT stops the test here, so urls[0] is not read from an empty list; the count also fails
    // if the script never ran.
    ASSERT_EQ(env.dialogs.urls.size(), 1u);
    EXPECT_EQ(env.dialogs.urls[0].toString(),
              QStringLiteral("mailto:") + QStringLiteral(CHEQUESVELT_EMAIL_CONTATO) + QStringLiteral("?Body="));
    EXPECT_TRUE(env.dialogs.messages.empty());
}
