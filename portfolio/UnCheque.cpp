#include "portfolio/UnCheque.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/Mascaras.h"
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
#include "core/Numeracao.h"
#include "core/RotData.h"
#include "core/UnCadOrigem.h"
#include "core/UnCadastroGeral.h"
#include "core/UnCadastroSituacoes.h"
#include "core/UnDm.h"
#include "portfolio/CalculoJuro.h"
#include "portfolio/CampoCliente.h"
#include "portfolio/LimiteCliente.h"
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
const QString TFrCheque::MsgLimiteSemDireito =
    QStringLiteral("Seu usuário não tem permissão para alterar o limite do cliente.");
const QString TFrCheque::MsgLimiteInvalido =
    QStringLiteral("Informe o novo limite como um valor em reais maior ou igual a zero (por exemplo 1.500,00).");

namespace {

// outlive a showing: the origin of the next new cheque, and whether the
// client lookup filled bank, agency and account from his newest cheque
int g_origemNova = 1;
bool g_prefill = false;

const QString FmtLimite = QStringLiteral("#,#0.00;(#,#0.00)");
const QString FmtReais = QStringLiteral("R$ #,#0.00");

// a code as the integer the column holds (a text that is no number stays text)
using CampoCliente::codigo;

int numero(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString dataTexto(const Field& f)
{
    return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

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
      fonte_(&DM->QrCheque),
      QrListaTotalSituacao(&DM->ADOConnection1),
      QrJuroCliHoje(&DM->ADOConnection1)
{
    ui_->setupUi(this);
    ligarControles();
    installConventions();
    // creation
    ui_->PcListaCheques->setCurrentWidget(ui_->TsCadastrados);
    ui_->EdCodCli->clear();
    g_origemNova = 1;
}

TFrCheque::~TFrCheque() = default;

TableRecord& TFrCheque::registro() const
{
    return DM->QrCheque;
}

bool TFrCheque::prefill() const
{
    return g_prefill;
}

int TFrCheque::origemNova() const
{
    return g_origemNova;
}

void TFrCheque::ligarControles()
{
    Ui::TFrCheque& u = *ui_;
    auto soDigitos = [](QLineEdit* e) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    };
    soDigitos(u.EdCodCli);
    soDigitos(u.EdBan);
    soDigitos(u.EdAgencia);
    soDigitos(u.EdnumChq);
    u.MeCPF->setMask(Mascaras::Cpf);
    u.MeCNPJ->setMask(Mascaras::Cnpj);
    for (MaskEdit* m : {u.MeDtEmi, u.MeDtVencto, u.MeDtProxCobranca})
        m->setMask(QStringLiteral("99/99/9999"));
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

    // status bar
    for (int i = 0; i < 6; ++i) {
        paineis_[i] = new QLabel(u.StatusBar1);
        paineis_[i]->setObjectName(QStringLiteral("Painel%1").arg(i));
        paineis_[i]->setMinimumWidth(i == 0 || i == 5 ? 10 : (i == 1 ? 320 : 110));
        if (i == 4)
            paineis_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        u.StatusBar1->addWidget(paineis_[i], i == 1 ? 1 : 0);
    }
    setPainel(4, QStringLiteral("0"));

    // lists
    CdListaCheques.addColumn(QStringLiteral("Banco"), ColType::String, QStringLiteral("Banco"), 7);
    CdListaCheques.addColumn(QStringLiteral("Agencia"), ColType::String, QStringLiteral("Agência"), 9);
    CdListaCheques.addColumn(QStringLiteral("Conta"), ColType::String, QStringLiteral("Conta"), 16);
    CdListaCheques.addColumn(QStringLiteral("Cheque"), ColType::String, QStringLiteral("Nº Cheque"), 11);
    CdListaCheques.addColumn(QStringLiteral("Emissao"), ColType::Date, QStringLiteral("Data Emissão"), 15);
    CdListaCheques.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Data Vencimento"), 18);
    CdListaCheques.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 12);
    u.DBGrid1->setTable(&CdListaCheques);
    CdValorSituacao.addColumn(QStringLiteral("DESC_SIT"), ColType::String, QStringLiteral("Situação"), 25);
    CdValorSituacao.addColumn(QStringLiteral("NCheques"), ColType::Integer, QStringLiteral("Nº de Cheques"), 16);
    CdValorSituacao.addColumn(QStringLiteral("Valores"), ColType::Money, QStringLiteral("Totais"), 14);
    u.RzDBGrid1->setTable(&CdValorSituacao);
    CdListaJuroCliHoje.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Vencimento"), 11);
    CdListaJuroCliHoje.addColumn(QStringLiteral("Cheque"), ColType::String, QStringLiteral("Cheque"), 8);
    CdListaJuroCliHoje.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor Original"), 12);
    CdListaJuroCliHoje.addColumn(QStringLiteral("ValorTaxa"), ColType::Money, QStringLiteral("Valor Taxa"), 10);
    CdListaJuroCliHoje.addColumn(QStringLiteral("ValorJuro"), ColType::Money, QStringLiteral("Valor Juro"), 10);
    CdListaJuroCliHoje.addColumn(QStringLiteral("ValorMulta"), ColType::Money, QStringLiteral("Valor Multa"), 10);
    CdListaJuroCliHoje.addColumn(QStringLiteral("ValorFinal"), ColType::Money, QStringLiteral("Valor Final"), 12);
    u.RzDBGrid2->setTable(&CdListaJuroCliHoje);
    for (QLineEdit* e : {u.EdTotalNCheques, u.EdTotalValor, u.EdTotJuroValor, u.EdTotJuroQtd, u.EdTotJuroTaxa,
                         u.EdTotJuroJuro, u.EdTotJuroMulta, u.EdTotJuroFinal}) {
        CaixaTotal::estilo(e);
        e->setMaximumWidth(140);
    }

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
    h.onExit(u.MeDtEmi, [this] { MeDtEmiExit(); });
    h.onExit(u.MeDtVencto, [this] { MeDtVenctoExit(); });
    h.onExit(u.MeDtProxCobranca, [this] { MeDtProxCobrancaExit(); });
    h.onExit(u.MeCPF, [this] { MeCPFExit(); });
    h.onExit(u.MeCNPJ, [this] { MeCNPJExit(); });
    for (QLineEdit* e : {u.DBEdValor, u.DbEdPercJuro, u.DbEdPercMulta, u.DbEdValorTaxa})
        h.onExit(e, [this] {
            fonte_.commitEdits();
            CalcularJuro(registro());
        });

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
    paineis_[i]->setText(texto);
}

QString TFrCheque::painel(int i) const
{
    return paineis_[i]->text();
}

void TFrCheque::fechaRegistro()
{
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
    TableRecord& cfg = DM->QrConfig;
    u.LbCliente->setText(DM->CadastroDe);
    u.GbInfCliente->setTitle(QStringLiteral("Informações sobre ") + DM->CadastroDe);
    juroVisivel_ = cfg.field(QStringLiteral("UsarCobranca")).asInteger() == 1;
    u.GbJuro->setVisible(juroVisivel_);
    const bool contrato = cfg.field(QStringLiteral("UsarContrato")).asInteger() == 1;
    u.DBEdContrato->setVisible(contrato);
    u.LbDBEdContrato->setVisible(contrato);
    const bool proxima = cfg.field(QStringLiteral("UsarProximaCobranca")).asInteger() == 1;
    u.MeDtProxCobranca->setVisible(proxima);
    u.LbProxCobranca->setVisible(proxima);
    if (juroVisivel_) {
        const bool so = DM->UsuarioPodeAlterarJuro == 0;
        for (QLineEdit* e : {u.DbEdPercJuro, u.DbEdPercMulta, u.DbEdValorTaxa, u.DbEdValorFinal})
            e->setReadOnly(so);
    }
    u.PcListaCheques->setTabVisible(u.PcListaCheques->indexOf(u.TsJuroDia), juroVisivel_);
    DM->QrListaSitucao.setSql(QStringLiteral(" SELECT * FROM SITCHEQUE ORDER BY DESC_SIT "));
    DM->QrListaSitucao.open();
    linkSituacao_->setList(DM->QrListaSitucao);
    DM->QrListaOrigem.open();
    linkOrigem_->setList(DM->QrListaOrigem);
    u.MeDtEmi->setEditText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    u.MeDtVencto->setEditText(QString());
    u.MeDtProxCobranca->setEditText(QString());
    CdListaCheques.clear();
    u.DBGrid1->reload();
    setPainel(4, QStringLiteral("0"));
    modoCompacto(false);
    EdnumChqEnter();
    u.EdCodCli->setReadOnly(false);

    const bool porId = (QuemChamou == QLatin1String("Pesquisa") || QuemChamou == QLatin1String("Deposito")) &&
                       !IDCheque.isEmpty();
    if (QuemChamou == QLatin1String("Menu")) {
        EdCodCliEnter();
        u.EdCodCli->setFocus();
    } else if (QuemChamou == QLatin1String("PesquisaChequeNovo") || QuemChamou == QLatin1String("Cliente")) {
        u.EdCodCli->setText(Cliente);
        EdCodCliExit();
        u.EdBan->setFocus();
    } else if (porId) {
        CarregarPorId();
    } else {
        modoCompacto(true);
        u.EdCodCli->setText(Cliente);
        EdCodCliExit();
        if (!u.EdBan->text().trimmed().isEmpty())
            BuscaBanco();
        u.EdnumChq->setText(Ncheque);
        EdnumChqExit();
        u.DBEdValor->setFocus();
    }
}

void TFrCheque::modoCompacto(bool compacto)
{
    compacto_ = compacto;
    ui_->DBGrid1->setVisible(!compacto);
    ui_->StatusBar1->setVisible(!compacto);
    adjustSize();
}

void TFrCheque::FormClose()
{
    Cliente.clear();
    registro().cancel();
}

bool TFrCheque::FormKeyDown(QWidget*, QKeyEvent* event)
{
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
    g_prefill = false;
    u.EdnumChq->clear();
    u.EdCorrentista->clear();
    u.MeCPF->setEditText(QString());
    u.MeCNPJ->setEditText(QString());
    AtualizaListaCheques();
    const QString cod = u.EdCodCli->text().trimmed();
    if (cod.isEmpty())
        return;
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
    listasELimites();
    LimiteCliente::ListarChequesDevolvidos(cod, QString(), QString());
    AtualizaListaCheques();
    u.EdNomeCli->setText(cli->nome);
    u.EdCorrentista->setText(cli->nome.trimmed());
    // the column is free text: the number of digits tells a CPF from a CNPJ
    const QString doc = digitos(cli->cpfCli);
    if (!doc.isEmpty()) {
        if (doc.size() <= 11)
            u.MeCPF->setEditText(FormataCPF(doc));
        else
            u.MeCNPJ->setEditText(FormataCNPJ(doc));
    }
    Cliente = cod;
    Query u2(QStringLiteral("SELECT Banco, Agencia, Conta FROM Cheque WHERE cod_cli = :cod ORDER BY id DESC LIMIT 1"),
             &DM->ADOConnection1);
    u2.setParam(QStringLiteral("cod"), codigo(cod));
    u2.open();
    if (!u2.isEmpty()) {
        u.EdBan->setText(u2.field(QStringLiteral("Banco")).asString());
        u.EdAgencia->setText(u2.field(QStringLiteral("Agencia")).asString());
        u.EdConta->setText(u2.field(QStringLiteral("Conta")).asString());
        g_prefill = true;
    }
}

void TFrCheque::LocalizarClienteClick()
{
    const QString cod = CampoCliente::localizar();
    if (cod.isEmpty())
        return;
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
    vClienteTemLimite = true;
    const QString cod = u.EdCodCli->text().trimmed();
    const int pagina = u.PcListaCheques->indexOf(u.TsLimites);
    if (cod.isEmpty() && u.PcListaCheques->currentWidget() == u.TsLimites)
        u.PcListaCheques->setCurrentIndex(0);
    u.PcListaCheques->setTabVisible(pagina, false);
    const LimiteCliente::Limites l = LimiteCliente::calcular(DM->UsarLimite, cod);
    u.EdLimiteCliente->setText(Formats::formatCurrency(FmtLimite, l.limite));
    u.EdLimiteUsado->setText(Formats::formatCurrency(FmtLimite, l.usado));
    u.EdLimiteSaldo->setText(Formats::formatCurrency(FmtLimite, l.saldo));
    if (!l.mostrar)
        return;
    u.PcListaCheques->setTabVisible(pagina, true);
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
    const QString cod = u.EdCodCli->text().trimmed();
    const QString b = u.EdBan->text().trimmed(), a = u.EdAgencia->text().trimmed(), c = u.EdConta->text().trimmed();
    Query& q = DM->QrListaCheque;
    q.close();
    q.clearParams();
    const QString campos =
        QStringLiteral("SELECT id, Banco, Agencia, Conta, Cheque, Emissao, Vencimento, Valor FROM Cheque WHERE ");
    if (!cod.isEmpty() && !compacto_) {
        q.setSql(campos + QStringLiteral("cod_cli = :cod ORDER BY Vencimento DESC"));
        q.setParam(QStringLiteral("cod"), codigo(cod));
        setPainel(3, QStringLiteral("Total do ") + DM->CadastroDe);
    } else if (!b.isEmpty() && !a.isEmpty() && !c.isEmpty() && !compacto_) {
        q.setSql(campos + QStringLiteral("Banco = :b AND Agencia = :a AND Conta = :c ORDER BY Vencimento DESC"));
        q.setParam(QStringLiteral("b"), b);
        q.setParam(QStringLiteral("a"), a);
        q.setParam(QStringLiteral("c"), c);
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
    q.open();
    CdListaCheques.clear();
    CdListaCheques.loadFrom(q);
    q.close();
    u.DBGrid1->reload();
    setPainel(4, Formats::formatCurrency(FmtReais, CdListaCheques.sum(QStringLiteral("Valor"))));
}

void TFrCheque::ListaTotalSituacao()
{
    Ui::TFrCheque& u = *ui_;
    CdValorSituacao.clear();
    const int cod = numero(u.EdCodCli->text());
    if (cod > 0) {
        Query& q = QrListaTotalSituacao;
        q.setSql(QStringLiteral(
            "SELECT SitCheque.COD_SIT, SitCheque.DESC_SIT, Count(Cheque.id) AS NCheques, Sum(Cheque.Valor) AS Valores "
            "FROM SitCheque INNER JOIN Cheque ON Cheque.cod_sit = SitCheque.COD_SIT WHERE Cheque.cod_cli = :cod "
            "GROUP BY SitCheque.COD_SIT, SitCheque.DESC_SIT ORDER BY SitCheque.DESC_SIT"));
        q.setParam(QStringLiteral("cod"), cod);
        q.open();
        CdValorSituacao.loadFrom(q);
        q.close();
    }
    u.RzDBGrid1->reload();
    Currency n;
    for (int r = 0; r < CdValorSituacao.rowCount(); ++r)
        n += Currency(CdValorSituacao.field(r, QStringLiteral("NCheques")).asInteger());
    u.EdTotalNCheques->setText(CdValorSituacao.isEmpty() ? QString() : QString::number(n.raw() / Currency::Scale));
    u.EdTotalValor->setText(CdValorSituacao.isEmpty()
                                ? QString()
                                : Formats::formatCurrency(FmtReais, CdValorSituacao.sum(QStringLiteral("Valores"))));
}

void TFrCheque::ListaJuroCliHoje()
{
    Ui::TFrCheque& u = *ui_;
    CdListaJuroCliHoje.clear();
    const int cod = numero(u.EdCodCli->text());
    if (juroVisivel_ && cod != 0) {
        Query& q = QrJuroCliHoje;
        // the day part of DT_CADASTRO equal to today, as a range on the stored text
        q.setSql(QStringLiteral("SELECT Vencimento, Cheque, Valor, ValorTaxa, ValorJuro, ValorMulta, ValorFinal "
                                "FROM Cheque WHERE cod_cli = :CodCli AND DT_CADASTRO >= :hoje AND DT_CADASTRO < :amanha "
                                "ORDER BY Vencimento, Cheque"));
        q.setParam(QStringLiteral("CodCli"), cod);
        q.setParam(QStringLiteral("hoje"), Clock::today());
        q.setParam(QStringLiteral("amanha"), Clock::today().addDays(1));
        q.open();
        CdListaJuroCliHoje.loadFrom(q);
        q.close();
    }
    u.RzDBGrid2->reload();
    const MemTable& t = CdListaJuroCliHoje;
    u.EdTotJuroValor->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("Valor"))));
    u.EdTotJuroQtd->setText(QString::number(t.count()));
    u.EdTotJuroTaxa->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("ValorTaxa"))));
    u.EdTotJuroJuro->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("ValorJuro"))));
    u.EdTotJuroMulta->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("ValorMulta"))));
    u.EdTotJuroFinal->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("ValorFinal"))));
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
    if (!Currency::tryParse(u.EdLimiteCliente->text().trimmed(), limite) || limite < Currency()) {
        Dialogs::showMessage(MsgLimiteInvalido);
        u.EdLimiteCliente->setFocus(Qt::OtherFocusReason);
        return;
    }
    Query q(QStringLiteral("UPDATE Cliente SET LIMITE = :lim WHERE cod_cli = :cod"), &DM->ADOConnection1);
    q.setParam(QStringLiteral("lim"), QVariant::fromValue(limite));
    q.setParam(QStringLiteral("cod"), codigo(cod));
    if (q.exec() > 0)
        CalculaLimites();
}

