/*
 * Creates a new database file together with the password settings of the installation, if it has
 * none yet. The checks and the choice of password come first in instalar; criar then makes the
 * file and fills it with tables and password in a single transaction. Errors leave criar as
 * exceptions, which instalar turns into a result with a message: code 0 for success, 2 for an
 * unusable folder or password file, 1 for the other refusals and failures. The settings are
 * written before the database, so a failure in criar also makes instalar remove settings written
 * in that run.
 */
#include "core/BancoInicial.h"

#include "base/AppPaths.h"
#include "base/InstallSettings.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/DbPassword.h"

#include <QFile>
#include <QFileInfo>
#include <sodium.h>
#include <sqlite3.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace BancoInicial {

namespace {

// PTBR is not one of SQLite's built-in collations, so this script needs a connection on which it
// is registered. It must contain no BEGIN or COMMIT of its own, because criar runs it inside a
// transaction.
const char* const Ddl = R"SQL(
CREATE TABLE Cheque (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  cod_cli INTEGER,
  Banco TEXT(3) COLLATE PTBR,
  Agencia TEXT(20) COLLATE PTBR,
  Conta TEXT(20) COLLATE PTBR,
  Cheque TEXT(6) COLLATE PTBR,
  Emissao DATETIME,
  Vencimento DATETIME,
  Valor MONEY,
  Nome TEXT(50) COLLATE PTBR,
  Destino TEXT(200) COLLATE PTBR
);
CREATE TABLE Cliente (
  cod_cli INTEGER PRIMARY KEY,
  nome TEXT(100) COLLATE PTBR,
  endereco TEXT(200) COLLATE PTBR,
  cidade TEXT(100) COLLATE PTBR,
  telefone TEXT(50) COLLATE PTBR,
  fonepro TEXT(50) COLLATE PTBR,
  celular TEXT(50) COLLATE PTBR,
  email TEXT(100) COLLATE PTBR,
  site TEXT(100) COLLATE PTBR,
  Contato TEXT(100) COLLATE PTBR,
  obs TEXT(255) COLLATE PTBR,
  aniver DATETIME,
  anivercasamento DATETIME
);
CREATE TABLE BANCO (
  COD_BAN TEXT(3) NOT NULL PRIMARY KEY COLLATE PTBR,
  DESC_BAN TEXT(100) COLLATE PTBR,
  ABRV_BAN TEXT(20) COLLATE PTBR
);
CREATE TABLE Config (
  nome TEXT(100) COLLATE PTBR,
  endereco TEXT(200) COLLATE PTBR,
  cidade TEXT(100) COLLATE PTBR,
  telefone TEXT(50) COLLATE PTBR,
  site TEXT(100) COLLATE PTBR,
  email TEXT(100) COLLATE PTBR
);
INSERT INTO Config DEFAULT VALUES;
CREATE TABLE equipe (
  id INTEGER,
  NOME TEXT(100) COLLATE PTBR,
  Telefone TEXT(50) COLLATE PTBR,
  EMAIL TEXT(100) COLLATE PTBR,
  aniver DATETIME
);
)SQL";

} // namespace

// Either leaves a complete database at arquivo or throws with a message for the user. A file that
// was already there is not touched.
void criar(const QString& arquivo, const QString& senha)
{
    if (QFileInfo(arquivo).isSymLink())
        throw std::runtime_error(QStringLiteral("\"%1\" é um link simbólico; o banco de dados não é criado através dele.")
                                     .arg(arquivo).toStdString());
    // made here, never through a name that appeared meanwhile
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
    if (fd < 0) {
        // The error number is saved at once, since building the messages may call functions that
        // change errno.
        const int erro = errno;
        // O_EXCL reports an existing name as EEXIST, and O_NOFOLLOW may report a link as ELOOP; in
        // both cases the name is taken.
        if (erro == EEXIST || erro == ELOOP)
            throw std::runtime_error(
                QStringLiteral("O arquivo \"%1\" já existe e não será substituído.").arg(arquivo).toStdString());
        throw std::runtime_error(QStringLiteral("Não foi possível criar \"%1\": %2")
                                     .arg(arquivo, QString::fromLocal8Bit(std::strerror(erro))).toStdString());
    }
    ::close(fd);
    sqlite3* db = nullptr;
    try {
        // SQLite accepts the empty file just made as a new database. The pointer starts as null so
        // that the handler below can tell whether there is a connection to close.
        db = Connection::openRaw(arquivo, false);
        char* err = nullptr;
        // The journal mode cannot be changed while a transaction is active, so this comes before
        // BEGIN.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, &err) != SQLITE_OK ||
            sqlite3_exec(db, Ddl, nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is copied before its buffer is freed; when SQLite gave none, the
            // connection's last error is used instead.
            QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
            sqlite3_free(err);
            throw DbError(msg);
        }
        // Stored before COMMIT, so tables and password enter the file together or not at all.
        DbPassword::store(db, senha);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, &err) != SQLITE_OK) {
            QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
            sqlite3_free(err);
            throw DbError(msg);
        }
        sqlite3_close(db);
        // The mode given at creation is reduced by the process's umask: with 022, 0660 becomes
        // 0640. Setting it again gives the group its write permission back.
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    } catch (const std::exception& e) {
        // whatever failed, no half-made file is left behind to be refused next time
        if (db)
            sqlite3_close(db);
        QFile::remove(arquivo);
        const auto* dbe = dynamic_cast<const DbError*>(&e);
        const QString motivo = dbe ? dbe->message() : QString::fromUtf8(e.what());
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar \"%1\": %2").arg(arquivo, motivo).toStdString());
    }
}

