// The entry half shared by the cheque and title forms, over widgets of its
// own: what its parameters change (the due date after an issue date that is
// no date, whose returned items a CPF warns of, the list's count column), the
// CPF/CNPJ exits and the total boxes.

#include "BancoAtualizado.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/MemTable.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/DbGrid.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/Form.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "portfolio/EntradaRecebida.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// the widgets of an entry form, by the names the layouts give them
struct Janela {
    // Each widget is a child of the form, which therefore owns it, while c holds plain pointers.
    // The form has to be built before this object and the pointers must not be used after it is
    // gone.
    explicit Janela(Form* f)
    {
        auto* paginas = new QTabWidget(f);
        auto* juro = new QWidget;
        paginas->addTab(new QWidget, QStringLiteral("Cadastrados"));
        paginas->addTab(juro, QStringLiteral("Juro"));
        c.LbCliente = new QLabel(f);
        c.GbInfCliente = new QGroupBox(f);
        c.GbJuro = new QGroupBox(f);
        c.DBEdContrato = new QLineEdit(f);
        c.LbDBEdContrato = new QLabel(f);
        c.MeDtEmi = new MaskEdit(f);
        c.MeDtVencto = new MaskEdit(f);
        c.MeDtProxCobranca = new MaskEdit(f);
        c.LbProxCobranca = new QLabel(f);
        c.MeCPF = new MaskEdit(f);
        c.MeCNPJ = new MaskEdit(f);
        c.EdCorrentista = new QLineEdit(f);
        c.DBEdValor = new QLineEdit(f);
        c.BuCancelar = new QPushButton(f);
        c.DbEdPercJuro = new QLineEdit(f);
        c.DbEdPercMulta = new QLineEdit(f);
        c.DbEdValorTaxa = new QLineEdit(f);
        c.DbEdValorFinal = new QLineEdit(f);
        c.StatusBar1 = new QStatusBar(f);
        c.RzDBGrid1 = new DbGrid(f);
        c.RzDBGrid2 = new DbGrid(f);
        // Goes through the addresses of the pointers, so that the assignment fills the members of
        // c and not copies of them.
        for (QLineEdit** e : {&c.EdTotalN, &c.EdTotalValor, &c.EdTotJuroValor, &c.EdTotJuroQtd, &c.EdTotJuroTaxa,
                              &c.EdTotJuroJuro, &c.EdTotJuroMulta, &c.EdTotJuroFinal})
            *e = new QLineEdit(f);
        c.DBLookupComboBox1 = new ValueCombo(f);
        c.DBLookupComboBox2 = new ValueCombo(f);
        c.paginas = paginas;
        c.TsJuroDia = juro;
    }
    EntradaRecebida::Campos c;
};

// The two descriptions differ in the kind of returned items, the number field and its caption, the
// count column and its heading, the seven column figures and the closing flag. The tests run the
// same steps over both to show what follows from that.
EntradaRecebida::Tipo tipo(bool titulo)
{
    if (titulo)
        return {AvisoDevolvidos::Itens::Titulos, QStringLiteral("NUM_TIT"), QStringLiteral("Título"),
                QStringLiteral("NTitulos"), QStringLiteral("Nº de Títulos"), {14, 10, 16, 13, 13, 13, 16}, true};
    return {AvisoDevolvidos::Itens::Cheques, QStringLiteral("Cheque"), QStringLiteral("Cheque"),
            QStringLiteral("NCheques"), QStringLiteral("Nº de Cheques"), {11, 8, 12, 10, 10, 10, 12}, false};
}

// Joins the shared half to a form, a TITULO record and two in-memory lists of its own. The same
// TITULO record serves the cheque variant as well, since the tests touch fields both need.
class EntradaRecebidaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
    }

    // the half of a title form (or a cheque form) on a new title, shown
    std::unique_ptr<EntradaRecebida> monta(bool titulo)
    {
        // The order matters: the links must exist before montar receives them, and the lists and
        // exits are in place before the record opens and the form is shown. The caller owns the
        // result, which ends before the fixture members it works on.
        auto e = std::make_unique<EntradaRecebida>(janela.c, tipo(titulo), r);
        linkSit = new LookupComboLink(&fonte, QStringLiteral("cod_sit"), janela.c.DBLookupComboBox1,
                                      QStringLiteral("COD_SIT"), QStringLiteral("DESC_SIT"));
        linkOri = new LookupComboLink(&fonte, QStringLiteral("COD_ORI"), janela.c.DBLookupComboBox2,
                                      QStringLiteral("COD_ORI"), QStringLiteral("DESC_ORI"));
        e->montar({QString(), QStringLiteral("Juro R$")}, situacao, juro, linkSit, linkOri);
        // The callback counts the recalculations asked for, and "Menor" is the message for a due
        // date before the issue date; the tests look for both.
        e->ligarSaidas(form.focusHandlers(), fonte, [this] { ++recalculos; }, QStringLiteral("Menor"));
        // Opens no stored row and starts a new one, so that the exits have a record in insert
        // state to write to.
        r.open(QStringLiteral("WHERE 0"));
        r.append();
        ScriptedForms::showAndActivate(form);
        return e;
    }

    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    Form form;
    // Declared after form because its constructor hangs the widgets on it. In the same way fonte
    // follows r, whose address it takes.
    Janela janela{&form};
    TableRecord r{QStringLiteral("TITULO"), QStringLiteral("ID_TIT")};
    DataSource fonte{&r};
    LookupComboLink* linkSit = nullptr;
    LookupComboLink* linkOri = nullptr;
    MemTable situacao, juro;
    int recalculos = 0;
};

