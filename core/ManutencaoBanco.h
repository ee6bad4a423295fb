#pragma once
// Shared by the backup, restore and compaction forms: the copies of the
// database file that never lose it. Each copy is a consistent snapshot taken
// through SQLite, checked (integrity, this installation's password hash) and
// put in place by the checked file writer; a failure leaves every file as it
// was and says why.

#include <QDate>
#include <QString>

class Connection;
class Progresso;

namespace ManutencaoBanco {

struct Resultado {
    bool ok = false;
    QString arquivo;   // the file made (backup) or replaced (compaction)
    QString motivo;    // why it failed, in Portuguese (empty when ok)
    explicit operator bool() const { return ok; }
};

// "Backup Cheques <y>_<m>_<d>.bak", no leading zeros.
QString NomeBackup(const QDate& dia);

// Copies a snapshot of the database into the folder under the day's name
// (replacing an earlier backup of that day only once the new one is whole and
// checked). The file's mode is no wider than the database's.
Resultado Backup(const QString& banco, const QString& senha, const QString& pasta, const QDate& dia,
                 Progresso& progresso);

// Why the file cannot be restored over the database (empty when it can): not
// the database itself, a whole SQLite file of this program with its Config
// row, and this installation's password.
QString VerificaBackup(const QString& arquivo, const QString& banco, const QString& senha);

// Copies the backup into the live database on the connection, in one
// journaled transaction (a kill leaves the old database whole). Throws DbError.
void Restaura(Connection& conexao, const QString& arquivo, Progresso& progresso);
// "Não foi possível restaurar o backup: <motivo>. ..."
QString MsgRestauracaoFalhou(const QString& motivo);

// Compacts the database (VACUUM INTO "ChequesX.her" beside it, checked, renamed
// over), holding the write lock of the file throughout so no other
// installation's commit is lost. The caller's connection must be closed.
Resultado Compacta(const QString& banco, const QString& senha, Progresso& progresso);

// The temporary name of the compaction, in the database's folder.
QString ArquivoCompactacao(const QString& banco);

} // namespace ManutencaoBanco
