#pragma once
// The title's (duplicata's) statements, with no widgets: the title form, the
// series assistant and the searches call them. Reading by number and by id,
// the lists and totals around a client, and the save of a new title (number
// checked again and the emitter's client found or made, inside the caller's
// transaction). Titles have no limit. Every call takes the connection to use
// (null: the default one).

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class Connection;
class MemTable;
class TableRecord;
class WriteTransaction;
namespace SerieParcelas {
struct Linha;
}

namespace Titulos {

// ---- reading

// Opens r on the title of that number (old files may hold a number twice: the lowest ID_TIT).
void abrirPorNumero(TableRecord& r, const QString& numero);
// Opens r on the title of that ID_TIT; false when there is none.
bool abrirPorId(TableRecord& r, const QVariant& id);

struct Emitente {
    QString nome, cpf, cnpj;   // trimmed
};
// The emitter of the client's newest title.
std::optional<Emitente> ultimoEmitente(const QVariant& codCli, Connection* connection = nullptr);

// ---- lists around a client (rows replace those of t; its columns stay)

// ID_TIT, NUM_TIT, Emissao, Vencimento, Valor, newest due date first
void listarDoCliente(MemTable& t, const QVariant& codCli, Connection* connection = nullptr);
// COD_SIT, DESC_SIT, NTitulos, Valores per situation, by description
void totaisPorSituacao(MemTable& t, qint64 codCli, Connection* connection = nullptr);
// Vencimento, NUM_TIT, Valor, ValorTaxa, ValorJuro, ValorMulta, ValorFinal of
// the client's titles emitted today (Emissao)
void juroDeHoje(MemTable& t, qint64 codCli, Connection* connection = nullptr);

// ---- saving

enum class Gravacao { Gravada, JaExiste };

// Posts the new title in r inside t, unless another installation took its
// number meanwhile. With `nomeSemCliente` (no client chosen), the title gets
// the client of that name, or a new one (`*cliente` gets the code).
// Nothing is written unless Gravada.
Gravacao gravarNovo(WriteTransaction& t, TableRecord& r, const QString& nomeSemCliente, qint64* cliente = nullptr);

// The code of the one client of that name, else of a new client of it (inside t).
qint64 clientePorNome(WriteTransaction& t, const QString& nome);

// The copy of a series (the assistant's rows) from the base title `idBase`,
// all or nothing inside t: a number another title has (the rows just added
// included) is skipped; every other column comes from the base title, the
// amounts start at zero and `juro` computes them. The rows written; -1 when
// the base title is gone.
int copiarSerie(WriteTransaction& t, const QVariant& idBase, const std::vector<SerieParcelas::Linha>& linhas,
                const std::function<void(TableRecord&)>& juro);

} // namespace Titulos