// The exits are called directly, after the text is put in the edits, so the result does not depend
// on moving the focus.
TEST_F(EntradaRecebidaTest, TheTitleRefusesADueDateAfterAnIssueDateThatIsNoDateAndTheChequeDoesNot)
{
    for (const bool titulo : {false, true}) {
        recalculos = 0;
        auto e = monta(titulo);
        // The mask is full but February has no day 31, so there is an issue text and no issue date
        // to compare with.
        janela.c.MeDtEmi->setEditText(QStringLiteral("31/02/2024"));
        janela.c.MeDtVencto->setEditText(QStringLiteral("10/04/2024"));
        e->MeDtVenctoExit();
        // The cheque writes the due date and recalculates once; the title leaves the field null
        // and does not recalculate.
        EXPECT_EQ(r.field(QStringLiteral("Vencimento")).isNull(), titulo) << titulo;
        EXPECT_EQ(recalculos, titulo ? 0 : 1) << titulo;

        // an issue date after the due date: its message, nothing written
        r.setField(QStringLiteral("Vencimento"), QVariant());
        janela.c.MeDtEmi->setEditText(QStringLiteral("20/04/2024"));
        // Now both dates are real and the issue date is ten days after the due date, which both
        // kinds refuse with the same message.
        e->MeDtVenctoExit();
        EXPECT_TRUE(r.field(QStringLiteral("Vencimento")).isNull()) << titulo;
        EXPECT_EQ(env.dialogs.texts().last(), QStringLiteral("Menor")) << titulo;
        // Ends the insert, because the next round opens the same record again through monta.
        r.cancel();
        env.dialogs.messages.clear();
    }
}

TEST_F(EntradaRecebidaTest, TheCpfAndCnpjExitsWriteOrRefuseAndAnEmptyMaskIsNull)
{
    auto e = monta(true);
    struct Caso {
        bool cpf;
        const char* texto;
        const char* caixa;    // "" when none
        const char* gravado;  // "-" for null
    };
    // For 111.444.777 the weighted sum is 162, which leaves 8 modulo 11 and gives the digit 3; the
    // second sum is 204, which leaves 6 and gives 5. So -35 passes and -00 is refused. Accepted
    // numbers are stored with their punctuation, and an empty edit stores null without a message.
    const Caso casos[] = {
        {true, "111.444.777-35", "", "111.444.777-35"},
        {true, "111.444.777-00", "CPF inválido", "-"},
        {false, "11.222.333/0001-81", "", "11.222.333/0001-81"},
        {false, "11.222.3", "CNPJ inválido", "-"},   // half filled
        {true, "", "", "-"},
        {false, "", "", "-"},
    };
    for (const Caso& c : casos) {
        env.dialogs.messages.clear();
        const QString campo = c.cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
        // Starts from null, so that a refused number shows as "-" and not as what the case before
        // wrote.
        r.setField(campo, QVariant());
        MaskEdit* m = c.cpf ? janela.c.MeCPF : janela.c.MeCNPJ;
        m->setEditText(QString::fromUtf8(c.texto));
        c.cpf ? e->MeCPFExit() : e->MeCNPJExit();
        const Field f = r.field(campo);
        // Null is turned into "-" to tell it from an empty string, which must not be written for
        // an empty mask.
        EXPECT_EQ(f.isNull() ? QStringLiteral("-") : f.asString(), QString::fromUtf8(c.gravado)) << c.texto;
        EXPECT_EQ(env.dialogs.texts().join(QLatin1Char('/')), QString::fromUtf8(c.caixa)) << c.texto;
    }
}

TEST_F(EntradaRecebidaTest, TheListsGetTheirColumnsAndTheBoxesTheirTotals)
{
    for (const bool titulo : {false, true}) {
        // Both tables live through the two rounds, and the count column is NCheques in one and
        // NTitulos in the other. Each round has to build its own columns and begin without rows,
        // as the first check on the boxes expects.
        situacao.clearColumns();
        juro.clearColumns();
        auto e = monta(titulo);
        const QString n = titulo ? QStringLiteral("NTitulos") : QStringLiteral("NCheques");
        // The panel texts are counted from 0, so 1 is the second of the two given to montar.
        EXPECT_EQ(e->painel(1), QStringLiteral("Juro R$"));
        e->mostrarTotaisSituacao(situacao);
        EXPECT_EQ(janela.c.EdTotalN->text(), QString()) << titulo;   // no rows: empty boxes
        // The boxes add up the rows: 2 + 1 = 3 items and 150 + 50 = 200, shown as R$ 200,00. The
        // count is read from the column named by the type.
        for (const auto& [desc, qtd, valor] : {std::tuple{"Pendente", 2, 150}, std::tuple{"Recebido", 1, 50}}) {
            const int linha = situacao.appendRow();
            situacao.setValue(linha, QStringLiteral("DESC_SIT"), QString::fromLatin1(desc));
            situacao.setValue(linha, n, qtd);
            situacao.setValue(linha, QStringLiteral("Valores"), QVariant::fromValue(Currency(valor)));
        }
        e->mostrarTotaisSituacao(situacao);
        EXPECT_EQ(janela.c.EdTotalN->text(), QStringLiteral("3")) << titulo;
        EXPECT_EQ(janela.c.EdTotalValor->text(), QStringLiteral("R$ 200,00")) << titulo;
        e->mostrarJuroHoje(juro);
        // An empty interest list shows zeros, unlike the totals by situation, whose boxes stay
        // blank without rows.
        EXPECT_EQ(janela.c.EdTotJuroQtd->text(), QStringLiteral("0")) << titulo;
        EXPECT_EQ(janela.c.EdTotJuroFinal->text(), QStringLiteral("R$ 0,00")) << titulo;
        r.cancel();
    }
}

} // namespace
