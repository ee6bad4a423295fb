#pragma once
// A database brought up by every schema step, for tests of the forms. The
// steps run once per test program into a template; each test gets a copy.
// Call before env.createDm().

#include "TestEnv.h"
#include "base/AppPaths.h"
#include "core/UnAtualiza.h"

#include <QFile>
#include <stdexcept>

inline void usaBancoAtualizado(TestEnv& env)
{
    const QString pasta = env.folder();
    const QString destino = env.path(QStringLiteral("Cheques.her"));
    static const QByteArray modelo = [] {
        TestEnv t;
        t.createDm();
        AtualizaBanco(0);
        t.dm().ADOConnection1.close();
        QFile f(t.path(QStringLiteral("Cheques.her")));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("no template database");
        return f.readAll();
    }();
    AppPaths::setProgramFolder(pasta);   // the template had a folder of its own
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(modelo) != modelo.size())
        throw std::runtime_error("cannot copy the template database");
}
