// The read-only yellow boxes shared by the forms.

#include "base/ui/CaixaTotal.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// NoFocus keeps a box out of both Tab order and mouse focus, so the operator never lands on a
// figure that cannot be typed over.
TEST(CaixaTotal, ATotalBoxIsReadOnlyOutOfTheFocusChainRightAlignedAndYellow)
{
    QLineEdit e;
    CaixaTotal::estilo(&e);
    EXPECT_TRUE(e.isReadOnly());
    EXPECT_EQ(e.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(e.alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(e.styleSheet(), QStringLiteral("QLineEdit { background-color: rgb(255, 255, 225); }"));
}

TEST(CaixaTotal, APaintedBoxKeepsTheYellowBackgroundWithItsTextColour)
{
    QLineEdit e;
    CaixaTotal::pinta(&e, QColor(255, 0, 0));
    EXPECT_EQ(e.palette().color(QPalette::Base), QColor(255, 255, 225));
    EXPECT_EQ(e.palette().color(QPalette::Text), QColor(255, 0, 0));
    // Painting the same box again must replace the text colour and leave the background alone.
    // Comparing with fundo() here, after the literal above, ties that function to rgb(255, 255,
    // 225).
    CaixaTotal::pinta(&e, QColor(0, 0, 255));
    EXPECT_EQ(e.palette().color(QPalette::Base), CaixaTotal::fundo());
    EXPECT_EQ(e.palette().color(QPalette::Text), QColor(0, 0, 255));
}
