// The search of the cheque log: each filter alone with its part of the title, the
// period always applied, the report by day.

#include "Consultas.h"
#include "Digitar.h"
#include "FusoHorario.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "BancoAtualizado.h"
#include "base/Clock.h"
#include "base/IniFile.h"
#include "base/ui/ValueCombo.h"
#include "portfolio/UnPesqOperacoes.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Drive::child;

// Checks the search form over the cheque log by setting controls, pressing BuListar and reading
// the ids of the log rows found together with the title the form builds. SetUp seeds three cheques
// and four moves, three of them today and one on 3 January, so the period set when the form opens
// leaves row 4 out until a test widens it. The fixture's clock fixes what today is. Filters add
// up, so a control has to be reset before the next case.
const QDate Hoje(2020, 1, 6);

class PesqOperacoesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm().CodUsu = QStringLiteral("1");
        env.exec("INSERT INTO Usuario (COD_USU, NOME_USU, LOGIN_USU) VALUES (2, 'Beatriz', 'bia')");
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')");
        env.exec("INSERT INTO Cheque (id, Banco, Agencia, Conta, Cheque, Vencimento, Valor, Nome, Destino, Observacao, "
                 "cod_sit, COD_ORI) VALUES "
                 "(1, '001', '0101', '111', '000001', '2020-02-10 00:00:00', 100, 'Ana', 'Banco do Brasil', 'urgente', 2, 1), "
                 "(2, '237', '0202', '222', '000002', '2020-01-20 00:00:00', 250.5, 'Bruno', 'Caixa Econômica', NULL, 3, 2), "
                 "(3, '104', '0303', '333', '000003', '2020-03-01 00:00:00', 49.5, 'Carla', 'Caixa Econômica', NULL, 2, 1)");
        // Cheque 2 has two moves, from 1 to 2 and then from 2 to 3, which lets the filters on a
        // move's own situations and the one on the cheque's present situation give different
        // answers.
        env.exec("INSERT INTO LogCheque (ID_LOG, ID_CHEQUE, Destino, DataDeposito, DataHora, COD_SIT_ORIGEM, "
                 "COD_SIT_DESTINO, COD_ORI, COD_USU) VALUES "
                 "(1, 1, 'Banco do Brasil', '2020-01-06 00:00:00', '2020-01-06 10:00:00', 1, 2, 1, 1), "
                 "(2, 2, 'Caixa Econômica', '2020-01-06 00:00:00', '2020-01-06 09:30:00', 1, 2, 2, 2), "
                 "(3, 2, 'Caixa Econômica', '2020-01-06 00:00:00', '2020-01-06 11:00:00', 2, 3, 2, 2), "
                 "(4, 3, 'Caixa Econômica', '2020-01-03 00:00:00', '2020-01-03 08:00:00', 1, 2, 1, 1)");
    }
    TFrPesqOperacoes& abre()
    {
        auto& f = Forms::get<TFrPesqOperacoes>();
        ScriptedForms::showAndActivate(f);
        return f;
    }
    // Keeps the order of the list, which is by time of the move: row 2 at 09:30 comes before row 1
    // at 10:00.
    static QStringList logs(TFrPesqOperacoes& f)
    {
        QStringList l;
        MemTable& t = f.CdListaCheques();
        for (int r = 0; r < t.rowCount(); ++r)
            l << t.field(r, QStringLiteral("ID_LOG")).asString();
        return l;
    }
    static QPushButton* bu(Form& f, const char* n) { return child<QPushButton>(&f, n); }

    TestEnv env;
    ScriptedForms forms;
    ScopedClock relogio{Hoje, QTime(15, 0)};
};

