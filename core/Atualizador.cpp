/*
 * Makes sure an updater whose signature verifies sits in the configured folder, then starts it.
 * The program and its signature are fetched as a pair through the caller's download function, and
 * a file that fails the check twice is deleted rather than run.
 */
#include "core/Atualizador.h"

#include "base/AppPaths.h"
#include "base/SignatureCheck.h"
#include "base/ui/Dialogs.h"

#include <QFile>

namespace Atualizador {

Config configDaCompilacao()
{
    return {AppPaths::programFolder(), QStringLiteral(CHEQUESVELT_NOME_ATUALIZADOR),
            QStringLiteral(CHEQUESVELT_URL_ATUALIZADOR), QStringLiteral(CHEQUESVELT_CHAVE_PUBLICA)};
}

namespace {

void falhou()
{
    Dialogs::messageDlg(QStringLiteral("Não foi possível atualizar o Sistema."), Dlg::Warning, Dlg::Ok);
}

} // namespace

bool executar(const Config& config, const Download& baixar)
{
    const QString caminho = config.pasta + config.nome;
    const QString assinatura = SignatureCheck::signaturePath(caminho);
    // Both old files go first, so a program is not paired with the signature of another download.
    // If either transfer fails, neither file stays.
    auto trazer = [&] {
        QFile::remove(caminho);
        QFile::remove(assinatura);
        bool ok = baixar(config.urlPasta + config.nome, caminho) &&
                  baixar(config.urlPasta + config.nome + QStringLiteral(".sig"), assinatura);
        if (!ok) {
            QFile::remove(caminho);
            QFile::remove(assinatura);
        }
        return ok;
    };
    if (!QFile::exists(caminho) && !trazer()) {
        falhou();
        return false;
    }
    // An updater fetched just above can be fetched a second time here, so one run downloads at
    // most twice.
    if (!SignatureCheck::verifyFile(caminho, config.chavePublica)) {
        // a present updater that does not verify is fetched once more
        if (!trazer() || !SignatureCheck::verifyFile(caminho, config.chavePublica)) {
            QFile::remove(caminho);
            QFile::remove(assinatura);
            falhou();
            return false;
        }
    }
    QFile::setPermissions(caminho, QFile::permissions(caminho) | QFileDevice::ExeOwner);
    if (!Dialogs::startProgram(caminho, {})) {
        falhou();
        return false;
    }
    return true;
}

} // namespace Atualizador
