// Typed binding: what a record stores for a value of each column type, and
// what the links write and show, read back from the database file.

#include "FusoHorario.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Currency.h"
#include "base/db/DbError.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/MaskEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// TN alone refuses null. Its default serves only an INSERT that leaves the column out; writing
// null explicitly still fails.
const char* const Tabela = "CREATE TABLE Tipos (ID INTEGER PRIMARY KEY, D DATE, DT DATETIME, T TIME, V MONEY, "
                           "N INTEGER, B BIT, TX TEXT(20) COLLATE PTBR, TN TEXT(20) COLLATE PTBR NOT NULL DEFAULT 'x')";

// The members are public because tabelaDeCasos, a free function, works on them. env is declared
// before rec and so is destroyed after it, which keeps the database there as long as the record.
class TypedBinding : public ::testing::Test {
public:
    void SetUp() override
    {
        env.createDm();
        env.exec(QString::fromLatin1(Tabela));
        // The starting row: V is 5, N is 7 and TN is "nome", while the other columns are null.
        // Several tests expect exactly these values back.
        env.exec(QStringLiteral("INSERT INTO Tipos (ID, V, N, TN) VALUES (1, 5, 7, 'nome')"));
    }
    void abre() { rec.open(QStringLiteral("WHERE ID = 1")); }
    // the stored text of one column of the row, "-" for null
    QString lido(const QString& coluna)
    {
        return Consulta::texto(QStringLiteral("SELECT %1 FROM Tipos WHERE ID = 1").arg(coluna));
    }

    TestEnv env;
    // Built before SetUp creates the database, so it can only take the names here; the data is
    // read by abre.
    TableRecord rec{QStringLiteral("Tipos"), QStringLiteral("ID")};
};

// The C++ type inside valor is part of the case: the number 2.5 and the text "1,5" take different
// paths to the same refusal.
struct Caso {
    const char* coluna;
    QVariant valor;
    const char* guardado;   // the stored text read back; nullptr: refused
};

std::vector<Caso> casos()
{
    // Built anew at each call, so local times are made in the time zone then in force. Some
    // results worth tracing: 0.1 + 0.2 is not quite 0.3 as a double, but four decimals store 0.3;
    // raw 12345 is 1.2345; 2147483647 is the largest 32-bit integer and one more is refused. An
    // empty text becomes null in D, V and N but stays an empty text in TX.
    return {
        // dates and times: the stored text
        {"D", QStringLiteral("01/04/2024"), "2024-04-01 00:00:00"},
        {"D", QStringLiteral("1/4/24"), "2024-04-01 00:00:00"},
        {"D", QStringLiteral("04/11/2018"), "2018-11-04 00:00:00"},
        {"D", QDate(2018, 11, 4), "2018-11-04 00:00:00"},
        {"D", QStringLiteral("2024-04-01"), "2024-04-01 00:00:00"},
        {"D", QStringLiteral("  /  /    "), "-"},
        {"D", QString(), "-"},
        {"D", QStringLiteral("31/02/2024"), nullptr},
        {"D", QStringLiteral("01/04/"), nullptr},
        {"D", QStringLiteral("amanhã"), nullptr},
        {"D", 20240401, nullptr},
        {"DT", QStringLiteral("01/04/2024 13:45:10"), "2024-04-01 13:45:10"},
        {"DT", QDateTime(QDate(2024, 4, 1), QTime(8, 5)), "2024-04-01 08:05:00"},
        {"DT", QStringLiteral("01/04/2024 25:00:00"), nullptr},
        {"T", QTime(9, 30), "1899-12-30 09:30:00"},
        {"T", QStringLiteral("09:30"), "1899-12-30 09:30:00"},
        {"T", QStringLiteral("9h30"), nullptr},
        // money through Currency
        {"V", QStringLiteral("1.234,50"), "1234.5"},
        {"V", QStringLiteral("R$ 1.234,56"), "1234.56"},
        {"V", QStringLiteral("1234.5"), "1234.5"},
        {"V", QStringLiteral("-0,01"), "-0.01"},
        {"V", 12, "12"},
        {"V", 0.1 + 0.2, "0.3"},
        {"V", QVariant::fromValue(Currency::fromRaw(12345)), "1.2345"},
        {"V", QStringLiteral(""), "-"},
        {"V", QStringLiteral("12,3x"), nullptr},
        {"V", QStringLiteral("abc"), nullptr},
        // integers
        {"N", QStringLiteral("42"), "42"},
        {"N", QStringLiteral(" -3 "), "-3"},
        {"N", QStringLiteral("2147483647"), "2147483647"},
        {"N", QStringLiteral("2147483648"), nullptr},
        {"N", QStringLiteral("99999999999"), nullptr},
        {"N", QStringLiteral("ab12"), nullptr},
        {"N", QStringLiteral("1,5"), nullptr},
        {"N", 2.5, nullptr},
        {"N", qint64(1) << 40, nullptr},
        {"N", true, "1"},
        {"N", QStringLiteral(""), "-"},
        // yes/no
        {"B", true, "1"},
        {"B", false, "0"},
        {"B", 1, "1"},
        {"B", QStringLiteral("0"), "0"},
        {"B", QStringLiteral("talvez"), nullptr},
        {"B", 2, nullptr},
        // texts
        {"TX", QStringLiteral("Ana"), "Ana"},
        {"TX", QStringLiteral(""), ""},
        {"TX", 12, "12"},
        {"TN", QStringLiteral("Bia"), "Bia"},
    };
}

