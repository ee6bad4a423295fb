#pragma once
// The current test run again in a fresh copy of the test program, with some
// environment variables set before it starts (what the C library reads only
// at start-up, such as GLIBC_TUNABLES). Inside that copy emTesteFilho() is true.

#include <QList>
#include <QPair>
#include <QString>

namespace TesteFilho {

struct Resultado {
    int codigo = -1;     // the child's exit code; -1 when it did not finish normally
    QString saida;       // standard output and error together
};

bool emTesteFilho();

Resultado repetir(const QList<QPair<QString, QString>>& variaveis);

} // namespace TesteFilho
