#include "Consultas.h"
#include "FusoHorario.h"
#include "Digitar.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Connection.h"
#include "base/db/Query.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "BancoAtualizado.h"
#include "core/RotData.h"
#include "portfolio/LimiteCliente.h"
#include "portfolio/UnCheque.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using Drive::child;

// Has to stay in the global namespace, where QString lives: GoogleTest finds PrintTo by
// argument-dependent lookup, which would miss it inside the unnamed namespace below.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// An empty list and a list holding one empty text both print as {}.
static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{" << l.join(QStringLiteral("; ")).toStdString() << "}"; }

namespace {

using Consulta::linhas;
using Consulta::texto;
using Consulta::valor;

// The names passed here are the controls' object names, the same texts that the focus checks
// compare with objectName().
QLineEdit* ed(Form& f, const char* n)
{
    return child<QLineEdit>(&f, n);
}
MaskEdit* me(Form& f, const char* n)
{
    return child<MaskEdit>(&f, n);
}
QPushButton* bu(Form& f, const char* n)
{
    return child<QPushButton>(&f, n);
}

using Drive::poe;

class ChequeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the database is prepared first, then createDm provides DM, which
        // config and the line setting CodUsu use.
        usaBancoAtualizado(env);
        env.createDm();
        // Bank codes are stored with three digits; the tests type "1" and expect it to be found as
        // "001".
        env.exec(QStringLiteral("INSERT INTO BANCO (COD_BAN, DESC_BAN) VALUES ('001', 'Banco do Brasil'), ('341', 'Itaú')"));
        // CPF_CLI holds either kind of number, with or without its mask. Ana has a bare CPF and a
        // blank after her name, Bia a masked CNPJ, and several tests depend on these forms.
        env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome, CPF_CLI) VALUES (1, 'Ana Souza ', '11144477735'),"
                                " (2, 'Bia Lima', '11.222.333/0001-81')"));
        // Starts without limits and with interest, fine and fee at zero, so a test names just the
        // settings it is about.
        config(QStringLiteral("UsarCobranca = 1, UsarLimite = 0, CampoJuro = 'Vencimento', PercJuroMes = 0, "
                              "PercMulta = 0, ValorTaxa = 0, JuroOperador = 1, UsuarioPodeAlterarJuro = 1"));
        // This user code is what the tests expect in COD_USU of the rows the form writes.
        DM->CodUsu = QStringLiteral("1");
    }
    void config(const QString& sets)
    {
        // Changes the named columns and leaves the others as they were, so calls add up: a later
        // config with UsarCobranca keeps the PercJuroMes set before it.
        env.exec(QStringLiteral("UPDATE Config SET ") + sets);
        // DM works with loaded settings. The row is read again first, so that the interest
        // variables are then taken from the new values.
        DM->QrConfig.refresh();
        DM->AtualizarVariaveisJuro();
    }
    // a stored cheque; returns its id
    int cheque(const QString& cli, const QString& banco, const QString& ag, const QString& conta, const QString& num,
               const QString& valorTxt, int sit = 1, const QString& nome = QString(), const QString& cpf = QString(),
               const QString& cnpj = QString())
    {
        // Writes the row past the form, so no check, interest or log takes part. The fixed dates
        // lie 31 days apart, and all cheques made here share them; tests about the newest cheque
        // therefore depend on the order of the calls.
        Query q(QStringLiteral("INSERT INTO Cheque (cod_cli, Banco, Agencia, Conta, Cheque, Valor, cod_sit, Nome, CPF, CNPJ,"
                               " Emissao, Vencimento, COD_ORI, Destino) VALUES (:cli, :b, :a, :c, :n, :v, :s, :nome, :cpf,"
                               " :cnpj, '2024-03-01 00:00:00', '2024-04-01 00:00:00', 1, '')"));
        // An empty client text is stored as NULL, a cheque without client, which is not the same
        // as client 0.
        q.setParam(QStringLiteral("cli"), cli.isEmpty() ? QVariant() : QVariant(cli.toInt()));
        q.setParam(QStringLiteral("b"), banco);
        q.setParam(QStringLiteral("a"), ag);
        q.setParam(QStringLiteral("c"), conta);
        q.setParam(QStringLiteral("n"), num);
        // Parsed as a currency text, in which the comma is the decimal sign.
        q.setParam(QStringLiteral("v"), QVariant::fromValue(Currency::parse(valorTxt)));
        q.setParam(QStringLiteral("s"), sit);
        q.setParam(QStringLiteral("nome"), nome);
        // As with the client, an empty CPF or CNPJ becomes NULL instead of an empty text.
        q.setParam(QStringLiteral("cpf"), cpf.isEmpty() ? QVariant() : QVariant(cpf));
        q.setParam(QStringLiteral("cnpj"), cnpj.isEmpty() ? QVariant() : QVariant(cnpj));
        q.exec();
        return int(q.lastInsertId());
    }

    // Gives the same instance on repeated calls. Tests rely on that when they set IDCheque or
    // Cliente on it before abre shows it.
    TFrCheque& form() { return Forms::get<TFrCheque>(); }
    // Shows the form once and runs the script on it. The script is queued before showModal, which
    // does not return until the form has closed; the locals it fills can be checked right after
    // abre.
    void abre(const QString& quem, int tag, std::function<void(TFrCheque&)> script)
    {
        TFrCheque& f = form();
        f.QuemChamou = quem;
        f.Tag = tag;
        forms.then<TFrCheque>(std::move(script));
        Forms::showModal(f);
    }
    static void cliente(TFrCheque& f, const QString& cod)
    {
        // The lookup of the client happens on leaving the code field, so typing alone would not be
        // enough.
        poe(ed(f, "EdCodCli"), cod);
        Drive::focus(ed(f, "EdBan"));
    }
    // bank, agency, account and number typed; the number is left for the value
    static void conta(TFrCheque& f, const QString& b, const QString& a, const QString& c, const QString& n)
    {
        poe(ed(f, "EdBan"), b);
        poe(ed(f, "EdAgencia"), a);
        poe(ed(f, "EdConta"), c);
        poe(ed(f, "EdnumChq"), n);
        // Leaving the number starts the search for the cheque: a stored one is loaded for editing,
        // and for an unknown one a new record is begun. A test that needs a record on screen has
        // to come through here.
        Drive::focus(ed(f, "DBEdValor"));
    }
    // value, account holder name and due date of the cheque on screen
    static void dados(TFrCheque& f, const QString& v, const QString& nome, const QString& venc)
    {
        // An empty argument means "leave the field alone", which keeps what the form filled in
        // itself. This helper therefore cannot clear a field.
        if (!v.isEmpty())
            poe(ed(f, "DBEdValor"), v);
        if (!nome.isEmpty())
            poe(ed(f, "EdCorrentista"), nome);
        if (!venc.isEmpty())
            poe(me(f, "MeDtVencto"), venc);
        // Leaves the field typed last, so that its exit check runs too. When that check refuses
        // the text, the focus does not stay here.
        Drive::focus(ed(f, "DBEdDestino"));
    }
    // Counts the stored rows of all clients and accounts; a record merely begun on screen is not
    // among them.
    int cheques() { return valor(QStringLiteral("SELECT count(*) FROM Cheque")).toInt(); }

    // Declared before env and forms, so the date is already fixed when they are built and is
    // released after them. The expected times, such as 2024-03-10 09:30:00, come from here.
    ScopedClock relogio{QDate(2024, 3, 10), QTime(9, 30)};
    TestEnv env;
    ScriptedForms forms;
};

// ------------------------------------------------------------------ a new cheque, start to end

TEST_F(ChequeTest, ANewChequeIsBegunWithTheDefaultsAndSaved)
{
    config(QStringLiteral("PercJuroMes = 5, PercMulta = 2, ValorTaxa = 3.5"));
    env.dialogs.answer(Dlg::No);   // no more cheques of the account
    QString titulo, nomeCli, descBan, correntista, cpf, emissao, final_, painel1, painel2, valorMostrado;
    bool okHabilitado = false, excluirHabilitado = true, imagensHabilitado = true;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        titulo = f.windowTitle();
        EXPECT_TRUE(ed(f, "EdCodCli")->hasFocus());
        cliente(f, QStringLiteral("1"));
        nomeCli = ed(f, "EdNomeCli")->text();
        correntista = ed(f, "EdCorrentista")->text();
        cpf = me(f, "MeCPF")->editText();
        conta(f, QStringLiteral("1"), QStringLiteral("1234"), QStringLiteral("55-1"), QStringLiteral("000123"));
        descBan = ed(f, "EdDescBan")->text();
        okHabilitado = bu(f, "BuOK")->isEnabled();
        excluirHabilitado = bu(f, "BuExcluir")->isEnabled();
        imagensHabilitado = bu(f, "BuImagens")->isEnabled();
        emissao = me(f, "MeDtEmi")->editText();
        dados(f, QStringLiteral("1000"), QString(), QStringLiteral("10/04/2024"));
        valorMostrado = ed(f, "DBEdValor")->text();
        final_ = ed(f, "DbEdValorFinal")->text();
        painel1 = f.painel(1);
        painel2 = f.painel(2);
        Drive::click(bu(f, "BuOK"));
        EXPECT_TRUE(ed(f, "EdCodCli")->hasFocus());   // Tag 0 and no more cheques
    });
    EXPECT_EQ(titulo, QStringLiteral("Lançamento de Cheques"));
    EXPECT_EQ(nomeCli, QStringLiteral("Ana Souza "));
    EXPECT_EQ(correntista, QStringLiteral("Ana Souza"));
    EXPECT_EQ(cpf, QStringLiteral("111.444.777-35"));
    EXPECT_EQ(descBan, QStringLiteral("Banco do Brasil"));
    EXPECT_TRUE(okHabilitado);
    EXPECT_FALSE(excluirHabilitado);
    // the pictures' form is not in this build (a test below puts a stand-in)
    EXPECT_EQ(imagensHabilitado, Forms::isRegistered(QStringLiteral("TFrImagem")));
    EXPECT_EQ(emissao, QStringLiteral("10/03/2024"));
    EXPECT_EQ(valorMostrado, QStringLiteral("1.000,00"));
    // 31 days at 5 %: 51.66; fine 20.00; fee 3.50
    EXPECT_EQ(painel1, QStringLiteral("Juro entre 10/03 e 10/04 ( 31 dias )  R$ 51,66"));
    EXPECT_EQ(painel2, QStringLiteral("Final R$ 1.075,16"));
    EXPECT_EQ(final_, QStringLiteral("1.075,16"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT cod_cli, Banco, Agencia, Conta, Cheque, Valor, cod_sit, COD_ORI, Nome, CPF,"
                                    " Emissao, Vencimento, percJuro, PercMulta, ValorTaxa, Operador, ValorJuro, ValorMulta,"
                                    " ValorFinal, COD_USU, DT_CADASTRO FROM Cheque")),
              QStringList{QStringLiteral("1|001|1234|55-1|000123|1000|1|1|Ana Souza|111.444.777-35|2024-03-10 00:00:00|"
                                         "2024-04-10 00:00:00|5|2|3.5|1|51.66|20|1075.16|1|2024-03-10 09:30:00")});
    ASSERT_EQ(env.dialogs.messages.size(), 1u) << env.dialogs.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(env.dialogs.last().text, TFrCheque::MsgMaisCheques);   // no second returned-cheques box at OK
    EXPECT_EQ(env.dialogs.last().caption, QStringLiteral("Cheques"));
    EXPECT_TRUE(env.dialogs.last().topmost);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM LogCheque")).toInt(), 0);   // a new cheque writes no log
}

} // namespace