// Runs every case on the same row. Each one opens the record again, so it starts from what the
// case before it stored.
void tabelaDeCasos(TypedBinding& t)
{
    for (const Caso& c : casos()) {
        const QString coluna = QLatin1String(c.coluna);
        // Read before the edit, to compare with after a refusal.
        const QString antes = t.lido(coluna);
        t.abre();
        t.rec.edit();
        SCOPED_TRACE(QStringLiteral("%1 <- %2").arg(coluna, c.valor.toString()).toStdString());
        if (!c.guardado) {
            // A refusal must leave no trace: setField throws without touching the buffer, and the
            // post that follows keeps the stored value.
            const QVariant buffer = t.rec.field(coluna).value();
            EXPECT_THROW(t.rec.setField(coluna, c.valor), DbError);
            EXPECT_EQ(t.rec.field(coluna).value(), buffer);   // the buffer unchanged
            t.rec.post();
            EXPECT_EQ(t.lido(coluna), antes);
            continue;
        }
        t.rec.setField(coluna, c.valor);
        t.rec.post();
        EXPECT_EQ(t.lido(coluna), QLatin1String(c.guardado));
    }
}

TEST_F(TypedBinding, EachColumnTypeStoresWhatConvertsAndRefusesTheRest)
{
    tabelaDeCasos(*this);
}

TEST_F(TypedBinding, DatesAreTheSameWhereSummerTimeSkipsMidnight)
{
    // The zone holds while this object lives, so the whole table of cases runs again under it.
    FusoHorario zona("America/Sao_Paulo");
    // the zone is in force: its midnight of 2018-11-04 does not exist
    const QDateTime meiaNoite(QDate(2018, 11, 4), QTime(0, 0));
    // Asking for a missing local time gives either an invalid value or one moved to another hour,
    // depending on Qt; both prove that the zone is active.
    EXPECT_TRUE(!meiaNoite.isValid() || meiaNoite.time() != QTime(0, 0));
    tabelaDeCasos(*this);
    // the skipped midnight reads back as its day
    abre();
    rec.edit();
    rec.setField(QStringLiteral("D"), QDate(2018, 11, 4));
    rec.post();
    EXPECT_EQ(rec.field(QStringLiteral("D")).asDate(), QDate(2018, 11, 4));
}

