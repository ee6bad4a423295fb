/*
 * Enters, changes and deletes the titles of a client. One record, titulo_, is bound to the edits
 * through fonte_; leaving the number edit either opens the stored title for editing or appends a
 * new one, and BuOKClick then checks and saves it. Leaving the client edit loads that client's
 * list, totals and notices, while entering either edit drops the open record. The work on totals,
 * dates, panels and deletion goes through entrada_, and the form can also start from a client or a
 * title key handed over by its opener.
 */
#include "portfolio/UnTitulo.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/PopupMenu.h"
#include "base/ui/CaixaTotal.h"
#include "core/Mensagem.h"
#include "core/RotData.h"
#include "core/UnCadOrigem.h"
#include "core/UnCadastroGeral.h"
#include "core/UnDm.h"
#include "portfolio/AvisoDevolvidos.h"
#include "portfolio/CalculoJuro.h"
#include "portfolio/CampoCliente.h"
#include "portfolio/EntradaRecebida.h"
#include "portfolio/Titulos.h"
#include "portfolio/UnTituloAssistente.h"
#include "ui_UnTitulo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <stdexcept>

const QString TFrTitulo::MsgSemPermissao = QStringLiteral("você não tem permissão de cadastrar novos título");
const QString TFrTitulo::MsgCodigoNaoCadastrado = QStringLiteral("Código Não Cadastrado");
const QString TFrTitulo::MsgVencimentoMenor =
    QStringLiteral("A Data de Vencimento não pode ser Menor que a Data do Cadastro");
const QString TFrTitulo::MsgInformeVencimento = QStringLiteral("Informe a data de Vencimento do Título");
const QString TFrTitulo::MsgFaltaCorrentista = QStringLiteral("Falta informar o nome do correntista!");
const QString TFrTitulo::MsgMaisTitulos = QStringLiteral("Cadastrar mais título para o mesmo cliente");
const QString TFrTitulo::MsgTituloExiste =
    QStringLiteral("Este número de título já foi cadastrado por outra estação.\r\nNada foi gravado.");

namespace {

// outlives a showing: the origin of the next new title
int g_origemNova = 1;

const QString FmtReais = QStringLiteral("R$ #,#0.00");

} // namespace

TFrTitulo::TFrTitulo(QWidget* parent)
    : Form(parent),
      ui_(std::make_unique<Ui::TFrTitulo>()),
      titulo_(QStringLiteral("TITULO"), QStringLiteral("ID_TIT"), &DM->ADOConnection1),
      fonte_(&titulo_)
{
    ui_->setupUi(this);
    // Must exist before ligarControles, which mounts the panels and the exit handlers through it.
    // It shares titulo_ with the form, so both work on the same open title.
    entrada_ = std::make_unique<EntradaRecebida>(
        EntradaRecebida::Campos::de(*ui_, ui_->PcListaTitulos, ui_->EdTotalNTitulos),
        EntradaRecebida::Tipo{AvisoDevolvidos::Itens::Titulos,
                              QStringLiteral("NUM_TIT"),
                              QStringLiteral("Título"),
                              QStringLiteral("NTitulos"),
                              QStringLiteral("Nº de Títulos"),
                              {14, 10, 16, 13, 13, 13, 16},
                              true},
        titulo_);
    ligarControles();
    installConventions();
    // creation
    CdListaJuroCliHoje.clear();
    ui_->PcListaTitulos->setCurrentWidget(ui_->TsCadastrados);
    ui_->EdCodCli->clear();
    // The value belongs to the source file and not to the object, so a new form starts again at
    // origin 1, while showing the same form again keeps the last one.
    g_origemNova = 1;
}

TFrTitulo::~TFrTitulo() = default;

// Just stores the request. FormShow acts on it, and which value it uses depends on QuemChamou,
// which is not set here.
void TFrTitulo::receberPedido(const ServicosCheque::PedidoTitulo& p)
{
    Cliente = p.cliente;
    NTitulo = p.nTitulo;
    IDTitulo = p.idTitulo;
    ui_->EdCodCli->setText(p.cliente);
}

int TFrTitulo::origemNova() const
{
    return g_origemNova;
}

