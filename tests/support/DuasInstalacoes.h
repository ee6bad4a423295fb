#pragma once
// Shared by the tests of two installations writing one database file at the same time.

#include "TestEnv.h"
#include "base/db/Connection.h"

#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Opens c on `arquivo` as another installation would (the test password).
inline void abrirOutraInstalacao(Connection& c, const QString& arquivo)
{
    c.setDatabaseFile(arquivo);
    c.setPassword(QString::fromLatin1(TestEnv::Senha));
    c.open();
}

// Runs corpo(n, c) for the installations n = 0 and 1, each in a thread of its own on a
// connection of its own to `arquivo` (the test password); the two enter corpo together, so
// their writes overlap. Returns what each one threw ("" when nothing).
inline std::vector<std::string> duasInstalacoes(const QString& arquivo,
                                                const std::function<void(int n, Connection& c)>& corpo)
{
    std::atomic<int> prontos{0};
    std::vector<std::string> erros(2);
    auto instalacao = [&](int n) {
        try {
            Connection c(QStringLiteral("instalacao-%1").arg(n));
            c.setDatabaseFile(arquivo);
            c.setPassword(QString::fromLatin1(TestEnv::Senha));
            c.open();
            ++prontos;
            while (prontos.load() < 2)
                std::this_thread::yield();
            corpo(n, c);
        } catch (const std::exception& e) {
            erros[size_t(n)] = e.what();
        }
    };
    std::thread a(instalacao, 0);
    std::thread b(instalacao, 1);
    a.join();
    b.join();
    return erros;
}
