#include "ChequesRelatorio.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "portfolio/UnRelChequesCPF.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using Drive::child;

class RelChequesCPF : public ChequesRelatorio {
protected:
    static QString botoes(Form& f)
    {
        return QString::fromLatin1(child<QPushButton>(&f, "BuGeral")->isEnabled() ? "1" : "0") +
               QString::fromLatin1(child<QPushButton>(&f, "BuExcel")->isEnabled() ? "1" : "0");
    }
    static QString nomes(const MemTable& t)
    {
        QStringList r;
        for (int i = 0; i < t.rowCount(); ++i)
            r << t.value(i, QStringLiteral("NomeCorrentista")).toString();
        return r.join(QLatin1Char(','));
    }
};

TEST_F(RelChequesCPF, EachFilledFilterNarrowsTheList)
{
    struct Caso {
        const char* campo;
        const char* texto;
        const char* nomes;
    };
    const Caso casos[] = {
        {"", "", "Abel Nunes,Maria Dias,Maria Dias,Maria Dias,Sem Situação,Zé Carlos,Zé Carlos,Zé Carlos"},
        {"EdObsCheque", "FEIRA", "Zé Carlos"},
        {"EdNomeCorrentista", "dias", "Maria Dias,Maria Dias,Maria Dias"},
        {"EdNomeCliente", "souza", "Sem Situação,Zé Carlos,Zé Carlos,Zé Carlos"},
        {"EdCPFCorrentista", "98765432100", "Maria Dias,Maria Dias,Maria Dias"},
        {"EdCNPJCorrentista", "12345678000195", "Abel Nunes"},
        {"EdCpfCliente", "11144477735", "Sem Situação,Zé Carlos,Zé Carlos,Zé Carlos"},
        {"EdCNPJCliente", "12345678000195", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        QString lista, estado;
        forms.then<TFrRelChequesCPF>([&](TFrRelChequesCPF& f) {
            if (*c.campo) {
                if (auto* m = qobject_cast<MaskEdit*>(child<QLineEdit>(&f, c.campo)))
                    m->setEditText(QString::fromLatin1(c.texto));
                else
                    child<QLineEdit>(&f, c.campo)->setText(QString::fromUtf8(c.texto));
            }
            Drive::click(child<QPushButton>(&f, "BuListar"));
            lista = nomes(f.grade());
            estado = botoes(f);
            for (const char* m : {"EdCPFCorrentista", "EdCNPJCorrentista", "EdCpfCliente", "EdCNPJCliente"})
                child<MaskEdit>(&f, m)->setEditText(QString());
        });
        Forms::showModal(Forms::get<TFrRelChequesCPF>());
        EXPECT_EQ(lista, QString::fromUtf8(c.nomes));
        EXPECT_EQ(estado, *c.nomes ? "11" : "00");
    }
    EXPECT_EQ(env.dialogs.texts(), QStringList{"Não Encontrou!"});
}

TEST_F(RelChequesCPF, LeavingAFilterOtherThanACnpjAsksForTheListAgain)
{
    struct Caso {
        const char* campo;
        const char* depois;
    };
    const Caso casos[] = {{"EdCPFCorrentista", "00"}, {"EdCpfCliente", "00"},  {"EdNomeCorrentista", "00"},
                          {"EdObsCheque", "00"},      {"EdNomeCliente", "00"}, {"EdCNPJCorrentista", "11"},
                          {"EdCNPJCliente", "11"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        QString antes, depois, foco;
        forms.then<TFrRelChequesCPF>([&](TFrRelChequesCPF& f) {
            foco = focado();
            antes = botoes(f);
            Drive::click(child<QPushButton>(&f, "BuListar"));
            Drive::focus(child<QWidget>(&f, c.campo));
            Drive::focus(child<QWidget>(&f, "DBGrid1"));
            depois = botoes(f);
        });
        Forms::showModal(Forms::get<TFrRelChequesCPF>());
        EXPECT_EQ(foco, "EdCpfCliente");
        EXPECT_EQ(antes, "00");
        EXPECT_EQ(depois, QString::fromLatin1(c.depois));
    }
}

TEST_F(RelChequesCPF, PrintingGroupsByTheIssuerWithHisCpf)
{
    forms.then<TFrRelChequesCPF>([&](TFrRelChequesCPF& f) {
        child<QLineEdit>(&f, "EdNomeCliente")->setText(QStringLiteral("Bruno"));
        Drive::click(child<QPushButton>(&f, "BuListar"));
        Drive::click(child<QPushButton>(&f, "BuGeral"));
    });
    Forms::showModal(Forms::get<TFrRelChequesCPF>());
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const QString t = impresso().simplified();
    for (const char* s : {"Relatório de Cheques por Correntista", "CPF: 987.654.321-00 Maria Dias",
                          "Total em Cheques do Correntista: R$ 320,50 Nº de Cheques: 3",
                          "Total em Cheques: R$ 320,50 Nº de Cheques: 3", "Comércio Exemplo Ltda"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
}

} // namespace
