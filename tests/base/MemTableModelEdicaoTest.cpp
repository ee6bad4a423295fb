// The edit mode of the list model: typed text converted by the column's type.

#include "base/db/MemTableModel.h"

#include <gtest/gtest.h>

namespace {

// One row of four columns under a model. SetUp() and the table-driven test both call monta(),
// which puts the row back to its first values.
class EdicaoTest : public ::testing::Test {
protected:
    void SetUp() override { monta(); }
    void monta()
    {
        // The model points at the table, so it goes first; the columns are then rebuilt without a
        // model watching them.
        m.reset();
        t.clear();
        t.clearColumns();
        t.addColumn(QStringLiteral("Ordem"), ColType::Integer);
        // The mask pads to six digits, so 101 is shown and edited as "000101".
        t.addColumn(QStringLiteral("Numero"), ColType::Integer, QString(), 0, QStringLiteral("000000"));
        t.addColumn(QStringLiteral("Valor"), ColType::Money);
        t.addColumn(QStringLiteral("Vencimento"), ColType::Date);
        const int r = t.appendRow();
        t.setValue(r, 0, 2);
        t.setValue(r, 1, 101);
        t.setValue(r, 2, QVariant::fromValue(Currency::parse(QStringLiteral("100"))));
        t.setValue(r, 3, QDate(2025, 1, 31));
        m = std::make_unique<MemTableModel>(&t);
        // Ordem is left out on purpose, as the column that must refuse edits.
        m->setEditable({QStringLiteral("Numero"), QStringLiteral("Valor"), QStringLiteral("Vencimento")});
    }
    MemTable t;
    // Declared after the table it points at, so it is destroyed before it.
    std::unique_ptr<MemTableModel> m;
};

TEST_F(EdicaoTest, OnlyTheNamedColumnsAreEditableAndShowTheirText)
{
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(m->data(m->index(0, 1), Qt::EditRole).toString(), QStringLiteral("000101"));
    EXPECT_EQ(m->data(m->index(0, 3), Qt::EditRole).toString(), QStringLiteral("31/01/2025"));
    // A refused edit returns false and leaves the stored 2 alone.
    EXPECT_FALSE(m->setData(m->index(0, 0), 9));
    EXPECT_EQ(t.value(0, 0).toInt(), 2);
    // An empty list takes the editing away from columns that had it.
    m->setEditable({});
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(EdicaoTest, TextIsConvertedByTypeAndWhatDoesNotConvertIsRefused)
{
    struct Caso {
        int coluna;
        const char* texto;
        bool aceito;
        QVariant guardado;   // what the cell holds afterwards
    };
    const QVariant cem = QVariant::fromValue(Currency::parse(QStringLiteral("100")));
    // Text is taken whole or not at all: "12a" does not become 12, and 31 February does not roll
    // over into March. After a refusal the cell holds what monta() put there.
    const std::vector<Caso> casos{
        {1, "205", true, 205LL},
        {1, "", false, 101LL},
        {1, "12a", false, 101LL},
        {2, "150,00", true, QVariant::fromValue(Currency::parse(QStringLiteral("150")))},
        {2, "R$ 1.234,50", true, QVariant::fromValue(Currency::parse(QStringLiteral("1234,5")))},
        {2, "", false, cem},
        {2, "abc", false, cem},
        {2, "100000000000", false, cem},   // beyond the program's money bound
        {3, "28/02/2025", true, QDate(2025, 2, 28)},
        {3, "31/02/2025", false, QDate(2025, 1, 31)},
        {3, "", false, QDate(2025, 1, 31)},
    };
    int editados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Rebuilding gives a new model, so the connection below is the only one counting and each
        // case starts from the same row.
        monta();
        editados = 0;
        QObject::connect(m.get(), &MemTableModel::edited, [&] { ++editados; });
        EXPECT_EQ(m->setData(m->index(0, c.coluna), QString::fromUtf8(c.texto)), c.aceito);
        // The signal goes out once for an accepted edit and not at all for a refused one.
        EXPECT_EQ(editados, c.aceito ? 1 : 0);
        // Each type is compared in its own form, since the cell and the expected value may be held
        // in variants of different types.
        if (c.coluna == 2)
            EXPECT_EQ(t.field(0, QStringLiteral("Valor")).asCurrency(), Currency::fromVariant(c.guardado));
        else if (c.coluna == 3)
            EXPECT_EQ(t.value(0, 3).toDate(), c.guardado.toDate());
        else
            EXPECT_EQ(t.value(0, 1).toLongLong(), c.guardado.toLongLong());
    }
}

} // namespace