namespace {

// ------------------------------------------------------------------ openers

TEST_F(ChequeTest, EachOpenerShowsTheFormItsOwnWay)
{
    // The cheque belongs to client 2, so the code shown tells whether the form loaded this cheque
    // or merely took over client 1.
    const int id = cheque(QStringLiteral("2"), QStringLiteral("341"), QStringLiteral("0001"), QStringLiteral("9"),
                          QStringLiteral("000777"), QStringLiteral("250"), 1, QStringLiteral("Bia Lima"));
    struct Caso {
        const char* quem;
        int tag;
        bool porId;
        const char* codCli;     // EdCodCli after the showing
        const char* foco;       // the control with the focus
        bool okHabilitado;
        bool grade;             // DBGrid1 visible (not the compact mode)
    };
    // Three ways in: an opener without a cheque waits for the client or the bank, an IDCheque
    // loads that cheque with the full form, and without IDCheque the cheque is found through its
    // client, account and number in the compact form.
    const Caso casos[] = {
        {"Menu", 0, false, "", "EdCodCli", false, true},
        {"PesquisaChequeNovo", 0, false, "1", "EdBan", false, true},
        {"Cliente", 1, false, "1", "EdBan", false, true},
        {"Pesquisa", 2, true, "2", "DBEdValor", true, true},
        {"Deposito", 2, true, "2", "DBEdValor", true, true},
        {"Pesquisa", 2, false, "2", "DBEdValor", true, false},   // no IDCheque: the compact mode
        {"Relatorio", 0, false, "2", "DBEdValor", true, false},
    };
    for (const Caso& c : casos) {
        TFrCheque& f = form();
        const QString quem = QString::fromLatin1(c.quem);
        // "Menu" passes no client. The cases that load the stored cheque pass its client 2, and
        // the remaining ones pass client 1, who has no cheque.
        f.Cliente = quem == QLatin1String("Menu") ? QString() : (c.porId || !c.grade ? QStringLiteral("2") : QStringLiteral("1"));
        // Set in each round, also to empty, because the same form instance serves all the cases.
        f.IDCheque = c.porId ? QString::number(id) : QString();
        f.Ncheque = QStringLiteral("000777");
        QString codCli, foco, valorMostrado;
        bool ok = false, grade = false, barra = false;
        abre(quem, c.tag, [&](TFrCheque& g) {
            if (!c.porId) {
                // the opener's texts of the compact mode (the client lookup fills them as well)
                ed(g, "EdAgencia")->setText(QStringLiteral("0001"));
            }
            codCli = ed(g, "EdCodCli")->text();
            // There may be no focused widget at all; an empty name then fails the comparison below
            // instead of crashing the test.
            QWidget* w = QApplication::focusWidget();
            foco = w ? w->objectName() : QString();
            ok = bu(g, "BuOK")->isEnabled();
            grade = child<QWidget>(&g, "DBGrid1")->isVisible();
            barra = child<QStatusBar>(&g, "StatusBar1")->isVisible();
            valorMostrado = ed(g, "DBEdValor")->text();
        });
        EXPECT_EQ(codCli, QString::fromLatin1(c.codCli)) << c.quem;
        EXPECT_EQ(foco, QString::fromLatin1(c.foco)) << c.quem;
        EXPECT_EQ(ok, c.okHabilitado) << c.quem;
        EXPECT_EQ(grade, c.grade) << c.quem;
        EXPECT_EQ(barra, c.grade) << c.quem;
        // OK is enabled exactly in the cases that load the cheque, so its value is compared just
        // there.
        if (c.okHabilitado) {
            EXPECT_EQ(valorMostrado, QStringLiteral("250,00")) << c.quem;
        }
        EXPECT_TRUE(f.Cliente.isEmpty()) << c.quem;   // cleared on close
    }
    // None of the openings may ask or report anything.
    EXPECT_TRUE(env.dialogs.messages.empty()) << env.dialogs.texts().join(QLatin1Char('/')).toStdString();
}

// ------------------------------------------------------------------ client, bank, account

TEST_F(ChequeTest, ClientCodesTable)
{
    struct Caso {
        const char* cod;
        const char* nome;
        const char* cpf;
        const char* cnpj;
        const char* caixa;   // nullptr: none
    };
    // An empty mask field still reads as its blanks and separators, hence the expected texts. "00"
    // is accepted as a client who is not informed, while the unknown "99" brings a box and leaves
    // the name empty.
    const Caso casos[] = {
        {"1", "Ana Souza ", "111.444.777-35", "  .   .   /    -  ", nullptr},
        {"2", "Bia Lima", "   .   .   -  ", "11.222.333/0001-81", nullptr},   // 14 digits stored with a mask
        {"00", "Nome do(a) Cliente Não Informado", "   .   .   -  ", "  .   .   /    -  ", nullptr},
        {"99", "", "   .   .   -  ", "  .   .   /    -  ", "Código Não Cadastrado"},
    };
    for (const Caso& c : casos) {
        env.dialogs.messages.clear();
        QString nome, cpf, cnpj, foco;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            cliente(f, QString::fromLatin1(c.cod));
            // The events still pending run first, since a refused code gets the focus back after
            // the field was left.
            Drive::settle();
            nome = ed(f, "EdNomeCli")->text();
            cpf = me(f, "MeCPF")->editText();
            cnpj = me(f, "MeCNPJ")->editText();
            foco = QApplication::focusWidget()->objectName();
        });
        EXPECT_EQ(nome, QString::fromUtf8(c.nome)) << c.cod;
        EXPECT_EQ(cpf, QString::fromLatin1(c.cpf)) << c.cod;
        EXPECT_EQ(cnpj, QString::fromLatin1(c.cnpj)) << c.cod;
        if (c.caixa) {
            EXPECT_EQ(env.dialogs.texts(), QStringList{QString::fromUtf8(c.caixa)}) << c.cod;
            EXPECT_EQ(foco, QStringLiteral("EdCodCli")) << c.cod;
        } else {
            EXPECT_TRUE(env.dialogs.messages.empty()) << c.cod;
        }
    }
}

TEST_F(ChequeTest, TheClientsNewestChequePrefillsTheAccountAndTheBankFieldKeepsIt)
{
    // Both cheques carry the same dates, so what makes the second one the newest is that it was
    // stored later.
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("10"));
    cheque(QStringLiteral("1"), QStringLiteral("341"), QStringLiteral("20"), QStringLiteral("B"), QStringLiteral("000002"),
           QStringLiteral("20"));
    QString banco, agencia, contaTxt, total, rotulo;
    int linhasLista = 0;
    bool prefill = false;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        cliente(f, QStringLiteral("1"));   // the focus is now in the bank field
        // Read while the focus is still in the bank field: what was filled in must be there before
        // the user types a bank.
        prefill = f.prefill();
        banco = ed(f, "EdBan")->text();
        agencia = ed(f, "EdAgencia")->text();
        contaTxt = ed(f, "EdConta")->text();
        linhasLista = f.listaCheques().rowCount();
        rotulo = f.painel(3);
        total = f.painel(4);
    });
    EXPECT_TRUE(prefill);
    EXPECT_EQ(banco, QStringLiteral("341"));
    EXPECT_EQ(agencia, QStringLiteral("20"));
    EXPECT_EQ(contaTxt, QStringLiteral("B"));
    EXPECT_EQ(linhasLista, 2);
    EXPECT_EQ(rotulo, QStringLiteral("Total do Cliente"));
    // 10 + 20, the sum of both listed cheques and not just of the one whose account was taken
    // over.
    EXPECT_EQ(total, QStringLiteral("R$ 30,00"));
}

TEST_F(ChequeTest, ABankIsFoundByItsNumberAndAnUnknownOneOpensTheBankRegister)
{
    QString depois1, nome1;
    QString registroCaption, registroCod;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        poe(ed(f, "EdBan"), QStringLiteral("1"));
        Drive::focus(ed(f, "EdAgencia"));
        depois1 = ed(f, "EdBan")->text();
        nome1 = ed(f, "EdDescBan")->text();
        // Queued between the two bank entries: the first is found and opens nothing, and the
        // second opens the register as a modal form during the change of focus below.
        forms.then([&](Form& r) {
            registroCaption = r.windowTitle();
            registroCod = child<QLineEdit>(&r, "EdCod")->text();
        });
        poe(ed(f, "EdBan"), QStringLiteral("77"));
        Drive::focus(ed(f, "EdAgencia"));
    });
    EXPECT_EQ(depois1, QStringLiteral("001"));
    EXPECT_EQ(nome1, QStringLiteral("Banco do Brasil"));
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCheque"), QStringLiteral("FrCadastroGeral")}));
    EXPECT_EQ(registroCaption, QStringLiteral("Cadastro de Bancos"));
    // The unknown number reaches the register as typed, without being filled up to three digits.
    EXPECT_EQ(registroCod, QStringLiteral("77"));
}

