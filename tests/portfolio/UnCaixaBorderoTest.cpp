// The discount of picked cheques into a borderô, read back from the file and the printed form.

#include "Consultas.h"
#include "Digitar.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "base/Clock.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "portfolio/Borderos.h"
#include "base/ui/ListaEscolha.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/UnCadBordero.h"
#include "portfolio/UnCaixaBordero.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Consulta::linhas;
using Consulta::texto;
using Drive::child;

const QDate Hoje(2020, 1, 6);

// The boxes answered from the script, with something done while one of them is up.
class DialogosComAcao : public ScriptedDialogs {
public:
    std::function<void(const MessageRequest&)> aoMostrar;
    int message(const MessageRequest& r) override
    {
        if (aoMostrar)
            aoMostrar(r);
        return ScriptedDialogs::message(r);
    }
};

class CaixaBorderoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm().CodUsu = QStringLiteral("1");
        env.exec("INSERT INTO Cheque (id, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor, Nome, cod_sit, "
                 "COD_ORI) VALUES "
                 "(1, '001', '0101', '111', '000101', '2019-12-01 00:00:00', '2020-01-03 00:00:00', 100, 'Ana', 1, 1), "
                 "(2, '237', '0202', '222', '000202', '2019-12-01 00:00:00', '2019-12-20 00:00:00', 250.5, 'Bruno', 1, 1), "
                 "(3, '104', '0303', '333', '000303', '2019-12-01 00:00:00', '2020-01-06 00:00:00', 49.5, 'Carla', 1, 1), "
                 "(4, '104', '0303', '333', '000304', '2019-12-01 00:00:00', '2020-01-06 00:00:00', 80, 'Davi', 2, 1)");
    }
    void borderoSete()
    {
        env.exec("INSERT INTO Bordero (COD_BOR, DESC_BOR, Cidade, DtMov) VALUES "
                 "(7, 'Borderô 007', 'Curitiba', '2020-01-06 00:00:00')");
    }
    // the form shown with borderô 7 chosen, every pending cheque picked and a destination
    TFrCaixaBordero& prepara()
    {
        borderoSete();
        TFrCaixaBordero& f = Forms::get<TFrCaixaBordero>();
        ScriptedForms::showAndActivate(f);
        EXPECT_EQ(ed(f, "EdCodBordero")->text(), QStringLiteral("7"));
        Drive::click(bu(f, "BuListar"));
        Drive::click(bu(f, "BuIncluirTodos"));
        Drive::digita(ed(f, "EdDestino"), QStringLiteral("Caixa Econômica"));
        return f;
    }
    static QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }
    static QString nadaEscrito()
    {
        return linhas("SELECT id, cod_sit, Destino FROM Cheque ORDER BY id").join(' ') + QStringLiteral(" / ") +
               texto("SELECT COUNT(*) FROM LogCheque") + QStringLiteral(" / ") + texto("SELECT COUNT(*) FROM BorderoDet");
    }

    TestEnv env;
    ScriptedForms forms;
    ScopedClock relogio{Hoje, QTime(9, 0)};
};

TEST_F(CaixaBorderoTest, TheFirstBorderoEverIsMadeInTheRegisterWhenTheCodeIsLeft)
{
    TFrCaixaBordero& f = Forms::get<TFrCaixaBordero>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Desconto de Cheques Pendentes - Borderô Caixa"));
    EXPECT_EQ(child<MaskEdit>(&f, "DtIni")->editText(), QStringLiteral("20/12/2019"));   // earliest pending
    EXPECT_EQ(child<MaskEdit>(&f, "DtFim")->editText(), QStringLiteral("06/01/2020"));
    ScriptedForms::showAndActivate(f);
    EXPECT_TRUE(ed(f, "EdCodBordero")->hasFocus());
    EXPECT_EQ(ed(f, "EdCodBordero")->text(), QStringLiteral("1"));
    EXPECT_FALSE(bu(f, "BuEditarBordero")->isEnabled());
    forms.then<TFrCadBordero>([](TFrCadBordero& r) {
        EXPECT_EQ(child<QLineEdit>(&r, "EdCod")->text(), QStringLiteral("1"));
        EXPECT_EQ(child<QLineEdit>(&r, "EdDescricao")->text(), QStringLiteral("Borderô 001"));
        Drive::click(child<QPushButton>(&r, "BuIncluir"));
    });
    Drive::focus(child<QPushButton>(&f, "BuListar"));
    EXPECT_EQ(ed(f, "EdCodBordero")->text(), QStringLiteral("1"));
    EXPECT_EQ(ed(f, "EdDescBordero")->text(), QStringLiteral("06/01/2020 - Borderô 001"));
    EXPECT_TRUE(bu(f, "BuEditarBordero")->isEnabled());
    f.close();
}

