// The client limits over six clients: the rows for each threshold and name,
// the red rows, the sort, the client register and the cheque search opened
// from the list, the sheet.

#include "BancoAtualizado.h"
#include "FusoHorario.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "XlsxSheet.h"
#include "app/RegistroForms.h"
#include "base/Clock.h"
#include "base/db/MemTable.h"
#include "base/db/MemTableModel.h"
#include "base/ui/DbGrid.h"
#include "core/FormPesquisa.h"
#include "core/UnCliente.h"
#include "core/UnLimites.h"
#include "core/UnMenu.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using Drive::child;

namespace {

class LimitesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        RegistrarForms();
        // situations: 1 counts against the limit, 2 cleared, 3 returned, 90 no flag
        env.exec(QStringLiteral("INSERT INTO SitCheque (COD_SIT, DESC_SIT, IN_DEVOLVIDO, IN_LIMITE, IN_COMPENSADO) "
                                "VALUES (90, 'Parado', 0, 0, 0)"));
        env.exec(QStringLiteral(
            "INSERT INTO Cliente (cod_cli, nome, LIMITE, ID_CAT) VALUES "
            "(1, 'Ana Souza', 1000, 1), (2, 'Bruno Lima', 1000, 1), (3, 'Carla Dias', NULL, 1), "
            "(4, 'Davi Reis', 500.25, 1), (5, 'Elisa Prado', 1000, 1), (6, 'Fábio Melo', 0, 1)"));
        int id = 0;
        auto cheque = [&](int cli, const char* valor, int sit, const char* cadastro) {
            env.exec(QStringLiteral("INSERT INTO Cheque (id, cod_cli, Nome, Valor, Emissao, Vencimento, cod_sit, "
                                    "DT_CADASTRO) VALUES (%1, %2, 'Titular', %3, '2018-10-01 00:00:00', "
                                    "'2018-12-01 00:00:00', %4, '%5')")
                         .arg(++id).arg(cli).arg(QLatin1String(valor)).arg(sit).arg(QLatin1String(cadastro)));
        };
        cheque(1, "800", 1, "2018-11-04 00:00:00");   // a midnight summer time skipped
        cheque(1, "50", 3, "2018-11-05 00:00:00");
        cheque(1, "70", 2, "2018-11-06 00:00:00");
        cheque(2, "850.5", 1, "2018-10-01 00:00:00");
        cheque(2, "300", 1, "2018-10-02 00:00:00");
        cheque(3, "200", 1, "2018-10-03 00:00:00");
        cheque(5, "100", 90, "2018-10-04 00:00:00");
        cheque(6, "100", 1, "2018-10-05 00:00:00");
    }

    void abre(std::function<void(TFrLimites&)> script)
    {
        forms.then<TFrLimites>(std::move(script));
        Forms::showModal(Forms::get<TFrLimites>());
    }
    static void filtra(TFrLimites& f, const QString& nome, const QString& perc)
    {
        for (auto [n, t] : {std::pair{"EdNomeCliente", nome}, std::pair{"EdPercLimite", perc}}) {
            auto* ed = child<QLineEdit>(&f, n);
            Drive::focus(ed);
            ed->selectAll();
            Drive::key(ed, Qt::Key_Backspace);
            Drive::type(ed, t);
        }
        Drive::click(child<QPushButton>(&f, "BuLocalizar"));
    }
    static DbGrid* grade(TFrLimites& f) { return child<DbGrid>(&f, "DBGrid1"); }
    static QPushButton* botao(TFrLimites& f, const char* n) { return child<QPushButton>(&f, n); }
    // the shown text of a column in one row
    static QString celula(TFrLimites& f, int r, const QString& campo)
    {
        MemTableModel* m = grade(f)->memModel();
        return m->data(m->index(r, m->viewColumn(campo)), Qt::DisplayRole).toString();
    }
    static QStringList linha(TFrLimites& f, int r)
    {
        QStringList l;
        for (const char* c : {"NomeCliente", "NrdeCheques", "PrimeiroCheque", "UltimoCheque", "ValorTotalCheques",
                              "LimiteCliente", "TotalLimiteUsado", "SaldoLimite", "PercLimite", "TotalDevolvidos",
                              "TotalCompensados"})
            l << celula(f, r, QLatin1String(c));
        return l;
    }
    static QStringList nomes(TFrLimites& f)
    {
        QStringList l;
        for (int r = 0; r < f.CdListaCheques().rowCount(); ++r)
            l << f.CdListaCheques().value(r, QStringLiteral("NomeCliente")).toString();
        return l;
    }
    static int atual(TFrLimites& f) { return f.pesquisa().valorAtual(QStringLiteral("CodCliente")).toInt(); }
    static void titulo(TFrLimites& f, const QString& campo)
    {
        QHeaderView* h = grade(f)->horizontalHeader();
        const int c = grade(f)->memModel()->viewColumn(campo);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
    }
    static QVariant cor(TFrLimites& f, int r, const QString& campo)
    {
        MemTableModel* m = grade(f)->memModel();
        return m->data(m->index(r, m->viewColumn(campo)), Qt::ForegroundRole);
    }

    TestEnv env;
    ScriptedForms forms;
    FusoHorario fuso{"America/Sao_Paulo"};
    ScopedClock dia{QDate(2018, 11, 20), QTime(10, 0)};
};