void TFrTitulo::ligarControles()
{
    Ui::TFrTitulo& u = *ui_;
    // Client code and title number take digits only when typed; the empty text also matches.
    for (QLineEdit* e : {u.EdCodCli, u.EdDocNum})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    // The name is filled from the client code, so the edit takes no focus; the search button takes
    // it by mouse only and stays out of the Tab order.
    u.EdNomeCli->setFocusPolicy(Qt::NoFocus);
    u.EdCodCli->setMaximumWidth(140);
    u.BuLocalizar->setFocusPolicy(Qt::ClickFocus);

    // data-aware controls
    FieldLinks::bindForm(&fonte_, this);
    linkSituacao_ = new LookupComboLink(&fonte_, QStringLiteral("cod_sit"), u.DBLookupComboBox1,
                                        QStringLiteral("COD_SIT"), QStringLiteral("DESC_SIT"));
    linkOrigem_ = new LookupComboLink(&fonte_, QStringLiteral("COD_ORI"), u.DBLookupComboBox2,
                                      QStringLiteral("COD_ORI"), QStringLiteral("DESC_ORI"));
    new PercentLink(&fonte_, QStringLiteral("percJuro"), u.DbEdPercJuro);
    new PercentLink(&fonte_, QStringLiteral("PercMulta"), u.DbEdPercMulta);
    new MoneyLink(&fonte_, QStringLiteral("ValorTaxa"), u.DbEdValorTaxa);
    new MoneyLink(&fonte_, QStringLiteral("ValorFinal"), u.DbEdValorFinal);

    // status bar (with its first texts), the lists around the client and their totals
    entrada_->montar({QString(), QStringLiteral("Juro R$"), QStringLiteral("Final R$ "),
                      QStringLiteral("Total do Cliente"), QStringLiteral("0")},
                     CdValorSituacao, CdListaJuroCliHoje, linkSituacao_, linkOrigem_);

    // lists
    CdListaTitulos.addColumn(QStringLiteral("NUM_TIT"), ColType::String, QStringLiteral("Título Número"), 16);
    CdListaTitulos.addColumn(QStringLiteral("Emissao"), ColType::Date, QStringLiteral("Data Emissão"), 15);
    CdListaTitulos.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Data Vencimento"), 18);
    CdListaTitulos.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 14);
    u.DBGrid1->setTable(&CdListaTitulos);

    // menu and keys
    pmCliente_ = CampoCliente::menuLocalizar(this, u.EdCodCli, [this] { LocalizarClienteClick(); });

    // enter and exit handlers
    FocusHandlers& h = focusHandlers();
    h.onEnter(u.EdCodCli, [this] { EdCodCliEnter(); });
    h.onExit(u.EdCodCli, [this] { EdCodCliExit(); });
    h.onEnter(u.EdDocNum, [this] { EdDocNumEnter(); });
    h.onExit(u.EdDocNum, [this] { EdDocNumExit(); });
    entrada_->ligarSaidas(h, fonte_, [this] { CalcularJuroTitulo(); }, MsgVencimentoMenor);

    // Runs the chosen method inside Application::guarded. The method pointer is captured by value,
    // because the parameter is gone by the time of the click.
    auto clique = [this](QAbstractButton* b, void (TFrTitulo::*fn)()) {
        connect(b, &QAbstractButton::clicked, this, [this, fn] { Application::guarded([this, fn] { (this->*fn)(); }); });
    };
    clique(u.BuOK, &TFrTitulo::BuOKClick);
    clique(u.BuCancelar, &TFrTitulo::BuCancelarClick);
    clique(u.BuExcluir, &TFrTitulo::BuExcluirClick);
    clique(u.RzBitBtn1, &TFrTitulo::RzBitBtn1Click);
    clique(u.BuCadastroOrigem, &TFrTitulo::BuCadastroOrigemClick);
    clique(u.BuLocalizar, &TFrTitulo::BuLocalizarClick);
    connect(u.BuFechar, &QAbstractButton::clicked, this, [this] { close(); });
    connect(u.DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { Application::guarded([this] { DBGrid1DblClick(); }); });
    // No title is open yet; the buttons are enabled when a title is loaded or begun.
    habilitaBotoes(false, false);
}