// ---------------------------------------------------------------- bank, account, number

void TFrCheque::EdBanEnter()
{
    if (g_prefill)
        return;
    Ui::TFrCheque& u = *ui_;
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
    for (int vez = 0; vez < 2; ++vez) {
        Query& q = DM->QrConta;
        q.close();
        q.clearParams();
        q.setSql(QStringLiteral("SELECT COD_BAN, DESC_BAN FROM BANCO WHERE Int(COD_BAN) = :ban"));
        q.setParam(QStringLiteral("ban"), numero(u.EdBan->text()));
        q.open();
        if (!q.isEmpty()) {
            u.EdBan->setText(q.field(QStringLiteral("COD_BAN")).asString().trimmed());
            u.EdDescBan->setText(q.field(QStringLiteral("DESC_BAN")).asString());
            q.close();
            return;
        }
        q.close();
        if (vez > 0)
            return;
        TFrCadastroGeral& r = Forms::get<TFrCadastroGeral>();
        r.setWindowTitle(QStringLiteral("Cadastro de Bancos"));
        r.Tabela = QStringLiteral("BANCO");
        r.Codigo = QStringLiteral("COD_BAN");
        r.Descricao = QStringLiteral("DESC_BAN");
        r.QuemChamou = QStringLiteral("FrCadCheques");
        r.CodRetorno = u.EdBan->text();
        Forms::showModal(r);
        if (r.CodRetorno.isEmpty())
            return;
        u.EdBan->setText(r.CodRetorno);
    }
}

