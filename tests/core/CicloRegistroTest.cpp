// The cycle of a form opened on one record: the table of required fields, the
// save with its question (the checks before or after it, nothing changed,
// a No), the delete with the in-use check, and cancel.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/db/TableRecord.h"
#include "base/ui/DataSource.h"
#include "base/ui/Form.h"
#include "core/CicloRegistro.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using Consulta::texto;
using Consulta::valor;
using Falta = CicloRegistro::Obrigatorio::Falta;

// Drives CicloRegistro on a bare form with two line edits that stand in for controls; the data is
// set on the record directly. The last members refer to the earlier ones: the data source holds
// the address of the record, and the cycle those of the form, the source and the record. This
// order keeps what they point to alive until they are gone.
class CicloRegistroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (5, 'Balcão'), (6, 'Correio')");
        // This cheque uses origin 6, so 6 cannot be deleted while 5 can.
        env.exec("INSERT INTO Cheque (Cheque, Valor, COD_ORI) VALUES ('000001', 10, 6)");
        // The form owns both edits and deletes them with itself.
        campo = new QLineEdit(&form);
        outro = new QLineEdit(&form);
        ScriptedForms::showAndActivate(form);
    }
    void TearDown() override { form.hide(); }

    // the origin of that code opened for editing, or a new one (code 0)
    void abre(int cod)
    {
        // For a new record the code 0 matches no seeded row, so the set is empty before the
        // append.
        r.open(QStringLiteral("WHERE COD_ORI = :c"), {{QStringLiteral("c"), cod}});
        if (cod)
            r.edit();
        else
            r.append();
        // An earlier save or delete may have closed the form, so it is shown again for the next
        // round.
        form.show();
    }

    TestEnv env;
    Form form;
    QLineEdit* campo = nullptr;
    QLineEdit* outro = nullptr;
    TableRecord r{QStringLiteral("Origem"), QStringLiteral("COD_ORI")};
    DataSource fonte{&r};
    CicloRegistro ciclo{&form, &fonte, &r};
};

TEST_F(CicloRegistroTest, TheFirstMissingFieldOfTheTableIsRefusedWithItsFocus)
{
    struct Caso {
        const char* nome;
        QVariant valor;
        Falta falta;
        bool soNovo;
        bool quando;
        bool novo;
        bool aceito;
    };
    // The three kinds of missing grow stricter: Nulo refuses just a null, Vazio also refuses the
    // empty text, and Branco also refuses text made of spaces. So "" passes Nulo, and "  " passes
    // Vazio but not Branco. soNovo and the condition can each switch a rule off.
    const Caso casos[] = {
        {"nulo", QVariant(), Falta::Nulo, false, true, true, false},
        {"vazio não é nulo", QString(""), Falta::Nulo, false, true, true, true},
        {"vazio", QString(""), Falta::Vazio, false, true, true, false},
        {"brancos não são vazio", QString("  "), Falta::Vazio, false, true, true, true},
        {"brancos", QString("  "), Falta::Branco, false, true, true, false},
        {"só no novo, num registro carregado", QVariant(), Falta::Nulo, true, true, false, true},
        {"só no novo, num novo", QVariant(), Falta::Nulo, true, true, true, false},
        {"fora da condição", QVariant(), Falta::Nulo, false, false, true, true},
    };
    for (const Caso& c : casos) {
        env.dialogs.messages.clear();
        abre(0);
        r.setField(QStringLiteral("DESC_ORI"), c.valor);
        // The focus starts elsewhere, so finding it on campo afterwards proves that the refusal
        // put it there.
        outro->setFocus();
        const bool quando = c.quando;
        const CicloRegistro::Obrigatorios tabela = {
            {QStringLiteral("DESC_ORI"), c.falta, QStringLiteral("Informe a descrição"), campo, c.soNovo,
             [quando] { return quando; }},
        };
        // Whether the record counts as new is the caller's word here: the record is being appended
        // in all the cases, even in the one that passes false.
        EXPECT_EQ(CicloRegistro::preenchidos(r, tabela, c.novo), c.aceito) << c.nome;
        EXPECT_EQ(env.dialogs.texts(), c.aceito ? QStringList{} : QStringList{QStringLiteral("Informe a descrição")})
            << c.nome;
        EXPECT_EQ(campo->hasFocus(), !c.aceito) << c.nome;
        // Drops the pending row, so that the next case opens the record anew.
        r.cancel();
    }
}