void TFrTitulo::habilitaBotoes(bool ok, bool excluir)
{
    ui_->BuOK->setEnabled(ok);
    ui_->BuExcluir->setEnabled(excluir);
}

void TFrTitulo::setPainel(int i, const QString& texto)
{
    entrada_->setPainel(i, texto);
}

QString TFrTitulo::painel(int i) const
{
    return entrada_->painel(i);
}

// Cancels before closing, so a pending change or insert is thrown away and not left for the next
// title.
void TFrTitulo::fechaTitulo()
{
    titulo_.cancel();
    titulo_.close();
}

// ---------------------------------------------------------------- showing

void TFrTitulo::ListaSituacao()
{
    entrada_->listarSituacoes();
}

void TFrTitulo::ListaOrigem()
{
    entrada_->listarOrigens();
}

void TFrTitulo::FormShow()
{
    Ui::TFrTitulo& u = *ui_;
    // Comes before the lists and the interest: ListarTitulosJuroCliHoje and CalcularJuroTitulo
    // both read this flag.
    juroVisivel_ = entrada_->aplicarConfiguracao();
    ListaSituacao();
    ListaOrigem();
    u.MeDtEmi->setEditText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    u.MeDtVencto->setEditText(QString());
    u.MeDtProxCobranca->setEditText(QString());
    CdListaTitulos.clear();
    u.DBGrid1->reload();
    setPainel(4, QStringLiteral("0"));
    // Called directly, so any title left from the last showing is closed and both buttons are off
    // before the opener's request is handled.
    EdDocNumEnter();

    // From the menu the form starts empty at the client. From a client the number is asked next,
    // with the client already loaded. From a search the title is opened by its key, provided one
    // was given.
    if (QuemChamou == QLatin1String("Menu")) {
        EdCodCliEnter();
        u.EdCodCli->setFocus();
    } else if (QuemChamou == QLatin1String("Cliente")) {
        u.EdCodCli->setText(Cliente);
        // The text was set by code and the edit never lost focus, so the work of leaving it is
        // started here.
        EdCodCliExit();
        u.EdDocNum->setFocus();
    } else if (QuemChamou == QLatin1String("Pesquisa") && !IDTitulo.isEmpty()) {
        ListarTituloPorID();
    }
}

void TFrTitulo::FormClose()
{
    // An unsaved title is dropped when the form closes.
    titulo_.cancel();
}

