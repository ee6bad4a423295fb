// The reader of the file of cheques between installations on any bytes: it
// never crashes, answers the same twice, and a file it reads has a value of
// its field's type in every place; what it wrote from that reads back alike.
// Otherwise it has a message and nothing else.

#include "base/Currency.h"
#include "core/PacoteCheques.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void verificar(bool condicao, const char* o_que)
{
    if (!condicao) {
        std::fprintf(stderr, "invariant broken: %s\n", o_que);
        std::abort();
    }
}

bool mesmo(const PacoteCheques::Pacote& a, const PacoteCheques::Pacote& b)
{
    if (a.campos.size() != b.campos.size() || a.linhas.size() != b.linhas.size())
        return false;
    for (size_t i = 0; i < a.campos.size(); ++i)
        if (a.campos[i].nome != b.campos[i].nome || a.campos[i].tipo != b.campos[i].tipo)
            return false;
    for (size_t r = 0; r < a.linhas.size(); ++r)
        for (size_t c = 0; c < a.campos.size(); ++c) {
            const QVariant& x = a.linhas[r][c];
            const QVariant& y = b.linhas[r][c];
            if (x.isNull() != y.isNull())
                return false;
            if (x.isNull())
                continue;
            if (a.campos[c].tipo == PacoteCheques::Tipo::Dinheiro) {
                if (Currency::fromVariant(x).raw() != Currency::fromVariant(y).raw())
                    return false;
            } else if (x.toString() != y.toString()) {
                return false;
            }
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const PacoteCheques::Leitura r = PacoteCheques::ler(bytes);
    const PacoteCheques::Leitura s = PacoteCheques::ler(bytes);
    verificar(r.ok == s.ok && r.erro == s.erro, "the same input gives the same result");
    if (!r.ok) {
        verificar(!r.erro.isEmpty(), "a file not read has a message");
        verificar(r.pacote.campos.empty() && r.pacote.linhas.empty(), "a file not read gives nothing");
        return 0;
    }
    verificar(r.erro.isEmpty(), "a file read has no message");
    for (const PacoteCheques::Linha& l : r.pacote.linhas) {
        verificar(l.size() == r.pacote.campos.size(), "one value per field");
        for (size_t c = 0; c < l.size(); ++c) {
            if (l[c].isNull())
                continue;
            switch (r.pacote.campos[c].tipo) {
            case PacoteCheques::Tipo::Dinheiro: {
                const int64_t v = Currency::fromVariant(l[c]).raw();
                verificar(v > -int64_t(100000000000) * Currency::Scale && v < int64_t(100000000000) * Currency::Scale,
                          "every amount is in range");
                break;
            }
            case PacoteCheques::Tipo::DataHora:
                verificar(l[c].toString().size() == 19, "every date is a stored date");
                break;
            default:
                break;
            }
        }
    }
    // a field without a name cannot be written back; the rest reads back alike
    for (const PacoteCheques::Campo& c : r.pacote.campos)
        if (c.nome.isEmpty())
            return 0;
    const PacoteCheques::Leitura t = PacoteCheques::ler(PacoteCheques::escrever(r.pacote));
    verificar(t.ok, "what was written from a file read is read");
    verificar(mesmo(r.pacote, t.pacote), "what was written reads back alike");
    return 0;
}
