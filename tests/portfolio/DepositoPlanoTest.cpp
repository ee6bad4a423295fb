// The statements of the deposit and of the remittance, as the code runs them,
// never read a whole big table.

#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/ValueCombo.h"
#include "BancoAtualizado.h"
#include "PlanoConsulta.h"
#include "core/Indices.h"
#include "portfolio/MovimentoCheques.h"
#include "portfolio/UnDeposito.h"
#include "portfolio/UnRemessaCustodia.h"

#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using PlanoConsulta::executadas;

QStringList fullScans(sqlite3* db, const QString& sql)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (Cheque|LogCheque)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return PlanoConsulta::varreduras(db, sql, scan);
}

TEST(DepositoPlano, TheListingsAndTheMoveUseIndexes)
{
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm().CodUsu = QStringLiteral("1");
    Indices::CriarIndices();
    ScopedClock relogio(QDate(2024, 3, 15));
    ScriptedForms forms;
    env.exec("INSERT INTO Cheque (id, Cheque, Vencimento, Valor, cod_sit) VALUES (1, '000001', '2024-03-10 00:00:00', 10, 1)");
    sqlite3* db = env.dm().ADOConnection1.handle();

    QStringList sqls;
    forms.then<TFrDeposito>([&](TFrDeposito& f) {
        // the listing with the situation and without (the due dates set by default)
        sqls << executadas(db, [&] { Drive::child<QPushButton>(&f, "BuListar")->click(); });
        auto* sit = Drive::child<ValueCombo>(&f, "CbSituacaoLista");
        sit->setCurrentIndex(sit->findText("Todas"));
        sqls << executadas(db, [&] { Drive::child<QPushButton>(&f, "BuListar")->click(); });
    });
    Forms::showModal(Forms::get<TFrDeposito>());
    MovimentoCheques::Movimento m;
    m.cheques = {{1, 1}};
    m.codSitDestino = 2;
    m.destino = QStringLiteral("Banco");
    sqls << executadas(db, [&] { MovimentoCheques::mover(m); });
    forms.then([](Form&) {});
    sqls << executadas(db, [&] {
        TFrRemessaCustodia& r = Forms::get<TFrRemessaCustodia>();
        r.DataDeposito = QDate(2024, 3, 15);
        r.COD_SIT_DESTINO = 2;
        Forms::showModal(r);
    });

    const QStringList temCheque = sqls.filter(QRegularExpression(QStringLiteral("\\b(Cheque|LogCheque)\\b")));
    ASSERT_GE(temCheque.size(), 6);
    for (const QString& sql : temCheque) {
        if (sql.startsWith(QLatin1String("BEGIN")) || sql.startsWith(QLatin1String("COMMIT")))
            continue;
        EXPECT_EQ(fullScans(db, sql).join(QStringLiteral(" / ")).toStdString(), "") << sql.toStdString();
    }
    // the statements seen: both listings, the guarded update and its log row, the remittance's list
    EXPECT_EQ(temCheque.filter(QStringLiteral("BETWEEN :DtIni AND :DtFim")).size(), 2);
    EXPECT_EQ(temCheque.filter(QStringLiteral("AND cod_sit = :listada")).size(), 1);
    EXPECT_EQ(temCheque.filter(QStringLiteral("INSERT INTO LogCheque")).size(), 1);
    EXPECT_EQ(temCheque.filter(QStringLiteral("LogCheque.COD_SIT_DESTINO = :CodSitDestino")).size(), 1);
    // and the check finds a scan where no index serves
    EXPECT_EQ(fullScans(db, QStringLiteral(" SELECT * FROM Cheque WHERE Destino = :d ")).size(), 1);
}

} // namespace
