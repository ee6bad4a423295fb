/*
 * Drives the entry window of a single cheque: leaving the number field either opens the stored row
 * for editing or appends a new one, and OK or the pictures button saves it. The row being edited
 * is the shared record DM->QrCheque, so going back to the client, bank or number field normally
 * cancels and closes it and turns the buttons off. Enter and exit handlers carry the flow from
 * client to bank, account and number, and code that fills fields with setText calls the handlers
 * it needs itself. Saves go through a WriteTransaction, after which lists, totals and limits are
 * read again. The id, situation and destination seen at loading are kept aside and handed to the
 * save of a change.
 */
#include "portfolio/UnCheque.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/db/DbError.h"
#include "base/db/TableRecord.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/PopupMenu.h"
#include "base/ui/CaixaTotal.h"
#include "core/Mensagem.h"
#include "core/Bancos.h"
#include "core/RotData.h"
#include "core/UnCadOrigem.h"
#include "core/UnCadastroSituacoes.h"
#include "core/UnDm.h"
#include "portfolio/CalculoJuro.h"
#include "portfolio/Cheques.h"
#include "portfolio/EntradaRecebida.h"
#include "portfolio/CampoCliente.h"
#include "portfolio/LimiteCliente.h"
#include "portfolio/UnChequeAssistente.h"
#include "portfolio/UnLeitor.h"
#include "ui_UnCheque.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <stdexcept>

const QString TFrCheque::MsgSeisDigitos = QStringLiteral("O Número do cheque deve ter 6 Dígitos!");
const QString TFrCheque::MsgSemPermissao = QStringLiteral("você não tem permissão de cadastrar novos cheques");
const QString TFrCheque::MsgCodigoNaoCadastrado = QStringLiteral("Código Não Cadastrado");
const QString TFrCheque::MsgVencimentoMenor =
    QStringLiteral("A Data de Vencimento não pode ser Menor que a Data do Cadastro");
const QString TFrCheque::MsgInformeVencimento = QStringLiteral("Informe a data de Vencimento do Cheque");
const QString TFrCheque::MsgFaltaCorrentista = QStringLiteral("Falta informar o nome do correntista!");
const QString TFrCheque::MsgMaisCheques = QStringLiteral("Cadastrar mais cheques para o mesmo correntista");
const QString TFrCheque::MsgChequeExiste = QStringLiteral(
    "Este cheque (mesmo banco, agência, conta e número) já foi cadastrado por outra estação.\r\nNada foi gravado.");
const QString TFrCheque::MsgChequeAlterado = QStringLiteral(
    "Este cheque foi alterado por outra estação depois de aberto aqui.\r\nNada foi gravado: abra-o de novo.");
const QString TFrCheque::MsgChequeAlteradoExclusao = QStringLiteral(
    "Este cheque foi alterado por outra estação depois de aberto aqui.\r\nNada foi excluído: abra-o de novo.");
const QString TFrCheque::MsgLimiteAlterado = QStringLiteral(
    "O limite deste cliente foi alterado por outra estação depois de mostrado aqui.\r\nNada foi gravado: confira o "
    "limite e grave de novo.");
const QString TFrCheque::MsgLimiteSemDireito =
    QStringLiteral("Seu usuário não tem permissão para alterar o limite do cliente.");
const QString TFrCheque::MsgLimiteInvalido =
    QStringLiteral("Informe o novo limite como um valor em reais maior ou igual a zero (por exemplo 1.500,00).");