TEST_F(CicloRegistroTest, AChangeIsAskedForAndTheChecksRunBeforeOrAfterTheQuestion)
{
    // The last two members are left out, so this rule keeps their defaults.
    ciclo.obrigatorios = {{QStringLiteral("DESC_ORI"), Falta::Branco, QStringLiteral("Informe a descrição"), campo}};
    ciclo.focoAoRecusar = outro;
    struct Caso {
        const char* nome;
        const char* desc;
        bool antes;
        int resposta;
        QStringList caixas;
        const char* gravado;
        bool fechou;
    };
    // The expected boxes show the order. With the check after the question, a blank description
    // gives the question first and then the refusal; with the check before it, the question is
    // never asked. In both cases nothing is written and the form stays open.
    const Caso casos[] = {
        {"não", "Loja", false, Dlg::No, {"Confirma a alteração?"}, "Balcão", false},
        {"sim", "Loja", false, Dlg::Yes, {"Confirma a alteração?"}, "Loja", true},
        {"falta, checada depois", " ", false, Dlg::Yes, {"Confirma a alteração?", "Informe a descrição"}, "Balcão",
         false},
        {"falta, checada antes", " ", true, Dlg::Yes, {"Informe a descrição"}, "Balcão", false},
    };
    for (const Caso& c : casos) {
        // The case answered with Yes stores "Loja", so the row is put back before each case.
        env.exec("UPDATE Origem SET DESC_ORI = 'Balcão' WHERE COD_ORI = 5");
        env.dialogs.messages.clear();
        ciclo.validarAntesDaPergunta = c.antes;
        abre(5);
        r.setField(QStringLiteral("DESC_ORI"), QString::fromUtf8(c.desc));
        env.dialogs.answer(c.resposta);
        ciclo.salvar();
        EXPECT_EQ(env.dialogs.texts(), c.caixas) << c.nome;
        EXPECT_EQ(texto("SELECT DESC_ORI FROM Origem WHERE COD_ORI = 5"), QString::fromUtf8(c.gravado)) << c.nome;
        EXPECT_EQ(!form.isVisible(), c.fechou) << c.nome;
        if (c.resposta == Dlg::No) {
            EXPECT_TRUE(outro->hasFocus()) << c.nome;
        }
        // When the check comes first, the queued Yes is never used and would otherwise answer a
        // question of the next case.
        env.dialogs.answers.clear();
        // After a No or a refusal the record is still being edited.
        r.cancel();
    }
}

TEST_F(CicloRegistroTest, NothingChangedClosesWithoutAskingAndANewRecordGoesThroughItsOwnSave)
{
    // The hook reports no change, so the save asks nothing and just closes the form.
    ciclo.ganchos.alterado = [] { return false; };
    abre(5);
    ciclo.salvar();
    EXPECT_TRUE(env.dialogs.messages.empty());
    EXPECT_FALSE(form.isVisible());

    int gravacoes = 0;
    // The hook does the whole save, post included, and its result says whether the form may close.
    // alterado still answers false from above, yet the hook runs: an unchanged answer does not
    // stop a new record.
    ciclo.ganchos.gravarNovo = [&] {
        ++gravacoes;
        r.post();
        return false;   // stays open for the next one
    };
    abre(0);
    r.setField(QStringLiteral("COD_ORI"), 7);
    r.setField(QStringLiteral("DESC_ORI"), QStringLiteral("Feira"));
    ciclo.salvar();
    EXPECT_EQ(gravacoes, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(env.dialogs.messages.empty());   // a new record is not asked for
    EXPECT_EQ(texto("SELECT DESC_ORI FROM Origem WHERE COD_ORI = 7"), QStringLiteral("Feira"));

    // OK with no record: nothing, or the form closes
    r.close();
    ciclo.salvar();
    EXPECT_TRUE(form.isVisible());
    ciclo.fecharSemRegistro = true;
    ciclo.salvar();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(CicloRegistroTest, ADeleteChecksTheUsesAsksAndRemoves)
{
    ciclo.tabelaEmUso = QStringLiteral("Origem");
    abre(6);   // a cheque has it
    // The use by the cheque is found before any question: there is one message, no answer was
    // queued, and the row remains.
    EXPECT_FALSE(ciclo.excluir());
    ASSERT_EQ(env.dialogs.messages.size(), 1u);
    EXPECT_EQ(valor("SELECT count(*) FROM Origem WHERE COD_ORI = 6").toInt(), 1);

    bool podia = false;
    // Captures podia by reference, so the same hook can say no first and yes later.
    ciclo.ganchos.podeExcluir = [&] { return podia; };
    env.dialogs.messages.clear();
    abre(5);
    EXPECT_FALSE(ciclo.excluir());   // the form's own check said no: it told the user
    EXPECT_TRUE(env.dialogs.messages.empty());
    podia = true;
    // After the No, excluir returns false and leaves the record open, so the second call needs no
    // new abre.
    env.dialogs.answer(Dlg::No);
    EXPECT_FALSE(ciclo.excluir());
    EXPECT_TRUE(form.isVisible());
    env.dialogs.answer(Dlg::Yes);
    EXPECT_TRUE(ciclo.excluir());
    // Both questions are here because the messages were last cleared before the hook's refusal,
    // which added none.
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{"Confirma a exclusão do registro?", "Confirma a exclusão do registro?"}));
    EXPECT_EQ(valor("SELECT count(*) FROM Origem WHERE COD_ORI = 5").toInt(), 0);
    EXPECT_FALSE(form.isVisible());

    // cancel drops the edits and closes
    abre(6);
    r.setField(QStringLiteral("DESC_ORI"), QStringLiteral("Outra"));
    // The edit was set on the record but not posted, so the table must still hold "Correio" and
    // the record must be back in Browse.
    ciclo.cancelar();
    EXPECT_EQ(r.state(), TableRecord::State::Browse);
    EXPECT_EQ(texto("SELECT DESC_ORI FROM Origem WHERE COD_ORI = 6"), QStringLiteral("Correio"));
    EXPECT_FALSE(form.isVisible());
}

} // namespace
