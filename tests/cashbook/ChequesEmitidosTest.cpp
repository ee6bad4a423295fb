// The issued cheques' data unit, where the form's tests do not reach: the
// instalments' due dates under a zone whose summer time skips midnight.

#include "BancoAtualizado.h"
#include "Consultas.h"
#include "FusoHorario.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "cashbook/ChequesEmitidos.h"
#include "core/UnDm.h"
#include "portfolio/SerieParcelas.h"

#include <gtest/gtest.h>

namespace {

TEST(ChequesEmitidos, AnInstalmentDueOnADayWhoseMidnightIsSkippedIsStoredAtThatMidnight)
{
    // On 4 November 2018 the clocks of São Paulo went from 23:59:59 straight to 01:00, so 00:00 of
    // the second due date never existed there. A local date and time built for it would move to
    // another hour, or be invalid.
    FusoHorario fuso("America/Sao_Paulo");
    ScopedClock relogio{QDate(2018, 10, 4), QTime(10, 0)};
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    env.exec(QStringLiteral("INSERT INTO CONTA (COD_CON, NOMEC_CON) VALUES (1, 'Ana')"));
    env.exec(QStringLiteral("INSERT INTO ChequeEmi (COD_CON, Cheque, Emissao, Vencimento, Valor, cod_sit, NRO_PARCELA, "
                            "TOTAL_PARCELAS) VALUES (1, 10, '2018-10-04 00:00:00', '2018-10-04 00:00:00', 50, 1, 1, 2)"));
    const Query salvo = ChequesEmitidos::salvo(1, 10, &DM->ADOConnection1);
    WriteTransaction t(&DM->ADOConnection1);
    // The series is written inside the caller's transaction, so nothing is kept until the commit
    // below.
    const ChequesEmitidos::Serie r = ChequesEmitidos::gravarSerie(
        t, salvo, {{1, 10, Currency::parse(QStringLiteral("50")), QDate(2018, 10, 4)},
                   {2, 11, Currency::parse(QStringLiteral("50")), QDate(2018, 11, 4)}});
    t.commit();
    EXPECT_EQ(r.resultado, ChequesEmitidos::Serie::Resultado::Gravada);
    // Two instalments are passed but one is counted: cheque 10 is already stored with this amount
    // and due date, and cheque 11 is new.
    EXPECT_EQ(r.gravados, 1);
    // The new row must end in 00:00:00, not 01:00:00, and carries the issue date 2018-10-04.
    EXPECT_EQ(Consulta::linhas(QStringLiteral("SELECT Cheque, Vencimento, Emissao FROM ChequeEmi ORDER BY Cheque")),
              (QStringList{QStringLiteral("10|2018-10-04 00:00:00|2018-10-04 00:00:00"),
                           QStringLiteral("11|2018-11-04 00:00:00|2018-10-04 00:00:00")}));
}

} // namespace