TEST_F(ChequeTest, ANewChequeOfAKnownAccountTakesTheAccountHolderOfItsNewestCheque)
{
    // Two cheques of one account with different holders. The newer has a CNPJ in place of the CPF
    // and a blank after the name, so the checks show which one was used and that the name is
    // trimmed.
    cheque(QString(), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("10"), 1, QStringLiteral("Velho"), QStringLiteral("111.444.777-35"));
    cheque(QStringLiteral("2"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000002"),
           QStringLiteral("10"), 1, QStringLiteral("Carlos Dias "), QString(), QStringLiteral("11.222.333/0001-81"));
    QString correntista, cnpj, cli, nomeCli;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        cliente(f, QStringLiteral("1"));   // Ana's name in the account holder field first
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000003"));
        correntista = ed(f, "EdCorrentista")->text();
        cnpj = me(f, "MeCNPJ")->editText();
        cli = ed(f, "EdCodCli")->text();
        // Checked inside the script, while the record is still on screen. The holder's name and
        // CNPJ must be in the record itself, because OK saves the record and not the fields.
        EXPECT_EQ(DM->QrCheque.state(), TableRecord::State::Insert);
        EXPECT_EQ(DM->QrCheque.field(QStringLiteral("Nome")).asString(), QStringLiteral("Carlos Dias"));
        EXPECT_EQ(DM->QrCheque.field(QStringLiteral("CNPJ")).asString(), QStringLiteral("11.222.333/0001-81"));
        // The account holder comes from the newest cheque, but its client 2 does not replace the
        // client typed before.
        EXPECT_EQ(DM->QrCheque.field(QStringLiteral("cod_cli")).asInteger(), 1);
    });
    EXPECT_EQ(correntista, QStringLiteral("Carlos Dias"));
    EXPECT_EQ(cnpj, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(cli, QStringLiteral("1"));
}

TEST_F(ChequeTest, TheNumberMustHaveSixDigitsAndAnEmptyFieldLooksNothingUp)
{
    struct Caso {
        const char* banco;
        const char* num;
        bool caixa;
        bool registro;   // a record begun
    };
    // Five digits bring the box and no record. With the bank or the number empty there is nothing
    // to look for, so neither a box nor a record is expected.
    const Caso casos[] = {
        {"001", "12345", true, false},
        {"001", "123456", false, true},
        {"", "123456", false, false},
        {"001", "", false, false},
    };
    for (const Caso& c : casos) {
        env.dialogs.messages.clear();
        bool ativo = false;
        QString foco;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            conta(f, QString::fromLatin1(c.banco), QStringLiteral("10"), QStringLiteral("A"), QString::fromLatin1(c.num));
            Drive::settle();
            // True for a new record as well as for a loaded one, so false means that the number
            // led to nothing.
            ativo = DM->QrCheque.isEditing();
            foco = QApplication::focusWidget()->objectName();
        });
        EXPECT_EQ(ativo, c.registro) << c.banco << c.num;
        if (c.caixa) {
            EXPECT_EQ(env.dialogs.texts(), QStringList{TFrCheque::MsgSeisDigitos});
            EXPECT_EQ(foco, QStringLiteral("EdnumChq"));
        } else {
            EXPECT_TRUE(env.dialogs.messages.empty()) << c.banco << c.num;
        }
    }
}

TEST_F(ChequeTest, AnExistingChequeOfAnotherClientShowsItsOwnClientAndKeepsItsFields)
{
    // The stored name "Bia" and the CPF differ on purpose from those of client 2, so the checks
    // can tell the cheque's own data from the client's.
    cheque(QStringLiteral("2"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("10"), 1, QStringLiteral("Bia"), QStringLiteral("111.444.777-35"));
    QString cli, nomeCli, correntista, cpf, venc;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        // Client 1 is typed first, and the number then finds a cheque of client 2: the form has to
        // switch to that client.
        cliente(f, QStringLiteral("1"));
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
        cli = ed(f, "EdCodCli")->text();
        nomeCli = ed(f, "EdNomeCli")->text();
        correntista = ed(f, "EdCorrentista")->text();
        cpf = me(f, "MeCPF")->editText();
        venc = me(f, "MeDtVencto")->editText();
    });
    EXPECT_EQ(cli, QStringLiteral("2"));
    EXPECT_EQ(nomeCli, QStringLiteral("Bia Lima"));
    EXPECT_EQ(correntista, QStringLiteral("Bia"));
    EXPECT_EQ(cpf, QStringLiteral("111.444.777-35"));
    // The due date that the helper cheque stores, not one derived from today.
    EXPECT_EQ(venc, QStringLiteral("01/04/2024"));
}

// ------------------------------------------------------------------ rights

TEST_F(ChequeTest, TheButtonsFollowTheUsersRights)
{
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("10"));
    // The first three flags are the rights to insert, change and delete; ok, excluir and registro
    // are what the form should then allow.
    struct Caso {
        bool i, a, d;
        const char* num;
        bool ok, excluir, registro;
        const char* caixa;
    };
    // 000001 is stored and 000002 is not. Without the right to change, the cheque still loads and
    // can be deleted. A new cheque has nothing to delete, and without the right to insert no
    // record is begun.
    const Caso casos[] = {
        {true, true, true, "000001", true, true, true, nullptr},
        {true, false, true, "000001", false, true, true, nullptr},
        {true, true, false, "000001", true, false, true, nullptr},
        {true, true, true, "000002", true, false, true, nullptr},
        {false, true, true, "000002", false, false, false, "você não tem permissão de cadastrar novos cheques"},
    };
    for (const Caso& c : casos) {
        // Set before the form is opened, so the whole showing runs under the rights of the case.
        DM->CHEI_USU = c.i;
        DM->CHEA_USU = c.a;
        DM->CHED_USU = c.d;
        env.dialogs.messages.clear();
        bool ok = false, excluir = false, editando = false;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QString::fromLatin1(c.num));
            ok = bu(f, "BuOK")->isEnabled();
            excluir = bu(f, "BuExcluir")->isEnabled();
            editando = DM->QrCheque.isEditing();
        });
        EXPECT_EQ(ok, c.ok) << c.i << c.a << c.d << c.num;
        EXPECT_EQ(excluir, c.excluir) << c.i << c.a << c.d << c.num;
        EXPECT_EQ(editando, c.registro) << c.i << c.a << c.d << c.num;
        if (c.caixa)
            EXPECT_EQ(env.dialogs.texts(), QStringList{QString::fromUtf8(c.caixa)});
        else
            EXPECT_TRUE(env.dialogs.messages.empty());
    }
}

// ------------------------------------------------------------------ dates

TEST_F(ChequeTest, TheDueDateRuleOnLeavingAndAgainOnOK)
{
    struct Caso {
        const char* nome;
        const char* venc;
        bool okNaSaida;   // leaving the field accepts it
        bool gravado;
        const char* caixa;
    };
    // The fixed clock says 10/03/2024: that day itself is still accepted, the day before is not,
    // and 31/02 is no date at all.
    const Caso casos[] = {
        {"igual", "10/03/2024", true, true, nullptr},
        {"antes", "09/03/2024", false, false, "A Data de Vencimento não pode ser Menor que a Data do Cadastro"},
        {"depois", "11/03/2024", true, true, nullptr},
        {"inválida", "31/02/2024", false, false, "A data não é válida!"},
    };
    for (const Caso& c : casos) {
        // A cheque saved by the case before would be loaded under the same number instead of a new
        // one being begun.
        env.exec(QStringLiteral("DELETE FROM Cheque"));
        env.dialogs.messages.clear();
        env.dialogs.answer(Dlg::No);   // no more cheques
        QString foco;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            cliente(f, QStringLiteral("1"));
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
            dados(f, QStringLiteral("100"), QString(), QString::fromLatin1(c.venc));
            Drive::settle();
            foco = QApplication::focusWidget()->objectName();
            // OK also when the exit refused the date: it checks again and saves nothing stale
            Drive::click(bu(f, "BuOK"));
        });
        EXPECT_EQ(cheques(), c.gravado ? 1 : 0) << c.nome;
        if (c.gravado) {
            // The date is stored with the time 00:00:00, so the expected text is built with the
            // same fixed midnight.
            EXPECT_EQ(texto(QStringLiteral("SELECT Vencimento FROM Cheque")),
                      TextoParaData(QString::fromLatin1(c.venc)).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
            EXPECT_EQ(env.dialogs.texts(), QStringList{TFrCheque::MsgMaisCheques}) << c.nome;
        } else {
            EXPECT_EQ(foco, QStringLiteral("MeDtVencto")) << c.nome;
            // leaving the field, leaving it again for the button, and OK's own check
            const QString t = QString::fromUtf8(c.caixa);
            EXPECT_EQ(env.dialogs.texts(), (QStringList{t, t, t})) << c.nome;
        }
    }
}

TEST_F(ChequeTest, OKRefusesAMissingDueDateOrAccountHolderNameAndAClosedCashDay)
{
    struct Caso {
        const char* nome;
        const char* venc;
        const char* correntista;
        bool caixaFechado;
        const char* caixa;
        Dlg::Icon icone;
    };
    // A null text leaves the wording of the box unchecked, and NoIcon leaves its icon unchecked;
    // it does not demand a box without an icon.
    const Caso casos[] = {
        {"sem vencimento", "", "Ana", false, "Informe a data de Vencimento do Cheque", Dlg::Information},
        {"sem nome", "20/03/2024", "", false, "Falta informar o nome do correntista!", Dlg::NoIcon},
        {"caixa fechado", "20/03/2024", "Ana", true, nullptr, Dlg::NoIcon},
    };
    for (const Caso& c : casos) {
        env.exec(QStringLiteral("DELETE FROM CAIXA"));
        // Marks the day of the fixed clock as closed. Both refusals about fields run with no row
        // for the day.
        if (c.caixaFechado)
            env.exec(QStringLiteral("INSERT INTO CAIXA (DATA, FECHADO) VALUES ('2024-03-10 00:00:00', 'SIM')"));
        env.dialogs.messages.clear();
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            // No client is entered. With one, the form would fill in the holder's name, and since
            // dados skips empty texts, the case without a name could not arise.
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
            dados(f, QStringLiteral("100"), QString::fromLatin1(c.correntista), QString::fromLatin1(c.venc));
            Drive::click(bu(f, "BuOK"));
        });
        EXPECT_EQ(cheques(), 0) << c.nome;
        // One box per case also means that the form stops at the first failed check.
        ASSERT_EQ(env.dialogs.messages.size(), 1u) << c.nome;
        if (c.caixa) {
            EXPECT_EQ(env.dialogs.last().text, QString::fromUtf8(c.caixa)) << c.nome;
            if (c.icone != Dlg::NoIcon) {
                EXPECT_EQ(env.dialogs.last().icon, c.icone);
            }
        }
    }
}

} // namespace

