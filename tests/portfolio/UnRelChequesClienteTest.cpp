#include "ChequesRelatorio.h"
#include "portfolio/UnRelChequesCliente.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using Drive::child;

class RelChequesCliente : public ChequesRelatorio {
protected:
    void abre(const std::function<void(TFrRelChequesCliente&)>& script)
    {
        forms.then<TFrRelChequesCliente>(script);
        Forms::showModal(Forms::get<TFrRelChequesCliente>());
    }
    static QLineEdit* cod(Form& f) { return child<QLineEdit>(&f, "EdCodCli"); }
};

TEST_F(RelChequesCliente, PrintsTheClientsChequesByMonthWithTheClientsTotals)
{
    abre([&](TFrRelChequesCliente& f) {
        Drive::focus(cod(f));
        Drive::type(cod(f), QStringLiteral("1"));
        Drive::click(child<QPushButton>(&f, "BuGeral"));
    });
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const QString t = impresso().simplified();
    for (const char* s : {"Relatório de Cheques do Cliente Comércio Exemplo Ltda", "Ana Souza janeiro - 2025",
                          "março - 2025", "Total em Cheques do Mês: R$ 480,00 Nº de Cheques do Mês: 3",
                          "Total em Cheques: R$ 480,00 Nº de Cheques: 3", "Pendente", "Substituído"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains("Sem Situação"));   // a cheque without a situation is left out
    EXPECT_EQ(env.reports.printed[0].settings.documentName, "Relatório de Cheques");
}

TEST_F(RelChequesCliente, TheCodeFieldChecksTheClientAndTheButtonsNeedACode)
{
    env.exec("INSERT INTO Cliente (cod_cli, nome) VALUES (3, 'Carla Sem Cheques')");
    struct Caso {
        const char* codigo;
        const char* nome;
        const char* caixas;
    };
    const Caso casos[] = {
        {"", "", ""},
        // the box as the field is left, then the button lists what the field holds
        {"77", "", "Código Não Cadastrado|Não Encontrou!"},
        {"00", "", "Não Encontrou!"},
        {"3", "Carla Sem Cheques", "Não Encontrou!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        env.dialogs.messages.clear();
        QString nome, foco;
        abre([&](TFrRelChequesCliente& f) {
            Drive::focus(cod(f));
            Drive::type(cod(f), QString::fromLatin1(c.codigo));
            Drive::click(child<QPushButton>(&f, "BuExcel"));
            nome = child<QLineEdit>(&f, "EdNomeCli")->text();
            foco = focado();
        });
        EXPECT_EQ(nome, QString::fromUtf8(c.nome));
        EXPECT_EQ(env.dialogs.texts().join('|'), QString::fromUtf8(c.caixas));
        if (QByteArray(c.codigo) == "77") {
            EXPECT_EQ(foco, "EdCodCli");
        }
    }
    EXPECT_TRUE(env.reports.printed.empty());
    EXPECT_TRUE(env.dialogs.urls.empty());
}

TEST_F(RelChequesCliente, TheLookupFillsTheCodeAndTheNameAndGoesToPrint)
{
    QString codigo, nome, foco;
    abre([&](TFrRelChequesCliente& f) {
        Drive::focus(cod(f));
        forms.then([](Form& p) {
            Drive::type(child<QLineEdit>(&p, "EdPesqNome"), QStringLiteral("bruno"));
            Drive::click(child<QPushButton>(&p, "BuOk"));
        });
        Drive::key(cod(f), Qt::Key_F3);
        codigo = cod(f)->text();
        nome = child<QLineEdit>(&f, "EdNomeCli")->text();
        foco = focado();
    });
    EXPECT_EQ(codigo, "2");
    EXPECT_EQ(nome, "Bruno Lima");
    EXPECT_EQ(foco, "BuGeral");
}

} // namespace
