// Imports a file of cheques into the database of a folder in one write
// transaction, telling each row on standard output; a test kills it at a
// moment of its choice.
//   importa_filho DIR FILE

#include "base/AppPaths.h"
#include "base/Progresso.h"
#include "base/db/WriteTransaction.h"
#include "core/IntercambioCheques.h"
#include "core/UnDm.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <exception>

namespace {

class Conta final : public Progresso {
public:
    void inicio(qint64, const QString&) override {}
    void avanco(qint64 feito, const QString&) override
    {
        std::printf("%lld\n", static_cast<long long>(feito));
        std::fflush(stdout);
    }
    void fim() override {}
    bool cancelado() const override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    AppPaths::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    TDM dm;
    DM = &dm;
    try {
        dm.DataModuleCreate();
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::ReadOnly))
            return 3;
        const PacoteCheques::Leitura l = PacoteCheques::ler(f.readAll());
        if (!l.ok || !IntercambioCheques::verificar(l.pacote).isEmpty())
            return 4;
        Conta progresso;
        WriteTransaction t;
        IntercambioCheques::importar(t, l.pacote, QStringLiteral("Outra"), progresso);
        std::printf("commit\n");
        std::fflush(stdout);
        t.commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("fim\n");
    return 0;
}