const QStringList Todos = {"Ana Souza", "Bruno Lima", "Carla Dias", "Davi Reis", "Elisa Prado", "Fábio Melo"};

TEST_F(LimitesTest, EveryClientWithHisUseOfTheLimitTypedAsMoneyDatesAndPercent)
{
    abre([&](TFrLimites& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Atualizar Limites"));
        EXPECT_TRUE(botao(f, "BuLocalizar")->hasFocus());
        ASSERT_EQ(nomes(f), Todos);
        // the first used limit is a whole 800 and the first limit a whole 1.000:
        // 1.150,50 and 500,25 stay money all the same
        const QList<QStringList> esperado = {
            {"Ana Souza", "3", "04/11/2018", "06/11/2018", "R$ 920,00", "R$ 1.000,00", "R$ 800,00", "R$ 200,00",
             "80", "R$ 50,00", "R$ 70,00"},
            {"Bruno Lima", "2", "01/10/2018", "02/10/2018", "R$ 1.150,50", "R$ 1.000,00", "R$ 1.150,50",
             "-R$ 150,50", "115", "", ""},
            {"Carla Dias", "1", "03/10/2018", "03/10/2018", "R$ 200,00", "", "R$ 200,00", "", "", "", ""},
            {"Davi Reis", "0", "", "", "", "R$ 500,25", "", "", "", "", ""},
            {"Elisa Prado", "1", "04/10/2018", "04/10/2018", "R$ 100,00", "R$ 1.000,00", "", "", "", "", ""},
            {"Fábio Melo", "1", "05/10/2018", "05/10/2018", "R$ 100,00", "R$ 0,00", "R$ 100,00", "-R$ 100,00", "",
             "", ""},
        };
        for (int r = 0; r < esperado.size(); ++r)
            EXPECT_EQ(linha(f, r), esperado[r]) << r;
        EXPECT_EQ(f.CdListaCheques().field(1, QStringLiteral("SaldoLimite")).asCurrency(), Currency::parse("-150,50"));
        QStringList titulos;
        for (int v = 0; v < grade(f)->model()->columnCount(); ++v) {
            const int l = grade(f)->horizontalHeader()->logicalIndex(v);
            if (!grade(f)->isColumnHidden(l))
                titulos << grade(f)->model()->headerData(l, Qt::Horizontal).toString();
        }
        EXPECT_EQ(titulos, (QStringList{"Cod", "Nome do Cliente", "Qtd", "Primeiro", "Último", "Valor Total", "Limite",
                                        "Limite Usado", "Saldo Limite", "%", "Valor Devolvido",
                                        "Valor Compensados"}));
    });
}