namespace {

// ------------------------------------------------------------------ changed cheques and the log

TEST_F(ChequeTest, AChangedSituationOrDestinationWritesOneLogRowAndOneAccountRow)
{
    struct Caso {
        const char* nome;
        int sit;              // 0: unchanged
        const char* destino;  // nullptr: unchanged
        int logs;
    };
    // The value changes in every case, so the first one shows that a change of value alone is not
    // logged. Changing situation and destination together still gives one row, not two.
    const Caso casos[] = {
        {"nada", 0, nullptr, 0},
        {"situação", 2, nullptr, 1},
        {"destino", 0, "Banco Itaú", 1},
        {"os dois", 3, "Devolvido ao cliente", 1},
    };
    for (const Caso& c : casos) {
        env.exec(QStringLiteral("DELETE FROM Cheque"));
        // Emptied separately: the log rows go with the cheque, but the account rows have to be
        // removed here.
        env.exec(QStringLiteral("DELETE FROM MOVCONTA"));
        const int id = cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"),
                              QStringLiteral("000001"), QStringLiteral("100"), 1, QStringLiteral("Ana"));
        env.dialogs.messages.clear();
        env.dialogs.answer(Dlg::Yes);   // Confirma a alteração?
        bool aberto = true;
        TFrCheque& f = form();
        // With an IDCheque the form opens on the stored cheque, so the script can change fields at
        // once.
        f.IDCheque = QString::number(id);
        f.Cliente = QStringLiteral("1");
        abre(QStringLiteral("Pesquisa"), 2, [&](TFrCheque& g) {
            if (c.sit)
                child<ValueCombo>(&g, "DBLookupComboBox1")->setValue(c.sit), DM->QrCheque.setField(QStringLiteral("cod_sit"), c.sit);
            if (c.destino)
                poe(ed(g, "DBEdDestino"), QString::fromUtf8(c.destino));
            poe(ed(g, "DBEdValor"), QStringLiteral("120"));
            Drive::click(bu(g, "BuOK"));
            aberto = g.isVisible();
        });
        EXPECT_FALSE(aberto) << c.nome;   // Tag 2 closes after a change
        EXPECT_EQ(env.dialogs.texts(), QStringList{QStringLiteral("Confirma a alteração?")}) << c.nome;
        EXPECT_EQ(texto(QStringLiteral("SELECT Valor FROM Cheque")), QStringLiteral("120")) << c.nome;
        EXPECT_EQ(texto(QStringLiteral("SELECT DT_ALTERACAO FROM Cheque")), QStringLiteral("2024-03-10 09:30:00"));
        const QStringList log = linhas(QStringLiteral(
            "SELECT Destino, DataDeposito, COD_SIT_ORIGEM, COD_SIT_DESTINO, DataHora, ID_CHEQUE, COD_ORI, COD_USU, "
            "COD_OPERACAO FROM LogCheque WHERE ID_CHEQUE = %1").arg(id));
        // Has to stop here on a wrong count, because log[0] is read below.
        ASSERT_EQ(log.size(), c.logs) << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM MOVCONTA")).toInt(), c.logs) << c.nome;
        if (c.logs) {
            const int op = 1;   // the log went with the cheque of the case before
            // A situation that did not change appears as both origin and destination: the case
            // that changes just the destination expects 1 and 1, the one that sets 3 expects 1 and
            // 3.
            EXPECT_EQ(log[0], QStringLiteral("%1|2024-03-10 00:00:00|1|%2|2024-03-10 09:30:00|%3|1|1|%4")
                                  .arg(c.destino ? QString::fromUtf8(c.destino) : QString(),
                                       QString::number(c.sit ? c.sit : 1), QString::number(id), QString::number(op)))
                << c.nome;
            // Both tables carry the same operation number, which links the log row to its account
            // row.
            EXPECT_EQ(texto(QStringLiteral("SELECT COD_OPERACAO || '|' || COD_USU FROM MOVCONTA")),
                      QStringLiteral("%1|1").arg(op));
        }
    }
}

TEST_F(ChequeTest, AChangeFromAnotherInstallationBetweenLoadAndSaveIsLoggedOnceAndRight)
{
    const int id = cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"),
                          QStringLiteral("000001"), QStringLiteral("100"), 1, QStringLiteral("Ana"));
    Connection outra(QStringLiteral("outra"));
    outra.setDatabaseFile(env.path(QStringLiteral("Cheques.her")));
    outra.setPassword(QString::fromLatin1(TestEnv::Senha));
    outra.open();
    struct Caso {
        const char* nome;
        int minhaSit;   // 0: this form changes only the value
    };
    const Caso casos[] = {
        {"só o valor", 0},
        {"situação", 4},
    };
    for (const Caso& c : casos) {
        env.exec(QStringLiteral("UPDATE Cheque SET cod_sit = 1, Destino = '', Valor = 100"));
        env.exec(QStringLiteral("DELETE FROM LogCheque"));
        env.dialogs.messages.clear();
        env.dialogs.answer(Dlg::Yes);
        TFrCheque& f = form();
        f.IDCheque = QString::number(id);
        bool aberto = false;
        QString valorMostrado, destinoMostrado;
        int sitMostrada = 0;
        abre(QStringLiteral("Deposito"), 2, [&](TFrCheque& g) {
            // the other installation deposits the cheque and logs it
            Query u(QStringLiteral("UPDATE Cheque SET cod_sit = 2, Destino = 'Depósito' WHERE id = :id"), &outra);
            u.setParam(QStringLiteral("id"), id);
            u.exec();
            Query l(QStringLiteral("INSERT INTO LogCheque (ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO, COD_OPERACAO) "
                                   "VALUES (:id, 1, 2, 50)"), &outra);
            l.setParam(QStringLiteral("id"), id);
            l.exec();
            if (c.minhaSit)
                DM->QrCheque.setField(QStringLiteral("cod_sit"), c.minhaSit);
            poe(ed(g, "DBEdValor"), QStringLiteral("130"));
            Drive::click(bu(g, "BuOK"));
            aberto = g.isVisible();
            valorMostrado = ed(g, "DBEdValor")->text();
            destinoMostrado = ed(g, "DBEdDestino")->text();
            sitMostrada = child<ValueCombo>(&g, "DBLookupComboBox1")->value().toInt();
        });
        // nothing of this form is written: no log row, the deposit stays whole
        EXPECT_EQ(env.dialogs.texts(), (QStringList{QStringLiteral("Confirma a alteração?"), TFrCheque::MsgChequeAlterado}))
            << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM LogCheque WHERE COD_OPERACAO IS NOT 50")).toInt(), 0)
            << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM LogCheque WHERE COD_OPERACAO = 50")).toInt(), 1);
        EXPECT_EQ(linhas(QStringLiteral("SELECT cod_sit, Destino, Valor FROM Cheque")),
                  QStringList{QStringLiteral("2|Depósito|100")})
            << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM MOVCONTA")).toInt(), 0) << c.nome;
        // the form stays open on the cheque as it is now
        EXPECT_TRUE(aberto) << c.nome;
        EXPECT_EQ(valorMostrado, QStringLiteral("100,00")) << c.nome;
        EXPECT_EQ(destinoMostrado, QStringLiteral("Depósito")) << c.nome;
        EXPECT_EQ(sitMostrada, 2) << c.nome;
    }
    outra.close();
}

TEST_F(ChequeTest, ADeleteOfAChequeAnotherInstallationChangedSinceItWasLoadedDeletesNothing)
{
    const int id = cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"),
                          QStringLiteral("000001"), QStringLiteral("100"), 1, QStringLiteral("Ana"));
    env.exec(QStringLiteral("INSERT INTO LogCheque (ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO) VALUES (%1, 1, 2)").arg(id));
    Connection outra(QStringLiteral("outra"));
    outra.setDatabaseFile(env.path(QStringLiteral("Cheques.her")));
    outra.setPassword(QString::fromLatin1(TestEnv::Senha));
    outra.open();
    env.dialogs.answer(Dlg::Yes);
    TFrCheque& f = form();
    f.IDCheque = QString::number(id);
    bool aberto = false;
    QString destinoMostrado;
    abre(QStringLiteral("Deposito"), 2, [&](TFrCheque& g) {
        Query(QStringLiteral("UPDATE Cheque SET Destino = 'Depósito'"), &outra).exec();
        Drive::click(bu(g, "BuExcluir"));
        aberto = g.isVisible();
        destinoMostrado = ed(g, "DBEdDestino")->text();
    });
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{QStringLiteral("Confirma a exclusão do registro?"), TFrCheque::MsgChequeAlteradoExclusao}));
    // the cheque and its log stay; the form shows it as it is now
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cheque, Destino FROM Cheque")), QStringList{QStringLiteral("000001|Depósito")});
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM LogCheque")).toInt(), 1);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(destinoMostrado, QStringLiteral("Depósito"));
    outra.close();
}

TEST_F(ChequeTest, ACpfOrCnpjTheFormFilledIsStoredAtOkAsItsExitWouldStoreIt)
{
    struct Caso {
        const char* nome;
        const char* caixa;    // MeCPF or MeCNPJ
        const char* texto;    // put in the box without passing through it
        const char* gravado;  // CPF|CNPJ stored ("" nothing saved)
        const char* caixaMostrada;
    };
    const Caso casos[] = {
        {"CNPJ válido", "MeCNPJ", "11.222.333/0001-81", "-|11.222.333/0001-81", nullptr},
        {"CPF válido", "MeCPF", "111.444.777-35", "111.444.777-35|-", nullptr},
        {"CNPJ inválido", "MeCNPJ", "11.222.333/0001-82", "", "CNPJ inválido"},
        {"CPF pela metade", "MeCPF", "111.444", "", "CPF inválido"},
    };
    for (const Caso& c : casos) {
        env.exec(QStringLiteral("DELETE FROM Cheque"));
        env.dialogs.messages.clear();
        env.dialogs.answer(Dlg::No);
        QString foco;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
            dados(f, QStringLiteral("100"), QStringLiteral("Ana"), QStringLiteral("20/03/2024"));
            me(f, c.caixa)->setEditText(QString::fromLatin1(c.texto));
            Drive::click(bu(f, "BuOK"));
            QCoreApplication::processEvents();
            QWidget* w = QApplication::focusWidget();
            foco = w ? w->objectName() : QString();
        });
        if (!c.caixaMostrada) {
            EXPECT_EQ(linhas(QStringLiteral("SELECT CPF, CNPJ FROM Cheque")), QStringList{QString::fromLatin1(c.gravado)})
                << c.nome;
            // no box of its own: the account holder has no client, so the form offers one
            EXPECT_EQ(env.dialogs.texts(),
                      (QStringList{QStringLiteral("Cadastrar um novo Cliente para esse correntista"),
                                   TFrCheque::MsgMaisCheques}))
                << c.nome;
        } else {
            EXPECT_EQ(cheques(), 0) << c.nome;
            EXPECT_EQ(env.dialogs.texts(), QStringList{QString::fromUtf8(c.caixaMostrada)}) << c.nome;
            EXPECT_EQ(foco, QString::fromLatin1(c.caixa)) << c.nome;
        }
    }
}

