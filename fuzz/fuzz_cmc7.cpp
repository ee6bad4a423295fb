// The CMC-7 framing and band rules on any bytes: nothing crashes, the receive
// buffer stays within its limit, and every band accepted passes the rules
// again with the same fields; a band refused has a message.
//
// The input's first byte picks the chunk sizes the rest is cut into.

#include "portfolio/BandaCMC7.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborting makes the fuzzer stop and keep the input that broke the rule; the text on stderr says
// which rule it was.
void verificar(bool condicao, const char* o_que)
{
    if (!condicao) {
        std::fprintf(stderr, "invariant broken: %s\n", o_que);
        std::abort();
    }
}

// A field added to CamposCMC7 must be added here too, or differences in it go unnoticed.
bool mesmosCampos(const BandaCMC7::CamposCMC7& a, const BandaCMC7::CamposCMC7& b)
{
    return a.FCMC7 == b.FCMC7 && a.FBanco == b.FBanco && a.FAgencia == b.FAgencia && a.FDvCCT == b.FDvCCT &&
           a.FComp == b.FComp && a.FNumero == b.FNumero && a.FTipificacao == b.FTipificacao &&
           a.FDvBcoAg == b.FDvBcoAg && a.FConta == b.FConta && a.FDvCMC7 == b.FDvCMC7;
}

void texto(const QString& t)
{
    const BandaCMC7::Resultado r = BandaCMC7::AceitarTextoCMC7(t);
    switch (r.situacao) {
    case BandaCMC7::Resultado::Aceita: {
        verificar(r.mensagem.isEmpty(), "an accepted band has no message");
        verificar(r.campos.FCMC7.size() == 34, "an accepted band has 34 characters");
        verificar(!r.campos.FBanco.isEmpty(), "an accepted band has a bank");
        // The second pass reads the band as stored in FCMC7, not the raw text, so the accepted
        // form must itself be valid input.
        const BandaCMC7::Resultado s = BandaCMC7::ProcessarBandaCMC7(r.campos.FCMC7);
        verificar(s.situacao == BandaCMC7::Resultado::Aceita, "an accepted band is accepted again");
        verificar(mesmosCampos(r.campos, s.campos), "an accepted band splits the same again");
        verificar(BandaCMC7::ValidarDigitosCMC7(r.campos.FCMC7), "an accepted band has its check digits");
        break;
    }
    case BandaCMC7::Resultado::Recusada:
        verificar(!r.mensagem.isEmpty(), "a refused band has a message");
        verificar(mesmosCampos(r.campos, BandaCMC7::CamposCMC7()), "a refused band leaves the fields cleared");
        break;
    case BandaCMC7::Resultado::Vazia:
        verificar(BandaCMC7::Aparar(t).isEmpty(), "only a blank text is empty");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    // The first byte is read below, so there must be one.
    if (tamanho == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(dados) + 1, qsizetype(tamanho - 1));
    // Latin-1 turns each byte into one character, so no input is lost in the conversion.
    texto(QString::fromLatin1(bytes));

    // Gives 1 to 64, never 0, which would keep the loop from advancing: a byte of 63 gives 64, and
    // 200 gives 9.
    const int passo = 1 + dados[0] % 64;
    BandaCMC7::BufferLeitor b;
    for (qsizetype i = 0; i < bytes.size(); i += passo) {
        // The reader keeps its state between chunks, so a frame may be split at any point.
        const std::optional<QString> quadro = b.receber(bytes.mid(i, passo));
        verificar(b.conteudo().size() <= BandaCMC7::BufferLeitor::Limite, "the buffer stays within its limit");
        if (quadro) {
            verificar(b.conteudo().isEmpty(), "a frame empties the buffer");
            verificar(quadro->size() <= BandaCMC7::BufferLeitor::Limite, "a frame is within the limit");
            // A frame must obey the same rules as text given whole.
            texto(*quadro);
        }
    }
    return 0;
}
