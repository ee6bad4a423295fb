// The masked edit, the value combo and the grid on their own.

#include "ScriptedForms.h"
#include "base/Mascaras.h"
#include "base/db/MemTable.h"
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"

#include <QColor>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types into each mask key by key and compares the text with its blanks. "12" in a date mask gives
// "12/  /    ", still 10 characters long, with the separators in place.
TEST(MaskEdit, EditTextKeepsABlankForEveryPositionNotTyped)
{
    struct Caso {
        const char* mascara;
        const char* digitado;
        const char* texto;
    };
    const Caso casos[] = {
        {"99/99/9999", "", "  /  /    "},
        {"99/99/9999", "12", "12/  /    "},
        {"99/99/9999", "01022024", "01/02/2024"},
        {"999.999.999-99", "", "   .   .   -  "},
        {"99.999.999/9999-99", "", "  .   .   /    -  "},
        {"99.999.999/9999-99", "11222333000181", "11.222.333/0001-81"},
    };
    for (const Caso& c : casos) {
        MaskEdit e;
        e.setMask(QString::fromLatin1(c.mascara));
        e.setFocus();
        // Typing fills the mask from the cursor on, so it has to stand at the first position.
        e.setCursorPosition(0);
        QTest::keyClicks(&e, QString::fromLatin1(c.digitado));
        EXPECT_EQ(e.editText(), QString::fromLatin1(c.texto)) << c.mascara << " " << c.digitado;
        // The mask counts as empty exactly when nothing was typed; the separators alone do not
        // fill it.
        EXPECT_EQ(e.isEmptyMask(), QByteArray(c.digitado).isEmpty()) << c.mascara;
        EXPECT_EQ(e.emptyText().size(), e.editText().size());
    }
}

// Ties the constants for an empty CPF and CNPJ to what the edit really returns, so that a mask
// cannot change without its empty text.
TEST(MaskEdit, TheCpfAndCnpjMasksAreEmptyAsTheirEmptyTextsSay)
{
    for (const auto& [mascara, vazio] : {std::pair{Mascaras::Cpf, Mascaras::CpfVazio},
                                         std::pair{Mascaras::Cnpj, Mascaras::CnpjVazio}}) {
        MaskEdit e;
        e.setMask(mascara);
        EXPECT_EQ(e.editText(), vazio) << mascara.toStdString();
        EXPECT_EQ(e.emptyText(), vazio);
        // Putting the empty text in must leave the mask empty, not filled with typed blanks.
        e.setEditText(vazio);
        EXPECT_TRUE(e.isEmptyMask());
    }
}

TEST(MaskEdit, SetEditTextPutsATextIntoTheMask)
{
    MaskEdit e;
    e.setMask(QStringLiteral("99/99/9999"));
    e.setEditText(QStringLiteral("31/12/2023"));
    EXPECT_EQ(e.editText(), QStringLiteral("31/12/2023"));
    e.setEditText(QStringLiteral("  /  /    "));
    EXPECT_TRUE(e.isEmptyMask());
    // A null text clears the earlier content and leaves the blanks of the mask.
    e.setEditText(QString());
    EXPECT_EQ(e.editText(), QStringLiteral("  /  /    "));
}

TEST(ValueCombo, ShowsTextsAndStoresValues)
{
    ValueCombo c;
    c.setItems({QStringLiteral("Não"), QStringLiteral("Sim")}, {0, 1});
    // Filling the list selects nothing: until a value is set, the index is -1 and the value
    // invalid, which differs from the stored 0 of "Não".
    EXPECT_EQ(c.currentIndex(), -1);
    EXPECT_FALSE(c.value().isValid());
    c.setValue(QStringLiteral("1"));   // compared as text
    EXPECT_EQ(c.currentText(), QStringLiteral("Sim"));
    c.setValue(qint64(0));
    EXPECT_EQ(c.currentText(), QStringLiteral("Não"));
    // A null value takes the selection away instead of falling back to the first item.
    c.setValue(QVariant());
    EXPECT_EQ(c.currentIndex(), -1);
    QVariant escolhido;
    QObject::connect(&c, &ValueCombo::valueChosen, [&](const QVariant& v) { escolhido = v; });
    // Starts from "Não", so that one Down key moves to "Sim" and the signal brings its stored
    // value 1, not its text or index.
    c.setValue(0);
    QTest::keyClick(&c, Qt::Key_Down);
    EXPECT_EQ(escolhido.toInt(), 1);
}

TEST(DbGrid, ShowsTheListWithTitlesWidthsFormatsAndShading)
{
    MemTable t;
    t.addColumn(QStringLiteral("COD"), ColType::Integer, QStringLiteral("Código"), 6);
    t.addColumn(QStringLiteral("VALOR"), ColType::Money, QStringLiteral("Valor"), 12);
    for (int i = 0; i < 3; ++i) {
        int r = t.appendRow();
        t.setValue(r, 0, i + 1);
        // Raw amounts count ten-thousandths, so the first row's 12345000 is 1234.50 and shows as
        // "R$ 1.234,50".
        t.setValue(r, 1, Currency::fromRaw((i + 1) * 12345000).toVariant());
    }
    DbGrid g;
    g.resize(400, 200);
    g.setTable(&t);
    g.reload();
    QAbstractItemModel* m = g.model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("R$ 1.234,50"));
    // Shading alternates by row counted from 0: rows 0 and 2 give no colour of their own, row 1
    // the blue.
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(209, 228, 248));
    EXPECT_FALSE(m->data(m->index(2, 0), Qt::BackgroundRole).isValid());
    // The column's width of 6 is in characters: six average ones of the grid's font plus 8 pixels.
    EXPECT_EQ(g.columnWidth(0), 6 * g.fontMetrics().averageCharWidth() + 8);
    EXPECT_EQ(g.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);

    // the list's current row follows the grid's
    EXPECT_EQ(g.currentRecord(), 0);
    // The key goes to the grid, and both its record and the table's current row must move from 0
    // to 1.
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.currentRecord(), 1);
    EXPECT_EQ(t.current(), 1);
    // a header click sorts nothing
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g.columnViewportPosition(0) + 5, 5));
    // The first row still holds code 1 after the click.
    EXPECT_EQ(t.value(0, 0).toInt(), 1);

    t.clear();
    g.reload();
    // With no rows left there is no current record, shown as -1 rather than 0.
    EXPECT_EQ(g.currentRecord(), -1);
}

} // namespace