TEST_F(ChequeTest, AValueBeyondWhatARowHoldsIsRefusedWithABoxAndNothingSaved)
{
    for (const char* v : {"100.000.000.000,00", "9999999999999999", "922337203685477,58"}) {
        env.exec(QStringLiteral("DELETE FROM Cheque"));
        env.dialogs.messages.clear();
        env.dialogs.answer(Dlg::No);
        QString mostrado;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
            dados(f, QString::fromLatin1(v), QStringLiteral("Ana"), QStringLiteral("20/03/2024"));
            mostrado = ed(f, "DBEdValor")->text();
            Drive::click(bu(f, "BuOK"));
        });
        ASSERT_FALSE(env.dialogs.texts().isEmpty()) << v;
        EXPECT_TRUE(env.dialogs.texts().first().contains(QStringLiteral("passa do limite")) ||
                    env.dialogs.texts().first().contains(QStringLiteral("não é um valor válido")))
            << env.dialogs.texts().first().toStdString();
        EXPECT_NE(mostrado, QString::fromLatin1(v)) << v;   // the box is shown its old value again
        // the cheque saved, if at all, carries no wrapped value
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cheque WHERE abs(Valor) >= 100000000000")).toInt(), 0) << v;
    }
}

TEST_F(ChequeTest, TwoInstallationsSavingTheSameNewChequeCreateItOnce)
{
    Connection outra(QStringLiteral("outra"));
    outra.setDatabaseFile(env.path(QStringLiteral("Cheques.her")));
    outra.setPassword(QString::fromLatin1(TestEnv::Senha));
    outra.open();
    bool inserindo = false;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
        dados(f, QStringLiteral("100"), QStringLiteral("Ana"), QStringLiteral("20/03/2024"));
        // Stores a cheque with the same bank, agency, account and number after the form found none
        // and began its own. The check made on leaving the number is out of date by now, so the
        // save has to notice it.
        Query q(QStringLiteral("INSERT INTO Cheque (Banco, Agencia, Conta, Cheque, Valor, cod_sit) "
                               "VALUES ('001', '10', 'A', '000001', 90, 1)"), &outra);
        q.exec();
        Drive::click(bu(f, "BuOK"));
        inserindo = DM->QrCheque.state() == TableRecord::State::Insert;
    });
    EXPECT_EQ(cheques(), 1);
    // The first one stored wins, and its 90 is not overwritten with this form's 100.
    EXPECT_EQ(texto(QStringLiteral("SELECT Valor FROM Cheque")), QStringLiteral("90"));
    EXPECT_EQ(env.dialogs.texts(), QStringList{TFrCheque::MsgChequeExiste});
    // The entry stays on screen as a new record, so the user does not lose what was typed.
    EXPECT_TRUE(inserindo);
    outra.close();
}

// ------------------------------------------------------------------ limits

class LimitesTest : public ChequeTest {
protected:
    void SetUp() override
    {
        // Goes first, because the lines below need DM and the clients it creates.
        ChequeTest::SetUp();
        config(QStringLiteral("UsarLimite = 1"));
        // Client 1 alone gets a limit, a round amount against which the tests place their cheques.
        env.exec(QStringLiteral("UPDATE Cliente SET LIMITE = 1000 WHERE cod_cli = 1"));
    }
    // a new cheque of client 1 with that value; the boxes shown
    void novo(const QString& v, const QString& num = QStringLiteral("000009"))
    {
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            cliente(f, QStringLiteral("1"));
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), num);
            dados(f, v, QStringLiteral("Ana"), QStringLiteral("20/03/2024"));
            Drive::click(bu(f, "BuOK"));
            // Copied before the form closes: the state of the shared record and the page in front
            // belong to this moment, right after OK.
            inserindo = DM->QrCheque.state() == TableRecord::State::Insert;
            pagina = child<QTabWidget>(&f, "PcListaCheques")->currentWidget()->objectName();
            listaCheques = f.listaCheques().rowCount();
        });
    }
    // What the latest call of novo saw; the next call overwrites it.
    bool inserindo = false;
    QString pagina;
    int listaCheques = 0;
};

TEST_F(LimitesTest, AChequeMayUseTheBalanceExactlyAndNotOneCentMore)
{
    // 700 of the 1000 are in use, which leaves 300. The 5000 below would exceed the limit by far
    // if that situation counted.
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("700"));
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000002"),
           QStringLiteral("5000"), 2);   // Recebido does not count
    env.dialogs.answer(Dlg::No);
    // 700 + 300.01 is one cent above 1000 and is refused, with the page of the limits brought to
    // the front so that the user sees why.
    novo(QStringLiteral("300,01"));
    EXPECT_EQ(cheques(), 2);
    EXPECT_EQ(env.dialogs.texts(), QStringList{LimiteCliente::MsgUltrapassa});
    EXPECT_TRUE(inserindo);   // still on screen, unsaved
    EXPECT_EQ(pagina, QStringLiteral("TsLimites"));
    EXPECT_EQ(listaCheques, 2);   // the lists were not refreshed

    env.dialogs.messages.clear();
    env.dialogs.answer(Dlg::No);
    // 700 + 300 is exactly 1000 and passes. The same number can be used again because the refused
    // cheque was not stored.
    novo(QStringLiteral("300"));
    EXPECT_EQ(cheques(), 3);
    // the refresh after the save finds the limit used up
    EXPECT_EQ(env.dialogs.texts(), (QStringList{LimiteCliente::MsgEstourou, TFrCheque::MsgMaisCheques}));
}

TEST_F(LimitesTest, AnExhaustedLimitIsShownAndNoNewChequeIsBegunButOldOnesLoad)
{
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("1000"));
    QString usado, saldo, limite, foco;
    // Start values against the expectation again, so that each of them has to be set by the
    // script.
    bool novoComecado = true, velhoCarregado = false, temLimite = true;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        cliente(f, QStringLiteral("1"));
        temLimite = f.vClienteTemLimite;
        limite = ed(f, "EdLimiteCliente")->text();
        usado = ed(f, "EdLimiteUsado")->text();
        saldo = ed(f, "EdLimiteSaldo")->text();
        // 000002 is not stored, so a new record would be begun here. With no balance left it is
        // refused, and the focus goes back to the account.
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000002"));
        Drive::settle();
        novoComecado = DM->QrCheque.isEditing();
        foco = QApplication::focusWidget()->objectName();
        // The same account with a stored number: an exhausted limit must not keep the user from
        // opening and changing an old cheque.
        poe(ed(f, "EdnumChq"), QStringLiteral("000001"));
        Drive::focus(ed(f, "DBEdValor"));
        velhoCarregado = DM->QrCheque.state() == TableRecord::State::Edit;
    });
    EXPECT_FALSE(temLimite);
    EXPECT_EQ(limite, QStringLiteral("1.000,00"));
    EXPECT_EQ(usado, QStringLiteral("1.000,00"));
    EXPECT_EQ(saldo, QStringLiteral("0,00"));
    EXPECT_FALSE(novoComecado);
    EXPECT_EQ(foco, QStringLiteral("EdConta"));
    EXPECT_TRUE(velhoCarregado);
    // the refresh at the client's exit, then at the number's lookups of the existing cheque, and the refusal
    EXPECT_EQ(env.dialogs.texts().first(), LimiteCliente::MsgEstourou);
    // Searched among all the boxes, not at a fixed place, because refreshing the limits can show
    // its own box more than once.
    EXPECT_TRUE(env.dialogs.sawText(LimiteCliente::MsgSemLimite));
}

TEST_F(LimitesTest, WithoutALimitOrWithLimitsOffNothingIsRefusedAndThePageFollows)
{
    // Far above the limit of 1000 in the last case, and above a limit of 0 as well if zero were
    // taken as an amount.
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("5000"));
    struct Caso {
        const char* nome;
        int usar;
        const char* limite;
        bool pagina;
    };
    // A limit of 0 and a missing one both mean that the client has none. The page depends on the
    // setting UsarLimite, not on whether this client has a limit.
    const Caso casos[] = {
        {"limite zero", 1, "0", true},
        {"sem limite", 1, "NULL", true},
        {"desligado", 0, "1000", false},
    };
    for (const Caso& c : casos) {
        config(QStringLiteral("UsarLimite = %1").arg(c.usar));
        env.exec(QStringLiteral("UPDATE Cliente SET LIMITE = %1 WHERE cod_cli = 1").arg(QString::fromLatin1(c.limite)));
        // Removes the cheque saved by the case before but keeps the seeded 000001, so the count
        // ends at two each time.
        env.exec(QStringLiteral("DELETE FROM Cheque WHERE Cheque <> '000001'"));
        env.dialogs.messages.clear();
        env.dialogs.answer(Dlg::No);
        bool paginaVisivel = false;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            cliente(f, QStringLiteral("1"));
            QTabWidget* t = child<QTabWidget>(&f, "PcListaCheques");
            paginaVisivel = t->isTabVisible(t->indexOf(child<QWidget>(&f, "TsLimites")));
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000002"));
            dados(f, QStringLiteral("9999"), QStringLiteral("Ana"), QStringLiteral("20/03/2024"));
            Drive::click(bu(f, "BuOK"));
        });
        EXPECT_EQ(paginaVisivel, c.pagina) << c.nome;
        EXPECT_EQ(cheques(), 2) << c.nome;
        // The question after the save is the one box allowed; a warning about limits would appear
        // in this list.
        EXPECT_EQ(env.dialogs.texts(), QStringList{TFrCheque::MsgMaisCheques}) << c.nome;
    }
}

TEST_F(LimitesTest, TheLimitIsCheckedForTheClientTheSaveWrites)
{
    // client 1 is looked up, then the field is emptied or set to "00": the new
    // cheque still carries client 1, and his limit still holds
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("900"));
    for (const char* depois : {"", "00"}) {
        env.dialogs.messages.clear();
        bool inserindo2 = false;
        int cli = 0;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            cliente(f, QStringLiteral("1"));
            // the client code entered again and left with another text; Cliente stays
            f.QuemChamou = QStringLiteral("Menu");
            poe(ed(f, "EdCodCli"), QString::fromLatin1(depois));
            Drive::focus(ed(f, "EdBan"));
            // Another account and an unknown number, so that a new record is begun instead of the
            // stored cheque being loaded.
            conta(f, QStringLiteral("341"), QStringLiteral("20"), QStringLiteral("B"), QStringLiteral("000005"));
            // Taken from the record and not from the field, which is empty or "00" by now: the
            // record holds the client that the save will write.
            cli = DM->QrCheque.field(QStringLiteral("cod_cli")).asInteger();
            dados(f, QStringLiteral("200"), QStringLiteral("Ana"), QStringLiteral("20/03/2024"));
            Drive::click(bu(f, "BuOK"));
            inserindo2 = DM->QrCheque.state() == TableRecord::State::Insert;
        });
        EXPECT_EQ(cli, 1) << depois;
        EXPECT_EQ(cheques(), 1) << depois;
        EXPECT_TRUE(inserindo2) << depois;
        EXPECT_EQ(env.dialogs.texts(), QStringList{LimiteCliente::MsgUltrapassa}) << depois;
    }
}

