#include "ChequesRelatorio.h"
#include "base/ui/ValueCombo.h"
#include "portfolio/UnRelChequesOrigem.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using Drive::child;

class RelChequesOrigem : public ChequesRelatorio {
protected:
    // ticks exactly these situations (all when empty) and prints the origin "Origem", all dates
    void listar(const QStringList& marcadas, const char* botao = "BuGeral")
    {
        forms.then<TFrRelChequesOrigem>([&](TFrRelChequesOrigem& f) {
            auto* cl = child<QListWidget>(&f, "ClSit");
            for (int i = 0; i < cl->count(); ++i)
                cl->item(i)->setCheckState(marcadas.isEmpty() || marcadas.contains(cl->item(i)->text()) ? Qt::Checked
                                                                                                       : Qt::Unchecked);
            if (marcadas == QStringList{QStringLiteral("-")})
                for (int i = 0; i < cl->count(); ++i)
                    cl->item(i)->setCheckState(Qt::Unchecked);
            child<ValueCombo>(&f, "CbOpcao")->setValue(QStringLiteral("1"));
            auto* origem = child<QComboBox>(&f, "CbListaOrigem");
            origem->setCurrentIndex(origem->findText(QStringLiteral("Origem")));
            filtro = f.MontarFiltroSituacoes();
            Drive::click(child<QPushButton>(&f, botao));
            foco = focado();
        });
        Forms::showModal(Forms::get<TFrRelChequesOrigem>());
    }
    QString filtro, foco;
};

TEST_F(RelChequesOrigem, TheTicksChooseTheSituationsAndAllOfThemAlsoListChequesWithoutOne)
{
    struct Caso {
        QStringList marcadas;
        const char* filtro;
        const char* total;
        bool semSituacao;
    };
    const Caso casos[] = {
        {{}, "3, 1, 2, 4", "Total em Cheques: R$ 890,50 Nº de Cheques: 6", true},
        {{"Pendente"}, "1", "Total em Cheques: R$ 500,00 Nº de Cheques: 2", false},
        {{"Pendente", "Devolvido"}, "3, 1", "Total em Cheques: R$ 550,00 Nº de Cheques: 3", false},
    };
    size_t n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro);
        listar(c.marcadas);
        EXPECT_EQ(filtro, QString::fromLatin1(c.filtro));
        ASSERT_EQ(env.reports.printed.size(), ++n);
        const QString t = impresso(n - 1).simplified();
        EXPECT_TRUE(t.contains("Relatório de Cheques (Origem)")) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.total)));
        EXPECT_EQ(t.contains("Sem Situação"), c.semSituacao);
    }
    const QString t = impresso(0).simplified();
    for (const char* s : {"sexta-feira, 10 de janeiro de 2025", "Total do Dia: R$ 360,50 Nº de Cheques: 3",
                          "Total em Cheques do Mês: R$ 360,50 Nº de Cheques: 3"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
}

TEST_F(RelChequesOrigem, NoTickShowsTheBoxForBothButtonsAndListsNothing)
{
    for (const char* b : {"BuGeral", "BuExcel"}) {
        listar({QStringLiteral("-")}, b);
        EXPECT_EQ(foco, "ClSit") << b;
    }
    EXPECT_TRUE(env.reports.printed.empty());
    EXPECT_TRUE(env.dialogs.urls.empty());
    EXPECT_EQ(env.dialogs.texts(), (QStringList{"Selecione pelo menos uma situação", "Selecione pelo menos uma situação"}));
}

TEST_F(RelChequesOrigem, TheTicksStayWhileTheFormLivesAndTheOriginsAreReadAtEachShowing)
{
    listar({QStringLiteral("Recebido")});
    env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (3, 'Atacado')");
    QStringList marcadas, origens;
    QString opcao;
    forms.then<TFrRelChequesOrigem>([&](TFrRelChequesOrigem& f) {
        auto* cl = child<QListWidget>(&f, "ClSit");
        for (int i = 0; i < cl->count(); ++i)
            if (cl->item(i)->checkState() == Qt::Checked)
                marcadas << cl->item(i)->text();
        auto* cb = child<QComboBox>(&f, "CbListaOrigem");
        for (int i = 0; i < cb->count(); ++i)
            origens << cb->itemText(i);
        opcao = child<ValueCombo>(&f, "CbOpcao")->value().toString();
    });
    Forms::showModal(Forms::get<TFrRelChequesOrigem>());
    EXPECT_EQ(marcadas, QStringList{"Recebido"});
    EXPECT_EQ(origens, (QStringList{"Atacado", "Balcão", "Origem"}));
    EXPECT_EQ(opcao, "0");
}

TEST_F(RelChequesOrigem, JanuaryOfTwoYearsMakesTwoMonthGroups)
{
    manter("1, 5");
    listar({});
    doisJaneiros(impresso());
}

} // namespace
