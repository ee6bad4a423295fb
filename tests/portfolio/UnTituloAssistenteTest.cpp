// The title series assistant, opened after a title is saved: instalments
// edited in its list and copied from the saved title, read back from the file.

#include "Consultas.h"
#include "Digitar.h"
#include "DuasInstalacoes.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "base/Clock.h"
#include "base/db/MemTableModel.h"
#include "base/db/Query.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "portfolio/UnTitulo.h"
#include "portfolio/UnTituloAssistente.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Consulta::linhas;
using Drive::child;
using Drive::poe;

QLineEdit* ed(Form& f, const char* n)
{
    return child<QLineEdit>(&f, n);
}
QPushButton* bu(Form& f, const char* n)
{
    return child<QPushButton>(&f, n);
}

// Sets up a database with one client and interest at 5 % a month, and drives two forms in a row:
// the title form saves a title, then the assistant opens on top of it and builds the series.
class TituloAssistenteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana Souza')"));
        env.exec(QStringLiteral("UPDATE Config SET UsarCobranca = 1, CampoJuro = 'Vencimento', PercJuroMes = 5, "
                                "PercMulta = 0, ValorTaxa = 0, JuroOperador = 1, UsuarioPodeAlterarJuro = 1"));
        // The UPDATE goes straight to the file, so the data module has to read the row again and
        // then recompute its interest variables from it; without both steps the forms would work
        // with the older settings.
        DM->QrConfig.refresh();
        DM->AtualizarVariaveisJuro();
        DM->CodUsu = QStringLiteral("1");
    }
    // title `num` of client 1 typed and saved; `assistente` drives the assistant
    void novo(const QString& num, std::function<void(TFrTituloAssistente&)> assistente)
    {
        TFrTitulo& f = Forms::get<TFrTitulo>();
        f.QuemChamou = QStringLiteral("Menu");
        f.Tag = 0;
        // Moving the focus matters as much as the typing: leaving the client field looks the
        // client up, and leaving the number field starts the title. The amount, the emitter and
        // the due date are typed after that, into a title that exists.
        forms.then<TFrTitulo>([num](TFrTitulo& t) {
            poe(ed(t, "EdCodCli"), QStringLiteral("1"));
            Drive::focus(ed(t, "EdDocNum"));
            poe(ed(t, "EdDocNum"), num);
            Drive::focus(ed(t, "DBEdValor"));
            poe(ed(t, "DBEdValor"), QStringLiteral("100"));
            poe(ed(t, "EdCorrentista"), QStringLiteral("Loja"));
            poe(child<MaskEdit>(&t, "MeDtVencto"), QStringLiteral("31/01/2025"));
            Drive::focus(ed(t, "DBEdDestino"));
            Drive::click(bu(t, "BuOK"));
        });
        // Queued before the title form is shown, because the assistant opens while the first
        // script is still inside its click on BuOK.
        forms.then<TFrTituloAssistente>(std::move(assistente));
        Forms::showModal(f);
    }
    // The total n counts the title already saved, so n - 1 rows are made: 5 gives the orders 2 to
    // 5, and 1 gives none.
    static void gera(TFrTituloAssistente& a, int n)
    {
        poe(ed(a, "EdTotalCheques"), QString::number(n));
        Drive::click(bu(a, "BuOK"));
    }
    // Writes through the grid's model as an edited cell would, and returns false when the model
    // refuses the text.
    static bool edita(TFrTituloAssistente& a, int linha, const char* coluna, const QString& texto)
    {
        MemTableModel* m = child<DbGrid>(&a, "DBGrid1")->memModel();
        return m->setData(m->index(linha, m->viewColumn(QString::fromLatin1(coluna))), texto);
    }

    // Declared before env and forms, so the fixed date is in force while they are built and until
    // they are gone.
    ScopedClock relogio{QDate(2025, 1, 10), QTime(9, 30)};
    TestEnv env;
    ScriptedForms forms;
};