TEST_F(LimitesTest, TheLimitsOfAChangedChequeAreRefreshedAfterItsSave)
{
    const int id = cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"),
                          QStringLiteral("000001"), QStringLiteral("400"), 1, QStringLiteral("Ana"));
    QString usado;
    env.dialogs.answer(Dlg::Yes);   // alteração
    env.dialogs.answer(Dlg::Yes);   // more titles: the focus goes to the number, the client stays
    TFrCheque& f = form();
    f.IDCheque = QString::number(id);
    // Opened with Tag 0, which leaves the form open after the change, so the refreshed limits can
    // be read once the save is done. With Tag 2 it would close.
    abre(QStringLiteral("Pesquisa"), 0, [&](TFrCheque& g) {
        EXPECT_EQ(ed(g, "EdLimiteUsado")->text(), QStringLiteral("400,00"));
        poe(ed(g, "DBEdValor"), QStringLiteral("650"));
        Drive::click(bu(g, "BuOK"));
        usado = ed(g, "EdLimiteUsado")->text();
    });
    EXPECT_EQ(texto(QStringLiteral("SELECT Valor FROM Cheque")), QStringLiteral("650"));
    EXPECT_EQ(env.dialogs.texts(), (QStringList{QStringLiteral("Confirma a alteração?"),
                                                QStringLiteral("Lançar mais títulos para esse cliente?")}));
    // The changed cheque counts with its new value alone: 650, not 400 + 650.
    EXPECT_EQ(usado, QStringLiteral("650,00"));
}

TEST_F(LimitesTest, SavingANewLimitNeedsTheRightAndAnAmount)
{
    struct Caso {
        const char* texto;
        bool direito;
        const char* gravado;
        const char* caixa;   // nullptr: none
    };
    // Zero is a valid limit; a negative amount or a text that is no amount is not. In the refused
    // cases 1000 must still be stored, the value set at the start of the round.
    const Caso casos[] = {
        {"1.500,00", true, "1500", nullptr},
        {"0", true, "0", nullptr},
        {"abc", true, "1000", "Informe o novo limite como um valor em reais maior ou igual a zero (por exemplo 1.500,00)."},
        {"-10", true, "1000", "Informe o novo limite como um valor em reais maior ou igual a zero (por exemplo 1.500,00)."},
        {"2000", false, "1000", "Seu usuário não tem permissão para alterar o limite do cliente."},
    };
    for (const Caso& c : casos) {
        env.exec(QStringLiteral("UPDATE Cliente SET LIMITE = 1000 WHERE cod_cli = 1"));
        // The right to change clients decides here, not one of the rights on cheques.
        DM->CLIA_USU = c.direito;
        env.dialogs.messages.clear();
        QString saldo;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            cliente(f, QStringLiteral("1"));
            // Set directly in the field after the lookup of the client, which would otherwise put
            // the stored limit over it.
            ed(f, "EdLimiteCliente")->setText(QString::fromLatin1(c.texto));
            Drive::click(bu(f, "BuSalvarLimite"));
            saldo = ed(f, "EdLimiteSaldo")->text();
        });
        EXPECT_EQ(texto(QStringLiteral("SELECT LIMITE FROM Cliente WHERE cod_cli = 1")), QString::fromLatin1(c.gravado))
            << c.texto;
        if (c.caixa)
            EXPECT_EQ(env.dialogs.texts(), QStringList{QString::fromUtf8(c.caixa)}) << c.texto;
        else
            EXPECT_TRUE(env.dialogs.messages.empty()) << c.texto;
    }
}

} // namespace

namespace {

TEST_F(LimitesTest, ALimitAnotherInstallationChangedSinceItWasShownIsNotWrittenOver)
{
    Connection outra(QStringLiteral("outra"));
    outra.setDatabaseFile(env.path(QStringLiteral("Cheques.her")));
    outra.setPassword(QString::fromLatin1(TestEnv::Senha));
    outra.open();
    QString mostrado;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        cliente(f, QStringLiteral("1"));
        Query(QStringLiteral("UPDATE Cliente SET LIMITE = 3000 WHERE cod_cli = 1"), &outra).exec();
        ed(f, "EdLimiteCliente")->setText(QStringLiteral("1.500,00"));
        Drive::click(bu(f, "BuSalvarLimite"));
        mostrado = ed(f, "EdLimiteCliente")->text();
    });
    EXPECT_EQ(env.dialogs.texts(), QStringList{TFrCheque::MsgLimiteAlterado});
    EXPECT_EQ(texto(QStringLiteral("SELECT LIMITE FROM Cliente WHERE cod_cli = 1")), QStringLiteral("3000"));
    EXPECT_EQ(mostrado, QStringLiteral("3.000,00"));
    outra.close();
}

} // namespace

namespace {

// ------------------------------------------------------------------ the offer of a new client

TEST_F(ChequeTest, TheFirstChequeOfAnAccountWithoutClientOffersANewClientOnce)
{
    struct Caso {
        const char* nome;
        bool direito;
        int resposta;
        bool perguntou;
        const char* cliNovo;   // the cheque's client afterwards
    };
    const Caso casos[] = {
        {"sim", true, Dlg::Yes, true, "3"},
        {"não", true, Dlg::No, true, "-"},
        {"sem direito", false, Dlg::Yes, false, "-"},
    };
    for (const Caso& c : casos) {
        env.exec(QStringLiteral("DELETE FROM Cheque"));
        // Brings the table back to two clients, so that the new one gets code 3 again.
        env.exec(QStringLiteral("DELETE FROM Cliente WHERE cod_cli > 2"));
        DM->CLII_USU = c.direito;
        env.dialogs.messages.clear();
        // Answers are used up in the order they are queued. One for a question that does not come
        // would be given to the next box and shift the rest.
        if (c.perguntou)
            env.dialogs.answer(c.resposta);
        env.dialogs.answer(Dlg::Yes);   // more cheques of the account
        env.dialogs.answer(Dlg::No);    // second cheque: no more
        QString cliCampo, nomeCampo;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            // Without a client code, since the offer concerns an account that belongs to no client
            // yet.
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
            dados(f, QStringLiteral("100"), QStringLiteral("Rui Prado"), QStringLiteral("20/03/2024"));
            Drive::click(bu(f, "BuOK"));
            // Read after the save but before the second cheque: the new client has to be on screen
            // already.
            cliCampo = ed(f, "EdCodCli")->text();
            nomeCampo = ed(f, "EdNomeCli")->text();
            // the second cheque of the account: no offer
            poe(ed(f, "EdnumChq"), QStringLiteral("000002"));
            dados(f, QStringLiteral("50"), QString(), QStringLiteral("21/03/2024"));
            Drive::click(bu(f, "BuOK"));
        });
        const QString pergunta = QStringLiteral("Cadastrar um novo Cliente para esse correntista");
        // Counted over both cheques of the account: a second offer would make it 2.
        EXPECT_EQ(env.dialogs.countText(pergunta), c.perguntou ? 1 : 0) << c.nome;
        if (c.perguntou) {
            // The offer is the first box of the showing and comes before the question about more
            // cheques.
            EXPECT_EQ(env.dialogs.messages.front().caption, QStringLiteral("Cliente"));
            EXPECT_EQ(env.dialogs.messages.front().buttons, Dlg::Yes | Dlg::No);
        }
        // The first cheque itself gets the new client, not just the ones typed after it. When
        // refused or not offered, it stays without one.
        EXPECT_EQ(texto(QStringLiteral("SELECT cod_cli FROM Cheque WHERE Cheque = '000001'")),
                  QString::fromLatin1(c.cliNovo))
            << c.nome;
        if (c.resposta == Dlg::Yes && c.direito) {
            EXPECT_EQ(texto(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = 3")), QStringLiteral("Rui Prado"));
            EXPECT_EQ(cliCampo, QStringLiteral("3"));
            EXPECT_EQ(nomeCampo, QStringLiteral("Rui Prado"));
        } else {
            EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cliente")).toInt(), 2) << c.nome;
        }
        EXPECT_EQ(cheques(), 2) << c.nome;
    }
}

// ------------------------------------------------------------------ delete, cancel, F2, the list

TEST_F(ChequeTest, DeleteAfterYesCancelDropsTheChangesAndF2GoesToTheClient)
{
    // The first cheque is the one to delete. The second, in situation 3, counts as returned and
    // causes the warning as soon as the client is entered.
    const int id = cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"),
                          QStringLiteral("000001"), QStringLiteral("100"), 1, QStringLiteral("Ana"));
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000002"),
           QStringLiteral("70"), 3, QStringLiteral("Ana"));
    // A log row for the cheque to be deleted, to show that deleting takes it along.
    env.exec(QStringLiteral("INSERT INTO LogCheque (ID_CHEQUE, COD_SIT_ORIGEM, COD_SIT_DESTINO) VALUES (%1, 1, 2)").arg(id));
    // Queued in the order the boxes appear; the warning takes an answer too.
    env.dialogs.answer(Dlg::Ok);     // the returned cheque's warning
    env.dialogs.answer(Dlg::No);     // delete? no
    env.dialogs.answer(Dlg::Yes);    // delete? yes
    QString focoNao, focoF2, situacoes;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        cliente(f, QStringLiteral("1"));
        QStringList s;
        // Turns the summary into one text such as "Devolvido=1", in the order of the list, so a
        // change of sorting would show as well.
        for (int r = 0; r < f.listaSituacao().rowCount(); ++r)
            s << f.listaSituacao().field(r, QStringLiteral("DESC_SIT")).asString() + QLatin1Char('=') +
                     f.listaSituacao().field(r, QStringLiteral("NCheques")).asString();
        situacoes = s.join(QLatin1Char(','));
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
        poe(ed(f, "DBEdValor"), QStringLiteral("999"));
        // Answered with No, so the cheque stays, and the focus lands on the cancel button.
        Drive::click(bu(f, "BuExcluir"));
        focoNao = QApplication::focusWidget()->objectName();
        Drive::click(bu(f, "BuCancelar"));   // the change of value is dropped
        // The cancel closed the record, so the cheque has to be looked up again before it can be
        // deleted.
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
        Drive::click(bu(f, "BuExcluir"));
        Drive::key(ed(f, "EdnumChq"), Qt::Key_F2);
        focoF2 = QApplication::focusWidget()->objectName();
    });
    EXPECT_EQ(situacoes, QStringLiteral("Devolvido=1,Pendente=1"));
    EXPECT_EQ(focoNao, QStringLiteral("BuCancelar"));
    EXPECT_EQ(focoF2, QStringLiteral("EdCodCli"));
    EXPECT_EQ(cheques(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM LogCheque")).toInt(), 0);   // gone with the cheque
    // Exactly these three boxes: cancelling the changed value asks nothing, and looking the cheque
    // up again does not repeat the warning.
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{QStringLiteral("Essa pessoa tem \r\n1 cheque devolvido\r\nno valor de R$ 70,00"),
                           QStringLiteral("Confirma a exclusão do registro?"),
                           QStringLiteral("Confirma a exclusão do registro?")}));
}