TEST_F(LimitesTest, TheThresholdKeepsGreaterPercentagesNeverEmptyOnesAfterTheNameFilter)
{
    struct Caso {
        const char* nome;
        const char* perc;
        QStringList nomes;
    };
    const Caso casos[] = {
        {"", "", Todos},
        {"", "0", Todos},
        {"", "80", {"Bruno Lima"}},   // 80 % is not more than 80
        {"", "79", {"Ana Souza", "Bruno Lima"}},
        {"", "200", {}},
        {"  lim ", "", {"Bruno Lima"}},   // trimmed, anywhere in the name, no regard to case
        {"a", "79", {"Ana Souza", "Bruno Lima"}},
        {"REIS", "", {"Davi Reis"}},
        {"%", "", Todos},   // the user's wildcard, as in the people list
    };
    abre([&](TFrLimites& f) {
        for (const Caso& c : casos) {
            filtra(f, QString::fromUtf8(c.nome), QLatin1String(c.perc));
            EXPECT_EQ(nomes(f), c.nomes) << c.nome << "/" << c.perc;
            for (const char* b : {"BuEditar", "BuExcel", "BuListarCheques"})
                EXPECT_EQ(botao(f, b)->isEnabled(), !c.nomes.isEmpty()) << b << c.nome << "/" << c.perc;
        }
        // only digits, at most four
        auto* perc = child<QLineEdit>(&f, "EdPercLimite");
        Drive::focus(perc);
        perc->selectAll();
        Drive::key(perc, Qt::Key_Backspace);
        Drive::type(perc, QStringLiteral("8a-0,123"));
        EXPECT_EQ(perc->text(), QStringLiteral("8012"));
    });
}

TEST_F(LimitesTest, ClientsOverTheirLimitAreRedInEveryColumn)
{
    abre([&](TFrLimites& f) {
        for (int r = 0; r < f.CdListaCheques().rowCount(); ++r) {
            const bool acima = f.CdListaCheques().field(r, QStringLiteral("SaldoLimite")).asCurrency() < Currency();
            for (const char* c : {"CodCliente", "NomeCliente", "SaldoLimite", "PercLimite", "TotalCompensados"}) {
                const QVariant v = cor(f, r, QLatin1String(c));
                if (acima)
                    EXPECT_EQ(v.value<QColor>(), QColor(255, 0, 0)) << r << c;
                else
                    EXPECT_FALSE(v.isValid()) << r << c;   // the window text colour
            }
        }
        EXPECT_TRUE(cor(f, 1, QStringLiteral("NomeCliente")).isValid());    // Bruno
        EXPECT_TRUE(cor(f, 5, QStringLiteral("NomeCliente")).isValid());    // Fábio, limit 0
        EXPECT_FALSE(cor(f, 2, QStringLiteral("NomeCliente")).isValid());   // Carla, no limit: reads 0
    });
}

TEST_F(LimitesTest, ATitleSortsAscendingThenDescendingShowingTheFirstRowAndLocalizarForgetsIt)
{
    abre([&](TFrLimites& f) {
        titulo(f, QStringLiteral("ValorTotalCheques"));
        EXPECT_EQ(nomes(f).first(), QStringLiteral("Davi Reis"));   // empty first
        EXPECT_EQ(nomes(f).last(), QStringLiteral("Bruno Lima"));
        grade(f)->setCurrentRecord(3);
        titulo(f, QStringLiteral("ValorTotalCheques"));
        EXPECT_EQ(nomes(f).first(), QStringLiteral("Bruno Lima"));
        EXPECT_EQ(grade(f)->currentRecord(), 0);
        Drive::click(botao(f, "BuLocalizar"));
        EXPECT_EQ(nomes(f), Todos);
        titulo(f, QStringLiteral("ValorTotalCheques"));   // ascending again after the sort was forgotten
        EXPECT_EQ(nomes(f).first(), QStringLiteral("Davi Reis"));
    });
}

TEST_F(LimitesTest, AlterarClienteOpensTheRegisterOnTheLimitAndKeepsTheClientWithHisNewBalance)
{
    env.dialogs.answer(Dlg::Yes);
    int tag = 0;
    QString chamou;
    abre([&](TFrLimites& f) {
        f.pesquisa().posicionar(QStringLiteral("CodCliente"), 2);
        forms.then<TFrCliente>([&](TFrCliente& c) {
            tag = c.Tag;
            chamou = c.QuemChamou;
            auto* lim = child<QLineEdit>(&c, "EdLimite");
            EXPECT_TRUE(lim->hasFocus());
            lim->selectAll();
            Drive::key(lim, Qt::Key_Backspace);
            Drive::type(lim, QStringLiteral("2.000,00"));
            Drive::click(child<QPushButton>(&c, "BuIncluir"));
        });
        Drive::click(botao(f, "BuEditar"));
        EXPECT_EQ(atual(f), 2);
        EXPECT_EQ(celula(f, grade(f)->currentRecord(), QStringLiteral("LimiteCliente")), QStringLiteral("R$ 2.000,00"));
        EXPECT_EQ(celula(f, grade(f)->currentRecord(), QStringLiteral("SaldoLimite")), QStringLiteral("R$ 849,50"));
        EXPECT_FALSE(cor(f, grade(f)->currentRecord(), QStringLiteral("NomeCliente")).isValid());
        EXPECT_TRUE(grade(f)->hasFocus());

        // a double click does the same, only while the button is enabled
        f.pesquisa().posicionar(QStringLiteral("CodCliente"), 4);
        forms.then<TFrCliente>([&](TFrCliente& c) { tag = c.Tag; });
        emit f.pesquisa().duploClique();
        EXPECT_EQ(tag, 4);
        EXPECT_EQ(atual(f), 4);
        filtra(f, QStringLiteral("ninguém"), QString());
        tag = 0;
        emit f.pesquisa().duploClique();
        EXPECT_EQ(tag, 0);
    });
    EXPECT_EQ(chamou, QStringLiteral("LIMITE"));
    EXPECT_EQ(forms.shown, (QStringList{"FrLimites", "FrCliente", "FrCliente"}));
}

