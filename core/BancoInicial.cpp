#include "core/BancoInicial.h"

#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/DbPassword.h"

#include <QFile>
#include <QFileInfo>
#include <sodium.h>
#include <sqlite3.h>
#include <stdexcept>

namespace BancoInicial {

namespace {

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

void criar(const QString& arquivo, const QString& senha)
{
    if (QFileInfo::exists(arquivo))
        throw std::runtime_error(
            QStringLiteral("O arquivo \"%1\" já existe e não será substituído.").arg(arquivo).toStdString());
    sqlite3* db = nullptr;
    try {
        db = Connection::openRaw(arquivo, true);
        char* err = nullptr;
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, &err) != SQLITE_OK ||
            sqlite3_exec(db, Ddl, nullptr, nullptr, &err) != SQLITE_OK) {
            QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
            sqlite3_free(err);
            throw DbError(msg);
        }
        DbPassword::store(db, senha);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, &err) != SQLITE_OK) {
            QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
            sqlite3_free(err);
            throw DbError(msg);
        }
        sqlite3_close(db);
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

QString senhaAleatoria()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium não pôde ser iniciada");
    unsigned char bytes[18];
    randombytes_buf(bytes, sizeof bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace BancoInicial
