// The bank statement reader on any bytes: it never crashes, answers the same
// twice, and a statement it reads has valid dates, amounts in range and
// balances that add up; otherwise it has a message and nothing else.

#include "cashbook/PXOFXReader.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const TOFXLeitura r = PXOFXReader::LerExtrato(bytes);
    const TOFXLeitura s = PXOFXReader::LerExtrato(bytes);
    verificar(r.situacao == s.situacao && r.mensagem == s.mensagem && r.extrato == s.extrato,
              "the same input gives the same result");
    if (!r.lido()) {
        verificar(!r.mensagem.isEmpty(), "a file not read has a message");
        verificar(r.extrato == TOFXExtrato(), "a file not read gives nothing");
    } else {
        verificar(r.mensagem.isEmpty(), "a file read has no message");
        constexpr int64_t limite = int64_t(100000000000) * Currency::Scale;
        int64_t soma = 0;
        for (const TOFXItem& i : r.extrato.Items) {
            verificar(i.MovDate.isValid(), "every date is valid");
            verificar(i.Value.raw() > -limite && i.Value.raw() < limite, "every amount is in range");
            soma += i.Value.raw();
        }
        verificar(r.extrato.FinalBalance.has_value() == r.extrato.InitialBalance.has_value(),
                  "both balances or none");
        if (r.extrato.FinalBalance)
            verificar(r.extrato.InitialBalance->raw() == r.extrato.FinalBalance->raw() - soma,
                      "the initial balance is the final one minus the amounts");
    }

    // the amount rule alone, on the same bytes as text
    Currency v;
    if (PXOFXReader::LerValor(QString::fromLatin1(bytes), v))
        verificar(v.raw() > -int64_t(100000000000) * Currency::Scale
                      && v.raw() < int64_t(100000000000) * Currency::Scale,
                  "an amount read is in range");
    return 0;
}