TEST_F(CaixaBorderoTest, TheDiscountMovesTheCheckedChequesIntoTheBorderoAndPrintsIt)
{
    TFrCaixaBordero& f = prepara();
    EXPECT_EQ(f.CdDepositar().rowCount(), 3);
    EXPECT_EQ(child<QGroupBox>(&f, "GbPendentes")->title(), QStringLiteral("Cheques na Situação: Pendente"));
    env.dialogs.answer(Dlg::Yes);
    Drive::click(bu(f, "BuDepositar"));
    EXPECT_EQ(linhas("SELECT id, cod_sit, Destino FROM Cheque ORDER BY id"),
              (QStringList{QStringLiteral("1|2|Caixa Econômica"), QStringLiteral("2|2|Caixa Econômica"),
                           QStringLiteral("3|2|Caixa Econômica"), QStringLiteral("4|2|-")}));
    EXPECT_EQ(linhas("SELECT ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_ORI, COD_USU, COD_OPERACAO FROM LogCheque "
                     "ORDER BY ID_CHEQUE"),
              (QStringList{QStringLiteral("1|1|2|-|1|-"), QStringLiteral("2|1|2|-|1|-"), QStringLiteral("3|1|2|-|1|-")}));
    EXPECT_EQ(linhas("SELECT ID_CHEQUE FROM BorderoDet WHERE COD_BOR = 7 ORDER BY ID_CHEQUE"),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(linhas("SELECT NCheque, ValorTotal FROM Bordero WHERE COD_BOR = 7"), QStringList{QStringLiteral("3|400")});
    ASSERT_EQ(env.reports.printed.size(), 1u);
    EXPECT_TRUE(env.reports.printed[0].text().contains(QStringLiteral("R$ 400,00")));
    // situation 1 again, listed again: nothing pending is left
    EXPECT_EQ(child<ValueCombo>(&f, "CbSituacaoLista")->value().toString(), QStringLiteral("1"));
    EXPECT_TRUE(env.dialogs.sawText(QStringLiteral("Não Encontrou!")));
    EXPECT_EQ(f.CdDepositar().rowCount(), 0);
    f.close();
}

TEST_F(CaixaBorderoTest, WithoutABorderoOrWithAStaleListNothingIsWritten)
{
    const QString informe = TFrCaixaBordero::MsgInformeBordero();
    struct Caso {
        const char* nome;
        const char* codigo;                       // typed in EdCodBordero ("" keeps 7)
        std::function<void(TestEnv&)> enquanto;   // done while the confirmation is up
        QString mensagem;
    };
    const Caso casos[] = {
        {"no code", "0", nullptr, informe},
        {"a code of no borderô", "9", nullptr, informe},
        {"the borderô deleted meanwhile", "", [](TestEnv& e) { e.exec("DELETE FROM Bordero"); }, informe},
        {"a cheque moved meanwhile", "", [](TestEnv& e) { e.exec("UPDATE Cheque SET cod_sit = 3 WHERE id = 3"); },
         MovimentoCheques::MsgListaDesatualizada()},
        {"a cheque already in the borderô", "",
         [](TestEnv& e) { e.exec("INSERT INTO BorderoDet (COD_BOR, ID_CHEQUE) VALUES (7, 2)"); },
         Borderos::MsgChequeNoBordero(QStringLiteral("000202"), 7)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TFrCaixaBordero& f = prepara();
        if (*c.codigo) {
            forms.then([](Form& r) { r.close(); });   // the register opened for a code of no borderô
            ed(f, "EdCodBordero")->setText(QLatin1String(c.codigo));
        }
        const QString antes = nadaEscrito();
        DialogosComAcao dialogos;
        dialogos.aoMostrar = [&](const MessageRequest& r) {
            if (r.text == QStringLiteral("Confirma a alteração?") && c.enquanto)
                c.enquanto(env);
        };
        dialogos.answer(Dlg::Yes);
        Drive::click(bu(f, "BuDepositar"));
        EXPECT_TRUE(dialogos.sawText(c.mensagem)) << dialogos.texts().join(QStringLiteral(" | ")).toStdString();
        if (c.mensagem == informe) {
            EXPECT_EQ(dialogos.messages.back().caption, QStringLiteral("Depósito"));
            EXPECT_TRUE(ed(f, "EdCodBordero")->hasFocus());
        }
        EXPECT_TRUE(env.reports.printed.empty());
        f.close();
        // what another installation changed stays; the discount wrote nothing
        if (!c.enquanto) {
            EXPECT_EQ(nadaEscrito(), antes);
        }
        EXPECT_EQ(texto("SELECT COUNT(*) FROM LogCheque"), QStringLiteral("0"));
        env.exec("DELETE FROM BorderoDet");
        env.exec("DELETE FROM Bordero");
        env.exec("UPDATE Cheque SET cod_sit = 1 WHERE id < 4");
        Forms::destroyAll();
    }
}

} // namespace
