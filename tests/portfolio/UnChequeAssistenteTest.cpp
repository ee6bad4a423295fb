// The cheque series assistant, alone and opened after a new cheque: the copy
// of its series read back from the file.

#include "Consultas.h"
#include "Digitar.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnChequeAssistente.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{" << l.join(QStringLiteral("; ")).toStdString() << "}"; }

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

class ChequeAssistenteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.exec(QStringLiteral("INSERT INTO BANCO (COD_BAN, DESC_BAN) VALUES ('001', 'Banco do Brasil')"));
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (1, 'Ana Souza')"));
        config(QStringLiteral("UsarCobranca = 1, UsarLimite = 0, UsarAssis = 1, CampoJuro = 'Vencimento', "
                              "PercJuroMes = 5, PercMulta = 0, ValorTaxa = 0, JuroOperador = 1, UsuarioPodeAlterarJuro = 1"));
        DM->CodUsu = QStringLiteral("1");
    }
    void config(const QString& sets)
    {
        env.exec(QStringLiteral("UPDATE Config SET ") + sets);
        DM->QrConfig.refresh();
        DM->AtualizarVariaveisJuro();
    }
    void existente(const QString& num, const QString& v)
    {
        env.exec(QStringLiteral("INSERT INTO Cheque (cod_cli, Banco, Agencia, Conta, Cheque, Valor, cod_sit, Nome, "
                                "Emissao, Vencimento, COD_ORI, Destino) VALUES (1, '001', '10', 'A', '%1', %2, 1, 'Ana', "
                                "'2024-03-01 00:00:00', '2024-04-01 00:00:00', 1, '')")
                     .arg(num, v));
    }
    // A new cheque of client 1 saved with Yes to more cheques; `assistente` drives the assistant.
    void novoComSerie(const QString& num, const QString& v, std::function<void(TFrChequeAssistente&)> assistente)
    {
        env.dialogs.answer(Dlg::Yes);   // more cheques of the account
        TFrCheque& f = Forms::get<TFrCheque>();
        f.QuemChamou = QStringLiteral("Menu");
        f.Tag = 0;
        forms.then<TFrCheque>([&](TFrCheque& c) {
            poe(ed(c, "EdCodCli"), QStringLiteral("1"));
            Drive::focus(ed(c, "EdBan"));
            poe(ed(c, "EdBan"), QStringLiteral("001"));
            poe(ed(c, "EdAgencia"), QStringLiteral("10"));
            poe(ed(c, "EdConta"), QStringLiteral("A"));
            poe(ed(c, "EdnumChq"), num);
            Drive::focus(ed(c, "DBEdValor"));
            poe(ed(c, "DBEdValor"), v);
            poe(ed(c, "EdCorrentista"), QStringLiteral("Ana"));
            poe(child<MaskEdit>(&c, "MeDtVencto"), QStringLiteral("10/04/2024"));
            Drive::focus(ed(c, "DBEdDestino"));
            Drive::click(bu(c, "BuOK"));
            focoNumero = ed(c, "EdnumChq")->hasFocus();
        });
        forms.then<TFrChequeAssistente>(std::move(assistente));
        Forms::showModal(f);
    }
    static void gera(TFrChequeAssistente& a, int n)
    {
        poe(ed(a, "EdTotalCheques"), QString::number(n));
        Drive::click(bu(a, "BuOK"));
    }
    QStringList cheques()
    {
        return linhas(QStringLiteral("SELECT Cheque, Valor, Vencimento, ValorJuro, ValorFinal, cod_cli, Nome, COD_USU "
                                     "FROM Cheque ORDER BY Cheque"));
    }

    ScopedClock relogio{QDate(2024, 3, 10), QTime(9, 30)};
    TestEnv env;
    ScriptedForms forms;
    bool focoNumero = false;
};

