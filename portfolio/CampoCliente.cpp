/*
 * Serves the client code field of entry forms: turns typed codes into values for queries, reads a
 * client or just its name from Cliente, and opens the lookup form. ler passes its text through
 * codigo, while nome takes a number such as numero returns. The lookup gives back a code as text
 * and leaves it to the caller to put it in the field.
 */
#include "portfolio/CampoCliente.h"

#include "base/db/Query.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/PopupMenu.h"
#include "core/UnPesquisa.h"

#include <QKeySequence>
#include <QLineEdit>

namespace CampoCliente {

// "007" becomes the integer 7. An empty or non-numeric text is passed on trimmed, as text.
QVariant codigo(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(texto.trimmed());
}

// The result 0 does not tell a bad text from a typed "0" or "00", so a caller that cares must test
// the text itself.
qint64 numero(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString nomeNaoInformado(const QString& cadastroDe)
{
    return QStringLiteral("Nome do(a) ") + cadastroDe + QStringLiteral(" Não Informado");
}

std::optional<Cliente> ler(const QString& cod)
{
    Query q(QStringLiteral("SELECT COD_CLI, nome, CPF_CLI FROM Cliente WHERE COD_CLI = :cod"));
    q.setParam(QStringLiteral("cod"), codigo(cod));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Cliente c;
    c.cod = q.field(QStringLiteral("COD_CLI")).asInteger();
    c.nome = q.field(QStringLiteral("nome")).asString();
    c.cpfCli = q.field(QStringLiteral("CPF_CLI")).asString();
    return c;
}

// Unlike ler, which returns the name as stored, this trims it. An empty result can mean no such
// client or a client with a blank name.
QString nome(qint64 cod)
{
    Query q(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = :cod"));
    q.setParam(QStringLiteral("cod"), cod);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString().trimmed();
}

QString localizar()
{
    TFrPesquisa& p = Forms::get<TFrPesquisa>();
    p.Chave = QStringLiteral("COD_CLI");
    p.Nome = QStringLiteral("nome");
    p.Tabela = QStringLiteral("CLIENTE");
    // Cleared before showing, because the result is read from this same member afterwards and an
    // earlier choice must not pass for a new one.
    p.CodRetorno.clear();
    Forms::showModal(p);
    return p.CodRetorno;
}

PopupMenu* menuLocalizar(QWidget* form, QLineEdit* campo, const std::function<void()>& localizarClick)
{
    auto* m = new PopupMenu(form, QStringLiteral("PopupMenu1"));
    m->addItem(QStringLiteral("Localizar1"), QStringLiteral("&Localiza Cliente"), QKeySequence(Qt::Key_F3),
               localizarClick);
    m->attach(campo);
    return m;
}

} // namespace CampoCliente
