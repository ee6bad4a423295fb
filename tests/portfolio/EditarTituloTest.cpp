// The openers of the title form on the real form: a listed title from a
// search, a new title for a chosen client or from the client field; and a
// form standing in for it that takes the request in its properties.

#include "BancoAtualizado.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "app/RegistroForms.h"
#include "base/Clock.h"
#include "core/ServicosCheque.h"
#include "portfolio/EditarTitulo.h"
#include "portfolio/UnTitulo.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// Makes a failed comparison print the text instead of the object's bytes. GoogleTest finds it by
// argument-dependent lookup, so it has to stay in QString's own namespace, the global one, and not
// move into the anonymous namespace below.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

using Drive::child;

namespace {

// Runs the openers against the registered application forms, with one client (7) and one title of
// his (42) in the database.
class EditarTitulo : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // The openers get the title form from the registry under its class name, so the
        // registration has to come before any of them is called.
        RegistrarForms();
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (7, 'Bruno Lima')"));
        env.exec(QStringLiteral("INSERT INTO TITULO (ID_TIT, COD_CLI, COD_SIT, COD_ORI, NUM_TIT, Valor, Nome, Emissao, "
                                "Vencimento) VALUES (42, 7, 1, 1, '000077', 50, 'Bruno Lima', '2024-03-01 00:00:00', "
                                "'2024-03-20 00:00:00')"));
    }

    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    ScriptedForms forms;
};

// The script copies what it sees into v while the form is up, and the comparisons follow once the
// opener has returned. The tag starts at -1, so a script that did not run cannot pass for a form
// opened with 0 or 2.
TEST_F(EditarTitulo, ASearchOpensTheListedTitle)
{
    struct {
        QString quem, cliente, numero, id, nomeCli, docNum;
        int tag = -1;
    } v;
    forms.then<TFrTitulo>([&v](TFrTitulo& t) {
        v.quem = t.QuemChamou;
        v.tag = t.Tag;
        v.cliente = t.Cliente;
        v.numero = t.NTitulo;
        v.id = t.IDTitulo;
        v.docNum = child<QLineEdit>(&t, "EdDocNum")->text();
        v.nomeCli = child<QLineEdit>(&t, "EdNomeCli")->text();
    });
    EXPECT_TRUE(editarTituloPesquisa({.id = 42, .cliente = QStringLiteral("7"), .numero = QStringLiteral("000077")}));
    EXPECT_EQ(v.quem, QStringLiteral("Pesquisa"));
    EXPECT_EQ(v.tag, 2);
    EXPECT_EQ(v.cliente, QStringLiteral("7"));
    EXPECT_EQ(v.numero, QStringLiteral("000077"));
    EXPECT_EQ(v.id, QStringLiteral("42"));
    // The number and the client's name in the edits come from row 42. The request itself carries
    // no name, so a filled EdNomeCli shows that the record was really read.
    EXPECT_EQ(v.docNum, QStringLiteral("000077"));   // loaded by its id
    EXPECT_EQ(v.nomeCli, QStringLiteral("Bruno Lima"));
    EXPECT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join(QLatin1Char('/')).toStdString();
}

// Tag 0 marks a new title, against 2 for a listed one. With client 7 the caller is "Cliente", code
// and name are filled in and the focus is already on the number. With an empty client the caller
// is "Menu", both edits are blank and the focus is not on the number.
TEST_F(EditarTitulo, ANewTitleForTheChosenClientOrFromTheClientField)
{
    struct Caso {
        QString cliente, quem, codCli;
    };
    const Caso casos[] = {
        {QStringLiteral("7"), QStringLiteral("Cliente"), QStringLiteral("7")},
        {QString(), QStringLiteral("Menu"), QString()},
    };
    for (const Caso& c : casos) {
        QString quem, codCli, nomeCli;
        int tag = -1;
        bool focoNumero = false;
        forms.then<TFrTitulo>([&](TFrTitulo& t) {
            quem = t.QuemChamou;
            tag = t.Tag;
            codCli = child<QLineEdit>(&t, "EdCodCli")->text();
            nomeCli = child<QLineEdit>(&t, "EdNomeCli")->text();
            // Read inside the script because the focus means something only while the form is
            // shown.
            focoNumero = child<QLineEdit>(&t, "EdDocNum")->hasFocus();
        });
        EXPECT_TRUE(novoTituloDaPesquisa(c.cliente));
        EXPECT_EQ(quem, c.quem);
        EXPECT_EQ(tag, 0);
        EXPECT_EQ(codCli, c.codCli);
        EXPECT_EQ(nomeCli, c.cliente.isEmpty() ? QString() : QStringLiteral("Bruno Lima"));
        EXPECT_EQ(focoNumero, !c.cliente.isEmpty());
    }
}

// a title form that knows no request: the fields come as properties
class TituloPorPropriedades : public Form {
    Q_OBJECT
    Q_PROPERTY(QString Cliente MEMBER Cliente)
    Q_PROPERTY(QString NTitulo MEMBER NTitulo)
    Q_PROPERTY(QString IDTitulo MEMBER IDTitulo)
public:
    TituloPorPropriedades() { setObjectName(QStringLiteral("FrTitulo")); }
    // MEMBER binds each property to the field of the same name, so a value set by property name
    // lands where the script reads it. QuemChamou and Tag are not declared here, as they are
    // inherited from Form.
    QString Cliente, NTitulo, IDTitulo;
};

TEST(EditarTituloSemForm, WithoutATitleFormNothingOpensAndAnotherFormTakesProperties)
{
    TestEnv env;
    env.createDm();
    ScriptedForms forms;
    const Forms::Factory anterior = Forms::factory(QStringLiteral("TFrTitulo"));
    // An empty factory counts as no form: both openers return false and nothing is shown.
    Forms::registerClass(QStringLiteral("TFrTitulo"), Forms::Factory());
    EXPECT_FALSE(editarTituloPesquisa({.id = 1}));
    EXPECT_FALSE(novoTituloDaPesquisa(QString()));
    EXPECT_TRUE(forms.shown.isEmpty());

    Forms::registerClass(QStringLiteral("TFrTitulo"), [] { return new TituloPorPropriedades; });
    QString visto;
    forms.then<TituloPorPropriedades>([&](TituloPorPropriedades& t) {
        visto = t.QuemChamou + QLatin1Char('/') + QString::number(t.Tag) + QLatin1Char('/') + t.Cliente +
                QLatin1Char('/') + t.NTitulo + QLatin1Char('/') + t.IDTitulo;
    });
    EXPECT_TRUE(editarTituloPesquisa({.id = 5, .cliente = QStringLiteral("3"), .numero = QStringLiteral("0009")}));
    // Caller, tag, client, number and id in that order. The id 5 goes in as a number and arrives
    // as text.
    EXPECT_EQ(visto, QStringLiteral("Pesquisa/2/3/0009/5"));
    Forms::registerClass(QStringLiteral("TFrTitulo"), anterior);
}

} // namespace

#include "EditarTituloTest.moc"
