// Qt's own texts are Brazilian Portuguese (the test main loads them as the
// program's main does).

#include "base/ui/Traducao.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

TEST(Traducao, TheEditMenuOfALineEditIsInPortuguese)
{
    EXPECT_TRUE(Traducao::carregar(qApp));   // loaded already: nothing more
    QLineEdit edit(QStringLiteral("texto"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList textos;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            textos << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(textos.contains(QStringLiteral("&Desfazer"))) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("&Refazer"))) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("&Undo")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Selecionar tudo")) || textos.contains(QStringLiteral("&Selecionar tudo")))
        << textos.join(QLatin1Char('|')).toStdString();
}