TEST_F(PesqOperacoesTest, EachFilterAloneAddsItsPieceOfTheTitle)
{
    struct Caso {
        const char* controle;
        const char* valor;   // typed, or the combo's value
        QStringList logs;
        const char* titulo;
    };
    const QString dia = QStringLiteral("Movimentação do dia 06/01/2020");
    // Row 4 would match some of these but lies outside the period. Present situation 3 finds both
    // moves of cheque 2, even the one that went to 2, while 2 as the situation left behind finds
    // row 3 alone. Destino and Obs match part of the text, Destino without regard to case; the
    // bank must match in full, and it is named in the title even when nothing is found.
    const Caso casos[] = {
        {nullptr, nullptr, {"2", "1", "3"}, ""},
        {"EdBanco", "001", {"1"}, " Banco 001"},
        {"EdBanco", "1", {}, " Banco 1"},   // as typed: "1" is not "001"
        {"EdAgencia", "0202", {"2", "3"}, " Agência Nro 0202"},
        {"EdConta", "111", {"1"}, " Conta Nro 111"},
        {"EdnumChq", "000002", {"2", "3"}, " Cheque Nro 000002"},
        {"CbOrigem", "2", {"2", "3"}, " Origem: Balcão"},
        {"EdDestino", "caixa", {"2", "3"}, " Destino: caixa"},
        {"EdObs", "urgen", {"1"}, " Obs: urgen"},
        {"CbSituacaoATUAL", "3", {"2", "3"}, " Situação Atual: Devolvido"},
        {"CbSituacaoDE", "2", {"3"}, " Situação de: Recebido"},
        {"CbSituacaoPARA", "2", {"2", "1"}, " Situação para: Recebido"},
        {"CbUsuario", "2", {"2", "3"}, " Usuário: Beatriz"},
    };
    TFrPesqOperacoes& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pesquisar Operações"));
    EXPECT_FALSE(bu(f, "BuExcel")->isEnabled());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.controle ? c.controle : "none");
        // The first case has no control, so w is null, both casts below give null and the search
        // runs with the period alone.
        QWidget* w = c.controle ? f.findChild<QWidget*>(QLatin1String(c.controle)) : nullptr;
        if (auto* cb = qobject_cast<ValueCombo*>(w))
            Drive::escolhe(cb, QLatin1String(c.valor));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            Drive::digita(e, QLatin1String(c.valor));
        Drive::click(bu(f, "BuListar"));
        QStringList esperados;
        for (const QString& s : c.logs)
            esperados << s;
        EXPECT_EQ(logs(f).join(','), esperados.join(','));
        EXPECT_EQ(f.titulo(), dia + QString::fromUtf8(c.titulo));
        EXPECT_EQ(bu(f, "BuImprimir")->isEnabled(), !esperados.isEmpty());
        // Puts the control back to its neutral value, 0 for a combo and empty text for an edit, so
        // the next case again filters by one field.
        if (auto* cb = qobject_cast<ValueCombo*>(w))
            Drive::escolhe(cb, QStringLiteral("0"));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            Drive::digita(e, QString());
    }
    // an empty result shows no box
    EXPECT_TRUE(env.dialogs.messages.empty());
    f.close();
}

// The title names one date when both ends agree and a range otherwise. Ending on 5 January drops
// the three moves of the 6th and leaves row 4.
TEST_F(PesqOperacoesTest, ThePeriodIsAlwaysAppliedAndNamedInTheTitle)
{
    TFrPesqOperacoes& f = abre();
    child<QDateEdit>(&f, "DtIni")->setDate(QDate(2020, 1, 1));
    Drive::click(bu(f, "BuListar"));
    EXPECT_EQ(logs(f).join(','), QStringLiteral("4,2,1,3"));
    EXPECT_EQ(f.titulo(), QStringLiteral("Movimentação entre 01/01/2020 e 06/01/2020"));
    child<QDateEdit>(&f, "DtFim")->setDate(QDate(2020, 1, 5));
    Drive::click(bu(f, "BuListar"));
    EXPECT_EQ(logs(f).join(','), QStringLiteral("4"));
    f.close();
}

// The stored origin is written before the form opens, since that is when the combo takes it.
// Searching with another origin then leaves the stored 2 as it was.
TEST_F(PesqOperacoesTest, TheOriginComboIsReadFromItsSectionAndNeverWritten)
{
    DM->ArqIni.writeString(QStringLiteral("PesquisaOpe"), QStringLiteral("CbOrigem"), QStringLiteral("2"));
    TFrPesqOperacoes& f = abre();
    EXPECT_EQ(child<ValueCombo>(&f, "CbOrigem")->value().toString(), QStringLiteral("2"));
    Drive::escolhe(child<ValueCombo>(&f, "CbOrigem"), QStringLiteral("1"));
    Drive::click(bu(f, "BuListar"));
    EXPECT_EQ(DM->ArqIni.readString(QStringLiteral("PesquisaOpe"), QStringLiteral("CbOrigem")), QStringLiteral("2"));
    f.close();
}

// The total counts moves, not cheques: 100 + 250,50 + 250,50 + 49,50 = 650,50, with cheque 2 in it
// twice. The days run upwards, so 3 January must come before 6 January in the text.
TEST_F(PesqOperacoesTest, TheReportListsTheMovesByDayAndTime)
{
    FusoHorario fuso("America/Sao_Paulo");
    TFrPesqOperacoes& f = abre();
    child<QDateEdit>(&f, "DtIni")->setDate(QDate(2020, 1, 1));
    Drive::click(bu(f, "BuListar"));
    Drive::click(bu(f, "BuImprimir"));
    ASSERT_EQ(env.reports.printed.size(), 1u);
    const auto& p = env.reports.printed[0];
    EXPECT_EQ(p.settings.documentName, QStringLiteral("Movimentação entre 01/01/2020 e 06/01/2020"));
    const QString t = p.text();
    for (const char* s : {"Relatório de Operações", "Movimentação entre 01/01/2020 e 06/01/2020",
                          "sexta-feira, 03 de janeiro de 2020", "segunda-feira, 06 de janeiro de 2020",
                          "Situação Atual", "Total de Cheques:", "650,50", "09:30", "Beatriz"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_LT(t.indexOf(QStringLiteral("03 de janeiro")), t.indexOf(QStringLiteral("06 de janeiro")));
    f.close();
}

} // namespace