TEST_F(LimitesTest, ListarChequesOpensTheSearchForTheClientOrSaysHeHasNone)
{
    const Forms::Factory real = Forms::factory(QStringLiteral("TFrPesCheque"));
    Forms::registerClass(QStringLiteral("TFrPesCheque"), [] {
        auto* f = new Form;
        f->setObjectName(QStringLiteral("FrPesCheque"));
        return f;
    });
    QVariant cliente;
    abre([&](TFrLimites& f) {
        f.pesquisa().posicionar(QStringLiteral("CodCliente"), 2);
        forms.then([&](Form& p) { cliente = p.property("v_cod_cli"); });
        Drive::click(botao(f, "BuListarCheques"));
        EXPECT_EQ(cliente, QVariant(2));
        f.pesquisa().posicionar(QStringLiteral("CodCliente"), 4);   // Davi: no cheque
        Drive::click(botao(f, "BuListarCheques"));
    });
    Forms::registerClass(QStringLiteral("TFrPesCheque"), real);
    EXPECT_EQ(forms.shown, (QStringList{"FrLimites", "FrPesCheque"}));
    EXPECT_EQ(env.dialogs.texts(), (QStringList{"Esse cliente não tem cheques cadastrados"}));
}

TEST_F(LimitesTest, TheMainWindowOpensTheListWhileLimitsAreOn)
{
    TFrMenu::esperaAoFechar = 0;
    env.exec(QStringLiteral("UPDATE Config SET UsarLimite = 1"));
    env.dm().QrConfig.open();
    env.dm().AtualizarVariaveisJuro();
    auto m = std::make_unique<TFrMenu>();
    m->show();
    ASSERT_TRUE(m->acao("AcDefinirLimites")->isVisible());
    QStringList nomesVistos;
    forms.then<TFrLimites>([&](TFrLimites& f) { nomesVistos = nomes(f); });
    m->acao("AcDefinirLimites")->trigger();
    EXPECT_EQ(forms.shown, QStringList{"FrLimites"});
    EXPECT_EQ(nomesVistos, Todos);
}

TEST_F(LimitesTest, TheSheetHoldsTheListAsShown)
{
    abre([&](TFrLimites& f) {
        filtra(f, QString(), QStringLiteral("79"));
        Drive::click(botao(f, "BuExcel"));
    });
    ASSERT_FALSE(env.dialogs.urls.empty());
    XlsxSheet s(env.dialogs.urls.back().toLocalFile());
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.rowCount(), 3);
    QStringList cabecalho;
    for (char c = 'A'; c <= 'L'; ++c)
        cabecalho << s.cell(QString(QLatin1Char(c)) + QStringLiteral("1")).value;
    EXPECT_EQ(cabecalho, (QStringList{"Cod", "Nome do Cliente", "Qtd", "Primeiro", "Último", "Valor Total", "Limite",
                                      "Limite Usado", "Saldo Limite", "%", "Valor Devolvido", "Valor Compensados"}));
    // Bruno's balance, a number
    EXPECT_EQ(s.cell(QStringLiteral("B3")).value, QStringLiteral("Bruno Lima"));
    EXPECT_EQ(s.cell(QStringLiteral("I3")).type, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(s.cell(QStringLiteral("I3")).value.toDouble(), -150.5);
}

} // namespace