TEST_F(ChequeAssistenteTest, TheFormShowsGeneratesTotalsSavesAndCancels)
{
    TFrChequeAssistente& a = Forms::get<TFrChequeAssistente>();
    a.preparar(123, Currency::parse(QStringLiteral("400")), QDate(2024, 1, 31), 0, Currency());
    QString numero, valor, dias, totalValor, totalN, foco;
    bool salvarAntes = true, diasSo = false, diasEditavel = false, salvarDepois = false, salvarUm = true;
    QStringList datas;
    forms.then<TFrChequeAssistente>([&](TFrChequeAssistente& f) {
        numero = ed(f, "EdBaseNumeroCheque")->text();
        valor = ed(f, "EdBaseValor")->text();
        salvarAntes = bu(f, "BuSalvarRelacao")->isEnabled();
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        diasSo = ed(f, "EdDias")->isReadOnly();
        auto* cb = child<ValueCombo>(&f, "CbIntervalo");
        cb->setValue(QStringLiteral("0"));
        Drive::focus(ed(f, "EdDias"));
        diasEditavel = !ed(f, "EdDias")->isReadOnly();
        dias = ed(f, "EdDias")->text();
        Drive::focus(cb);
        cb->setValue(QStringLiteral("30"));
        Drive::focus(ed(f, "EdTotalCheques"));
        gera(f, 1);
        salvarUm = bu(f, "BuSalvarRelacao")->isEnabled();
        gera(f, 3);
        salvarDepois = bu(f, "BuSalvarRelacao")->isEnabled();
        totalValor = ed(f, "EdTotalValor")->text();
        totalN = ed(f, "EdTotalCheque")->text();
        for (int r = 0; r < f.CdCheques.rowCount(); ++r)
            datas << f.CdCheques.field(r, QStringLiteral("Vencimento")).asDate().toString(QStringLiteral("dd/MM"));
        Drive::click(bu(f, "BuSalvarRelacao"));
    });
    Forms::showModal(a);
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Assistente para cadastro de cheques"));
    EXPECT_EQ(numero, QStringLiteral("000.123"));
    EXPECT_EQ(valor, QStringLiteral("R$ 400,00"));
    EXPECT_FALSE(salvarAntes);
    EXPECT_EQ(foco, QStringLiteral("CbIntervalo"));
    EXPECT_TRUE(diasSo);
    EXPECT_TRUE(diasEditavel);
    EXPECT_EQ(dias, QStringLiteral("30"));
    EXPECT_FALSE(salvarUm);
    EXPECT_TRUE(salvarDepois);
    EXPECT_EQ(totalValor, QStringLiteral("R$ 1.200,00"));
    EXPECT_EQ(totalN, QStringLiteral("3"));
    EXPECT_EQ(datas, (QStringList{QStringLiteral("31/01"), QStringLiteral("29/02"), QStringLiteral("31/03")}));
    EXPECT_EQ(a.Tag, 1);
    EXPECT_EQ(a.CdCheques.rowCount(), 3);   // kept for the opener

    // Cancel and Close empty the list with Tag 0; Esc closes the same way
    for (const char* botao : {"BuCancelar", "BuFechar"}) {
        SCOPED_TRACE(botao);
        a.preparar(123, Currency::parse(QStringLiteral("400")), QDate(2024, 1, 31), 3, Currency());
        forms.then<TFrChequeAssistente>([&](TFrChequeAssistente& f) {
            Drive::click(bu(f, "BuOK"));
            Drive::click(bu(f, botao));
        });
        Forms::showModal(a);
        EXPECT_EQ(a.Tag, 0);
        EXPECT_TRUE(a.CdCheques.isEmpty());
    }
    EXPECT_TRUE(env.dialogs.messages.empty());
}

TEST_F(ChequeAssistenteTest, EnterMovesOnAndEscMovesBack)
{
    TFrChequeAssistente& a = Forms::get<TFrChequeAssistente>();
    a.preparar(1, Currency::parse(QStringLiteral("10")), QDate(2024, 1, 31), 2, Currency());
    QString depoisEnter, depoisEsc;
    forms.then<TFrChequeAssistente>([&](TFrChequeAssistente& f) {
        Drive::focus(ed(f, "EdTotalCheques"));
        Drive::key(ed(f, "EdTotalCheques"), Qt::Key_Return);
        depoisEnter = QApplication::focusWidget()->objectName();
        Drive::key(QApplication::focusWidget(), Qt::Key_Escape);
        depoisEsc = QApplication::focusWidget()->objectName();
    });
    Forms::showModal(a);
    EXPECT_EQ(depoisEnter, QStringLiteral("BuOK"));
    EXPECT_EQ(depoisEsc, QStringLiteral("EdTotalCheques"));
}

TEST_F(ChequeAssistenteTest, ASeriesAboveTheLimitCannotBeSavedAndNoLimitMeansNoCap)
{
    struct Caso {
        const char* limite;
        bool salvar;
        QStringList caixas;
    };
    const std::vector<Caso> casos{
        {"1000", false,
         {QStringLiteral("O cliente não limite para esse todas de cheques. Saldo do limite = 1.000,00")}},
        {"1200", true, {}},
        {"0", true, {}},
    };
    TFrChequeAssistente& a = Forms::get<TFrChequeAssistente>();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.limite);
        env.dialogs.messages.clear();
        a.preparar(1, Currency::parse(QStringLiteral("400")), QDate(2024, 1, 31), 3,
                   Currency::parse(QString::fromLatin1(c.limite)));
        bool salvar = !c.salvar;
        int linhasMostradas = 0;
        forms.then<TFrChequeAssistente>([&](TFrChequeAssistente& f) {
            Drive::click(bu(f, "BuOK"));
            salvar = bu(f, "BuSalvarRelacao")->isEnabled();
            linhasMostradas = child<DbGrid>(&f, "DBGrid1")->model()->rowCount();
        });
        Forms::showModal(a);
        EXPECT_EQ(salvar, c.salvar);
        EXPECT_EQ(linhasMostradas, 3);   // the list stays shown
        EXPECT_EQ(env.dialogs.texts(), c.caixas);
    }
}