namespace {

// outlive a showing: the origin of the next new cheque, and whether the
// client lookup filled bank, agency and account from his newest cheque
int g_origemNova = 1;
// Set by EdCodCliExit and read by EdBanEnter, which keeps bank, agency and account while this is
// true and clears them otherwise. It is one flag for the whole program, not one per window.
bool g_prefill = false;

const QString FmtLimite = QStringLiteral("#,#0.00;(#,#0.00)");
const QString FmtReais = QStringLiteral("R$ #,#0.00");

// a code as the integer the column holds (a text that is no number stays text)
using CampoCliente::codigo;

// Turns a code into an integer with 0 as the answer for empty, non-numeric or overflowing text.
// Leading zeros and outer spaces do not count: " 033 " gives 33, while "12a" gives 0. Callers
// treat 0 as no client.
int numero(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Keeps ASCII digits only, so "123.456.789-09" becomes "12345678909". A text without digits comes
// back empty, which EdCodCliExit takes as no document at all.
QString digitos(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

} // namespace

TFrCheque::TFrCheque(QWidget* parent)
    : Form(parent),
      ui_(std::make_unique<Ui::TFrCheque>()),
      fonte_(&DM->QrCheque)
{
    // The widgets exist only after setupUi, so it has to run before entrada_ takes their
    // addresses. ligarControles comes later still because it calls methods of entrada_.
    ui_->setupUi(this);
    entrada_ = std::make_unique<EntradaRecebida>(
        EntradaRecebida::Campos::de(*ui_, ui_->PcListaCheques, ui_->EdTotalNCheques),
        EntradaRecebida::Tipo{AvisoDevolvidos::Itens::Cheques,
                              QStringLiteral("Cheque"),
                              QStringLiteral("Cheque"),
                              QStringLiteral("NCheques"),
                              QStringLiteral("Nº de Cheques"),
                              {12, 8, 14, 12, 12, 12, 13},
                              false},
        DM->QrCheque);
    ligarControles();
    installConventions();
    // creation
    ui_->PcListaCheques->setCurrentWidget(ui_->TsCadastrados);
    ui_->EdCodCli->clear();
    // The origin is file-wide, so it is put back to 1 when a window is created. After that it
    // survives closing and showing the same window and follows the last origin saved.
    g_origemNova = 1;
}

// Defined here, where Ui::TFrCheque and EntradaRecebida are complete types, because the smart
// pointers need the full types to delete what they own.
TFrCheque::~TFrCheque() = default;

// Hands out the record of the data module, not a copy, so a cancel, edit or field change made
// through it is seen by whatever else uses DM->QrCheque.
TableRecord& TFrCheque::registro() const
{
    return DM->QrCheque;
}

// Only stores the request. FormShow decides from QuemChamou, which is not set here, which of the
// stored values to use, so the call has to come before the window is shown.
void TFrCheque::receberPedido(const ServicosCheque::PedidoCheque& p)
{
    Cliente = p.cliente;
    Ncheque = p.ncheque;
    IDCheque = p.idCheque;
    ui_->EdCodCli->setText(p.cliente);
}

bool TFrCheque::prefill() const
{
    return g_prefill;
}

int TFrCheque::origemNova() const
{
    return g_origemNova;
}

// Runs once, from the constructor. The lookup links are created before entrada_->montar because
// they are passed to it, and the handlers capture this, so they are valid only as long as the
// window lives.
void TFrCheque::ligarControles()
{
    Ui::TFrCheque& u = *ui_;
    auto soDigitos = [](QLineEdit* e) {
        // The pattern also accepts an empty field. A validator restricts typing only and setText
        // bypasses it, so code reading these fields still has to cope with text that is no number.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    };
    soDigitos(u.EdCodCli);
    soDigitos(u.EdBan);
    soDigitos(u.EdAgencia);
    soDigitos(u.EdnumChq);
    // The bank and client names are filled by lookups, so focus skips them. The locate button
    // takes focus from a click but not from Tab, which keeps the keyboard path on the fields to be
    // typed.
    u.EdDescBan->setFocusPolicy(Qt::NoFocus);
    u.EdNomeCli->setFocusPolicy(Qt::NoFocus);
    u.BuLocalizar->setFocusPolicy(Qt::ClickFocus);
    const QString dica = QStringLiteral("Pressione F5 para acionar a leitora de cheques");
    for (QLineEdit* e : {u.EdBan, u.EdAgencia, u.EdConta, u.EdnumChq})
        e->setToolTip(dica);

    // data-aware controls
    FieldLinks::bindForm(&fonte_, this);
    linkSituacao_ = new LookupComboLink(&fonte_, QStringLiteral("cod_sit"), u.DBLookupComboBox1,
                                        QStringLiteral("COD_SIT"), QStringLiteral("DESC_SIT"));
    linkOrigem_ = new LookupComboLink(&fonte_, QStringLiteral("COD_ORI"), u.DBLookupComboBox2,
                                      QStringLiteral("COD_ORI"), QStringLiteral("DESC_ORI"));
    linksJuro_ << new PercentLink(&fonte_, QStringLiteral("percJuro"), u.DbEdPercJuro)
               << new PercentLink(&fonte_, QStringLiteral("PercMulta"), u.DbEdPercMulta)
               << new MoneyLink(&fonte_, QStringLiteral("ValorTaxa"), u.DbEdValorTaxa)
               << new MoneyLink(&fonte_, QStringLiteral("ValorFinal"), u.DbEdValorFinal);

    // status bar, the lists around the client and their totals
    entrada_->montar({QString(), QString(), QString(), QString(), QStringLiteral("0")}, CdValorSituacao,
                     CdListaJuroCliHoje, linkSituacao_, linkOrigem_);
    // The first argument is the name other methods use to read the column: DBGrid1DblClick asks
    // for Banco, Agencia, Conta and Cheque, and AtualizaListaCheques sums Valor. A name changed
    // here has to change there too.
    CdListaCheques.addColumn(QStringLiteral("Banco"), ColType::String, QStringLiteral("Banco"), 7);
    CdListaCheques.addColumn(QStringLiteral("Agencia"), ColType::String, QStringLiteral("Agência"), 9);
    CdListaCheques.addColumn(QStringLiteral("Conta"), ColType::String, QStringLiteral("Conta"), 16);
    CdListaCheques.addColumn(QStringLiteral("Cheque"), ColType::String, QStringLiteral("Nº Cheque"), 11);
    CdListaCheques.addColumn(QStringLiteral("Emissao"), ColType::Date, QStringLiteral("Data Emissão"), 15);
    CdListaCheques.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Data Vencimento"), 18);
    CdListaCheques.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 12);
    // The grid shows this table through a pointer, so code that refills or clears the table calls
    // reload() on the grid afterwards.
    u.DBGrid1->setTable(&CdListaCheques);

    // menus and keys
    pmCliente_ = CampoCliente::menuLocalizar(this, u.EdCodCli, [this] { LocalizarClienteClick(); });
    pmLeitora_ = new PopupMenu(this, QStringLiteral("PmLeitora"));
    pmLeitora_->addItem(QStringLiteral("Leitora1"), QStringLiteral("Leitora"), QKeySequence(Qt::Key_F5),
                        [this] { Leitora1Click(); });
    for (QLineEdit* e : {u.EdBan, u.EdAgencia, u.EdConta, u.EdnumChq})
        pmLeitora_->attach(e);

    // enter and exit handlers
    FocusHandlers& h = focusHandlers();
    h.onEnter(u.EdCodCli, [this] { EdCodCliEnter(); });
    h.onExit(u.EdCodCli, [this] { EdCodCliExit(); });
    h.onEnter(u.EdBan, [this] { EdBanEnter(); });
    h.onExit(u.EdBan, [this] { EdBanExit(); });
    h.onExit(u.EdConta, [this] { EdContaExit(); });
    h.onEnter(u.EdnumChq, [this] { EdnumChqEnter(); });
    h.onExit(u.EdnumChq, [this] { EdnumChqExit(); });
    entrada_->ligarSaidas(h, fonte_, [this] { CalcularJuro(registro()); }, MsgVencimentoMenor);

    // Exceptions must not leave a Qt slot, so a button handler connected through this helper runs
    // inside Application::guarded. A new button whose handler can touch the database should be
    // connected the same way.
    auto clique = [this](QAbstractButton* b, void (TFrCheque::*fn)()) {
        connect(b, &QAbstractButton::clicked, this, [this, fn] { Application::guarded([this, fn] { (this->*fn)(); }); });
    };
    clique(u.BuOK, &TFrCheque::BuOKClick);
    clique(u.BuCancelar, &TFrCheque::BuCancelarClick);
    clique(u.BuExcluir, &TFrCheque::BuExcluirClick);
    clique(u.BuImagens, &TFrCheque::BuImagensClick);
    clique(u.BuSalvarLimite, &TFrCheque::BuSalvarLimiteClick);
    clique(u.RzBitBtn1, &TFrCheque::RzBitBtn1Click);
    clique(u.BuCadastroOrigem, &TFrCheque::BuCadastroOrigemClick);
    clique(u.BuLocalizar, &TFrCheque::LocalizarClienteClick);
    connect(u.BuFechar, &QAbstractButton::clicked, this, [this] { close(); });
    connect(u.DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { Application::guarded([this] { DBGrid1DblClick(); }); });
    // No record is open yet, so there is nothing to save, delete or illustrate until EdnumChqExit
    // or carregar opens one.
    habilitaBotoes(false, false, false);
}

void TFrCheque::habilitaBotoes(bool ok, bool excluir, bool imagens)
{
    ui_->BuOK->setEnabled(ok);
    ui_->BuExcluir->setEnabled(excluir);
    // the pictures come with their own form; until it is in the build the button stays off
    ui_->BuImagens->setEnabled(imagens && Forms::isRegistered(QStringLiteral("TFrImagem")));
}

void TFrCheque::setPainel(int i, const QString& texto)
{
    entrada_->setPainel(i, texto);
}

QString TFrCheque::painel(int i) const
{
    return entrada_->painel(i);
}

void TFrCheque::fechaRegistro()
{
    // Cancel comes first so that pending edits are dropped before the record closes. Callers
    // disable the buttons right after, since OK needs a record in edit or insert state.
    registro().cancel();
    registro().close();
}

bool TFrCheque::juroVisivel() const
{
    return juroVisivel_;
}

// ---------------------------------------------------------------- showing

void TFrCheque::FormShow()
{
    Ui::TFrCheque& u = *ui_;
    // Read before the branches below because both ListaJuroCliHoje and CalcularJuro depend on
    // whether interest is visible.
    juroVisivel_ = entrada_->aplicarConfiguracao();
    entrada_->listarSituacoes();
    entrada_->listarOrigens();
    u.MeDtEmi->setEditText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    u.MeDtVencto->setEditText(QString());
    u.MeDtProxCobranca->setEditText(QString());
    CdListaCheques.clear();
    u.DBGrid1->reload();
    setPainel(4, QStringLiteral("0"));
    // The full layout is restored before EdnumChqEnter because AtualizaListaCheques runs no query
    // while compacto_ is set. A previous showing may have left the window compact.
    modoCompacto(false);
    // Called directly to close a record left over from the last showing and to turn the buttons
    // off, whichever branch follows.
    EdnumChqEnter();
    u.EdCodCli->setReadOnly(false);

    // A search or a deposit loads by id only when an id was given. With an empty id it falls to
    // the last branch and looks for the cheque by client and number.
    const bool porId = (QuemChamou == QLatin1String("Pesquisa") || QuemChamou == QLatin1String("Deposito")) &&
                       !IDCheque.isEmpty();
    if (QuemChamou == QLatin1String("Menu")) {
        EdCodCliEnter();
        u.EdCodCli->setFocus();
    } else if (QuemChamou == QLatin1String("PesquisaChequeNovo") || QuemChamou == QLatin1String("Cliente")) {
        // The client is already known here, so its exit handler is run by hand to fill name,
        // document and last account. Focus then goes to the bank, where EdBanEnter keeps those
        // values if the prefill succeeded.
        u.EdCodCli->setText(Cliente);
        EdCodCliExit();
        u.EdBan->setFocus();
    } else if (porId) {
        CarregarPorId();
    } else {
        // Compact mode is set first so that EdCodCliExit does not query a list that will not be
        // visible. That handler also supplies bank, agency and account from the client's latest
        // cheque; if it finds none, EdnumChqExit returns early because the key is incomplete.
        modoCompacto(true);
        u.EdCodCli->setText(Cliente);
        EdCodCliExit();
        if (!u.EdBan->text().trimmed().isEmpty())
            BuscaBanco();
        // The number is set only now because EdCodCliExit clears this field.
        u.EdnumChq->setText(Ncheque);
        EdnumChqExit();
        u.DBEdValor->setFocus();
    }
}

void TFrCheque::modoCompacto(bool compacto)
{
    // The flag does more than hide the grid and status bar: AtualizaListaCheques checks it and
    // empties the list instead of querying.
    compacto_ = compacto;
    ui_->DBGrid1->setVisible(!compacto);
    ui_->StatusBar1->setVisible(!compacto);
    adjustSize();
}

void TFrCheque::FormClose()
{
    // The stored client is dropped so the next showing does not inherit it. The record is
    // cancelled but not closed here; the next FormShow closes it through EdnumChqEnter.
    Cliente.clear();
    registro().cancel();
}

bool TFrCheque::FormKeyDown(QWidget*, QKeyEvent* event)
{
    // Plain F2 goes back to the client. The focus change runs EdCodCliEnter, which clears the key
    // fields and cancels the open record, so unsaved edits are gone without a question.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        ui_->EdCodCli->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- client

void TFrCheque::EdCodCliEnter()
{
    Ui::TFrCheque& u = *ui_;
    // From the menu the entry starts blank, while other callers get their client back. This
    // happens before listasELimites at the end, which reads the code from this field: with an
    // empty code the totals come out empty and the limit page is hidden.
    if (QuemChamou == QLatin1String("Menu"))
        u.EdCodCli->clear();
    else
        u.EdCodCli->setText(Cliente);
    for (QLineEdit* e : {u.EdNomeCli, u.EdBan, u.EdDescBan, u.EdAgencia, u.EdConta, u.EdnumChq, u.EdCorrentista})
        e->clear();
    for (MaskEdit* m : {u.MeDtVencto, u.MeDtProxCobranca, u.MeCPF, u.MeCNPJ})
        m->setEditText(QString());
    fechaRegistro();
    habilitaBotoes(false, false, false);
    listasELimites();
}

void TFrCheque::EdCodCliExit()
{
    Ui::TFrCheque& u = *ui_;
    // Cleared first so that a client without an earlier account does not keep the flag of the one
    // before, which would make EdBanEnter leave the old account in place.
    g_prefill = false;
    u.EdnumChq->clear();
    u.EdCorrentista->clear();
    u.MeCPF->setEditText(QString());
    u.MeCNPJ->setEditText(QString());
    // Refreshed before the code is checked, so an empty or unknown code also replaces the list of
    // the previous client.
    AtualizaListaCheques();
    const QString cod = u.EdCodCli->text().trimmed();
    if (cod.isEmpty())
        return;
    // The code that stands for no client gets a fixed name and stops here, without limits,
    // returned cheques, document or prefilled account.
    if (cod == CampoCliente::SemCliente) {
        u.EdNomeCli->setText(CampoCliente::nomeNaoInformado(DM->CadastroDe));
        return;
    }
    const std::optional<CampoCliente::Cliente> cli = CampoCliente::ler(cod);
    if (!cli) {
        Dialogs::showMessage(MsgCodigoNaoCadastrado);
        FocusHandlers::returnFocus(u.EdCodCli);
        return;
    }
    // Besides the totals this sets vClienteTemLimite, which EdnumChqExit tests later before it
    // lets a new cheque be appended.
    listasELimites();
    LimiteCliente::ListarChequesDevolvidos(cod, QString(), QString());
    AtualizaListaCheques();
    u.EdNomeCli->setText(cli->nome);
    u.EdCorrentista->setText(cli->nome.trimmed());
    // the column is free text: the number of digits tells a CPF from a CNPJ
    const QString doc = digitos(cli->cpfCli);
    // Up to eleven digits go to the CPF field and twelve or more to the CNPJ field. A CPF stored
    // without its leading zeros, say nine digits, still lands in the CPF field.
    if (!doc.isEmpty()) {
        if (doc.size() <= 11)
            u.MeCPF->setEditText(FormataCPF(doc));
        else
            u.MeCNPJ->setEditText(FormataCNPJ(doc));
    }
    // Stored only after the client was found. EdnumChqExit writes this value, not the text on
    // screen, into cod_cli of a new cheque.
    Cliente = cod;
    if (const std::optional<Cheques::Conta> c = Cheques::ultimaConta(codigo(cod))) {
        u.EdBan->setText(c->banco);
        u.EdAgencia->setText(c->agencia);
        u.EdConta->setText(c->conta);
        g_prefill = true;
    }
}

void TFrCheque::LocalizarClienteClick()
{
    const QString cod = CampoCliente::localizar();
    if (cod.isEmpty())
        return;
    // setText does not fire the exit handler, so it is called by hand. It has to run before the
    // focus reaches the bank, because EdBanEnter reads the prefill flag it sets.
    ui_->EdCodCli->setText(cod);
    EdCodCliExit();
    ui_->EdBan->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- limits and lists

Currency TFrCheque::getLimiteCliente(const QString& codCli)
{
    return LimiteCliente::getLimiteCliente(codCli);
}

Currency TFrCheque::getLimiteUsado(const QString& codCli)
{
    return LimiteCliente::getLimiteUsado(codCli);
}

void TFrCheque::ListarChequesDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj)
{
    LimiteCliente::ListarChequesDevolvidos(codCli, cpf, cnpj);
}

void TFrCheque::CalculaLimites()
{
    Ui::TFrCheque& u = *ui_;
    // Starts from true, so when limits are not shown and the method returns early, new cheques
    // stay allowed.
    vClienteTemLimite = true;
    const QString cod = u.EdCodCli->text().trimmed();
    const int pagina = u.PcListaCheques->indexOf(u.TsLimites);
    // With no client the limit page is left before its tab is hidden, so that a hidden page does
    // not remain the current one.
    if (cod.isEmpty() && u.PcListaCheques->currentWidget() == u.TsLimites)
        u.PcListaCheques->setCurrentIndex(0);
    u.PcListaCheques->setTabVisible(pagina, false);
    const LimiteCliente::Limites l = LimiteCliente::calcular(DM->UsarLimite, cod);
    // Keeps the unformatted limit as the expected old value for BuSalvarLimiteClick. It must be
    // renewed whenever the displayed limit is, or the next save would compare with the wrong
    // amount.
    limiteMostrado_ = l.limite;
    u.EdLimiteCliente->setText(Formats::formatCurrency(FmtLimite, l.limite));
    u.EdLimiteUsado->setText(Formats::formatCurrency(FmtLimite, l.usado));
    u.EdLimiteSaldo->setText(Formats::formatCurrency(FmtLimite, l.saldo));
    if (!l.mostrar)
        return;
    u.PcListaCheques->setTabVisible(pagina, true);
    // The page stays visible when the limit is exceeded so the figures can be read. The flag then
    // makes EdnumChqExit refuse new cheques, while existing ones can still be opened.
    if (!l.temLimite) {
        vClienteTemLimite = false;
        Dialogs::showMessage(LimiteCliente::MsgEstourou);
    }
}

void TFrCheque::listasELimites()
{
    ListaTotalSituacao();
    ListaJuroCliHoje();
    CalculaLimites();
}

void TFrCheque::AtualizaListaCheques()
{
    Ui::TFrCheque& u = *ui_;
    // The client has priority: cheques of the typed account are listed only while the client field
    // is empty and bank, agency and account are all filled. In any other case, and in compact
    // mode, the list is emptied and its total goes back to 0.
    const QString cod = u.EdCodCli->text().trimmed();
    const QString b = u.EdBan->text().trimmed(), a = u.EdAgencia->text().trimmed(), c = u.EdConta->text().trimmed();
    if (!cod.isEmpty() && !compacto_) {
        Cheques::listarDoCliente(CdListaCheques, codigo(cod));
        setPainel(3, QStringLiteral("Total do ") + DM->CadastroDe);
    } else if (!b.isEmpty() && !a.isEmpty() && !c.isEmpty() && !compacto_) {
        Cheques::listarDaConta(CdListaCheques, b, a, c);
        setPainel(3, QStringLiteral("Total do Correntista"));
    } else {
        setPainel(1, QString());
        setPainel(2, QString());
        setPainel(3, QString());
        setPainel(4, QStringLiteral("0"));
        CdListaCheques.clear();
        u.DBGrid1->reload();
        return;
    }
    u.DBGrid1->reload();
    setPainel(4, Formats::formatCurrency(FmtReais, CdListaCheques.sum(QStringLiteral("Valor"))));
}

void TFrCheque::ListaTotalSituacao()
{
    Ui::TFrCheque& u = *ui_;
    // Cleared first and displayed even when nothing was queried, so an empty or non-numeric code
    // removes the totals of the previous client from the screen.
    CdValorSituacao.clear();
    const int cod = numero(u.EdCodCli->text());
    if (cod > 0)
        Cheques::totaisPorSituacao(CdValorSituacao, cod);
    entrada_->mostrarTotaisSituacao(CdValorSituacao);
}

void TFrCheque::ListaJuroCliHoje()
{
    Ui::TFrCheque& u = *ui_;
    // The same pattern as the totals by situation, with one more condition: nothing is queried
    // when interest is hidden by the configuration.
    CdListaJuroCliHoje.clear();
    const int cod = numero(u.EdCodCli->text());
    if (juroVisivel_ && cod != 0)
        Cheques::juroDeHoje(CdListaJuroCliHoje, cod);
    entrada_->mostrarJuroHoje(CdListaJuroCliHoje);
}

void TFrCheque::BuSalvarLimiteClick()
{
    Ui::TFrCheque& u = *ui_;
    const QString cod = u.EdCodCli->text().trimmed();
    if (cod.isEmpty())
        return;
    if (!DM->CLIA_USU) {
        Dialogs::showMessage(MsgLimiteSemDireito);
        return;
    }
    Currency limite;
    // The amount is compared only if the text could be read. Zero is accepted as a limit; a
    // negative amount or other text sends the user back to the field with nothing saved.
    if (!Currency::tryParse(u.EdLimiteCliente->text().trimmed(), limite) || limite < Currency()) {
        Dialogs::showMessage(MsgLimiteInvalido);
        u.EdLimiteCliente->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The limit shown earlier goes along as the expected old value. If 1.000,00 was shown here and
    // another installation has stored 2.000,00 since, saving 1.500,00 is refused instead of
    // replacing the newer limit.
    if (Cheques::salvarLimite(codigo(cod), limite, limiteMostrado_)) {
        CalculaLimites();
        return;
    }
    // A refused save has two possible causes, so the client is read again: if he does not exist
    // the method ends quietly, otherwise the limit was changed elsewhere.
    if (!CampoCliente::ler(cod))
        return;   // no client of that code: nothing to guard
    Dialogs::showMessage(MsgLimiteAlterado);
    CalculaLimites();   // the limit as it is now
}

// ---------------------------------------------------------------- bank, account, number

void TFrCheque::EdBanEnter()
{
    // After a prefill the fields hold the client's last account, and clearing them on entry would
    // undo it. The return also skips closing the record.
    if (g_prefill)
        return;
    Ui::TFrCheque& u = *ui_;
    // Without a prefill, entering the bank starts a new cheque key, so agency, account and number
    // are cleared with it and the open record is dropped.
    for (QLineEdit* e : {u.EdBan, u.EdDescBan, u.EdAgencia, u.EdConta, u.EdnumChq})
        e->clear();
    fechaRegistro();
    habilitaBotoes(false, false, false);
}

void TFrCheque::EdBanExit()
{
    if (!ui_->EdBan->text().trimmed().isEmpty())
        BuscaBanco();
}

void TFrCheque::BuscaBanco()
{
    Ui::TFrCheque& u = *ui_;
    // At most two rounds. If the first lookup fails, the bank registration is offered and the code
    // it returns is looked up once more; a second failure gives up, so the registration is not
    // offered in a loop.
    for (int vez = 0; vez < 2; ++vez) {
        if (const std::optional<Bancos::Banco> b = Bancos::ler(numero(u.EdBan->text()))) {
            // The typed code is replaced by the stored one, so the text may change form, for
            // example from 33 to 033. For that reason bandaDoCheque compares banks as numbers.
            u.EdBan->setText(b->codigo);
            u.EdDescBan->setText(b->descricao);
            return;
        }
        if (vez > 0)
            return;
        const QString volta = Bancos::cadastrar(u.EdBan->text(), QStringLiteral("FrCadCheques"));
        if (volta.isEmpty())
            return;
        u.EdBan->setText(volta);
    }
}

void TFrCheque::EdContaExit()
{
    Ui::TFrCheque& u = *ui_;
    // The holder is looked up only when bank, agency and account are all filled, because together
    // they identify the account.
    if (!u.EdBan->text().isEmpty() && !u.EdAgencia->text().isEmpty() && !u.EdConta->text().isEmpty())
        BuscarDadosCorrentista(u.EdBan->text(), u.EdAgencia->text(), u.EdConta->text());
}

void TFrCheque::BuscarDadosCorrentista(const QString& banco, const QString& agencia, const QString& conta)
{
    Ui::TFrCheque& u = *ui_;
    const std::optional<Cheques::Correntista> dono = Cheques::correntistaDaConta(banco, agencia, conta);
    if (!dono)
        return;
    const QString& nome = dono->nome;
    const QString& cpf = dono->cpf;
    const QString& cnpj = dono->cnpj;
    const QVariant& cli = dono->codCli;
    // Outside an insert only the screen is filled, and only if no holder name is there yet, so a
    // name typed or taken from the client is kept. datasValidas later copies the name on screen
    // into the record.
    if (registro().state() != TableRecord::State::Insert) {
        if (u.EdCorrentista->text().isEmpty()) {
            u.EdCorrentista->setText(nome);
            if (!cpf.isEmpty())
                u.MeCPF->setEditText(cpf);
            if (!cnpj.isEmpty())
                u.MeCNPJ->setEditText(cnpj);
        }
    } else {
        // For a cheque being inserted, the holder found replaces the name in both the record and
        // the screen. An empty CPF or CNPJ is skipped so that it does not erase a document already
        // present.
        registro().setField(QStringLiteral("Nome"), nome);
        u.EdCorrentista->setText(nome);
        if (!cpf.isEmpty()) {
            registro().setField(QStringLiteral("CPF"), cpf);
            u.MeCPF->setEditText(cpf);
        }
        if (!cnpj.isEmpty()) {
            registro().setField(QStringLiteral("CNPJ"), cnpj);
            u.MeCNPJ->setEditText(cnpj);
        }
    }
    // The account suggests a client only when none was typed. The name and the list are refreshed
    // here because setText does not run EdCodCliExit.
    if (u.EdCodCli->text().isEmpty() && !cli.isNull()) {
        u.EdCodCli->setText(cli.toString());
        u.EdNomeCli->setText(CampoCliente::nome(cli.toLongLong()));
        AtualizaListaCheques();
    }
}

void TFrCheque::EdnumChqEnter()
{
    // Returning to the number abandons the cheque in progress: unsaved edits are cancelled and the
    // record is closed. FormShow and aposNovoGravado also call this method to reset the entry.
    AtualizaListaCheques();
    fechaRegistro();
    habilitaBotoes(false, false, false);
}

bool TFrCheque::bandaDoCheque() const
{
    const Ui::TFrCheque& u = *ui_;
    // A band counts only while the four key fields still hold what was read. The bank is compared
    // as a number, so 33 matches 033; agency, account and number must match as text, leading zeros
    // included.
    return !FCMC7.isEmpty() && numero(u.EdBan->text()) == numero(bandaBanco_) &&
           u.EdAgencia->text().trimmed() == bandaAgencia_ && u.EdConta->text().trimmed() == bandaConta_ &&
           u.EdnumChq->text().trimmed() == bandaNumero_;
}

void TFrCheque::aplicarBanda()
{
    // the band belongs to one cheque only: a cheque typed after it gets none
    if (!bandaDoCheque()) {
        // Emptying FCMC7 is enough to make bandaDoCheque answer false from now on. The remaining
        // parts are cleared with it so that no mixture of two cheques can be stored.
        FCMC7.clear();
        FComp.clear();
        FTipificacao.clear();
        FDvCCT.clear();
        FDvBcoAg.clear();
        FDvCMC7.clear();
        return;
    }
    TableRecord& r = registro();
    // A stored cheque that already carries this band is left untouched, so reading it again writes
    // none of the six band fields.
    if (r.state() == TableRecord::State::Edit && r.field(QStringLiteral("FCMC7")).asString().trimmed() == FCMC7)
        return;
    r.setField(QStringLiteral("FCMC7"), FCMC7);
    r.setField(QStringLiteral("FComp"), FComp);
    r.setField(QStringLiteral("FTipificacao"), FTipificacao);
    r.setField(QStringLiteral("FDvCCT"), FDvCCT);
    r.setField(QStringLiteral("FDvBcoAg"), FDvBcoAg);
    r.setField(QStringLiteral("FDvCMC7"), FDvCMC7);
}

void TFrCheque::EdnumChqExit()
{
    Ui::TFrCheque& u = *ui_;
    // Cleared before the early returns, so dates of the previous cheque do not stay on screen when
    // the new key is incomplete or refused.
    u.MeDtVencto->setEditText(QString());
    u.MeDtProxCobranca->setEditText(QString());
    const QString n = u.EdnumChq->text().trimmed(), b = u.EdBan->text().trimmed(), a = u.EdAgencia->text().trimmed(),
                  c = u.EdConta->text().trimmed();
    if (n.isEmpty() || b.isEmpty() || a.isEmpty() || c.isEmpty())
        return;
    // The length is counted in characters, zeros included: 012345 passes and 12345 is refused.
    if (n.size() != 6) {
        Dialogs::showMessage(MsgSeisDigitos);
        FocusHandlers::returnFocus(u.EdnumChq);
        return;
    }
    fonte_.setRecord(&registro());
    TableRecord& r = registro();
    // The shared record may still hold edits of another cheque, so they are cancelled before it is
    // opened again by account and number.
    r.cancel();
    Cheques::abrirPorConta(r, b, a, c, n);
    if (!r.isEmpty()) {
        // The record goes into edit state first because aplicarBanda writes fields, and
        // CalcularJuro stores its results only in a record being edited.
        r.edit();
        if (!FCMC7.isEmpty())
            aplicarBanda();
        CalcularJuro(r);
        mostraChequeCarregado();
        // Saving depends on the right to change and deleting on the right to delete. A user
        // without either still gets the cheque on screen.
        habilitaBotoes(DM->CHEA_USU, DM->CHED_USU, true);
        mostraClienteDoCheque();
        return;
    }
    // Right and limit are tested before append, so a refusal leaves no half-filled new row behind.
    if (!DM->CHEI_USU) {
        Dialogs::showMessage(MsgSemPermissao);
        FocusHandlers::returnFocus(u.EdnumChq);
        return;
    }
    if (!vClienteTemLimite) {
        Dialogs::showMessage(LimiteCliente::MsgSemLimite);
        FocusHandlers::returnFocus(u.EdConta);
        return;
    }
    r.append();
    if (!Cliente.trimmed().isEmpty())
        r.setField(QStringLiteral("cod_cli"), Cliente.trimmed());
    r.setField(QStringLiteral("Banco"), b);
    r.setField(QStringLiteral("Agencia"), a);
    r.setField(QStringLiteral("Conta"), c);
    r.setField(QStringLiteral("Cheque"), n);
    r.setField(QStringLiteral("cod_sit"), 1);
    r.setField(QStringLiteral("COD_ORI"), g_origemNova);
    r.setField(QStringLiteral("Emissao"), Clock::today());
    // Must follow append: only in insert state does this lookup write holder, CPF and CNPJ into
    // the row as well as to the screen.
    BuscarDadosCorrentista(u.EdBan->text(), u.EdAgencia->text(), u.EdConta->text());
    entrada_->padroesDeJuro();
    if (!DM->CodUsu.trimmed().isEmpty())
        r.setField(QStringLiteral("COD_USU"), DM->CodUsu.trimmed());
    // the entry date-time from the program's clock (the column's default is the same moment)
    r.setField(QStringLiteral("DT_CADASTRO"), Clock::now());
    r.setField(QStringLiteral("DT_ALTERACAO"), Clock::now());
    if (!FCMC7.isEmpty())
        aplicarBanda();
    u.MeDtEmi->setEditText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    // Deleting stays off because the new row is not stored yet. The pictures button may be on,
    // since BuImagensClick saves the cheque first.
    habilitaBotoes(true, false, true);
}

void TFrCheque::mostraChequeCarregado()
{
    const TableRecord& r = registro();
    entrada_->mostrarCarregado(QStringLiteral("Nome"));
    // These three values describe the cheque as loaded. The save of a change receives them beside
    // the edited record, and recusadoPorOutra uses the id to load the cheque again.
    v_id_cheque = r.field(QStringLiteral("id")).asInteger();
    v_cod_sit = r.field(QStringLiteral("cod_sit")).asInteger();
    v_destino = r.field(QStringLiteral("Destino")).asString();
}

void TFrCheque::mostraClienteDoCheque()
{
    Ui::TFrCheque& u = *ui_;
    const Field cli = registro().field(QStringLiteral("cod_cli"));
    // The cheque's own client replaces the one typed. A cheque without client, or with the same
    // one, leaves the screen as it is and saves the queries.
    if (cli.isNull() || cli.asInteger() == numero(u.EdCodCli->text()))
        return;
    u.EdCodCli->setText(QString::number(cli.asInteger()));
    listasELimites();
    u.EdNomeCli->setText(CampoCliente::nome(cli.asInteger()));
}

void TFrCheque::CarregarPorId()
{
    carregar(codigo(IDCheque));
}

void TFrCheque::carregar(const QVariant& id)
{
    Ui::TFrCheque& u = *ui_;
    u.EdNomeCli->clear();
    u.EdDescBan->clear();
    TableRecord& r = registro();
    r.cancel();
    if (!Cheques::abrirPorId(r, id)) {
        MsgNaoEncontrou();
        return;
    }
    const Field cli = r.field(QStringLiteral("cod_cli"));
    // Filled before listasELimites, which takes the client from this field and not from the
    // record.
    u.EdCodCli->setText(cli.isNull() ? QString() : QString::number(cli.asInteger()));
    listasELimites();
    if (!cli.isNull())
        u.EdNomeCli->setText(CampoCliente::nome(cli.asInteger()));
    r.edit();
    CalcularJuro(r);
    mostraChequeCarregado();
    u.EdBan->setText(r.field(QStringLiteral("Banco")).asString());
    {
        // Read directly instead of through BuscaBanco, which could open the bank registration
        // while a stored cheque is only being loaded. An unknown bank just shows an empty name.
        const std::optional<Bancos::Banco> b = Bancos::ler(numero(u.EdBan->text()));
        u.EdDescBan->setText(b ? b->descricao : QString());
    }
    u.EdAgencia->setText(r.field(QStringLiteral("Agencia")).asString());
    u.EdConta->setText(r.field(QStringLiteral("Conta")).asString());
    u.EdnumChq->setText(r.field(QStringLiteral("Cheque")).asString());
    habilitaBotoes(DM->CHEA_USU, DM->CHED_USU, true);
    u.DBEdValor->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- dates, CPF, CNPJ

// ---------------------------------------------------------------- interest

void TFrCheque::CalcularJuro(TableRecord& dados)
{
    // Cleared first, so a closed record leaves no interest figures of another cheque on the
    // panels. The record is a parameter because the assistant also has interest worked out for the
    // copies it creates.
    setPainel(1, QString());
    setPainel(2, QString());
    if (!dados.isActive())
        return;
    const CalculoJuro::Resultado r = CalculoJuro::CalcularJuro(
        EntradaRecebida::entradaJuroCheque([&dados](const QString& c) { return dados.field(c); }, juroVisivel()));
    setPainel(1, r.painelJuro);
    setPainel(2, r.painelFinal);
    // A record that is open but not being edited gets its panels and nothing more; writing its
    // fields needs edit or insert state.
    if (!dados.isEditing())
        return;
    // The rates and the fee are optional results: one that is absent leaves the field as it was.
    // Interest, fine and final value are written together, and only when a calculation took place.
    if (r.percJuro)
        dados.setField(QStringLiteral("percJuro"), QVariant::fromValue(*r.percJuro));
    if (r.valorTaxa)
        dados.setField(QStringLiteral("ValorTaxa"), QVariant::fromValue(*r.valorTaxa));
    if (r.percMulta)
        dados.setField(QStringLiteral("PercMulta"), QVariant::fromValue(*r.percMulta));
    if (r.calculado) {
        dados.setField(QStringLiteral("ValorJuro"), QVariant::fromValue(r.valorJuro));
        dados.setField(QStringLiteral("ValorMulta"), QVariant::fromValue(r.valorMulta));
        dados.setField(QStringLiteral("ValorFinal"), QVariant::fromValue(r.valorFinal));
    }
}

// ---------------------------------------------------------------- OK and the other buttons

bool TFrCheque::datasValidas()
{
    Ui::TFrCheque& u = *ui_;
    // the dates are checked again: a date the exit refused is never saved
    if (!u.MeDtEmi->isEmptyMask() && !ValidaData(u.MeDtEmi->editText())) {
        u.MeDtEmi->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!ValidaData(u.MeDtVencto->editText())) {
        u.MeDtVencto->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const QDate emissao = TextoParaData(u.MeDtEmi->editText());
    const QDate venc = TextoParaData(u.MeDtVencto->editText());
    // Due on the day of issue is allowed; one day earlier is refused.
    if (emissao.isValid() && emissao > venc) {
        Dialogs::showMessage(MsgVencimentoMenor);
        u.MeDtVencto->setFocus(Qt::OtherFocusReason);
        return false;
    }
    TableRecord& r = registro();
    // Nothing is written until both dates have passed. Interest is worked out last, so that it
    // uses the dates just stored.
    if (emissao.isValid())
        r.setField(QStringLiteral("Emissao"), emissao);
    r.setField(QStringLiteral("Vencimento"), venc);
    r.setField(QStringLiteral("Nome"), u.EdCorrentista->text().trimmed());
    CalcularJuro(r);
    return true;
}

bool TFrCheque::checagensDeOK()
{
    Ui::TFrCheque& u = *ui_;
    if (!registro().isEditing())
        return false;
    // Text still being typed in a linked control is moved into the record first, because clicking
    // OK must save what is on screen.
    if (!fonte_.commitEdits())
        return false;
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return false;
    }
    if (u.MeDtVencto->isEmptyMask()) {
        Dialogs::messageDlg(MsgInformeVencimento, Dlg::Information, Dlg::Ok);
        u.MeDtVencto->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (u.EdCorrentista->text().trimmed().isEmpty()) {
        Dialogs::showMessage(MsgFaltaCorrentista);
        u.EdCorrentista->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!entrada_->documentosDeOK())
        return false;
    // Left for last because, unlike a pure check, it also writes dates, holder and interest into
    // the record.
    return datasValidas();
}

// The save of a new cheque: one transaction that checks again that no other
// installation saved the same cheque, and the limit of the client the row
// really carries.
bool TFrCheque::gravarNovo()
{
    Ui::TFrCheque& u = *ui_;
    WriteTransaction t(&DM->ADOConnection1);
    const Cheques::Gravacao g = Cheques::gravarNovo(t, registro(), DM->UsarLimite);
    if (g == Cheques::Gravacao::JaExiste) {
        // Rolled back before the message, so the transaction does not stay open while the user
        // reads it. The limit refusal below keeps the same order.
        t.rollback();
        Dialogs::showMessage(MsgChequeExiste);
        return false;   // the cheque stays on screen, unsaved
    }
    if (g == Cheques::Gravacao::AcimaDoLimite) {
        t.rollback();
        Dialogs::showMessage(LimiteCliente::MsgUltrapassa);
        const int pagina = u.PcListaCheques->indexOf(u.TsLimites);
        // The limit page is brought forward only if its tab is visible, since CalculaLimites hides
        // it when limits are not in use.
        if (u.PcListaCheques->isTabVisible(pagina))
            u.PcListaCheques->setCurrentIndex(pagina);
        u.DBEdValor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    t.commit();
    return true;
}

void TFrCheque::recusadoPorOutra(const DbError& e, const QString& msg)
{
    // The bare throw passes on the exception being handled, so this method may only be called
    // inside a catch block; elsewhere it would end the program through std::terminate.
    if (!e.stale())
        throw;   // called from the handler: the error caught goes on
    // changed by another installation since it was loaded here: shown as it is now
    Dialogs::showMessage(msg);
    // Loading again replaces what was typed with the stored row and renews the values kept from
    // loading, so the next save starts from the current data.
    carregar(v_id_cheque);
    AtualizaListaCheques();
}

void TFrCheque::BuOKClick()
{
    Ui::TFrCheque& u = *ui_;
    TableRecord& r = registro();
    if (r.state() == TableRecord::State::Edit) {
        if (!checagensDeOK())
            return;
        // If the user declines, the record stays in edit state with its changes, and the focus
        // waits on the cancel button.
        if (!ConfirmaAlteracao()) {
            u.BuCancelar->setFocus(Qt::OtherFocusReason);
            AtualizaListaCheques();
            return;
        }
        // The transaction is declared inside the try block, so it is already destroyed when the
        // handler shows its message and reads the cheque again.
        try {
            // the cheque, its log row and its account row: all or nothing
            WriteTransaction t(&DM->ADOConnection1);
            Cheques::gravarAlteracao(t, r, {v_id_cheque, v_cod_sit, v_destino}, DM->CodUsu);
            t.commit();
        } catch (const DbError& e) {
            recusadoPorOutra(e, MsgChequeAlterado);
            return;
        }
        // The saved situation and destination become the new starting point. Without this, a
        // second save of the same cheque would be given the values from before the first one.
        v_cod_sit = r.field(QStringLiteral("cod_sit")).asInteger();
        v_destino = r.field(QStringLiteral("Destino")).asString();
        listasELimites();
        AtualizaListaCheques();
        // With a Tag of 1 or more the window closes after a change; otherwise the user is asked
        // whether to go on and the focus follows the answer.
        if (Tag >= 1) {
            close();
            return;
        }
        if (ConfirmaMaisTitulos())
            u.EdnumChq->setFocus(Qt::OtherFocusReason);
        else
            u.EdCodCli->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Here the record is neither being edited nor inserted, so there is nothing to save and OK
    // does nothing.
    if (r.state() != TableRecord::State::Insert)
        return;
    if (!checagensDeOK())
        return;
    if (!gravarNovo())
        return;
    aposNovoGravado();
}

void TFrCheque::aposNovoGravado()
{
    Ui::TFrCheque& u = *ui_;
    TableRecord& r = registro();
    listasELimites();
    // The origin just saved becomes the default of the next new cheque; a cheque without origin
    // keeps the earlier default.
    if (!r.field(QStringLiteral("COD_ORI")).isNull())
        g_origemNova = r.field(QStringLiteral("COD_ORI")).asInteger();
    if (u.EdCodCli->text().trimmed().isEmpty())
        CadastrarClienteCorrentista(u.EdBan->text(), u.EdAgencia->text(), u.EdCorrentista->text(), u.EdConta->text());
    AtualizaListaCheques();
    MessageRequest box;
    box.caption = QStringLiteral("Cheques");
    box.text = MsgMaisCheques;
    box.icon = Dlg::Question;
    box.buttons = Dlg::Yes | Dlg::No;
    box.topmost = true;
    // After a No the Tag decides: 0 returns to the client, 3 closes the window and other values go
    // to the bank. Moving to the client or to the bank can clear the fields through their enter
    // handlers.
    if (Dialogs::service().message(box) != Dlg::Yes) {
        if (Tag == 0)
            u.EdCodCli->setFocus(Qt::OtherFocusReason);
        else if (Tag == 3)
            close();
        else
            u.EdBan->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The assistant takes its key from the open record, so it has to run before EdnumChqEnter,
    // which closes that record.
    if (DM->QrConfig.field(QStringLiteral("UsarAssis")).asInteger() == 1)
        ChamarAssistente(r.field(QStringLiteral("Banco")).asString(), r.field(QStringLiteral("Agencia")).asString(),
                         r.field(QStringLiteral("Conta")).asString(), r.field(QStringLiteral("Cheque")).asString());
    // Closes the saved cheque but leaves bank, agency and account filled, so only the next number
    // has to be typed.
    EdnumChqEnter();
    u.EdnumChq->setFocus(Qt::OtherFocusReason);
}

void TFrCheque::ChamarAssistente(const QString& banco, const QString& agencia, const QString& conta,
                                 const QString& cheque)
{
    // A separate record reads the stored cheque, so the one on screen is neither moved nor changed
    // by the copying.
    TableRecord salvo(QStringLiteral("Cheque"), QStringLiteral("id"), &DM->ADOConnection1);
    Cheques::abrirPorConta(salvo, banco, agencia.trimmed(), conta.trimmed(), cheque.trimmed());
    if (salvo.isEmpty())
        return;
    const LimiteCliente::Limites l = LimiteCliente::calcular(DM->UsarLimite, ui_->EdCodCli->text().trimmed());
    const Field venc = salvo.field(QStringLiteral("Vencimento"));
    TFrChequeAssistente& a = Forms::get<TFrChequeAssistente>();
    // The balance is passed only when limits are shown for this client; otherwise the assistant
    // receives zero.
    a.preparar(numero(salvo.field(QStringLiteral("Cheque")).asString()), salvo.field(QStringLiteral("Valor")).asCurrency(),
               venc.isNull() ? QDate() : venc.asDate(), 0, l.mostrar ? l.saldo : Currency());
    Forms::showModal(a);
    if (a.Tag != 1 || a.CdCheques.rowCount() <= 1)
        return;
    // Opened only after the modal window has closed, so no transaction waits for the user. The
    // whole series is committed or rolled back as one.
    WriteTransaction t(&DM->ADOConnection1);
    const Cheques::CopiaSerie c =
        Cheques::copiarSerie(t, salvo.field(QStringLiteral("id")).value(), a.linhas(), DM->UsarLimite,
                             [this](TableRecord& novo) { CalcularJuro(novo); });
    if (c.resultado != Cheques::CopiaSerie::Resultado::Gravada) {
        t.rollback();
        if (c.resultado == Cheques::CopiaSerie::Resultado::SeisDigitos)
            Dialogs::showMessage(MsgSeisDigitos);
        else if (c.resultado == Cheques::CopiaSerie::Resultado::AcimaDoLimite)
            Dialogs::showMessage(TFrChequeAssistente::MsgSemLimite +
                                 Formats::formatCurrency(QStringLiteral("#,#0.00"), c.saldo));
    } else {
        t.commit();
    }
    CalcularJuro(registro());   // the panels of the cheque on screen again
    listasELimites();
    AtualizaListaCheques();
}

void TFrCheque::CadastrarClienteCorrentista(const QString& banco, const QString& agencia, const QString& nome,
                                            const QString& conta)
{
    Ui::TFrCheque& u = *ui_;
    // A new client is offered only if the account is complete and the holder has a name. The
    // user's right to add clients and the lookup of the cheque follow, so the question appears
    // only when the answer can be carried out.
    if (banco.isEmpty() || agencia.isEmpty() || nome.isEmpty() || conta.isEmpty())
        return;
    if (!DM->CLII_USU)
        return;
    const std::optional<int> id = Cheques::unicoSemCliente(banco, agencia, conta);
    if (!id)
        return;
    if (Dialogs::message(DM->CadastroDe,
                         QStringLiteral("Cadastrar um novo ") + DM->CadastroDe + QStringLiteral(" para esse correntista"),
                         Dlg::Question, Dlg::Yes | Dlg::No) != Dlg::Yes)
        return;
    const qint64 novo = Cheques::cadastrarCliente(nome, *id, &DM->ADOConnection1);
    // The client is stored through the connection and not through the open record, so the record
    // is read again before the window goes on using it.
    registro().refresh();
    u.EdCodCli->setText(QString::number(novo));
    u.EdNomeCli->setText(nome);
    listasELimites();
}

void TFrCheque::BuCancelarClick()
{
    // Setting focus on a field that already has it fires no enter handler, so in that case the
    // clearing is called directly. Otherwise the focus change does it.
    if (ui_->EdCodCli->hasFocus())
        EdCodCliEnter();
    else
        ui_->EdCodCli->setFocus(Qt::OtherFocusReason);
}

void TFrCheque::BuExcluirClick()
{
    try {
        // False means nothing was deleted, so the lists stay and the focus does not move.
        if (!entrada_->excluir())
            return;
    } catch (const DbError& e) {
        recusadoPorOutra(e, MsgChequeAlteradoExclusao);
        return;
    }
    listasELimites();
    // Entering the number field runs EdnumChqEnter, which closes the record and refreshes the list
    // of cheques; only totals and limits need an explicit call above.
    ui_->EdnumChq->setFocus(Qt::OtherFocusReason);
}

void TFrCheque::BuImagensClick()
{
    TableRecord& r = registro();
    if (!Forms::isRegistered(QStringLiteral("TFrImagem")) || !r.isEditing())
        return;
    if (r.state() == TableRecord::State::Insert) {
        // a new cheque is saved for its pictures only after the checks of OK
        if (!checagensDeOK() || !gravarNovo())
            return;
        // The saved cheque goes back into edit state and its stored values are noted as after a
        // normal load, so a later OK takes the path of a change and not of a second insert.
        r.edit();
        v_id_cheque = r.field(QStringLiteral("id")).asInteger();
        v_cod_sit = r.field(QStringLiteral("cod_sit")).asInteger();
        v_destino = r.field(QStringLiteral("Destino")).asString();
        if (!r.field(QStringLiteral("COD_ORI")).isNull())
            g_origemNova = r.field(QStringLiteral("COD_ORI")).asInteger();
        listasELimites();
    }
    Form* f = Forms::get(QStringLiteral("TFrImagem"));
    if (!f)
        return;
    // The pictures window learns through its Tag which cheque it belongs to, and that is why a new
    // cheque needs its id first.
    f->Tag = r.field(QStringLiteral("id")).asInteger();
    f->setWindowTitle(QStringLiteral("Imagens do Cheque  ") + r.field(QStringLiteral("Cheque")).asString());
    Forms::showModal(*f);
}

void TFrCheque::RzBitBtn1Click()
{
    entrada_->abrirCadastro(&Forms::get<TFrCadSituacao>(), true);
}

void TFrCheque::BuCadastroOrigemClick()
{
    entrada_->abrirCadastro(&Forms::get<TFrCadOrigem>(), false);
}

void TFrCheque::aplicarLeitura(const BandaCMC7::CamposCMC7& c)
{
    Ui::TFrCheque& u = *ui_;
    u.EdBan->setText(c.FBanco.trimmed());
    u.EdAgencia->setText(c.FAgencia.trimmed());
    u.EdConta->setText(c.FConta.trimmed());
    u.EdnumChq->setText(c.FNumero.trimmed());
    FComp = c.FComp;
    FTipificacao = c.FTipificacao;
    FDvCCT = c.FDvCCT;
    FDvBcoAg = c.FDvBcoAg;
    FDvCMC7 = c.FDvCMC7;
    FCMC7 = c.FCMC7;
    // The key as read is noted before EdnumChqExit runs, because aplicarBanda compares it with the
    // fields and would otherwise discard the band.
    bandaBanco_ = c.FBanco.trimmed();
    bandaAgencia_ = c.FAgencia.trimmed();
    bandaConta_ = c.FConta.trimmed();
    bandaNumero_ = c.FNumero.trimmed();
    // setText fires no exit handlers, so they are run by hand in the order of typing: bank name,
    // account holder, then the number, which opens or appends the cheque.
    BuscaBanco();
    EdContaExit();
    EdnumChqExit();
    u.DBEdValor->setFocus(Qt::OtherFocusReason);
}

void TFrCheque::Leitora1Click()
{
    // The old band is dropped before reading, so a cancelled reading leaves none to be attached to
    // the next cheque.
    FCMC7.clear();
    TFrLeitor& leitor = Forms::get<TFrLeitor>();
    // The reader window is obtained from Forms and may keep the Tag of its last use, so it is
    // reset; only a Tag above zero after closing counts as a reading.
    leitor.Tag = 0;
    Forms::showModal(leitor);
    if (leitor.Tag <= 0)
        return;
    aplicarLeitura(leitor.Banda);
}

void TFrCheque::DBGrid1DblClick()
{
    Ui::TFrCheque& u = *ui_;
    const int row = u.DBGrid1->currentRecord();
    // A double click with no current row gives a negative index, and there is nothing to open.
    if (row < 0)
        return;
    u.EdBan->setText(CdListaCheques.field(row, QStringLiteral("Banco")).asString());
    BuscaBanco();
    u.EdAgencia->setText(CdListaCheques.field(row, QStringLiteral("Agencia")).asString());
    u.EdConta->setText(CdListaCheques.field(row, QStringLiteral("Conta")).asString());
    u.EdnumChq->setText(CdListaCheques.field(row, QStringLiteral("Cheque")).asString());
    // Opens the chosen cheque by the same path as a typed number, so the length check, the user's
    // rights and the interest calculation apply here too.
    EdnumChqExit();
}
