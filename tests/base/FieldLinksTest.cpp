// Data-aware controls on a row of Cliente.

#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/db/Query.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/ValueCombo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The record is built together with the fixture but opened only by abre(), after SetUp has made
// the data module and the rows. fonte points to rec and is declared after it, so it is destroyed
// first.
class FieldLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.createDm();
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome, obs, cidade, telefone) "
                                "VALUES (1, 'Ana', 'nota', 'Recife', '1')"));
        env.exec(QStringLiteral("CREATE TABLE Lista (COD INTEGER PRIMARY KEY, NOME TEXT)"));
        env.exec(QStringLiteral("INSERT INTO Lista VALUES (1, 'Recife'), (2, 'Natal')"));
    }
    // Reads client 1 from the database; calling it again picks up changes made there meanwhile.
    void abre() { rec.open(QStringLiteral("WHERE cod_cli = :c"), {{QStringLiteral("c"), 1}}); }
    // Reads the column through a separate query, not through rec, so it shows what was really
    // saved. A column name cannot be a bound parameter, so it is placed in the SQL.
    QString coluna(const char* c)
    {
        Query q(QStringLiteral("SELECT %1 FROM Cliente WHERE cod_cli = 1").arg(QLatin1String(c)));
        q.open();
        return q.field(0).asString();
    }

    TestEnv env;
    TableRecord rec{QStringLiteral("Cliente"), QStringLiteral("cod_cli")};
    DataSource fonte{&rec};
};

TEST_F(FieldLinksTest, TypingPutsABrowsingRowInEditAndPostSavesIt)
{
    QLineEdit nome;
    QPlainTextEdit obs;
    // The links are made while the record is still closed; opening it is what fills the controls.
    new EditLink(&fonte, QStringLiteral("nome"), &nome);
    new MemoLink(&fonte, QStringLiteral("obs"), &obs);
    abre();
    EXPECT_EQ(nome.text(), QStringLiteral("Ana"));
    EXPECT_EQ(obs.toPlainText(), QStringLiteral("nota"));
    // The cursor goes after "Ana". Each key writes to the record, and that must not send the
    // cursor elsewhere: six characters from position 3 end at 9.
    nome.setCursorPosition(3);
    QTest::keyClicks(&nome, QStringLiteral(" Maria"));
    // Nobody called edit(): the first key typed moved the record from Browse to Edit.
    EXPECT_EQ(rec.state(), TableRecord::State::Edit);
    EXPECT_EQ(nome.cursorPosition(), 9);
    obs.selectAll();
    QTest::keyClicks(&obs, QStringLiteral("outra"));
    rec.post();
    EXPECT_EQ(coluna("nome"), QStringLiteral("Ana Maria"));
    EXPECT_EQ(coluna("obs"), QStringLiteral("outra"));
}

TEST_F(FieldLinksTest, AClosedRecordOrAnUnboundControlShowsNothingAndTakesNothing)
{
    QLineEdit nome;
    auto* link = new EditLink(&fonte, QStringLiteral("nome"), &nome);
    // With the record closed there is no row to hold the text, so the key leaves the box empty.
    QTest::keyClicks(&nome, QStringLiteral("x"));
    EXPECT_EQ(nome.text(), QString());
    abre();
    // An empty field name unbinds the control although the record is open. Typing then changes
    // neither the box nor the record's state, and naming the field again brings its value back.
    link->setFieldName(QString());
    EXPECT_EQ(nome.text(), QString());
    QTest::keyClicks(&nome, QStringLiteral("x"));
    EXPECT_EQ(nome.text(), QString());
    EXPECT_EQ(rec.state(), TableRecord::State::Browse);
    link->setFieldName(QStringLiteral("nome"));
    EXPECT_EQ(nome.text(), QStringLiteral("Ana"));
    rec.close();
    EXPECT_EQ(nome.text(), QString());
}

TEST_F(FieldLinksTest, CombosStoreTheValueOfTheChosenText)
{
    ValueCombo telefone, cidade;
    telefone.setItems({QStringLiteral("Não"), QStringLiteral("Sim")}, {0, 1});
    new ComboLink(&fonte, QStringLiteral("telefone"), &telefone);
    // NOME serves as both the text shown and the value stored, so the client's row gets the city's
    // name and not its COD.
    auto* lookup = new LookupComboLink(&fonte, QStringLiteral("cidade"), &cidade, QStringLiteral("NOME"),
                                       QStringLiteral("NOME"));
    Query lista(QStringLiteral("SELECT COD, NOME FROM Lista ORDER BY NOME"));
    lista.open();
    lookup->setList(lista);
    EXPECT_EQ(telefone.currentIndex(), -1);
    abre();
    EXPECT_EQ(telefone.currentText(), QStringLiteral("Sim"));
    EXPECT_EQ(cidade.currentText(), QStringLiteral("Recife"));
    EXPECT_EQ(cidade.itemText(0), QStringLiteral("Natal"));   // the list's order

    // Up moves telefone from "Sim" to "Não" and cidade from "Recife" to "Natal". The record holds
    // the new value at once; the table gets it with the post.
    QTest::keyClick(&telefone, Qt::Key_Up);
    QTest::keyClick(&cidade, Qt::Key_Up);
    EXPECT_EQ(rec.field(QStringLiteral("telefone")).asString(), QStringLiteral("0"));
    rec.post();
    EXPECT_EQ(coluna("telefone"), QStringLiteral("0"));
    EXPECT_EQ(coluna("cidade"), QStringLiteral("Natal"));

    // a value that no item has shows no item
    env.exec(QStringLiteral("UPDATE Cliente SET telefone = '7'"));
    // Reopening reads the 7 written directly to the table. It is neither 0 nor 1, so the combo
    // shows no choice instead of a wrong one.
    abre();
    EXPECT_EQ(telefone.currentIndex(), -1);
}

TEST_F(FieldLinksTest, ACheckBoxStoresItsTwoValues)
{
    QCheckBox marca;
    // "S" is stored for a checked box and "N" for an unchecked one; a value that is neither shows
    // as unchecked.
    new CheckLink(&fonte, QStringLiteral("telefone"), &marca, QStringLiteral("S"), QStringLiteral("N"));
    abre();
    EXPECT_FALSE(marca.isChecked());   // '1' is neither
    marca.click();
    rec.post();
    EXPECT_EQ(coluna("telefone"), QStringLiteral("S"));
    EXPECT_TRUE(marca.isChecked());
    // This click comes after the post, so it puts the record in edit again; the "N" is checked in
    // the record, before being saved.
    marca.click();
    EXPECT_EQ(rec.field(QStringLiteral("telefone")).asString(), QStringLiteral("N"));
}

} // namespace
