#pragma once
// Shared: the half that both series assistants (cheques, titles) have in
// common, over the widgets of the same names in both layouts: the base fields,
// the interval and its days, the generation into the list, its totals, and
// the buttons that save, cancel and close. What differs comes in as parameters.

#include "base/Currency.h"
#include "base/db/MemTable.h"
#include "portfolio/SerieParcelas.h"

#include <QDate>
#include <vector>

class DbGrid;
class FocusHandlers;
class Form;
class QAbstractButton;
class QDateEdit;
class QLineEdit;
class ValueCombo;

class AssistenteSerie {
public:
    struct Campos {
        QLineEdit* EdBaseNumero = nullptr;
        QLineEdit* EdBaseValor = nullptr;
        QDateEdit* EdBaseData = nullptr;
        ValueCombo* CbIntervalo = nullptr;
        QLineEdit* EdDias = nullptr;
        QLineEdit* EdTotalCheques = nullptr;
        QAbstractButton* BuOK = nullptr;
        DbGrid* grade = nullptr;
        QLineEdit* EdTotalValor = nullptr;
        QLineEdit* EdTotalCheque = nullptr;
        QAbstractButton* BuSalvarRelacao = nullptr;
        QAbstractButton* BuCancelar = nullptr;
        QAbstractButton* BuFechar = nullptr;
    };

    // `formatoNumero`: how the base number is shown; `primeiraOrdem`: the list's first place.
    AssistenteSerie(Form& form, const Campos& c, MemTable& lista, const QString& formatoNumero, int primeiraOrdem);

    // Wiring, once: the list's columns, the intervals ("Mensal" chosen), the exits and buttons.
    void montar(FocusHandlers& h, const QString& tituloNumero);

    // The opener's preset.
    void preparar(qint64 numero, Currency valor, const QDate& data, int total);
    qint64 baseNumero() const;
    Currency baseValor() const;
    int total() const;
    int dias() const;

    void mostrar();          // on showing: list emptied, save disabled, focus on the interval
    void CbIntervaloExit();
    bool gerar();            // false when nothing was generated
    void mostrarTotais();
    void salvar();           // Tag 1 and close
    void cancelar();         // list emptied, Tag 0 and close

    // The rows of the list, in order.
    std::vector<SerieParcelas::Linha> linhas() const;

private:
    Form& form_;
    Campos c_;
    MemTable& lista_;
    QString formatoNumero_;
    int primeiraOrdem_;
};
