// The cash book's statements never read the whole movement table: the list
// and the balances of one register or of all, and a new movement's defaults.

#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/ValueCombo.h"
#include "cashbook/MovContas.h"
#include "cashbook/UnMovLanc.h"
#include "BancoAtualizado.h"
#include "PlanoConsulta.h"
#include "core/Indices.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using PlanoConsulta::executadas;

QStringList leituras(sqlite3* db, const QString& sql)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (MOVCONTAS|m)\\b"), QRegularExpression::CaseInsensitiveOption);
    return PlanoConsulta::varreduras(db, sql, scan);
}

} // namespace

TEST(PlanoConsultasCaixa, TheCashBookReadsMovementsThroughIndexes)
{
    ScopedClock relogio(QDate(2024, 3, 8));
    TestEnv env;
    usaBancoAtualizado(env);
    env.createDm();
    env.dm().CodUsu = QStringLiteral("1");
    Indices::CriarIndices();   // as the start-up makes them after the schema steps
    ScriptedForms forms;
    sqlite3* db = env.dm().ADOConnection1.handle();
    auto& livro = Forms::get<TFrMovContas>();
    ScriptedForms::showAndActivate(livro);
    auto* cb = Drive::child<ValueCombo>(&livro, "CbCaixa");
    QStringList sqls;
    for (const char* caixa : {"0", "1"}) {
        cb->setValue(QString::fromLatin1(caixa));
        sqls << executadas(db, [&] { livro.ListarMovimentos(); });
    }
    auto& lanc = Forms::get<TFrMovLanc>();
    Drive::child<QWidget>(&lanc, "CbTipo")->setProperty("Tag", 2);
    lanc.Tag = 0;
    sqls << executadas(db, [&] { ScriptedForms::showAndActivate(lanc); });
    int movimentos = 0;
    for (const QString& sql : sqls) {
        if (!sql.contains(QLatin1String("MOVCONTAS"), Qt::CaseInsensitive))
            continue;
        ++movimentos;
        EXPECT_EQ(leituras(db, sql).join(QStringLiteral(" / ")).toStdString(), "") << sql.toStdString();
    }
    // two lists, two balances each, and the last movement of the user
    EXPECT_GE(movimentos, 5);
}
