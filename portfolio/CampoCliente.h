#pragma once
// Shared by the cheque and title entry forms: the client code field. A code
// as the integer the column holds, the "no client" caption of code "00", the
// client read by its code, and the field's lookup with its pop-up menu.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class PopupMenu;
class QLineEdit;
class QWidget;

namespace CampoCliente {

// The code typed for "no client": the entry is stored without one.
inline const QString SemCliente = QStringLiteral("00");

// A code as the integer the column holds (a text that is no number stays text).
QVariant codigo(const QString& texto);
// The code as a number; a text that is no number counts as 0.
qint64 numero(const QString& texto);
// "Nome do(a) " + the word for a client + " Não Informado".
QString nomeNaoInformado(const QString& cadastroDe);

struct Cliente {
    qint64 cod = 0;
    QString nome;     // as stored
    QString cpfCli;   // CPF_CLI as stored
};
// The client of that code; none when no client has it.
std::optional<Cliente> ler(const QString& cod);
// The trimmed name of the client of that code; empty when there is none.
QString nome(qint64 cod);

// The lookup form over the clients, shown modally; the code chosen, empty when none was.
QString localizar();
// The pop-up menu "PopupMenu1" of the form's client code field: its item "Localizar1"
// ("&Localiza Cliente", F3) runs `localizarClick`.
PopupMenu* menuLocalizar(QWidget* form, QLineEdit* campo, const std::function<void()>& localizarClick);

} // namespace CampoCliente
