/*
 * Enters the form classes of this folder in the form registry, one call for each class, in a
 * single function to be run before any of them is asked for by name.
 */
#include "core/RegistroForms.h"

#include "base/ui/FormRegistry.h"
#include "core/UnBackup.h"
#include "core/UnCadOrigem.h"
#include "core/UnCadastroGeral.h"
#include "core/UnCadastroSituacoes.h"
#include "core/UnCliente.h"
#include "core/UnConfig.h"
#include "core/UnLimites.h"
#include "core/UnListarPessoas.h"
#include "core/UnLogin.h"
#include "core/UnPesquisa.h"
#include "core/UnRecuperarBaseDados.h"
#include "core/UnRestaurarBackup.h"
#include "core/UnSeguranca.h"
#include "core/UnSincroniza.h"
#include "core/UnSobre.h"

void registrarFormsCore()
{
    // A new form needs its header above and a line here. Without that the registry does not know
    // its class name, and an opener that tests for a null form, as abrir in ServicosCheque does,
    // shows nothing.
    Forms::registerClass<TFrPesquisa>();
    Forms::registerClass<TFrCadastroGeral>();
    Forms::registerClass<TFrCadOrigem>();
    Forms::registerClass<TFrCadSituacao>();
    Forms::registerClass<TFrLogin>();
    Forms::registerClass<TFrCadUsuarios>();
    Forms::registerClass<TFrCliente>();
    Forms::registerClass<TFrListaPessoas>();
    Forms::registerClass<TFrSincronizar>();
    Forms::registerClass<TFrConfig>();
    Forms::registerClass<TFrSobre>();
    Forms::registerClass<TFrBackup>();
    Forms::registerClass<TFrRestaurarBackup>();
    Forms::registerClass<TFrRecuperarCompactar>();
    Forms::registerClass<TFrLimites>();
}