TEST_F(TituloAssistenteTest, EditedInstalmentsAreStoredWithTheirOwnAmountsAndTakenNumbersSkipped)
{
    // Number 103 is taken before the series is generated and 104 is taken by the second connection
    // just before the save. The assistant still lists 101 to 104, so the taken numbers are sorted
    // out on saving: 101 and 102 are stored, while 103 and 104 keep the rows of their first
    // owners, with 9 and 7 as amounts.
    env.exec(QStringLiteral("INSERT INTO TITULO (COD_CLI, NUM_TIT, Valor, COD_SIT, nome) VALUES (1, '103', 9, 1, 'X')"));
    Connection outra(QStringLiteral("outra"));
    abrirOutraInstalacao(outra, env.path(QStringLiteral("Cheques.her")));
    env.dialogs.answer(Dlg::Yes);   // more titles
    QString numero, valor, data, total, totalN;
    QStringList ordens;
    novo(QStringLiteral("100"), [&](TFrTituloAssistente& a) {
        numero = ed(a, "EdBaseNumero")->text();
        valor = ed(a, "EdBaseValor")->text();
        data = child<QDateEdit>(&a, "EdBaseData")->date().toString(QStringLiteral("dd/MM/yyyy"));
        gera(a, 5);
        for (int r = 0; r < a.CdTitulos.rowCount(); ++r)
            ordens << a.CdTitulos.field(r, QStringLiteral("Ordem")).asString() + QLatin1Char(':') +
                          a.CdTitulos.field(r, QStringLiteral("Numero")).asString();
        EXPECT_TRUE(edita(a, 0, "Valor", QStringLiteral("150,00")));
        EXPECT_TRUE(edita(a, 1, "Vencimento", QStringLiteral("15/03/2025")));
        EXPECT_FALSE(edita(a, 1, "Numero", QString()));   // an emptied number is refused
        // Read after the edits: 150,00 plus three rows of 100,00 is 450,00, so the total follows a
        // change in the list.
        total = ed(a, "EdTotalValor")->text();
        totalN = ed(a, "EdTotalCheque")->text();
        // another installation takes 104 between generation and save
        Query q(QStringLiteral("INSERT INTO TITULO (COD_CLI, NUM_TIT, Valor, COD_SIT, nome) VALUES (1, '104', 7, 1, 'Y')"),
                &outra);
        q.exec();
        Drive::click(bu(a, "BuSalvarRelacao"));
    });
    EXPECT_EQ(numero, QStringLiteral("101"));
    EXPECT_EQ(valor, QStringLiteral("R$ 100,00"));
    EXPECT_EQ(data, QStringLiteral("31/01/2025"));
    EXPECT_EQ(ordens, (QStringList{QStringLiteral("2:101"), QStringLiteral("3:102"), QStringLiteral("4:103"),
                                   QStringLiteral("5:104")}));
    EXPECT_EQ(total, QStringLiteral("R$ 450,00"));
    EXPECT_EQ(totalN, QStringLiteral("4"));
    // 101 keeps its own value's interest (21 days at 5 %), 102 its own date's (64 days)
    EXPECT_EQ(linhas(QStringLiteral("SELECT NUM_TIT, Valor, Vencimento, ValorJuro, ValorFinal, nome, COD_CLI "
                                    "FROM TITULO ORDER BY NUM_TIT"))
                  .join(QLatin1Char('/'))
                  .toStdString(),
              QStringList({QStringLiteral("100|100|2025-01-31 00:00:00|3.5|103.5|Loja|1"),
                           QStringLiteral("101|150|2025-01-31 00:00:00|5.25|155.25|Loja|1"),
                           QStringLiteral("102|100|2025-03-15 00:00:00|10.66|110.66|Loja|1"),
                           QStringLiteral("103|9|-|-|-|X|1"), QStringLiteral("104|7|-|-|-|Y|1")})
                  .join(QLatin1Char('/'))
                  .toStdString());
    // The question about more titles is the one box seen, so the taken numbers are passed over
    // without a message.
    EXPECT_EQ(env.dialogs.texts(), QStringList{TFrTitulo::MsgMaisTitulos});
}

