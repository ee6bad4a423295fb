#pragma once
// Shared by the tests of the cheque and client reports and the charts: a database at the
// last schema step, the forms registered, the clock on 10/01/2025, and eight cheques over
// two years and two banks (999 not registered), one without a situation (6) and one
// without a client (4).

#include "BancoAtualizado.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "XlsxSheet.h"
#include "app/RegistroForms.h"
#include "core/UnMenu.h"
#include "base/Clock.h"

#include <QApplication>
#include <QDate>
#include <gtest/gtest.h>

class ChequesRelatorio : public ::testing::Test {
protected:
    ChequesRelatorio()
    {
        usaBancoAtualizado(env);
        env.createDm().CodUsu = QStringLiteral("1");
        TFrMenu::esperaAoFechar = 0;
        RegistrarForms();
        env.exec("UPDATE Config SET nome = 'Comércio Exemplo Ltda'");
        env.exec("DELETE FROM BANCO WHERE COD_BAN IN ('001', '999')");
        env.exec("INSERT INTO BANCO (COD_BAN, DESC_BAN) VALUES ('001', 'Banco do Brasil')");
        env.exec("INSERT INTO Origem (COD_ORI, DESC_ORI) VALUES (2, 'Balcão')");
        env.exec("INSERT INTO Cliente (cod_cli, nome, CPF_CLI, LIMITE) VALUES "
                 "(1, 'Ana Souza  ', '111.444.777-35', 1000), (2, 'Bruno Lima', '222.333.444-05', NULL)");
        env.exec("INSERT INTO Cheque (id, cod_cli, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor, Nome, "
                 "Destino, cod_sit, COD_ORI, CPF, CNPJ, Observacao) VALUES "
                 "(1, 1, '001', '0101', '12345', '000001', '2024-12-01 00:00:00', '2025-01-10 00:00:00', 100, 'Zé Carlos  ', "
                 "NULL, 1, 1, '123.456.789-09', NULL, 'troco da feira'), "
                 "(2, 2, '001', '0202', '22222', '000002', '2024-12-05 00:00:00', '2025-01-10 00:00:00', 200.5, 'Maria Dias', "
                 "'Caixa 1', 2, 1, '987.654.321-00', NULL, NULL), "
                 "(3, 1, '999', '0303', '33333', '000003', '2024-12-10 00:00:00', '2025-01-20 00:00:00', 300, 'Zé Carlos', "
                 "NULL, 1, 2, '123.456.789-09', NULL, NULL), "
                 "(4, NULL, '001', '0404', '44444', '000004', '2024-12-15 00:00:00', '2025-02-05 00:00:00', 400, 'Abel Nunes', "
                 "NULL, 1, 1, NULL, '12.345.678/0001-95', NULL), "
                 "(5, 2, '001', '0202', '22222', '000005', '2025-01-02 00:00:00', '2026-01-15 00:00:00', 50, 'Maria Dias', "
                 "NULL, 3, 1, '987.654.321-00', NULL, NULL), "
                 "(6, 1, '001', '0101', '12345', '000006', '2024-12-20 00:00:00', '2025-01-10 00:00:00', 60, 'Sem Situação', "
                 "NULL, NULL, 1, NULL, NULL, NULL), "
                 "(7, 2, '999', '0707', '77777', '000007', '2025-01-05 00:00:00', '2026-03-01 00:00:00', 70, 'Maria Dias', "
                 "'Banco', 2, 2, '987.654.321-00', NULL, NULL), "
                 "(8, 1, '001', '0101', '12345', '000008', '2025-01-06 00:00:00', '2025-03-31 00:00:00', 80, 'Zé Carlos', "
                 "NULL, 4, 1, '123.456.789-09', NULL, NULL)");
    }

    // only these cheques stay
    void manter(const char* ids) { env.exec(QStringLiteral("DELETE FROM Cheque WHERE id NOT IN (%1)").arg(QLatin1String(ids))); }

    // A month of two years is two groups: cheques 1 (100,00, January 2025) and 5 (50,00, January 2026).
    static void doisJaneiros(const QString& texto)
    {
        const QString t = texto.simplified();
        for (const char* s : {"janeiro - 2025", "janeiro - 2026", "Total em Cheques do Mês: R$ 100,00",
                              "Total em Cheques do Mês: R$ 50,00"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    }

    // the header row of the sheet the last export opened, columns A to `ultima`
    QStringList cabecalhoDaPlanilha(char ultima) const
    {
        if (env.dialogs.urls.empty())
            return {};
        XlsxSheet s(env.dialogs.urls.back().toLocalFile());
        QStringList cab;
        for (char c = 'A'; c <= ultima; ++c)
            cab << s.cell(QString(QLatin1Char(c)) + QLatin1Char('1')).value;
        return cab;
    }

    // the objectName of the control with the focus
    static QString focado() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    // the texts of the reports printed so far, from their PDFs
    QString impresso(size_t i = 0) const
    {
        return i < env.reports.printed.size() ? env.reports.printed[i].text() : QString();
    }

    TestEnv env;

protected:
    ScopedClock relogio{QDate(2025, 1, 10), QTime(9, 30)};
    ScriptedForms forms;   // destroys the forms before the data module goes
};
