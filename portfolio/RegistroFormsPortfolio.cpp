/*
 * Fills the form registry for the whole portfolio: it registers its own form classes, then runs
 * the deposit, search and report groups, so a caller needs just this one function. It also sets a
 * function pointer in the core services, the one step here that is not a registration.
 */
#include "portfolio/RegistroFormsPortfolio.h"

#include "base/ui/FormRegistry.h"
#include "core/ServicosCheque.h"
#include "portfolio/LimiteCliente.h"
#include "portfolio/RegistroFormsDeposito.h"
#include "portfolio/RegistroFormsPesquisa.h"
#include "portfolio/RegistroFormsRelatorios.h"
#include "portfolio/UnCadBordero.h"
#include "portfolio/UnCaixaBordero.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnChequeAssistente.h"
#include "portfolio/UnExportarImagens.h"
#include "portfolio/UnImagem.h"
#include "portfolio/UnListaOperacoes.h"
#include "portfolio/UnPesqOperacoes.h"
#include "portfolio/UnConfLeitor.h"
#include "portfolio/UnLeitor.h"
#include "portfolio/UnTitulo.h"
#include "portfolio/UnTituloAssistente.h"

void registrarFormsPortfolio()
{
    Forms::registerClass<TFrCheque>();
    Forms::registerClass<TFrLeitor>();
    Forms::registerClass<TFrConfLeitor>();
    Forms::registerClass<TFrTitulo>();
    Forms::registerClass<TFrChequeAssistente>();
    Forms::registerClass<TFrTituloAssistente>();
    Forms::registerClass<TFrCadBordero>();
    Forms::registerClass<TFrCaixaBordero>();
    Forms::registerClass<TFrOperacoes>();
    Forms::registerClass<TFrPesqOperacoes>();
    Forms::registerClass<TFrImagem>();
    Forms::registerClass<TFrExportarImagens>();
    registrarFormsDeposito();
    registrarFormsPesquisa();
    registrarFormsRelatorios();
    // Lets core reach the list of returned cheques through a pointer, without including a
    // portfolio header.
    ServicosCheque::listarChequesDevolvidos = &LimiteCliente::ListarChequesDevolvidos;
}