void TFrCheque::EdContaExit()
{
    Ui::TFrCheque& u = *ui_;
    if (!u.EdBan->text().isEmpty() && !u.EdAgencia->text().isEmpty() && !u.EdConta->text().isEmpty())
        BuscarDadosCorrentista(u.EdBan->text(), u.EdAgencia->text(), u.EdConta->text());
}

void TFrCheque::BuscarDadosCorrentista(const QString& banco, const QString& agencia, const QString& conta)
{
    Ui::TFrCheque& u = *ui_;
    Query& q = DM->QrAux2;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral("SELECT id, Nome, CPF, CNPJ, cod_cli FROM Cheque WHERE Agencia = :ag AND Conta = :cc "
                            "AND Val(Banco) = :ban ORDER BY id DESC LIMIT 1"));
    q.setParam(QStringLiteral("ban"), numero(banco));
    q.setParam(QStringLiteral("ag"), agencia.trimmed());
    q.setParam(QStringLiteral("cc"), conta.trimmed());
    q.open();
    if (q.isEmpty())
        return;
    const QString nome = q.field(QStringLiteral("Nome")).asString().trimmed();
    const QString cpf = q.field(QStringLiteral("CPF")).asString().trimmed();
    const QString cnpj = q.field(QStringLiteral("CNPJ")).asString().trimmed();
    const QVariant cli = q.field(QStringLiteral("cod_cli")).value();
    const bool cliNulo = q.field(QStringLiteral("cod_cli")).isNull();
    q.close();
    if (registro().state() != TableRecord::State::Insert) {
        if (u.EdCorrentista->text().isEmpty()) {
            u.EdCorrentista->setText(nome);
            if (!cpf.isEmpty())
                u.MeCPF->setEditText(cpf);
            if (!cnpj.isEmpty())
                u.MeCNPJ->setEditText(cnpj);
        }
    } else {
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
    if (u.EdCodCli->text().isEmpty() && !cliNulo) {
        u.EdCodCli->setText(cli.toString());
        Query c(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = :cod"), &DM->ADOConnection1);
        c.setParam(QStringLiteral("cod"), cli);
        c.open();
        u.EdNomeCli->setText(c.isEmpty() ? QString() : c.field(0).asString().trimmed());
        AtualizaListaCheques();
    }
}

void TFrCheque::EdnumChqEnter()
{
    AtualizaListaCheques();
    fechaRegistro();
    habilitaBotoes(false, false, false);
}

bool TFrCheque::bandaDoCheque() const
{
    const Ui::TFrCheque& u = *ui_;
    return !FCMC7.isEmpty() && numero(u.EdBan->text()) == numero(bandaBanco_) &&
           u.EdAgencia->text().trimmed() == bandaAgencia_ && u.EdConta->text().trimmed() == bandaConta_ &&
           u.EdnumChq->text().trimmed() == bandaNumero_;
}

void TFrCheque::aplicarBanda()
{
    // the band belongs to one cheque only: a cheque typed after it gets none
    if (!bandaDoCheque()) {
        FCMC7.clear();
        FComp.clear();
        FTipificacao.clear();
        FDvCCT.clear();
        FDvBcoAg.clear();
        FDvCMC7.clear();
        return;
    }
    TableRecord& r = registro();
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
    u.MeDtVencto->setEditText(QString());
    u.MeDtProxCobranca->setEditText(QString());
    const QString n = u.EdnumChq->text().trimmed(), b = u.EdBan->text().trimmed(), a = u.EdAgencia->text().trimmed(),
                  c = u.EdConta->text().trimmed();
    if (n.isEmpty() || b.isEmpty() || a.isEmpty() || c.isEmpty())
        return;
    if (n.size() != 6) {
        Dialogs::showMessage(MsgSeisDigitos);
        FocusHandlers::returnFocus(u.EdnumChq);
        return;
    }
    fonte_.setRecord(&registro());
    TableRecord& r = registro();
    r.cancel();
    r.open(QStringLiteral("WHERE Banco = :b AND Agencia = :a AND Conta = :c AND Cheque = :n ORDER BY id"),
           {{QStringLiteral("b"), b}, {QStringLiteral("a"), a}, {QStringLiteral("c"), c}, {QStringLiteral("n"), n}});
    if (!r.isEmpty()) {
        r.edit();
        if (!FCMC7.isEmpty())
            aplicarBanda();
        CalcularJuro(r);
        mostraChequeCarregado();
        habilitaBotoes(DM->CHEA_USU, DM->CHED_USU, true);
        mostraClienteDoCheque();
        return;
    }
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
    BuscarDadosCorrentista(u.EdBan->text(), u.EdAgencia->text(), u.EdConta->text());
    r.setField(QStringLiteral("ValorJuro"), QVariant::fromValue(Currency()));
    r.setField(QStringLiteral("ValorMulta"), QVariant::fromValue(Currency()));
    r.setField(QStringLiteral("percJuro"), QVariant::fromValue(DM->PercJuroMensal));
    r.setField(QStringLiteral("PercMulta"), QVariant::fromValue(DM->PercMulta));
    r.setField(QStringLiteral("ValorTaxa"), QVariant::fromValue(DM->ValorTaxa));
    r.setField(QStringLiteral("Operador"), DM->JuroOperador);
    r.setField(QStringLiteral("ValorFinal"), QVariant::fromValue(Currency()));
    if (!DM->CodUsu.trimmed().isEmpty())
        r.setField(QStringLiteral("COD_USU"), DM->CodUsu.trimmed());
    // the entry date-time from the program's clock (the column's default is the same moment)
    r.setField(QStringLiteral("DT_CADASTRO"), Clock::now());
    r.setField(QStringLiteral("DT_ALTERACAO"), Clock::now());
    if (!FCMC7.isEmpty())
        aplicarBanda();
    u.MeDtEmi->setEditText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    habilitaBotoes(true, false, true);
}

void TFrCheque::mostraChequeCarregado()
{
    Ui::TFrCheque& u = *ui_;
    const TableRecord& r = registro();
    u.EdCorrentista->setText(r.field(QStringLiteral("Nome")).asString().trimmed());
    u.MeCPF->setEditText(r.field(QStringLiteral("CPF")).asString().trimmed());
    u.MeCNPJ->setEditText(r.field(QStringLiteral("CNPJ")).asString());
    u.MeDtEmi->setEditText(dataTexto(r.field(QStringLiteral("Emissao"))));
    u.MeDtVencto->setEditText(dataTexto(r.field(QStringLiteral("Vencimento"))));
    u.MeDtProxCobranca->setEditText(dataTexto(r.field(QStringLiteral("ProximaCobranca"))));
    v_id_cheque = r.field(QStringLiteral("id")).asInteger();
    v_cod_sit = r.field(QStringLiteral("cod_sit")).asInteger();
    v_destino = r.field(QStringLiteral("Destino")).asString();
}

void TFrCheque::mostraClienteDoCheque()
{
    Ui::TFrCheque& u = *ui_;
    const Field cli = registro().field(QStringLiteral("cod_cli"));
    if (cli.isNull() || cli.asInteger() == numero(u.EdCodCli->text()))
        return;
    u.EdCodCli->setText(QString::number(cli.asInteger()));
    listasELimites();
    Query c(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = :cod"), &DM->ADOConnection1);
    c.setParam(QStringLiteral("cod"), cli.asInteger());
    c.open();
    u.EdNomeCli->setText(c.isEmpty() ? QString() : c.field(0).asString().trimmed());
}

void TFrCheque::CarregarPorId()
{
    Ui::TFrCheque& u = *ui_;
    u.EdNomeCli->clear();
    u.EdDescBan->clear();
    TableRecord& r = registro();
    r.cancel();
    r.open(QStringLiteral("WHERE id = :id"), {{QStringLiteral("id"), codigo(IDCheque)}});
    if (r.isEmpty()) {
        MsgNaoEncontrou();
        return;
    }
    const Field cli = r.field(QStringLiteral("cod_cli"));
    u.EdCodCli->setText(cli.isNull() ? QString() : QString::number(cli.asInteger()));
    listasELimites();
    if (!cli.isNull()) {
        Query c(QStringLiteral("SELECT nome FROM Cliente WHERE cod_cli = :cod"), &DM->ADOConnection1);
        c.setParam(QStringLiteral("cod"), cli.asInteger());
        c.open();
        u.EdNomeCli->setText(c.isEmpty() ? QString() : c.field(0).asString().trimmed());
    }
    r.edit();
    CalcularJuro(r);
    mostraChequeCarregado();
    u.EdBan->setText(r.field(QStringLiteral("Banco")).asString());
    {
        Query b(QStringLiteral("SELECT DESC_BAN FROM BANCO WHERE Int(COD_BAN) = :ban"), &DM->ADOConnection1);
        b.setParam(QStringLiteral("ban"), numero(u.EdBan->text()));
        b.open();
        u.EdDescBan->setText(b.isEmpty() ? QString() : b.field(0).asString());
    }
    u.EdAgencia->setText(r.field(QStringLiteral("Agencia")).asString());
    u.EdConta->setText(r.field(QStringLiteral("Conta")).asString());
    u.EdnumChq->setText(r.field(QStringLiteral("Cheque")).asString());
    habilitaBotoes(DM->CHEA_USU, DM->CHED_USU, true);
    u.DBEdValor->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- dates, CPF, CNPJ

void TFrCheque::MeDtEmiExit()
{
    MaskEdit* m = ui_->MeDtEmi;
    if (!ValidaData(m->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    if (registro().isEditing()) {
        registro().setField(QStringLiteral("Emissao"), TextoParaData(m->editText()));
        CalcularJuro(registro());
    }
}

void TFrCheque::MeDtVenctoExit()
{
    MaskEdit* m = ui_->MeDtVencto;
    if (m->isEmptyMask())
        return;
    if (!ValidaData(m->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    const QDate emissao = TextoParaData(ui_->MeDtEmi->editText());
    const QDate venc = TextoParaData(m->editText());
    if (emissao.isValid() && emissao > venc) {
        Dialogs::showMessage(MsgVencimentoMenor);
        FocusHandlers::returnFocus(m);
        return;
    }
    if (registro().isEditing()) {
        registro().setField(QStringLiteral("Vencimento"), venc);
        CalcularJuro(registro());
    }
}

void TFrCheque::MeDtProxCobrancaExit()
{
    if (!registro().isEditing())
        return;
    MaskEdit* m = ui_->MeDtProxCobranca;
    if (m->isEmptyMask()) {
        registro().setField(QStringLiteral("ProximaCobranca"), QVariant());
        return;
    }
    if (!ValidaData(m->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    registro().setField(QStringLiteral("ProximaCobranca"), TextoParaData(m->editText()));
}

void TFrCheque::MeCPFExit()
{
    if (!registro().isEditing())
        return;
    MaskEdit* m = ui_->MeCPF;
    if (m->editText() == LimiteCliente::CpfVazio) {
        registro().setField(QStringLiteral("CPF"), QVariant());
        return;
    }
    if (!ValidaCPF(m->editText())) {
        Dialogs::messageDlg(QStringLiteral("CPF inválido"), Dlg::Critical, Dlg::Ok);
        FocusHandlers::returnFocus(m);
        return;
    }
    const QString cpf = m->editText().trimmed();
    registro().setField(QStringLiteral("CPF"), cpf);
    LimiteCliente::ListarChequesDevolvidos(QString(), cpf, QString());
}

void TFrCheque::MeCNPJExit()
{
    if (!registro().isEditing())
        return;
    MaskEdit* m = ui_->MeCNPJ;
    if (m->editText() == LimiteCliente::CnpjVazio) {
        registro().setField(QStringLiteral("CNPJ"), QVariant());
        return;
    }
    bool valido = false;
    try {
        valido = ValidaCNPJ(m->editText());
    } catch (const std::invalid_argument&) {
        valido = false;   // a half-filled mask is no CNPJ
    }
    if (!valido) {
        Dialogs::messageDlg(QStringLiteral("CNPJ inválido"), Dlg::Critical, Dlg::Ok);
        FocusHandlers::returnFocus(m);
        return;
    }
    const QString cnpj = m->editText().trimmed();
    registro().setField(QStringLiteral("CNPJ"), cnpj);
    LimiteCliente::ListarChequesDevolvidos(QString(), QString(), cnpj);
}

// ---------------------------------------------------------------- interest

void TFrCheque::CalcularJuro(TableRecord& dados)
{
    setPainel(1, QString());
    setPainel(2, QString());
    if (!dados.isActive())
        return;
    CalculoJuro::Entrada e;
    const Field emi = dados.field(QStringLiteral("Emissao"));
    const Field ven = dados.field(QStringLiteral("Vencimento"));
    e.emissao = emi.isNull() ? QDate() : emi.asDate();
    e.vencimento = ven.isNull() ? QDate() : ven.asDate();
    e.valor = dados.field(QStringLiteral("Valor")).asCurrency();
    e.percJuro = dados.field(QStringLiteral("percJuro")).asCurrency();
    e.percMulta = dados.field(QStringLiteral("PercMulta")).asCurrency();
    e.valorTaxa = dados.field(QStringLiteral("ValorTaxa")).asCurrency();
    e.operador = dados.field(QStringLiteral("Operador")).asInteger();
    e.campoJuro = DM->QrConfig.isActive() ? DM->QrConfig.field(QStringLiteral("CampoJuro")).asString().trimmed()
                                          : DM->CampoJuro;
    e.cobranca = juroVisivel();
    e.hoje = Clock::today();
    e.padroes.percJuroMensal = DM->PercJuroMensal;
    e.padroes.percMulta = DM->PercMulta;
    e.padroes.valorTaxa = DM->ValorTaxa;
    const CalculoJuro::Resultado r = CalculoJuro::CalcularJuro(e);
    setPainel(1, r.painelJuro);
    setPainel(2, r.painelFinal);
    if (!dados.isEditing())
        return;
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
    if (emissao.isValid() && emissao > venc) {
        Dialogs::showMessage(MsgVencimentoMenor);
        u.MeDtVencto->setFocus(Qt::OtherFocusReason);
        return false;
    }
    TableRecord& r = registro();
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
    return datasValidas();
}

// The save of a new cheque: one transaction that checks again that no other
// installation saved the same cheque, and the limit of the client the row
// really carries.
bool TFrCheque::gravarNovo()
{
    Ui::TFrCheque& u = *ui_;
    TableRecord& r = registro();
    WriteTransaction t(&DM->ADOConnection1);
    Query dup(QStringLiteral("SELECT id FROM Cheque WHERE Banco = :b AND Agencia = :a AND Conta = :c AND Cheque = :n "
                             "LIMIT 1"),
              &t.connection());
    dup.setParam(QStringLiteral("b"), r.field(QStringLiteral("Banco")).asString());
    dup.setParam(QStringLiteral("a"), r.field(QStringLiteral("Agencia")).asString());
    dup.setParam(QStringLiteral("c"), r.field(QStringLiteral("Conta")).asString());
    dup.setParam(QStringLiteral("n"), r.field(QStringLiteral("Cheque")).asString());
    dup.open();
    if (!dup.isEmpty()) {
        t.rollback();
        Dialogs::showMessage(MsgChequeExiste);
        return false;   // the cheque stays on screen, unsaved

    }
    const Field cli = r.field(QStringLiteral("cod_cli"));
    if (DM->UsarLimite && !cli.isNull()) {
        const LimiteCliente::Limites l = LimiteCliente::calcular(true, QString::number(cli.asInteger()));
        if (l.limite > Currency() && r.field(QStringLiteral("Valor")).asCurrency() > l.saldo) {
            t.rollback();
            Dialogs::showMessage(LimiteCliente::MsgUltrapassa);
            const int pagina = u.PcListaCheques->indexOf(u.TsLimites);
            if (u.PcListaCheques->isTabVisible(pagina))
                u.PcListaCheques->setCurrentIndex(pagina);
            u.DBEdValor->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    r.post();
    t.commit();
    return true;
}

void TFrCheque::GravarLogCheque(WriteTransaction& t)
{
    TableRecord& r = registro();
    // the values this form writes against the cheque as it was loaded
    if (!r.isActive() || r.field(QStringLiteral("id")).asInteger() != v_id_cheque)
        return;
    const int sit = r.field(QStringLiteral("cod_sit")).asInteger();
    const QString destino = r.field(QStringLiteral("Destino")).asString();
    if (sit == v_cod_sit && destino == v_destino)
        return;
    const int op = DM->getCodOperacaoLOG(t);
    const QVariant usu = DM->CodUsu.trimmed().isEmpty() ? QVariant() : QVariant(DM->CodUsu.trimmed());
    Query q(QStringLiteral("INSERT INTO LogCheque (Destino, DataDeposito, COD_SIT_ORIGEM, COD_SIT_DESTINO, DataHora, "
                           "ID_CHEQUE, COD_ORI, COD_USU, COD_OPERACAO) VALUES (:Destino, :DataDeposito, :Origem, "
                           ":SitDestino, :DataHora, :Cheque, :Ori, :Usu, :Op)"),
            &t.connection());
    q.setParam(QStringLiteral("Destino"), destino.trimmed());
    q.setParam(QStringLiteral("DataDeposito"), Clock::today());
    q.setParam(QStringLiteral("Origem"), v_cod_sit);
    q.setParam(QStringLiteral("SitDestino"), sit);
    q.setParam(QStringLiteral("DataHora"), Clock::now());
    q.setParam(QStringLiteral("Cheque"), v_id_cheque);
    const Field ori = r.field(QStringLiteral("COD_ORI"));
    q.setParam(QStringLiteral("Ori"), ori.isNull() ? QVariant() : QVariant(ori.asInteger()));
    q.setParam(QStringLiteral("Usu"), usu);
    q.setParam(QStringLiteral("Op"), op);
    q.exec();
    Query m(QStringLiteral("INSERT INTO MOVCONTA (COD_OPERACAO, COD_USU) VALUES (:Op, :Usu)"), &t.connection());
    m.setParam(QStringLiteral("Op"), op);
    m.setParam(QStringLiteral("Usu"), usu);
    m.exec();
}

void TFrCheque::BuOKClick()
{
    Ui::TFrCheque& u = *ui_;
    TableRecord& r = registro();
    if (r.state() == TableRecord::State::Edit) {
        if (!checagensDeOK())
            return;
        if (!ConfirmaAlteracao()) {
            u.BuCancelar->setFocus(Qt::OtherFocusReason);
            AtualizaListaCheques();
            return;
        }
        r.setField(QStringLiteral("DT_ALTERACAO"), Clock::now());
        {
            // the cheque, its log row and its account row: all or nothing
            WriteTransaction t(&DM->ADOConnection1);
            GravarLogCheque(t);
            r.post();
            t.commit();
        }
        v_cod_sit = r.field(QStringLiteral("cod_sit")).asInteger();
        v_destino = r.field(QStringLiteral("Destino")).asString();
        listasELimites();
        AtualizaListaCheques();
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
    if (Dialogs::service().message(box) != Dlg::Yes) {
        if (Tag == 0)
            u.EdCodCli->setFocus(Qt::OtherFocusReason);
        else if (Tag == 3)
            close();
        else
            u.EdBan->setFocus(Qt::OtherFocusReason);
        return;
    }
    // the series assistant comes with its own form; until then a Yes goes on to the next number
    EdnumChqEnter();
    u.EdnumChq->setFocus(Qt::OtherFocusReason);
}

void TFrCheque::CadastrarClienteCorrentista(const QString& banco, const QString& agencia, const QString& nome,
                                            const QString& conta)
{
    Ui::TFrCheque& u = *ui_;
    if (banco.isEmpty() || agencia.isEmpty() || nome.isEmpty() || conta.isEmpty())
        return;
    if (!DM->CLII_USU)
        return;
    Query& q = DM->QrAux2;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral(
        "SELECT id, cod_cli FROM Cheque WHERE Banco = :b AND Agencia = :a AND Conta = :c ORDER BY id DESC LIMIT 2"));
    q.setParam(QStringLiteral("b"), banco.trimmed());
    q.setParam(QStringLiteral("a"), agencia.trimmed());
    q.setParam(QStringLiteral("c"), conta.trimmed());
    q.open();
    if (q.recordCount() != 1 || !q.field(QStringLiteral("cod_cli")).isNull()) {
        q.close();
        return;
    }
    const int id = q.field(QStringLiteral("id")).asInteger();
    q.close();
    if (Dialogs::message(DM->CadastroDe,
                         QStringLiteral("Cadastrar um novo ") + DM->CadastroDe + QStringLiteral(" para esse correntista"),
                         Dlg::Question, Dlg::Yes | Dlg::No) != Dlg::Yes)
        return;
    qint64 novo = 0;
    {
        WriteTransaction t(&DM->ADOConnection1);
        novo = Numeracao::proximo(t, Numerado::Cliente);
        Query ins(QStringLiteral("INSERT INTO Cliente (cod_cli, nome) VALUES (:cod, :nome)"), &t.connection());
        ins.setParam(QStringLiteral("cod"), novo);
        ins.setParam(QStringLiteral("nome"), nome);
        ins.exec();
        Query upd(QStringLiteral("UPDATE Cheque SET cod_cli = :cod WHERE id = :id"), &t.connection());
        upd.setParam(QStringLiteral("cod"), novo);
        upd.setParam(QStringLiteral("id"), id);
        upd.exec();
        t.commit();
    }
    registro().refresh();
    u.EdCodCli->setText(QString::number(novo));
    u.EdNomeCli->setText(nome);
    listasELimites();
}

void TFrCheque::BuCancelarClick()
{
    if (ui_->EdCodCli->hasFocus())
        EdCodCliEnter();
    else
        ui_->EdCodCli->setFocus(Qt::OtherFocusReason);
}

void TFrCheque::BuExcluirClick()
{
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    if (!ConfirmaExclusao()) {
        ui_->BuCancelar->setFocus(Qt::OtherFocusReason);
        return;
    }
    registro().cancel();
    registro().remove();
    listasELimites();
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
    f->Tag = r.field(QStringLiteral("id")).asInteger();
    f->setWindowTitle(QStringLiteral("Imagens do Cheque  ") + r.field(QStringLiteral("Cheque")).asString());
    Forms::showModal(*f);
}

void TFrCheque::abrirCadastro(Form* f, bool situacao)
{
    f->CodRetorno.clear();
    f->QuemChamou = QStringLiteral("FrCadSit");
    Forms::showModal(*f);
    if (f->CodRetorno.isEmpty())
        return;
    ValueCombo* combo = situacao ? ui_->DBLookupComboBox1 : ui_->DBLookupComboBox2;
    if (situacao) {
        DM->QrListaSitucao.open();
        linkSituacao_->setList(DM->QrListaSitucao);
    } else {
        DM->QrListaOrigem.open();
        linkOrigem_->setList(DM->QrListaOrigem);
    }
    if (registro().isEditing())
        registro().setField(situacao ? QStringLiteral("cod_sit") : QStringLiteral("COD_ORI"), f->CodRetorno);
    combo->setFocus(Qt::OtherFocusReason);
}

void TFrCheque::RzBitBtn1Click()
{
    abrirCadastro(&Forms::get<TFrCadSituacao>(), true);
}

void TFrCheque::BuCadastroOrigemClick()
{
    abrirCadastro(&Forms::get<TFrCadOrigem>(), false);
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
    bandaBanco_ = c.FBanco.trimmed();
    bandaAgencia_ = c.FAgencia.trimmed();
    bandaConta_ = c.FConta.trimmed();
    bandaNumero_ = c.FNumero.trimmed();
    BuscaBanco();
    EdContaExit();
    EdnumChqExit();
    u.DBEdValor->setFocus(Qt::OtherFocusReason);
}

void TFrCheque::Leitora1Click()
{
    FCMC7.clear();
    TFrLeitor& leitor = Forms::get<TFrLeitor>();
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
    if (row < 0)
        return;
    u.EdBan->setText(CdListaCheques.field(row, QStringLiteral("Banco")).asString());
    BuscaBanco();
    u.EdAgencia->setText(CdListaCheques.field(row, QStringLiteral("Agencia")).asString());
    u.EdConta->setText(CdListaCheques.field(row, QStringLiteral("Conta")).asString());
    u.EdnumChq->setText(CdListaCheques.field(row, QStringLiteral("Cheque")).asString());
    EdnumChqExit();
}
