// F5 in the cheque form reads a band from the reader on a serial port (a
// pseudo-terminal here) and the cheque's fields take it.

#include "BancoAtualizado.h"
#include "PseudoTerminal.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/FormRegistry.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnConfLeitor.h"
#include "portfolio/UnLeitor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Drive::child;

// Read against the expected fields: 341 bank, 1234 agency, 1 dvCCT; then 018 comp, 000123 number,
// 5 typ; then 2 dvBcoAg, 0000123456 account, 6 dvCMC7. The account loses its leading zeros in the
// form, the cheque number does not.
const QString Banda341 = QStringLiteral("<34112341<0180001235>200001234566:");

class ChequeLeitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        env.exec(QStringLiteral("INSERT INTO BANCO (COD_BAN, DESC_BAN) VALUES ('341', 'Itaú')"));
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome, CPF_CLI) VALUES (1, 'Ana Souza', '11144477735')"));
        env.exec(QStringLiteral("UPDATE Config SET UsarCobranca = 1, UsarLimite = 0, CampoJuro = 'Vencimento', "
                                "PercJuroMes = 0, PercMulta = 0, ValorTaxa = 0, JuroOperador = 1"));
        // createDm has already run when the Config row is changed by direct SQL, so the dataset is
        // reread first and the interest variables are then taken from the fresh row.
        DM->QrConfig.refresh();
        DM->AtualizarVariaveisJuro();
        DM->CodUsu = QStringLiteral("1");
    }
    QLineEdit* ed(Form& f, const char* n) { return child<QLineEdit>(&f, n); }

    // Declared before env, so the fixed date is in force while the environment is built and until
    // after it is destroyed.
    ScopedClock relogio{QDate(2024, 3, 10), QTime(9, 30)};
    TestEnv env;
    ScriptedForms forms;
};

// the cheque form's fields after the reading: bank|name|agency|account|number|comp|typ|dvCCT|dvBcoAg|dvCMC7|band
QString lidos(TFrCheque& f)
{
    // Five values come from the line edits and six from form members; joining them lets one
    // comparison cover the whole reading, empty fields included.
    auto t = [&](const char* n) { return child<QLineEdit>(&f, n)->text(); };
    return QStringList{t("EdBan"),   t("EdDescBan"),  t("EdAgencia"), t("EdConta"),   t("EdnumChq"), f.FComp,
                       f.FTipificacao, f.FDvCCT,       f.FDvBcoAg,     f.FDvCMC7,      f.FCMC7}
        .join(QLatin1Char('|'));
}

TEST_F(ChequeLeitorTest, F5ReadsABandFromTheSerialPortIntoTheCheque)
{
    PseudoTerminal pty;
    DM->ArqIni.writeString(QStringLiteral("Leitor"), QStringLiteral("Tipo"), QStringLiteral("COM"));
    DM->ArqIni.writeString(QStringLiteral("Leitor"), QStringLiteral("Porta"), pty.slavePath());
    QString depois;
    bool focoValor = false;
    int tagLeitor = -1;
    // F5 opens the reader modally from inside this script, so the reader's script runs nested in
    // the key call and depois is taken only once the reader has closed.
    forms.then<TFrCheque>([&](TFrCheque& f) {
        Drive::focus(ed(f, "EdCodCli"));
        Drive::type(ed(f, "EdCodCli"), QStringLiteral("1"));
        Drive::focus(ed(f, "EdBan"));
        Drive::key(ed(f, "EdBan"), Qt::Key_F5);
        depois = lidos(f);
        focoValor = ed(f, "DBEdValor")->hasFocus();
    });
    forms.then<TFrLeitor>([&](TFrLeitor& l) {
        pty.send(PseudoTerminal::frame(Banda341));
        // The wait keeps the event loop turning so the bytes can arrive; the reader must close by
        // itself within five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.isVisible(); }, 5000));
        tagLeitor = l.Tag;
    });
    TFrCheque& f = Forms::get<TFrCheque>();
    f.QuemChamou = QStringLiteral("Menu");
    f.Tag = 0;
    Forms::showModal(f);
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCheque"), QStringLiteral("FrLeitor")}));
    EXPECT_EQ(tagLeitor, 1);
    EXPECT_EQ(depois, QStringLiteral("341|Itaú|1234|123456|000123|018|5|1|2|6|") + Banda341);
    EXPECT_TRUE(focoValor);
    EXPECT_EQ(env.dialogs.texts(), QStringList());
}

TEST_F(ChequeLeitorTest, TheFirstF5WithNoTypeStoredShowsTheSettingsFormBeforeTheReader)
{
    // Starts non-empty so that the final check for an empty band also proves the script ran.
    QString depois = QStringLiteral("x");
    forms.then<TFrCheque>([&](TFrCheque& f) {
        f.FCMC7 = QStringLiteral("de uma leitura anterior");
        Drive::focus(ed(f, "EdnumChq"));
        Drive::key(ed(f, "EdnumChq"), Qt::Key_F5);
        depois = f.FCMC7;
    });
    // The settings script is queued ahead of the reader's, although the reader heads the list of
    // shown forms: the settings open over it and are dealt with first.
    forms.then<TFrConfLeitor>([](TFrConfLeitor& c) {
        auto* tipo = child<QComboBox>(&c, "CbTipo");
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Entrada USB")));
        Drive::click(child<QPushButton>(&c, "BuIncluir"));
    });
    forms.then<TFrLeitor>([](TFrLeitor& l) { Drive::click(child<QPushButton>(&l, "BuFechar")); });
    TFrCheque& f = Forms::get<TFrCheque>();
    f.QuemChamou = QStringLiteral("Menu");
    Forms::showModal(f);
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCheque"), QStringLiteral("FrLeitor"), QStringLiteral("FrConfLeitor")}));
    EXPECT_TRUE(depois.isEmpty());   // F5 empties the band; closing the reader gives none
    // The combo's "Entrada USB" is stored as the short "USB".
    EXPECT_EQ(DM->ArqIni.readString(QStringLiteral("Leitor"), QStringLiteral("Tipo")), QStringLiteral("USB"));
}

} // namespace