TEST_F(ChequeTest, ADoubleClickOnTheListLoadsThatCheque)
{
    cheque(QStringLiteral("1"), QStringLiteral("341"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("100"), 1, QStringLiteral("Ana"));
    QString banco, num, valorMostrado;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        cliente(f, QStringLiteral("1"));
        // Calls the handler itself without a mouse event; the list has a single row, so there is
        // no doubt which cheque is meant.
        f.DBGrid1DblClick();
        banco = ed(f, "EdBan")->text();
        num = ed(f, "EdnumChq")->text();
        valorMostrado = ed(f, "DBEdValor")->text();
    });
    EXPECT_EQ(banco, QStringLiteral("341"));
    EXPECT_EQ(num, QStringLiteral("000001"));
    EXPECT_EQ(valorMostrado, QStringLiteral("100,00"));
}

// ------------------------------------------------------------------ CPF and CNPJ

TEST_F(ChequeTest, CpfAndCnpjFieldsTable)
{
    // A returned cheque whose holder has both numbers but no client. It lies in another account
    // than the one typed below, so what finds it is the CPF or the CNPJ, not the account.
    cheque(QString(), QStringLiteral("001"), QStringLiteral("99"), QStringLiteral("Z"), QStringLiteral("000009"),
           QStringLiteral("40"), 3, QStringLiteral("X"), QStringLiteral("111.444.777-35"), QStringLiteral("11.222.333/0001-81"));
    struct Caso {
        const char* campo;
        const char* texto;
        const char* gravado;   // the record's column after leaving
        const char* caixa;     // nullptr: none
    };
    // A valid number is stored and then searched for returned cheques. An empty field is allowed
    // and stores NULL, while a half-filled one counts as wrong, not as empty. A refused number
    // does not get into the record.
    const Caso casos[] = {
        {"MeCPF", "111.444.777-35", "111.444.777-35", "Essa pessoa tem \r\n1 cheque devolvido\r\nno valor de R$ 40,00"},
        {"MeCPF", "111.444.777-36", "-", "CPF inválido"},
        {"MeCPF", "", "-", nullptr},
        {"MeCNPJ", "11.222.333/0001-81", "11.222.333/0001-81",
         "Essa pessoa tem \r\n1 cheque devolvido\r\nno valor de R$ 40,00"},
        {"MeCNPJ", "11.222.3", "-", "CNPJ inválido"},   // half filled
        {"MeCNPJ", "11.222.333/0001-82", "-", "CNPJ inválido"},
    };
    for (const Caso& c : casos) {
        env.dialogs.messages.clear();
        QString gravado, foco;
        abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
            // Begins a record first, because the number is stored in one on leaving the field.
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
            poe(me(f, c.campo), QString::fromLatin1(c.texto));
            Drive::focus(ed(f, "DBEdDestino"));
            Drive::settle();
            foco = QApplication::focusWidget()->objectName();
            // Reads the column that belongs to the field under test and shows NULL as "-", so that
            // it differs from an empty text.
            const Field v = DM->QrCheque.field(QLatin1String(c.campo) == QLatin1String("MeCPF") ? QStringLiteral("CPF")
                                                                                                : QStringLiteral("CNPJ"));
            gravado = v.isNull() ? QStringLiteral("-") : v.asString();
        });
        EXPECT_EQ(gravado, QString::fromLatin1(c.gravado)) << c.campo << c.texto;
        if (c.caixa) {
            EXPECT_EQ(env.dialogs.texts(), QStringList{QString::fromUtf8(c.caixa)}) << c.campo << c.texto;
        } else {
            EXPECT_TRUE(env.dialogs.messages.empty());
        }
        // Just the refusals end with this word. They must bring the focus back to the field, while
        // the warning about returned cheques is no error and is not checked for that.
        if (QString::fromUtf8(c.caixa ? c.caixa : "").endsWith(QStringLiteral("inválido"))) {
            EXPECT_EQ(env.dialogs.last().icon, Dlg::Critical);
            EXPECT_EQ(foco, QString::fromLatin1(c.campo));
        }
    }
}

// ------------------------------------------------------------------ the CMC-7 band

TEST_F(ChequeTest, TheBandOfAReadingGoesOnlyToItsOwnCheque)
{
    cheque(QStringLiteral("1"), QStringLiteral("341"), QStringLiteral("0001"), QStringLiteral("12345"),
           QStringLiteral("000777"), QStringLiteral("10"), 1, QStringLiteral("Ana"));
    BandaCMC7::CamposCMC7 b;
    // The parts below are cut from this text: 341, 0001 and 7, then 018, 000777 and 5, then 8 and,
    // at the end, 1. The account is not; it is set to match the stored cheque.
    b.FCMC7 = QStringLiteral("<34100017<0180007775>812345678901:");
    b.FBanco = QStringLiteral("341");
    b.FAgencia = QStringLiteral("0001");
    b.FConta = QStringLiteral("12345");
    b.FNumero = QStringLiteral("000777");
    b.FComp = QStringLiteral("018");
    b.FTipificacao = QLatin1Char('5');
    b.FDvCCT = QLatin1Char('7');
    b.FDvBcoAg = QLatin1Char('8');
    b.FDvCMC7 = QLatin1Char('1');
    // The first two answers belong to the change of the stored cheque, the third to the new one
    // typed after it.
    env.dialogs.answer(Dlg::Yes);   // alteração
    env.dialogs.answer(Dlg::No);    // more titles
    env.dialogs.answer(Dlg::No);    // more cheques
    QString bandaDepois;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        // Applying the reading finds the stored cheque and opens it for editing, so the band goes
        // into an existing row.
        f.aplicarLeitura(b);
        EXPECT_EQ(DM->QrCheque.state(), TableRecord::State::Edit);
        EXPECT_EQ(DM->QrCheque.field(QStringLiteral("FCMC7")).asString(), b.FCMC7);
        Drive::click(bu(f, "BuOK"));
        // a cheque typed afterwards gets no band
        conta(f, QStringLiteral("341"), QStringLiteral("0001"), QStringLiteral("12345"), QStringLiteral("000778"));
        // Read before the second cheque is saved: the band must be gone when its record is begun,
        // or it would be saved with the wrong cheque.
        bandaDepois = f.FCMC7;
        dados(f, QStringLiteral("20"), QStringLiteral("Ana"), QStringLiteral("20/03/2024"));
        Drive::click(bu(f, "BuOK"));
    });
    // Read from the database, since a band left in the record by mistake would show in the second
    // row.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cheque, FCMC7, FComp, FTipificacao, FDvCCT, FDvBcoAg, FDvCMC7 FROM Cheque "
                                    "ORDER BY Cheque")),
              (QStringList{QStringLiteral("000777|<34100017<0180007775>812345678901:|018|5|7|8|1"),
                           QStringLiteral("000778|-|-|-|-|-|-")}));
    EXPECT_TRUE(bandaDepois.isEmpty());
}

// ------------------------------------------------------------------ interest

TEST_F(ChequeTest, TheInterestWrapperOnAFormNeverShownAndWithCollectionOff)
{
    config(QStringLiteral("PercJuroMes = 5"));
    const int id = cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"),
                          QStringLiteral("000001"), QStringLiteral("1000"), 1, QStringLiteral("Ana"));
    // Gives the cheque a fine and a fee of its own but a rate of zero, the case in which the
    // default rate steps in.
    env.exec(QStringLiteral("UPDATE Cheque SET percJuro = 0, PercMulta = 2, ValorTaxa = 3.5, Operador = 1"));
    // A separate record on the same row instead of DM->QrCheque: the calculation works on the
    // record it is given. It must be in edit state, because the results are written into it.
    TableRecord r(QStringLiteral("Cheque"), QStringLiteral("id"));
    r.open(QStringLiteral("WHERE id = :id"), {{QStringLiteral("id"), id}});
    r.edit();
    TFrCheque& f = form();   // created, never shown: the panel counts as visible
    f.CalcularJuro(r);
    EXPECT_EQ(r.field(QStringLiteral("percJuro")).asCurrency(), Currency(5));   // the default replaced the 0
    // From 01/03 to 01/04 are 31 days: 1000 x 5 % x 31 / 30, given as 51.66.
    EXPECT_EQ(r.field(QStringLiteral("ValorJuro")).asCurrency(), Currency::parse(QStringLiteral("51,66")));
    EXPECT_EQ(r.field(QStringLiteral("ValorFinal")).asCurrency(), Currency::parse(QStringLiteral("1075,16")));
    EXPECT_EQ(f.painel(1), QStringLiteral("Juro entre 01/03 e 01/04 ( 31 dias )  R$ 51,66"));
    EXPECT_EQ(f.painel(2), QStringLiteral("Final R$ 1.075,16"));
    EXPECT_EQ(r.state(), TableRecord::State::Edit);   // never posted
    // Drops the calculated values, so the row still has no interest when the second half begins.
    r.cancel();

    // shown once with collection off: nothing is written any more
    config(QStringLiteral("UsarCobranca = 0"));
    bool pagina = true;
    // This showing makes the form take over the new setting; it also hides the page of the day's
    // interest.
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& g) {
        QTabWidget* t = child<QTabWidget>(&g, "PcListaCheques");
        pagina = t->isTabVisible(t->indexOf(child<QWidget>(&g, "TsJuroDia")));
    });
    EXPECT_FALSE(pagina);
    r.edit();
    f.CalcularJuro(r);
    // Nothing was written, so the interest is still zero and the panel stays empty, although the
    // rate of 5 is still in the settings.
    EXPECT_EQ(r.field(QStringLiteral("ValorJuro")).asCurrency(), Currency());
    EXPECT_EQ(f.painel(1), QString());
    r.cancel();
}