// Eighteen random bytes are 144 bits and make exactly 24 Base64 characters, from letters, digits,
// hyphen and underscore.
QString senhaAleatoria()
{
    // A positive result means the library was already initialised, so only a negative one is an
    // error.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium não pôde ser iniciada");
    unsigned char bytes[18];
    randombytes_buf(bytes, sizeof bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A null arquivoSenha means no password was supplied: the stored one is used, or a random one is
// made. The checks before the try block write nothing.
Resultado instalar(const QString* arquivoSenha)
{
    const QString pasta = AppPaths::programFolder();
    if (!QFileInfo(pasta).isDir())
        return {2, QStringLiteral("A pasta \"%1\" não existe; crie-a antes ou escolha outra com --pasta.").arg(pasta)};
    const QString arquivo = AppPaths::file(QStringLiteral("Cheques.her"));
    // Tested before exists, which follows links and would report a link to a missing target as no
    // file at all.
    if (QFileInfo(arquivo).isSymLink())
        return {1, QStringLiteral("\"%1\" é um link simbólico; o banco de dados não é criado através dele.").arg(arquivo)};
    if (QFileInfo::exists(arquivo))
        return {1, QStringLiteral("O arquivo \"%1\" já existe e não será substituído.").arg(arquivo)};

    QString dada;
    if (arquivoSenha) {
        QFile f(*arquivoSenha);
        if (!f.open(QIODevice::ReadOnly))
            return {2, QStringLiteral("Não foi possível ler o arquivo da senha \"%1\".").arg(*arquivoSenha)};
        // Only the first line counts, and trimming drops its line ending along with any spaces
        // around the password.
        dada = QString::fromUtf8(f.readLine()).trimmed();
        if (dada.isEmpty())
            return {2, QStringLiteral("O arquivo da senha \"%1\" está vazio: a senha do banco de dados não pode ser vazia.")
                           .arg(*arquivoSenha)};
    }

    const QString cfg = InstallSettings::path();
    QString senha;
    bool fezCfg = false;
    try {
        if (QFileInfo::exists(cfg)) {
            // the installation's password stays: every earlier backup was made with it
            senha = InstallSettings::databasePassword();
            if (senha.isEmpty())
                return {1, QStringLiteral("O arquivo \"%1\" existe mas não contém a senha do banco de dados; ele não será "
                                          "substituído. Apague-o se esta instalação não tem cópias de segurança.").arg(cfg)};
            // A supplied password is accepted beside existing settings only when it equals the
            // stored one.
            if (arquivoSenha && dada != senha)
                return {1, QStringLiteral("O arquivo \"%1\" já guarda a senha desta instalação, diferente da senha de \"%2\"; "
                                          "as cópias de segurança só abrem com a senha guardada. Rode sem --senha-arquivo "
                                          "para usá-la.").arg(cfg, *arquivoSenha)};
        } else {
            senha = arquivoSenha ? dada : senhaAleatoria();
            // the password the program presents first, so that a made file is always usable
            InstallSettings::writeDatabasePassword(senha);
            // Marks the settings as made by this run, so the handler does not delete a file that
            // was there before and holds the password of earlier backups.
            fezCfg = true;
        }
        criar(arquivo, senha);
    } catch (const std::exception& e) {
        // nothing of a failed run stays to block the next one
        if (fezCfg)
            QFile::remove(cfg);
        // The journal is removed only when its database is gone, because SQLite may need the
        // journal of an existing database to recover it.
        if (!QFileInfo::exists(arquivo))
            QFile::remove(arquivo + QStringLiteral("-journal"));
        return {1, QString::fromUtf8(e.what())};
    }
    return {0, QStringLiteral("Banco de dados criado: %1").arg(arquivo)};
}

} // namespace BancoInicial
