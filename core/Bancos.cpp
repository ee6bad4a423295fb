/*
 * Finds a bank by its number and opens the shared code register on the bank table.
 */
#include "core/Bancos.h"

#include "base/db/Query.h"
#include "base/ui/FormRegistry.h"
#include "core/UnCadastroGeral.h"

namespace Bancos {

std::optional<Banco> ler(int numero, Connection* connection)
{
    // Comparing by number finds a code stored with leading zeros: "001" matches 1.
    Query q(QStringLiteral("SELECT COD_BAN, DESC_BAN FROM BANCO WHERE Int(COD_BAN) = :ban"), connection);
    q.setParam(QStringLiteral("ban"), numero);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Banco{q.field(QStringLiteral("COD_BAN")).asString().trimmed(), q.field(QStringLiteral("DESC_BAN")).asString()};
}

QString cadastrar(const QString& proposto, const QString& quemChamou)
{
    TFrCadastroGeral& r = Forms::get<TFrCadastroGeral>();
    r.setWindowTitle(QStringLiteral("Cadastro de Bancos"));
    r.Tabela = QStringLiteral("BANCO");
    r.Codigo = QStringLiteral("COD_BAN");
    r.Descricao = QStringLiteral("DESC_BAN");
    r.QuemChamou = quemChamou;
    // CodRetorno carries the proposed code in and the result out, so it is set before the modal
    // call and read after it.
    r.CodRetorno = proposto;
    Forms::showModal(r);
    return r.CodRetorno;
}

} // namespace Bancos