TEST_F(ChequeAssistenteTest, YesAfterANewChequeCopiesTheSeriesSkippingNumbersTheAccountHas)
{
    existente(QStringLiteral("000124"), QStringLiteral("55"));
    QString numero;
    novoComSerie(QStringLiteral("000123"), QStringLiteral("100"), [&](TFrChequeAssistente& a) {
        numero = ed(a, "EdBaseNumeroCheque")->text();
        gera(a, 3);
        Drive::click(bu(a, "BuSalvarRelacao"));
    });
    EXPECT_EQ(numero, QStringLiteral("000.123"));
    // 000125 due two months on, its interest from its own due date (92 days at 5 %)
    EXPECT_EQ(cheques().join(QLatin1Char('/')).toStdString(), (QStringList{QStringLiteral("000123|100|2024-04-10 00:00:00|5.16|105.16|1|Ana|1"),
                                      QStringLiteral("000124|55|2024-04-01 00:00:00|-|-|1|Ana|-"),
                                      QStringLiteral("000125|100|2024-06-10 00:00:00|15.33|115.33|1|Ana|1")})
                                         .join(QLatin1Char('/')).toStdString());
    EXPECT_EQ(linhas(QStringLiteral("SELECT DT_CADASTRO, cod_sit, COD_ORI FROM Cheque WHERE Cheque = '000125'")),
              linhas(QStringLiteral("SELECT DT_CADASTRO, cod_sit, COD_ORI FROM Cheque WHERE Cheque = '000123'")));
    EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM LogCheque")).toInt(), 0);
    EXPECT_TRUE(focoNumero);
    EXPECT_EQ(env.dialogs.texts(), QStringList{TFrCheque::MsgMaisCheques});
}

TEST_F(ChequeAssistenteTest, WithoutTheSettingYesGoesStraightToTheNextNumber)
{
    config(QStringLiteral("UsarAssis = 0"));
    novoComSerie(QStringLiteral("000123"), QStringLiteral("100"), [](TFrChequeAssistente&) {});
    EXPECT_TRUE(forms.shown.filter(QStringLiteral("FrChequeAssistente")).isEmpty());
    EXPECT_TRUE(focoNumero);
    forms.scripts.clear();
}

TEST_F(ChequeAssistenteTest, AnExhaustedBalanceOrASeventhDigitWritesNothing)
{
    struct Caso {
        const char* nome;
        const char* limite;   // the client's LIMITE ("" none)
        const char* usado;    // a cheque already counting ("" none)
        const char* numero;
        QString caixa;
        const char* limiteDepois = "";   // another installation lowers the limit while the assistant is open
    };
    const std::vector<Caso> casos{
        // 1.000 limit, 700 used, the first cheque 300: balance 0, the assistant does not cap
        {"balance 0", "1000", "700", "000001",
         QStringLiteral("O cliente não limite para esse todas de cheques. Saldo do limite = 0,00")},
        // a limit lowered below what is used while the assistant was open: read again by the copy
        {"balance below 0", "2000", "", "000001",
         QStringLiteral("O cliente não limite para esse todas de cheques. Saldo do limite = -100,00"), "200"},
        {"seven digits", "", "", "999998", TFrCheque::MsgSeisDigitos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        env.exec(QStringLiteral("DELETE FROM Cheque"));
        env.dialogs.messages.clear();
        config(QString::fromLatin1(*c.limite ? "UsarLimite = 1" : "UsarLimite = 0"));
        env.exec(QStringLiteral("UPDATE Cliente SET LIMITE = %1").arg(*c.limite ? c.limite : "NULL"));
        if (*c.usado)
            existente(QStringLiteral("000900"), QString::fromLatin1(c.usado));
        env.dialogs.answers.clear();
        if (*c.limite)
            env.dialogs.answer(Dlg::Ok);   // the refresh after the save finds the limit used up
        if (!*c.usado && *c.limite)
            env.dialogs.answers.clear();   // nothing used up before
        novoComSerie(QString::fromLatin1(c.numero), QStringLiteral("300"), [&](TFrChequeAssistente& a) {
            gera(a, 4);
            if (*c.limiteDepois)
                env.exec(QStringLiteral("UPDATE Cliente SET LIMITE = %1").arg(c.limiteDepois));
            Drive::click(bu(a, "BuSalvarRelacao"));
        });
        EXPECT_EQ(Consulta::valor(QStringLiteral("SELECT count(*) FROM Cheque")).toInt(), *c.usado ? 2 : 1);
        EXPECT_TRUE(env.dialogs.texts().contains(c.caixa)) << env.dialogs.texts().join(QLatin1Char('/')).toStdString();
    }
}

TEST_F(ChequeAssistenteTest, AFailureOnTheLastInsertLeavesNothingOfTheSeries)
{
    env.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON Cheque WHEN NEW.Cheque = '000004' "
                            "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    novoComSerie(QStringLiteral("000001"), QStringLiteral("100"), [](TFrChequeAssistente& a) {
        gera(a, 4);
        Drive::click(bu(a, "BuSalvarRelacao"));
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cheque FROM Cheque")), QStringList{QStringLiteral("000001")});
    EXPECT_EQ(env.dialogs.texts().size(), 2);   // the question, then the error
}

} // namespace