// Handles F2, which goes to the client, and Del on the origin combo; true tells the caller that
// the key was used up. F2 with a modifier is let through.
bool TFrTitulo::FormKeyDown(QWidget* focused, QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        ui_->EdCodCli->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Del clears the origin
    if (event->key() == Qt::Key_Delete && focused == ui_->DBLookupComboBox2) {
        // The field can be written only while the record is being edited; outside that state the
        // key is swallowed without effect.
        if (titulo_.isEditing())
            titulo_.setField(QStringLiteral("COD_ORI"), QVariant());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- client

void TFrTitulo::EdCodCliEnter()
{
    Ui::TFrTitulo& u = *ui_;
    // Entering the client edit starts over: the client, the emitter's data, the dates and the open
    // title all go. BuCancelarClick uses this as its way to abandon a title.
    Cliente.clear();
    u.EdCodCli->clear();
    for (QLineEdit* e : {u.EdNomeCli, u.EdDocNum, u.EdCorrentista})
        e->clear();
    for (MaskEdit* m : {u.MeDtVencto, u.MeDtProxCobranca, u.MeCPF, u.MeCNPJ})
        m->setEditText(QString());
    u.DBEdValor->setReadOnly(false);
    u.DBEdValor->setFocusPolicy(Qt::StrongFocus);
    fechaTitulo();
    habilitaBotoes(false, false);
    // Has to follow the clearing of the code, which it reads from the edit, or the previous
    // client's totals would come back.
    ListarTotalTitulos();
}

// Loads what belongs to the typed client. An empty code just empties the grid, and the code for no
// client shows a fixed name and leaves Cliente empty, so a new title gets no client. An unknown
// code brings a message and the focus back. A known one loads totals, returned titles, grid and
// names.
void TFrTitulo::EdCodCliExit()
{
    Ui::TFrTitulo& u = *ui_;
    // Also clears the title number; EdDocNumExit, which calls this method when a title belongs to
    // another client, has to put the number back.
    u.EdDocNum->clear();
    u.EdCorrentista->clear();
    u.MeCPF->setEditText(QString());
    u.MeCNPJ->setEditText(QString());
    AtualizaGrid();
    const QString cod = u.EdCodCli->text().trimmed();
    if (cod.isEmpty())
        return;
    if (u.EdCodCli->text() == CampoCliente::SemCliente) {
        u.EdNomeCli->setText(CampoCliente::nomeNaoInformado(DM->CadastroDe));
        Cliente.clear();
        return;
    }
    const std::optional<CampoCliente::Cliente> c = CampoCliente::ler(cod);
    if (!c) {
        Dialogs::showMessage(MsgCodigoNaoCadastrado);
        FocusHandlers::returnFocus(u.EdCodCli);
        return;
    }
    ListarTotalTitulos();
    ListarTItulosDevolvidos(cod, QString(), QString());
    AtualizaGrid();
    u.EdNomeCli->setText(c->nome);
    // The client is proposed as the emitter. A stored title, or the emitter of the client's last
    // one, may replace the name later.
    u.EdCorrentista->setText(c->nome.trimmed());
    Cliente = QString::number(c->cod);
}

void TFrTitulo::LocalizarClienteClick()
{
    const QString cod = CampoCliente::localizar();
    if (cod.isEmpty())
        return;
    ui_->EdCodCli->setText(cod);
    // Setting the text does not run the exit handler, so the client is loaded by hand before the
    // focus moves on.
    EdCodCliExit();
    ui_->EdDocNum->setFocus(Qt::OtherFocusReason);
}

void TFrTitulo::BuLocalizarClick()
{
    LocalizarClienteClick();
    ui_->EdDocNum->setFocus(Qt::OtherFocusReason);
}

// Writes the name and nothing else. EdCodCliExit would also clear the number and the emitter,
// which ListarTituloPorID must avoid.
void TFrTitulo::ListaNomeCliente()
{
    const QString cod = ui_->EdCodCli->text().trimmed();
    if (!cod.isEmpty())
        ui_->EdNomeCli->setText(CampoCliente::nome(CampoCliente::numero(cod)));
}

// ---------------------------------------------------------------- lists

void TFrTitulo::AtualizaGrid()
{
    Ui::TFrTitulo& u = *ui_;
    CdListaTitulos.clear();
    const QString cod = u.EdCodCli->text().trimmed();
    if (cod.isEmpty()) {
        setPainel(1, QString());
        setPainel(2, QString());
        setPainel(3, QString());
        setPainel(4, QStringLiteral("0"));
        u.DBGrid1->reload();
        return;
    }
    setPainel(3, QStringLiteral("Total do ") + DM->CadastroDe);
    Titulos::listarDoCliente(CdListaTitulos, CampoCliente::codigo(cod));
    u.DBGrid1->reload();
    // Summed from the rows just listed, so the panel and the grid cannot disagree.
    setPainel(4, Formats::formatCurrency(FmtReais, CdListaTitulos.sum(QStringLiteral("Valor"))));
}

void TFrTitulo::ListarTotalTitulos()
{
    Ui::TFrTitulo& u = *ui_;
    // Cleared before the code is tested, so a missing client shows empty totals and not those of
    // the client before. Today's interest is refreshed from here too, so callers need not ask for
    // it.
    CdValorSituacao.clear();
    const qint64 cod = CampoCliente::numero(u.EdCodCli->text());
    if (cod > 0)
        Titulos::totaisPorSituacao(CdValorSituacao, cod);
    entrada_->mostrarTotaisSituacao(CdValorSituacao);
    ListarTitulosJuroCliHoje();
}

void TFrTitulo::ListarTitulosJuroCliHoje()
{
    Ui::TFrTitulo& u = *ui_;
    // While interest is hidden its list is neither read nor shown.
    if (!juroVisivel_)
        return;
    CdListaJuroCliHoje.clear();
    const qint64 cod = CampoCliente::numero(u.EdCodCli->text());
    if (cod != 0)
        Titulos::juroDeHoje(CdListaJuroCliHoje, cod);
    entrada_->mostrarJuroHoje(CdListaJuroCliHoje);
}

void TFrTitulo::ListarTItulosDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj)
{
    AvisoDevolvidos::avisar(AvisoDevolvidos::Itens::Titulos, codCli, cpf, cnpj);
}

void TFrTitulo::DBGrid1DblClick()
{
    const int row = ui_->DBGrid1->currentRecord();
    if (row < 0)
        return;
    // Takes the same path as a typed number, so the title opens with the same rights and
    // calculations.
    ui_->EdDocNum->setText(CdListaTitulos.field(row, QStringLiteral("NUM_TIT")).asString());
    EdDocNumExit();
}

// ---------------------------------------------------------------- number

void TFrTitulo::EdDocNumEnter()
{
    // Returning to the number abandons the open title without asking: fechaTitulo cancels its
    // changes and both buttons go off until a number is left again.
    AtualizaGrid();
    ui_->DBEdValor->setReadOnly(false);
    ui_->DBEdValor->setFocusPolicy(Qt::StrongFocus);
    fechaTitulo();
    habilitaBotoes(false, false);
}

void TFrTitulo::mostraTitulo()
{
    entrada_->mostrarCarregado(QStringLiteral("nome"));
}

// Decides between an existing and a new title. A number found in the table is opened for editing
// and its own client is loaded if another is on screen; a number not found starts a new title with
// its defaults, if the user may add one. An empty number does nothing more than clear the two
// dates.
void TFrTitulo::EdDocNumExit()
{
    Ui::TFrTitulo& u = *ui_;
    u.MeDtVencto->setEditText(QString());
    u.MeDtProxCobranca->setEditText(QString());
    const QString n = u.EdDocNum->text().trimmed();
    if (n.isEmpty())
        return;
    // The record may still hold an unfinished title; it is dropped before the record is opened on
    // another number.
    titulo_.cancel();
    Titulos::abrirPorNumero(titulo_, n);
    if (!titulo_.isEmpty()) {
        // Edit mode comes before the calculation, because juroTitulo writes the amounts only into
        // a record being edited.
        titulo_.edit();
        CalcularJuroTitulo();
        mostraTitulo();
        // Saving and deleting depend on the user's rights, so a title can be looked at with both
        // buttons off.
        habilitaBotoes(DM->CHEA_USU, DM->CHED_USU);
        const Field cli = titulo_.field(QStringLiteral("cod_cli"));
        // With client 7 on screen and a title of client 9, the code becomes 9 and that client's
        // lists are loaded. EdCodCliExit empties the number and the emitter, so both are restored
        // after it. A title without a client leaves the screen's client alone.
        if (!cli.isNull() && cli.asInteger() != CampoCliente::numero(u.EdCodCli->text())) {
            u.EdCodCli->setText(QString::number(cli.asInteger()));
            EdCodCliExit();
            u.EdDocNum->setText(n);
            // the title's own emitter stays on screen, not the client's name
            mostraTitulo();
        }
        return;
    }
    // Tested only after the search failed: a user without this right can still open stored titles.
    if (!DM->CHEI_USU) {
        Dialogs::showMessage(MsgSemPermissao);
        FocusHandlers::returnFocus(u.EdDocNum);
        return;
    }
    TableRecord& r = titulo_;
    r.append();
    // With no client the field stays null, and gravarNovo may later find or create one from the
    // emitter's name.
    if (!Cliente.trimmed().isEmpty())
        r.setField(QStringLiteral("Cod_CLI"), CampoCliente::codigo(Cliente));
    r.setField(QStringLiteral("NUM_TIT"), n);
    r.setField(QStringLiteral("cod_sit"), 1);
    // The origin of the last title saved is proposed again, which spares choosing it when entering
    // a series.
    r.setField(QStringLiteral("COD_ORI"), g_origemNova);
    r.setField(QStringLiteral("Emissao"), Clock::today());
    // Must come after append, since it fills a record in Insert state only.
    BuscarDadosCliente(Cliente.trimmed());
    entrada_->padroesDeJuro();
    u.MeDtEmi->setEditText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    habilitaBotoes(true, false);
}

// Proposes the emitter of the client's latest title for the new one. It does nothing without a
// client, without an earlier title, or when the record is not a new one, so a stored title's
// emitter is never overwritten by it.
void TFrTitulo::BuscarDadosCliente(const QString& codCli)
{
    Ui::TFrTitulo& u = *ui_;
    if (codCli.isEmpty())
        return;
    const std::optional<Titulos::Emitente> em = Titulos::ultimoEmitente(CampoCliente::codigo(codCli));
    if (!em || titulo_.state() != TableRecord::State::Insert)
        return;
    const QString& nome = em->nome;
    const QString& cpf = em->cpf;
    const QString& cnpj = em->cnpj;
    titulo_.setField(QStringLiteral("nome"), nome);
    u.EdCorrentista->setText(nome);
    // An empty CPF or CNPJ is skipped, so the field stays null and does not receive an empty text.
    if (!cpf.isEmpty()) {
        titulo_.setField(QStringLiteral("CPF"), cpf);
        u.MeCPF->setEditText(cpf);
    }
    if (!cnpj.isEmpty()) {
        titulo_.setField(QStringLiteral("CNPJ"), cnpj);
        u.MeCNPJ->setEditText(cnpj);
    }
}

// ---------------------------------------------------------------- dates, CPF, CNPJ

// ---------------------------------------------------------------- interest

// The title's interest rule on a record; the amounts are written when it computes them.
static CalculoJuro::Resultado juroTitulo(TableRecord& r, bool cobranca)
{
    // The rates come from the record passed in, which lets the open title and the copies made by
    // the assistant follow the same rule.
    CalculoJuro::Entrada e = EntradaRecebida::entradaJuro(r, cobranca);
    // the title's own rates as they are: no defaults replace a zero
    e.padroes = CalculoJuro::Padroes{};
    const CalculoJuro::Resultado res = CalculoJuro::CalcularJuro(e);
    // Outside edit mode the record is left alone, but the result is still returned and can fill
    // the panels.
    if (res.calculado && r.isEditing()) {
        r.setField(QStringLiteral("ValorJuro"), QVariant::fromValue(res.valorJuro));
        r.setField(QStringLiteral("ValorMulta"), QVariant::fromValue(res.valorMulta));
        r.setField(QStringLiteral("ValorFinal"), QVariant::fromValue(res.valorFinal));
    }
    return res;
}

// Creates further titles from the one whose number is on screen. The source is read again from the
// table, so it must already be saved; if it is not found, nothing happens.
void TFrTitulo::AssistenteTitulos()
{
    const QString doc = ui_->EdDocNum->text().trimmed();
    // A record of its own keeps titulo_ and the edits bound to it out of this work.
    TableRecord base(QStringLiteral("TITULO"), QStringLiteral("ID_TIT"), &DM->ADOConnection1);
    Titulos::abrirPorNumero(base, doc);
    if (base.isEmpty())
        return;
    bool ok = false;
    const qint64 n = doc.toLongLong(&ok);
    const Field venc = base.field(QStringLiteral("Vencimento"));
    TFrTituloAssistente& a = Forms::get<TFrTituloAssistente>();
    // Proposes the next number: "120" gives 121, and a number that is not numeric counts as 0 and
    // gives 1.
    a.preparar((ok ? n : 0) + 1, base.field(QStringLiteral("Valor")).asCurrency(),
               venc.isNull() ? QDate() : venc.asDate(), 0);
    Forms::showModal(a);
    // Goes on only when the dialog set its Tag to 1 and holds at least one row; otherwise no
    // transaction is opened.
    if (a.Tag != 1 || a.CdTitulos.isEmpty())
        return;
    {
        WriteTransaction t(&DM->ADOConnection1);
        const bool cobranca = juroVisivel_;
        // A negative result undoes the whole series, so no part of it stays. The callback computes
        // the interest on the new record it is given, with the flag copied beforehand.
        if (Titulos::copiarSerie(t, base.field(QStringLiteral("ID_TIT")).value(), a.linhas(),
                                 [cobranca](TableRecord& novo) { juroTitulo(novo, cobranca); }) < 0) {
            t.rollback();
            return;
        }
        t.commit();
    }
    // Read after the commit, so the lists include the new titles.
    ListarTotalTitulos();
    AtualizaGrid();
}

// Recomputes the open title's interest and shows it in panels 1 and 2. They are emptied first, so
// no amount of an earlier title remains when there is nothing to compute.
void TFrTitulo::CalcularJuroTitulo()
{
    setPainel(1, QString());
    setPainel(2, QString());
    TableRecord& r = titulo_;
    // A new title counts as open even while its record set is empty, hence the second half of the
    // test.
    if (!r.isActive() || (r.isEmpty() && !r.isEditing()))
        return;
    const CalculoJuro::Resultado res = juroTitulo(r, juroVisivel_);
    setPainel(1, res.painelJuro);
    setPainel(2, res.painelFinal);
}

// ---------------------------------------------------------------- OK and the other buttons

// The save of a new title: one transaction that checks again that no other
// installation took the number, finds or creates the emitter's client when no
// client is chosen, and writes the title.
bool TFrTitulo::gravarNovo()
{
    Ui::TFrTitulo& u = *ui_;
    TableRecord& r = titulo_;
    const QString nome = u.EdCorrentista->text().trimmed();
    // The name is passed on only when the client edit is empty; with a client chosen the emitter's
    // name does not decide whose title it is.
    const bool semCliente = u.EdCodCli->text().trimmed().isEmpty();
    qint64 cod = 0;
    {
        WriteTransaction t(&DM->ADOConnection1);
        // A number taken in the meantime ends in a rollback, and the transaction is closed before
        // the message waits for the user.
        if (Titulos::gravarNovo(t, r, semCliente ? nome : QString(), &cod) == Titulos::Gravacao::JaExiste) {
            t.rollback();
            Dialogs::showMessage(MsgTituloExiste);
            return false;   // the title stays on screen, unsaved
        }
        t.commit();
    }
    ListarTotalTitulos();
    // Remembered only after a successful save; a title without an origin keeps the former
    // proposal.
    if (!r.field(QStringLiteral("COD_ORI")).isNull())
        g_origemNova = r.field(QStringLiteral("COD_ORI")).asInteger();
    // A code other than 0 is the client found or created for the emitter. It is shown, and the
    // totals are read again because they depend on the code in the edit.
    if (cod != 0) {
        u.EdCodCli->setText(QString::number(cod));
        u.EdNomeCli->setText(nome);
        ListarTotalTitulos();
    }
    return true;
}

// Checks the title and saves it, as a change or as a new one. Each failed check leaves the record
// open, so the user can correct it and press OK again. After a save the user may go on to the
// assistant for more titles.
void TFrTitulo::BuOKClick()
{
    Ui::TFrTitulo& u = *ui_;
    TableRecord& r = titulo_;
    if (!r.isEditing())
        return;
    // First of all, so that text still in an edit reaches the record before it is tested; a
    // refused edit ends the save.
    if (!fonte_.commitEdits())
        return;
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    if (u.MeDtVencto->isEmptyMask()) {
        Dialogs::messageDlg(MsgInformeVencimento, Dlg::Information, Dlg::Ok);
        u.MeDtVencto->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (u.EdCorrentista->text().trimmed().isEmpty()) {
        Dialogs::showMessage(MsgFaltaCorrentista);
        u.EdCorrentista->setFocus(Qt::OtherFocusReason);
        return;
    }
    // a due date the exit refused (its box was shown) is never saved
    const QDate venc = TextoParaData(u.MeDtVencto->editText());
    const QDate emi = TextoParaData(u.MeDtEmi->editText());
    // Edit and record must agree on a valid due date that is not before the emission: issued on
    // the 10th and due on the 5th is refused, the same day is accepted. An invalid emission date
    // does not block here.
    if (!venc.isValid() || (emi.isValid() && emi > venc) || r.field(QStringLiteral("Vencimento")).isNull() ||
        r.field(QStringLiteral("Vencimento")).asDate() != venc) {
        u.MeDtVencto->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A stored title needs a confirmation and is posted directly; a new one goes through
    // gravarNovo below.
    if (r.state() == TableRecord::State::Edit) {
        if (!ConfirmaAlteracao()) {
            u.BuCancelar->setFocus(Qt::OtherFocusReason);
            AtualizaGrid();
            return;
        }
        // An empty or invalid emission text keeps the date the record already has.
        if (ValidaData(u.MeDtEmi->editText()))
            r.setField(QStringLiteral("Emissao"), TextoParaData(u.MeDtEmi->editText()));
        r.setField(QStringLiteral("nome"), u.EdCorrentista->text().trimmed());
        r.post();
        ListarTotalTitulos();
        AtualizaGrid();
        // With a Tag of 1 or more the form closes after the save, without offering further titles.
        if (Tag >= 1) {
            close();
            return;
        }
        if (ConfirmaMaisTitulos())
            AssistenteTitulos();
        else
            u.EdCodCli->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ValidaData(u.MeDtEmi->editText()))
        r.setField(QStringLiteral("Emissao"), TextoParaData(u.MeDtEmi->editText()));
    r.setField(QStringLiteral("nome"), u.EdCorrentista->text().trimmed());
    // When the number was taken, the title stays open on screen and can be saved under another
    // state of the table; the lists are not refreshed.
    if (!gravarNovo())
        return;
    AtualizaGrid();
    MessageRequest box;
    box.caption = QStringLiteral("Título");
    box.text = MsgMaisTitulos;
    box.icon = Dlg::Question;
    box.buttons = Dlg::Yes | Dlg::No;
    box.topmost = true;
    if (Dialogs::service().message(box) == Dlg::Yes)
        AssistenteTitulos();
    else
        u.EdCodCli->setFocus(Qt::OtherFocusReason);
}

void TFrTitulo::BuCancelarClick()
{
    // Cancelling means entering the client edit. If it already has the focus, setting it again
    // would not raise the enter event, so the handler is called directly.
    if (ui_->EdCodCli->hasFocus())
        EdCodCliEnter();
    else
        ui_->EdCodCli->setFocus(Qt::OtherFocusReason);
}

void TFrTitulo::BuExcluirClick()
{
    // Nothing is refreshed unless a title was really deleted.
    if (!entrada_->excluir())
        return;
    ListarTotalTitulos();
    // Entering the number edit runs EdDocNumEnter, which reloads the grid and closes the record.
    ui_->EdDocNum->setFocus(Qt::OtherFocusReason);
}

// The general form is told which table and columns to maintain before it is opened, as the same
// form can serve other tables.
void TFrTitulo::RzBitBtn1Click()
{
    TFrCadastroGeral& r = Forms::get<TFrCadastroGeral>();
    r.setWindowTitle(QStringLiteral("Cadastro Situação de Cheques/Títulos"));
    r.Tabela = QStringLiteral("SitCheque");
    r.Codigo = QStringLiteral("COD_SIT");
    r.Descricao = QStringLiteral("DESC_SIT");
    entrada_->abrirCadastro(&r, true);
}

void TFrTitulo::BuCadastroOrigemClick()
{
    entrada_->abrirCadastro(&Forms::get<TFrCadOrigem>(), false);
}

// ---------------------------------------------------------------- a title by key

void TFrTitulo::ListarTituloPorID()
{
    Ui::TFrTitulo& u = *ui_;
    u.EdNomeCli->clear();
    titulo_.cancel();
    // The key is used instead of the number, so no client has to be known beforehand.
    if (!Titulos::abrirPorId(titulo_, CampoCliente::codigo(IDTitulo))) {
        MsgNaoEncontrou();
        return;
    }
    const Field cli = titulo_.field(QStringLiteral("cod_cli"));
    // Set before the totals and the name, which both read the client from this edit. A title
    // without a client leaves it empty.
    u.EdCodCli->setText(cli.isNull() ? QString() : QString::number(cli.asInteger()));
    ListarTotalTitulos();
    ListaNomeCliente();
    titulo_.edit();
    CalcularJuroTitulo();
    mostraTitulo();
    // Written directly, without EdDocNumExit, since the title is already open in edit mode.
    u.EdDocNum->setText(titulo_.field(QStringLiteral("NUM_TIT")).asString());
    habilitaBotoes(DM->CHEA_USU, DM->CHED_USU);
    u.DBEdValor->setFocus(Qt::OtherFocusReason);
}