TEST_F(TituloAssistenteTest, AChangeAsksForMoreTitlesUnlessTheFormWasOpenedFromASearch)
{
    env.exec(QStringLiteral("INSERT INTO TITULO (COD_CLI, NUM_TIT, Valor, COD_SIT, nome, Emissao, Vencimento) "
                            "VALUES (1, '500', 10, 1, 'X', '2025-01-10 00:00:00', '2025-02-10 00:00:00')"));
    for (const int tag : {0, 1}) {
        SCOPED_TRACE(tag);
        env.dialogs.messages.clear();
        forms.shown.clear();
        TFrTitulo& f = Forms::get<TFrTitulo>();
        f.QuemChamou = QStringLiteral("Menu");
        f.Tag = tag;
        forms.then<TFrTitulo>([](TFrTitulo& t) {
            poe(ed(t, "EdCodCli"), QStringLiteral("1"));
            Drive::focus(ed(t, "EdDocNum"));
            poe(ed(t, "EdDocNum"), QStringLiteral("500"));
            Drive::focus(ed(t, "DBEdValor"));
            Drive::click(bu(t, "BuOK"));
        });
        // With tag 1 the assistant does not open and this script stays in the queue, which is why
        // the queue is emptied at the end of the pass.
        forms.then<TFrTituloAssistente>([](TFrTituloAssistente& a) { Drive::click(bu(a, "BuCancelar")); });
        Forms::showModal(f);
        QStringList esperado{QStringLiteral("Confirma a alteração?")};
        if (tag == 0)
            esperado << QStringLiteral("Lançar mais títulos para esse cliente?");
        EXPECT_EQ(env.dialogs.texts(), esperado);
        EXPECT_EQ(forms.shown.contains(QStringLiteral("FrTituloAssistente")), tag == 0);
        forms.scripts.clear();
    }
}

TEST_F(TituloAssistenteTest, TheFormAlone)
{
    TFrTituloAssistente& a = Forms::get<TFrTituloAssistente>();
    // Prepared by hand, without a saved title behind it; 1001 then shows as "1.001", with the
    // thousands separator.
    a.preparar(1001, Currency::parse(QStringLiteral("1234,5")), QDate(2024, 3, 10), 0);
    QString numero, intervalo, dias, hoje;
    // Both start as the opposite of what is expected, so the test fails if the script does not
    // run.
    bool salvarUm = true, ordemEditavel = true;
    forms.then<TFrTituloAssistente>([&](TFrTituloAssistente& f) {
        numero = ed(f, "EdBaseNumero")->text();
        intervalo = child<ValueCombo>(&f, "CbIntervalo")->currentText();
        dias = ed(f, "EdDias")->text();
        gera(f, 1);
        salvarUm = bu(f, "BuSalvarRelacao")->isEnabled();
        // A total of 2 leaves one row in the list, which the index at row 0 needs.
        gera(f, 2);
        MemTableModel* m = child<DbGrid>(&f, "DBGrid1")->memModel();
        ordemEditavel = m->flags(m->index(0, m->viewColumn(QStringLiteral("Ordem")))) & Qt::ItemIsEditable;
        Drive::click(child<QToolButton>(&f, "BuHoje"));
        hoje = child<QDateEdit>(&f, "EdBaseData")->date().toString(QStringLiteral("dd/MM/yyyy"));
        Drive::click(bu(f, "BuFechar"));
    });
    Forms::showModal(a);
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Assistente para cadastro de títulos"));
    EXPECT_EQ(numero, QStringLiteral("1.001"));
    EXPECT_EQ(intervalo, QStringLiteral("Mensal"));
    EXPECT_EQ(dias, QStringLiteral("30"));
    EXPECT_FALSE(salvarUm);
    EXPECT_FALSE(ordemEditavel);
    EXPECT_EQ(hoje, QStringLiteral("10/01/2025"));
    EXPECT_EQ(a.Tag, 0);
    // The row generated above was not saved; closing must drop it, or it would turn up at the next
    // showing.
    EXPECT_TRUE(a.CdTitulos.isEmpty());
}

} // namespace