TEST_F(TypedBinding, ARefusedValueSaysWhyInPortuguese)
{
    abre();
    rec.edit();
    try {
        rec.setField(QStringLiteral("N"), QStringLiteral("99999999999"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O número 99999999999 está fora do intervalo permitido (campo N)."));
    }
    // The refusal above left the record in edit, so a second field can be tried without calling
    // edit again.
    try {
        rec.setField(QStringLiteral("D"), QStringLiteral("31/02/2024"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"31/02/2024\" não é uma data válida (campo D)."));
    }
}

TEST_F(TypedBinding, AnEmptyTextInAColumnThatMustBeFilledIsRefusedByTheDatabase)
{
    abre();
    rec.edit();
    // A null text becomes null in the buffer without complaint; it is the post that fails, on the
    // column's NOT NULL.
    rec.setField(QStringLiteral("TN"), QString());
    EXPECT_TRUE(rec.field(QStringLiteral("TN")).isNull());
    EXPECT_THROW(rec.post(), DbError);
    EXPECT_EQ(rec.state(), TableRecord::State::Edit);   // the row and its state kept
    EXPECT_EQ(lido(QStringLiteral("TN")), QStringLiteral("nome"));
}

TEST_F(TypedBinding, EveryListenerHearsEveryChange)
{
    int a = 0, b = 0, c = 0;
    const int idA = rec.addListener([&] { ++a; });
    rec.addListener([&] { ++b; });
    rec.setStateChanged([&] { ++c; });
    abre();
    // Opening tells each listener exactly once, whichever of the two ways it was registered.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    rec.removeListener(idA);
    rec.setStateChanged({});
    rec.edit();
    EXPECT_EQ(a, 1);
    // Only the listener that was neither removed nor replaced hears the edit.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 1);
    // two sources on one record both follow it
    DataSource s1(&rec), s2(&rec);
    int m1 = 0, m2 = 0;
    QObject::connect(&s1, &DataSource::changed, [&] { ++m1; });
    QObject::connect(&s2, &DataSource::changed, [&] { ++m2; });
    // Allowed because the record is still in edit from above. One change gives one signal from
    // each source.
    rec.setField(QStringLiteral("N"), 8);
    EXPECT_EQ(m1, 1);
    EXPECT_EQ(m2, 1);
}

// --- links

class TypedLinks : public TypedBinding {
protected:
    // The base class is built first and destroyed last, so rec exists for the whole life of this
    // source.
    DataSource fonte{&rec};
};

TEST_F(TypedLinks, AnAmountIsWrittenWhenLeftAndShownInItsForm)
{
    QLineEdit valor;
    new EditLink(&fonte, QStringLiteral("V"), &valor);   // a money column: an amount
    abre();
    EXPECT_EQ(valor.text(), QStringLiteral("5,00"));
    // The typed text replaces the selection; otherwise it would be added to the "5,00" shown.
    valor.selectAll();
    QTest::keyClicks(&valor, QStringLiteral("1.234,50"));
    EXPECT_EQ(valor.text(), QStringLiteral("1.234,50"));   // not redone while typing
    EXPECT_EQ(rec.state(), TableRecord::State::Browse);    // nothing written yet
    // Simulated keys neither press Enter nor move the focus, so leaving the field has to be
    // signalled by hand.
    emit valor.editingFinished();
    EXPECT_EQ(valor.text(), QStringLiteral("1.234,50"));
    // The raw value counts ten-thousandths: 1234.50 x 10000 = 12345000. Nobody called edit, so the
    // link put the record into edit itself.
    EXPECT_EQ(rec.field(QStringLiteral("V")).asCurrency(), Currency::fromRaw(12345000));
    rec.post();
    EXPECT_EQ(lido(QStringLiteral("V")), QStringLiteral("1234.5"));

    valor.selectAll();
    // Typed without the thousands point, the amount is still shown in the full form once the field
    // is left.
    QTest::keyClicks(&valor, QStringLiteral("1234,5"));
    emit valor.editingFinished();
    EXPECT_EQ(valor.text(), QStringLiteral("1.234,50"));
}

struct LinkCaso {
    const char* coluna;
    const char* digitado;
    const char* mostrado;   // after leaving the field
    const char* guardado;   // nullptr: refused with a box, the stored value shown again
};

TEST_F(TypedLinks, LineEditsByColumnType)
{
    const LinkCaso tabela[] = {
        {"D", "01/04/2024", "01/04/2024", "2024-04-01 00:00:00"},
        {"D", "1/4/24", "01/04/2024", "2024-04-01 00:00:00"},
        {"D", "31/02/2024", "", nullptr},
        {"DT", "01/04/2024 13:45:10", "01/04/2024 13:45:10", "2024-04-01 13:45:10"},
        {"T", "09:30", "09:30:00", "1899-12-30 09:30:00"},
        {"V", "1.234,50", "1.234,50", "1234.5"},
        {"V", "0,5", "0,50", "0.5"},
        {"V", "12,3x", "5,00", nullptr},
        {"N", "42", "42", "42"},
        {"N", "99999999999", "7", nullptr},
        {"N", "ab12", "7", nullptr},
        {"TX", "Ana", "Ana", "Ana"},
    };
    for (const LinkCaso& c : tabela) {
        SCOPED_TRACE(std::string(c.coluna) + " <- " + c.digitado);
        // Puts back the values that the refused cases expect to see again: 5,00 for V, 7 for N and
        // nothing for D.
        env.exec(QStringLiteral("UPDATE Tipos SET D = NULL, DT = NULL, T = NULL, V = 5, N = 7, TX = NULL"));
        // The boxes of earlier cases would otherwise count in the check for exactly one.
        env.dialogs.messages.clear();
        QLineEdit edit;
        new EditLink(&fonte, QLatin1String(c.coluna), &edit);
        abre();
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromUtf8(c.digitado));
        emit edit.editingFinished();
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.mostrado));
        // A refused entry may leave the record out of edit, and then there is nothing to post.
        if (rec.isEditing())
            rec.post();
        if (c.guardado) {
            EXPECT_TRUE(env.dialogs.texts().isEmpty());
            EXPECT_EQ(lido(QLatin1String(c.coluna)), QLatin1String(c.guardado));
        } else {
            ASSERT_EQ(env.dialogs.texts().size(), 1);
            EXPECT_TRUE(env.dialogs.texts()[0].contains(QLatin1String(c.coluna)));
        }
        rec.close();
    }
}

