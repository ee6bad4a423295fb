/*
 * Runs the assistant that makes a series of cheques, on widgets and a form handed in by the
 * caller. montar must come first, as it adds the list's columns and connects the buttons; preparar
 * fills in the starting values and mostrar empties the list. gerar reads the fields, has
 * SerieParcelas compute the rows and puts them in the list that the grid shows. Saving or
 * cancelling closes the form with Tag 1 or 0, and linhas reads back the rows that are left.
 */
#include "portfolio/AssistenteSerie.h"

#include "base/Formats.h"
#include "base/ui/Application.h"
#include "base/ui/CaixaTotal.h"
#include "base/ui/DbGrid.h"
#include "base/ui/FocusHandlers.h"
#include "base/ui/Form.h"
#include "base/ui/ValueCombo.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QIntValidator>
#include <QLineEdit>

namespace {

const QString FmtValor = QStringLiteral("R$ ,0.00;(,0.00)");

qint64 inteiro(const QLineEdit* e)
{
    QString t = e->text();
    // Dots are taken as thousands separators, so "1.234" is 1234; an empty or unreadable text
    // counts as 0.
    t.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

AssistenteSerie::AssistenteSerie(Form& form, const Campos& c, MemTable& lista, const QString& formatoNumero,
                                 int primeiraOrdem)
    : form_(form), c_(c), lista_(lista), formatoNumero_(formatoNumero), primeiraOrdem_(primeiraOrdem)
{
}

void AssistenteSerie::montar(FocusHandlers& h, const QString& tituloNumero)
{
    // gerar writes these columns by position, 0 to 3, so their order must match it; linhas finds
    // them by name.
    lista_.addColumn(QStringLiteral("Ordem"), ColType::Integer, QStringLiteral("Nº"), 5);
    lista_.addColumn(QStringLiteral("Numero"), ColType::Integer, tituloNumero, 10, QStringLiteral("000000"));
    lista_.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 14);
    lista_.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Vencimento"), 12);
    c_.grade->setTable(&lista_);
    // The second list holds the days behind each choice; "0" stands for a number typed in EdDias.
    c_.CbIntervalo->setItems({QStringLiteral("Mensal"), QStringLiteral("Semanal"), QStringLiteral("Quinzenal"),
                              QStringLiteral("Dias")},
                             {QStringLiteral("30"), QStringLiteral("7"), QStringLiteral("15"), QStringLiteral("0")});
    c_.CbIntervalo->setValue(QStringLiteral("30"));
    c_.EdDias->setText(QStringLiteral("30"));
    c_.EdDias->setReadOnly(true);
    // Each validator belongs to its edit, which deletes it.
    for (QLineEdit* e : {c_.EdDias, c_.EdTotalCheques})
        e->setValidator(new QIntValidator(0, 9999, e));
    c_.EdBaseData->setCalendarPopup(true);
    c_.EdBaseData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    for (QLineEdit* e : {c_.EdTotalValor, c_.EdTotalCheque})
        CaixaTotal::estilo(e);
    h.onExit(c_.CbIntervalo, [this] { CbIntervaloExit(); });
    // Leaving the field rewrites it from the number read, so a text that is no number turns into a
    // formatted zero.
    h.onExit(c_.EdBaseNumero, [this] { c_.EdBaseNumero->setText(Formats::formatInteger(formatoNumero_, baseNumero())); });
    h.onExit(c_.EdBaseValor, [this] { c_.EdBaseValor->setText(Formats::formatCurrency(FmtValor, baseValor())); });
    // With the form as context the connections end with it; the lambdas use this object, which
    // must last as long as the buttons can be clicked.
    QObject::connect(c_.BuSalvarRelacao, &QAbstractButton::clicked, &form_, [this] { Application::guarded([this] { salvar(); }); });
    QObject::connect(c_.BuCancelar, &QAbstractButton::clicked, &form_, [this] { Application::guarded([this] { cancelar(); }); });
    QObject::connect(c_.BuFechar, &QAbstractButton::clicked, &form_, [this] { Application::guarded([this] { cancelar(); }); });
}

void AssistenteSerie::preparar(qint64 numero, Currency valor, const QDate& data, int total)
{
    c_.EdBaseNumero->setText(Formats::formatInteger(formatoNumero_, numero));
    c_.EdBaseValor->setText(Formats::formatCurrency(FmtValor, valor));
    c_.EdBaseData->setDate(data);
    c_.EdTotalCheques->setText(QString::number(total));
}

qint64 AssistenteSerie::baseNumero() const
{
    return inteiro(c_.EdBaseNumero);
}

Currency AssistenteSerie::baseValor() const
{
    Currency v;
    // A text that is no amount counts as zero.
    return Currency::tryParse(c_.EdBaseValor->text(), v) ? v : Currency();
}

int AssistenteSerie::total() const
{
    return int(inteiro(c_.EdTotalCheques));
}

int AssistenteSerie::dias() const
{
    return int(inteiro(c_.EdDias));
}

void AssistenteSerie::mostrar()
{
    lista_.clear();
    c_.grade->reload();
    mostrarTotais();
    c_.BuSalvarRelacao->setEnabled(false);
    c_.CbIntervalo->setFocus(Qt::OtherFocusReason);
}

void AssistenteSerie::CbIntervaloExit()
{
    const QString v = c_.CbIntervalo->value().toString();
    if (v != QLatin1String("0")) {
        // The days follow the choice and are locked; choosing "0" keeps the last number as a start
        // and lets the user change it.
        c_.EdDias->setText(v);
        c_.EdDias->setReadOnly(true);
    } else {
        c_.EdDias->setReadOnly(false);
    }
}

bool AssistenteSerie::gerar()
{
    // Saving is switched off and the old rows go before anything is computed, so a series that
    // gives no rows can't leave the previous one to be saved.
    c_.BuSalvarRelacao->setEnabled(false);
    lista_.clear();
    SerieParcelas::Pedido p;
    p.primeiroNumero = baseNumero();
    p.valor = baseValor();
    p.base = c_.EdBaseData->date();
    p.total = total();
    // Both the choice and the days go into the request; SerieParcelas decides between them.
    p.intervalo = c_.CbIntervalo->value().toString();
    p.dias = dias();
    p.primeiraOrdem = primeiraOrdem_;
    const std::vector<SerieParcelas::Linha> ls = SerieParcelas::gerar(p);
    for (const SerieParcelas::Linha& l : ls) {
        const int r = lista_.appendRow();
        lista_.setValue(r, 0, l.ordem);
        lista_.setValue(r, 1, l.numero);
        lista_.setValue(r, 2, QVariant::fromValue(l.valor));
        lista_.setValue(r, 3, l.vencimento);
    }
    c_.grade->reload();
    mostrarTotais();
    if (ls.empty())
        return false;
    c_.BuSalvarRelacao->setEnabled(true);
    return true;
}

void AssistenteSerie::mostrarTotais()
{
    c_.EdTotalValor->setText(Formats::formatCurrency(FmtValor, lista_.sum(QStringLiteral("Valor"))));
    c_.EdTotalCheque->setText(QString::number(lista_.count()));
}

void AssistenteSerie::salvar()
{
    // Tag is set before close, so whatever runs on closing already sees the answer; the rows stay
    // for linhas.
    form_.Tag = 1;
    form_.close();
}

void AssistenteSerie::cancelar()
{
    // Emptied so that linhas gives nothing after a cancel; the close button comes here too.
    lista_.clear();
    c_.grade->reload();
    form_.Tag = 0;
    form_.close();
}

std::vector<SerieParcelas::Linha> AssistenteSerie::linhas() const
{
    std::vector<SerieParcelas::Linha> ls;
    ls.reserve(size_t(lista_.rowCount()));
    for (int r = 0; r < lista_.rowCount(); ++r) {
        const Field v = lista_.field(r, QStringLiteral("Vencimento"));
        // The values follow the order of Linha's members: order, number, amount, due date. An
        // empty date becomes a null QDate without calling asDate.
        ls.push_back({lista_.field(r, QStringLiteral("Ordem")).asInteger(),
                      lista_.field(r, QStringLiteral("Numero")).asLargeInt(),
                      lista_.field(r, QStringLiteral("Valor")).asCurrency(), v.isNull() ? QDate() : v.asDate()});
    }
    return ls;
}
