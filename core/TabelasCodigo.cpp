/*
 * Holds the fixed list of code tables and the rules that depend on it. An opener's three names are
 * matched by pesquisa or cadastro, and the entry they return is what ProximoCodigo, CodigoValido
 * and valorCodigo work from. The entries are static, so the pointers stay valid while the program
 * runs.
 */
#include "core/TabelasCodigo.h"

#include "base/db/DbError.h"
#include "base/db/Query.h"

#include <QVariant>
#include <iterator>

namespace {

const TabelaCodigo Tabelas[] = {
    {"BANCO", "COD_BAN", "DESC_BAN", false, true},
    {"SitCheque", "COD_SIT", "DESC_SIT", true, true},
    {"ORIGEM", "COD_ORI", "DESC_ORI", true, false},
    {"CLIENTE", "COD_CLI", "nome", true, false},
    {"CONTA", "COD_CON", "NOMEC_CON", true, false},
    {"BORDERO", "COD_BOR", "DESC_BOR", true, false},
    {"USUARIO", "COD_USU", "NOME_USU", true, false},
    {"MOV_CAIXA", "COD_CAIXA", "DESC_CAIXA", true, false},
};

bool igual(const char* a, const QString& b)
{
    return QString::fromLatin1(a).compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// All three names must belong to the same entry: ORIGEM with COD_ORI and "nome" is refused,
// although "nome" is the name column of CLIENTE.
const TabelaCodigo* procura(const QString& tabela, const QString& codigo, const QString& descricao)
{
    for (const TabelaCodigo& t : Tabelas)
        if (igual(t.tabela, tabela) && igual(t.codigo, codigo) && igual(t.descricao, descricao))
            return &t;
    return nullptr;
}

bool inteiro(const QString& s, qint64* valor)
{
    bool ok = false;
    qint64 n = s.trimmed().toLongLong(&ok);
    if (ok && valor)
        *valor = n;
    return ok;
}

} // namespace

namespace TabelasCodigo {

const TabelaCodigo* pesquisa(const QString& tabela, const QString& codigo, const QString& descricao)
{
    return procura(tabela, codigo, descricao);
}

const TabelaCodigo* cadastro(const QString& tabela, const QString& codigo, const QString& descricao)
{
    const TabelaCodigo* t = procura(tabela, codigo, descricao);
    // ORIGEM, for example, is found by pesquisa but gives nullptr here, since its cadastro flag is
    // false.
    return (t && t->cadastro) ? t : nullptr;
}

QString MsgNaoPermitida(const QString& tabela)
{
    return QStringLiteral("A tabela \"%1\" não pode ser usada nesta tela.").arg(tabela);
}

qint64 ProximoCodigo(Query& q, const TabelaCodigo& t)
{
    q.close();
    q.clearParams();
    q.setSql((QStringLiteral("select max( ") + QLatin1String(t.codigo) + QStringLiteral(" ) as codigo from ") +
              QLatin1String(t.tabela))
                 .toUpper());
    q.open();
    Field maior = q.field(QStringLiteral("codigo"));
    qint64 n = 0;
    if (!maior.isNull()) {
        const QVariant& v = maior.value();
        // A code stored as text is read as a number: "12" gives 13.
        if (v.metaType().id() == QMetaType::QString) {
            if (!inteiro(v.toString(), &n)) {
                // The query belongs to the caller, so it is closed before the throw as well.
                q.close();
                throw DbError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
            }
        } else {
            n = maior.asLargeInt();
        }
    }
    q.close();
    return n + 1;
}

// Any text passes for a table with text codes. For integer codes " 12 " passes, while "12a" and an
// empty text do not.
bool CodigoValido(const TabelaCodigo& t, const QString& codigo)
{
    return !t.codigoInteiro || inteiro(codigo, nullptr);
}

QString MsgCodigoInvalido(const QString& codigo)
{
    return QStringLiteral("O código \"%1\" não é válido: informe somente números.").arg(codigo.trimmed());
}

// Text codes are returned untouched, so "001" keeps its zeros. For an integer column, text that is
// no whole number is also returned as text and not refused; CodigoValido is the check for that.
QVariant valorCodigo(const TabelaCodigo& t, const QString& codigo)
{
    qint64 n = 0;
    if (t.codigoInteiro && inteiro(codigo, &n))
        return QVariant(n);
    return QVariant(codigo);
}

} // namespace TabelasCodigo