TEST_F(TypedLinks, ADateIsTheMaskedEditAndAnEmptyMaskIsNoDate)
{
    MaskEdit data;
    new DateLink(&fonte, QStringLiteral("D"), &data);
    env.exec(QStringLiteral("UPDATE Tipos SET D = '2018-11-04 00:00:00'"));
    // On this date the zone has no midnight, so a conversion through local time could show another
    // day or none.
    FusoHorario zona("America/Sao_Paulo");
    abre();
    EXPECT_EQ(data.editText(), QStringLiteral("04/11/2018"));
    data.selectAll();
    // Delete clears the digits, but the slashes belong to the mask and stay; this text of blanks
    // and slashes must be stored as null.
    QTest::keyClick(&data, Qt::Key_Delete);
    EXPECT_EQ(data.editText(), QStringLiteral("  /  /    "));
    emit data.editingFinished();
    rec.post();
    EXPECT_EQ(lido(QStringLiteral("D")), QStringLiteral("-"));
    EXPECT_EQ(data.editText(), QStringLiteral("  /  /    "));

    data.setFocus();
    // Puts the cursor at the start with nothing selected. The mask steps over its slashes, so the
    // eight digits alone are enough.
    data.home(false);
    QTest::keyClicks(&data, QStringLiteral("05112018"));
    EXPECT_EQ(data.editText(), QStringLiteral("05/11/2018"));
    // The field was never left, so the typed date is still pending and commitEdits is what writes
    // it.
    ASSERT_TRUE(fonte.commitEdits());   // the form's save writes what is typed
    rec.post();
    EXPECT_EQ(lido(QStringLiteral("D")), QStringLiteral("2018-11-05 00:00:00"));
}

TEST_F(TypedLinks, ASaveRefusesWhatDoesNotConvert)
{
    QLineEdit n;
    new IntegerLink(&fonte, QStringLiteral("N"), &n);
    abre();
    n.selectAll();
    QTest::keyClicks(&n, QStringLiteral("12a"));
    // False tells the form to give up its save. The refused text is dropped and the stored 7 shown
    // again.
    EXPECT_FALSE(fonte.commitEdits());
    EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("\"12a\" não é um número inteiro válido (campo N).")});
    EXPECT_EQ(n.text(), QStringLiteral("7"));
}

TEST_F(TypedLinks, OneCallBindsTheControlsThatNameTheirColumn)
{
    QWidget form;
    auto* valor = new QLineEdit(&form);
    valor->setProperty("campo", QStringLiteral("V"));
    auto* data = new MaskEdit(&form);
    data->setProperty("campo", QStringLiteral("D"));
    auto* marca = new QCheckBox(&form);
    marca->setProperty("campo", QStringLiteral("B"));
    auto* livre = new QLineEdit(&form);
    // Of the four controls, livre has no "campo" property, so three links are made.
    EXPECT_EQ(FieldLinks::bindForm(&fonte, &form).size(), 3);
    abre();
    EXPECT_EQ(valor->text(), QStringLiteral("5,00"));
    EXPECT_EQ(data->editText(), QStringLiteral("  /  /    "));
    EXPECT_TRUE(livre->text().isEmpty());
    marca->click();
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("2,5"));
    // The amount was typed but not left, so it reaches the record only through this call.
    ASSERT_TRUE(fonte.commitEdits());
    rec.post();
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT V, B FROM Tipos")), QStringList{QStringLiteral("2.5|1")});
}

TEST_F(TypedLinks, APercentageShowsTwoDecimals)
{
    QLineEdit p;
    new PercentLink(&fonte, QStringLiteral("V"), &p);
    abre();
    p.selectAll();
    // The percent sign is accepted and dropped, and the number is kept as typed: 12.5 is stored,
    // not 0.125.
    QTest::keyClicks(&p, QStringLiteral("12,5%"));
    emit p.editingFinished();
    EXPECT_EQ(p.text(), QStringLiteral("12,50"));
    rec.post();
    EXPECT_EQ(lido(QStringLiteral("V")), QStringLiteral("12.5"));
}

} // namespace
