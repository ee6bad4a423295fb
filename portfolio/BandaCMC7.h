#pragma once
// The CMC-7 band at the foot of a cheque: framing of what the reader sends,
// the layout test, the three module-10 check digits and the split into the
// fields the cheque form takes. Pure rules; the reader form owns the port,
// the text field and the error box.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

namespace BandaCMC7 {

inline constexpr char STX = '\x02';
inline constexpr char ETX = '\x03';

// "<99999999<9999999999>999999999999:": "9" stands for a digit
inline constexpr const char* Modelo = "<99999999<9999999999>999999999999:";

// The fields of an accepted band. Until then the texts are empty and the
// one-character fields hold a blank.
struct CamposCMC7 {
    QString FCMC7;                  // the whole band
    QString FBanco;                 // 2-4
    QString FAgencia;               // 5-8
    QChar FDvCCT = QLatin1Char(' ');        // 9
    QString FComp;                  // 11-13
    QString FNumero;                // 14-19
    QChar FTipificacao = QLatin1Char(' ');  // 20
    QChar FDvBcoAg = QLatin1Char(' ');      // 22
    QString FConta;                 // 23 + k to 32
    QChar FDvCMC7 = QLatin1Char(' ');       // 33
};

struct Resultado {
    enum Situacao {
        Vazia,      // nothing left after trimming: no band, no message
        Aceita,     // campos filled
        Recusada,   // mensagem says why; campos stay cleared
    };
    Situacao situacao = Vazia;
    QString mensagem;
    QString banda;      // the text as tested (trimmed, rebuilt)
    CamposCMC7 campos;
};

// Receive buffer of the reader's port. A chunk that begins with STX starts a
// new frame; any other chunk is added to the frame. A frame ends when its
// next-to-last character is ETX (STX, band, ETX and one more character).
// A device that never frames does not make it grow: past Limite characters
// the oldest are dropped.
class BufferLeitor {
public:
    static constexpr qsizetype Limite = 256;

    // The whole framed text when this chunk completes a frame (the buffer is
    // then emptied), otherwise nothing.
    std::optional<QString> receber(const QByteArray& pedaco);
    void limpar() { buffer_.clear(); }
    const QByteArray& conteudo() const { return buffer_; }

private:
    QByteArray buffer_;
};

// Blanks and control characters off both ends.
QString Aparar(const QString& texto);

// A text typed or received: trimmed; 30 characters not beginning with "<" are
// the band's digits and are rebuilt with the separators; 34 characters not
// ending in ":" get ":" as their last. Then ProcessarBandaCMC7. The form
// calls it only for a non-empty field.
Resultado AceitarTextoCMC7(const QString& texto);

// Layout, check digits and split of one band.
Resultado ProcessarBandaCMC7(const QString& banda);

// The three check digits over the band's 30 digits (other characters dropped).
bool ValidarDigitosCMC7(const QString& banda);

// Module-10 digit of a block, the leftmost digit weighted pesoInicial (1 or 2)
// and the weights alternating; a product above 9 counts as the sum of its
// digits; characters that are not digits are skipped and take no weight.
int CalcularModulo10(const QString& bloco, int pesoInicial);

// Leading digits of the 10-digit account block that are not the account, by bank.
int DeslocamentoConta(int banco);

} // namespace BandaCMC7
