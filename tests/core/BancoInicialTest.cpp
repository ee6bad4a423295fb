#include "TestEnv.h"
#include "core/BancoInicial.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(BancoInicial, AnExistingFileIsNeverReplaced)
{
    TestEnv env(false);
    const QString arquivo = env.path(QStringLiteral("Cheques.her"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dados de outra instalação");
    }
    try {
        BancoInicial::criar(arquivo, QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("já existe")), -1) << e.what();
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("dados de outra instalação"));
}