TEST_F(ChequeTest, TodaysInterestListsTheClientsChequesEnteredToday)
{
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"),
           QStringLiteral("100"));
    cheque(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000002"),
           QStringLiteral("200"));
    // The last second of the day still counts as today, so comparing with midnight alone would
    // miss it. The final value is 100 + 1.
    env.exec(QStringLiteral("UPDATE Cheque SET DT_CADASTRO = '2024-03-10 23:59:59', ValorFinal = Valor + 1 WHERE Cheque = '000001'"));
    env.exec(QStringLiteral("UPDATE Cheque SET DT_CADASTRO = '2024-03-09 10:00:00' WHERE Cheque = '000002'"));
    int n = 0;
    QString total;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        cliente(f, QStringLiteral("1"));
        n = f.listaJuroHoje().rowCount();
        total = ed(f, "EdTotJuroFinal")->text();
    });
    EXPECT_EQ(n, 1);
    // The total adds the final values, 101, and not the face values, which would give 100.
    EXPECT_EQ(total, QStringLiteral("R$ 101,00"));
}

// ------------------------------------------------------------------ pictures

TEST_F(ChequeTest, ImagesSaveANewChequeOnlyAfterTheChecksOfOK)
{
    // Gives the pictures button a plain form to open. The registration is not taken back here,
    // which is why the first test asks isRegistered instead of expecting a fixed answer.
    Forms::registerClass(QStringLiteral("TFrImagem"), [] {
        auto* f = new Form;
        f->setObjectName(QStringLiteral("FrImagem"));
        return f;
    });
    int tagImagem = 0;
    QString tituloImagem;
    bool habilitado = false;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
        habilitado = bu(f, "BuImagens")->isEnabled();
        // No client and no name, so the holder is missing and the save must be refused.
        dados(f, QStringLiteral("100"), QString(), QStringLiteral("20/03/2024"));
        Drive::click(bu(f, "BuImagens"));   // no account holder name: refused, nothing saved, no picture form
        EXPECT_EQ(cheques(), 0);
        // Queued after the refused click, since that one opens no form and would leave the script
        // waiting.
        forms.then([&](Form& img) {
            tagImagem = img.Tag;
            tituloImagem = img.windowTitle();
        });
        poe(ed(f, "EdCorrentista"), QStringLiteral("Ana"));
        Drive::click(bu(f, "BuImagens"));
        EXPECT_EQ(cheques(), 1);
        // The save turned the new record into a stored one that is being edited. A second insert
        // by the OK below would create the cheque twice.
        EXPECT_EQ(DM->QrCheque.state(), TableRecord::State::Edit);
        // Queued only now, because opening the pictures is expected to ask nothing.
        env.dialogs.answer(Dlg::Yes);   // Confirma a alteração?
        env.dialogs.answer(Dlg::No);    // more titles
        Drive::click(bu(f, "BuOK"));
    });
    EXPECT_TRUE(habilitado);
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCheque"), QStringLiteral("FrImagem")}));
    // The id of the cheque travels in the Tag of the pictures' form, so the cheque has to be
    // stored before it opens.
    EXPECT_EQ(tagImagem, valor(QStringLiteral("SELECT id FROM Cheque")).toInt());
    EXPECT_EQ(tituloImagem, QStringLiteral("Imagens do Cheque  000001"));
    // OK then takes the path of a changed cheque: no question about more cheques of the account
    EXPECT_EQ(env.dialogs.texts(), (QStringList{TFrCheque::MsgFaltaCorrentista, QStringLiteral("Confirma a alteração?"),
                                                QStringLiteral("Lançar mais títulos para esse cliente?")}));
    EXPECT_EQ(cheques(), 1);
}

} // namespace

namespace {

// ------------------------------------------------------------------ where OK goes after a new cheque

TEST_F(ChequeTest, AfterANewChequeTheTagDecidesWhereTheFormGoes)
{
    struct Caso {
        int tag;
        int resposta;
        const char* foco;   // nullptr: the form closed
    };
    // After No the Tag chooses between the client, the bank and closing the form. After Yes the
    // form stays with the account and waits for the next number.
    const Caso casos[] = {
        {0, Dlg::No, "EdCodCli"}, {3, Dlg::No, nullptr}, {1, Dlg::No, "EdBan"}, {2, Dlg::No, "EdBan"},
        {0, Dlg::Yes, "EdnumChq"},
    };
    // With that right the offer would be the first box and take the one answer queued per case.
    DM->CLII_USU = false;   // no offer of a new client for the account
    int n = 0;
    for (const Caso& c : casos) {
        env.dialogs.answer(c.resposta);
        QString foco;
        bool aberto = false;
        abre(QStringLiteral("Outro"), c.tag, [&](TFrCheque& f) {
            // Counts up to "000001", "000002" and so on. A repeated number would load the cheque
            // of the case before instead of beginning a new one.
            conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"),
                  QStringLiteral("%1").arg(++n, 6, 10, QLatin1Char('0')));
            dados(f, QStringLiteral("10"), QStringLiteral("Ana"), QStringLiteral("20/03/2024"));
            Drive::click(bu(f, "BuOK"));
            Drive::settle();
            aberto = f.isVisible();
            // After closing, the focus may be elsewhere or nowhere, so it is read just while the
            // form is open.
            foco = aberto && QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        });
        EXPECT_EQ(aberto, c.foco != nullptr) << c.tag;
        if (c.foco) {
            EXPECT_EQ(foco, QString::fromLatin1(c.foco)) << c.tag;
        }
        EXPECT_EQ(cheques(), n) << c.tag;
    }
}

// ------------------------------------------------------------------ the registers and the client lookup

TEST_F(ChequeTest, TheSituationAndOriginRegistersAndTheClientLookup)
{
    // The origin has to exist before the register can hand back its code 2.
    env.exec(QStringLiteral("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')"));
    env.exec(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (3, 'Zeca Prado')"));
    QString quemSit, quemOri, cli, nomeCli, foco;
    int sit = 0, ori = 0;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        // F3 in the client code: the lookup on the clients
        Drive::focus(ed(f, "EdCodCli"));
        // Queued before the key is pressed, because the lookup opens as a modal form while F3 is
        // handled. The search text is in lower case, although the name is stored with a capital.
        forms.then([](Form& p) {
            Drive::type(child<QLineEdit>(&p, "EdPesqNome"), QStringLiteral("zeca"));
            Drive::click(child<QPushButton>(&p, "BuOk"));
        });
        Drive::key(ed(f, "EdCodCli"), Qt::Key_F3);
        cli = ed(f, "EdCodCli")->text();
        nomeCli = ed(f, "EdNomeCli")->text();
        foco = QApplication::focusWidget()->objectName();
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
        forms.then([&](Form& r) {
            quemSit = r.QuemChamou;
            // Plays the choice in the register: the calling form takes this code over when the
            // register has closed.
            r.CodRetorno = QStringLiteral("3");
        });
        Drive::click(child<QWidget>(&f, "RzBitBtn1"));
        forms.then([&](Form& r) {
            quemOri = r.QuemChamou;
            r.CodRetorno = QStringLiteral("2");
        });
        Drive::click(child<QWidget>(&f, "BuCadastroOrigem"));
        // Checked in the record, since a code that appeared just in the combo would not be saved.
        sit = DM->QrCheque.field(QStringLiteral("cod_sit")).asInteger();
        ori = DM->QrCheque.field(QStringLiteral("COD_ORI")).asInteger();
    });
    EXPECT_EQ(forms.shown, (QStringList{QStringLiteral("FrCheque"), QStringLiteral("FrPesquisa"),
                                        QStringLiteral("FrCadSituacao"), QStringLiteral("FrCadOrigem")}));
    EXPECT_EQ(cli, QStringLiteral("3"));
    EXPECT_EQ(nomeCli, QStringLiteral("Zeca Prado"));
    EXPECT_EQ(foco, QStringLiteral("EdBan"));
    EXPECT_EQ(quemSit, QStringLiteral("FrCadSit"));
    EXPECT_EQ(quemOri, QStringLiteral("FrCadSit"));
    EXPECT_EQ(sit, 3);
    EXPECT_EQ(ori, 2);
}

TEST_F(ChequeTest, TheNextNewChequeTakesTheOriginOfTheLastOneSaved)
{
    env.exec(QStringLiteral("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')"));
    env.dialogs.answer(Dlg::No);
    int segunda = 0;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        EXPECT_EQ(f.origemNova(), 1);
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
        // Changes the origin of the first cheque alone; only saving it turns this into the origin
        // for the next one.
        DM->QrCheque.setField(QStringLiteral("COD_ORI"), 2);
        dados(f, QStringLiteral("10"), QStringLiteral("Ana"), QStringLiteral("20/03/2024"));
        Drive::click(bu(f, "BuOK"));
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000002"));
        // The second cheque is begun but not saved: the origin must be in place from the start.
        segunda = DM->QrCheque.field(QStringLiteral("COD_ORI")).asInteger();
    });
    EXPECT_EQ(segunda, 2);
}

// ------------------------------------------------------------------ a day whose midnight does not exist

TEST_F(ChequeTest, ANewChequeOnTheDayTheClocksSkipMidnight)
{
    FusoHorario fuso("America/Sao_Paulo");
    // the zone is in force: summer time (UTC-2) from that day's skipped midnight
    ASSERT_EQ(QDateTime(QDate(2018, 11, 4), QTime(12, 0)).offsetFromUtc(), -2 * 3600);
    ASSERT_EQ(QDateTime(QDate(2018, 11, 3), QTime(12, 0)).offsetFromUtc(), -3 * 3600);
    // The clock starts at another date for all tests and is moved here before the form is opened.
    relogio.set(QDate(2018, 11, 4), QTime(10, 0));
    config(QStringLiteral("PercJuroMes = 3"));
    env.dialogs.answer(Dlg::No);
    QString emissao, painel;
    abre(QStringLiteral("Menu"), 0, [&](TFrCheque& f) {
        conta(f, QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("000001"));
        emissao = me(f, "MeDtEmi")->editText();
        dados(f, QStringLiteral("1000"), QStringLiteral("Ana"), QStringLiteral("04/12/2018"));
        painel = f.painel(1);
        Drive::click(bu(f, "BuOK"));
    });
    EXPECT_EQ(emissao, QStringLiteral("04/11/2018"));
    // 30 calendar days at 3 % a month give 30.00. The first day has just 23 hours, so counting
    // elapsed time would find 29 full days and 29.00.
    EXPECT_EQ(painel, QStringLiteral("Juro entre 04/11 e 04/12 ( 30 dias )  R$ 30,00"));
    // The issue date is stored as 00:00:00 although the local clock skipped that time, so it must
    // not turn into 01:00 or the day before.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Emissao, Vencimento, ValorJuro FROM Cheque")),
              QStringList{QStringLiteral("2018-11-04 00:00:00|2018-12-04 00:00:00|30")});
}

} // namespace
