#pragma once
// Shared routines: CPF and CNPJ, rounding, the number key filter and the
// standard message and confirmation boxes.

#include "base/Currency.h"

#include <QObject>
#include <QString>

class QWidget;

QString FormataCPF(const QString& texto);
QString FormataCNPJ(const QString& texto);
bool ValidaCPF(const QString& texto);
// Throws std::invalid_argument ("'x' não é um valor inteiro válido") for a
// non-digit among the first twelve characters, as the original's conversion.
bool ValidaCNPJ(const QString& texto);
Currency Arredonda(int casas, Currency valor);

// Lets digits, Enter, Backspace and Esc through; any other character beeps and
// becomes the null character.
void SoNumeroKeyPress(QChar& key);

// The key filter as an event filter that any edit installs.
class SoNumeroFiltro : public QObject {
    Q_OBJECT
public:
    explicit SoNumeroFiltro(QObject* parent = nullptr) : QObject(parent) {}
    static void instalar(QWidget* edit);   // owned by the edit
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

void MsgNaoEncontrou();
void MsgCaixaFechado();
bool ConfirmaAlteracao();
bool ConfirmaMaisTitulos();
bool ConfirmaExclusao();
bool ConfirmaInclusao();
