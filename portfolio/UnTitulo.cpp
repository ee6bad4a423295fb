#include "portfolio/UnTitulo.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/Mascaras.h"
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
#include "core/UnDm.h"
#include "portfolio/AvisoDevolvidos.h"
#include "portfolio/CalculoJuro.h"
#include "portfolio/CampoCliente.h"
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
const QString TFrTitulo::MsgTituloExiste =
    QStringLiteral("Este número de título já foi cadastrado por outra estação.\r\nNada foi gravado.");

namespace {

// outlives a showing: the origin of the next new title
int g_origemNova = 1;

const QString FmtReais = QStringLiteral("R$ #,#0.00");

QString dataTexto(const Field& f)
{
    return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrTitulo::TFrTitulo(QWidget* parent)
    : Form(parent),
      ui_(std::make_unique<Ui::TFrTitulo>()),
      titulo_(QStringLiteral("TITULO"), QStringLiteral("ID_TIT"), &DM->ADOConnection1),
      fonte_(&titulo_),
      QrListaTitulo(&DM->ADOConnection1),
      QrListaTotalSituacao(&DM->ADOConnection1),
      QrJuroCliHoje(&DM->ADOConnection1)
{
    ui_->setupUi(this);
    ligarControles();
    installConventions();
    // creation
    CdListaJuroCliHoje.clear();
    ui_->PcListaTitulos->setCurrentWidget(ui_->TsCadastrados);
    ui_->EdCodCli->clear();
    g_origemNova = 1;
}

TFrTitulo::~TFrTitulo() = default;

int TFrTitulo::origemNova() const
{
    return g_origemNova;
}

void TFrTitulo::ligarControles()
{
    Ui::TFrTitulo& u = *ui_;
    for (QLineEdit* e : {u.EdCodCli, u.EdDocNum})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    u.MeCPF->setMask(Mascaras::Cpf);
    u.MeCNPJ->setMask(Mascaras::Cnpj);
    for (MaskEdit* m : {u.MeDtEmi, u.MeDtVencto, u.MeDtProxCobranca})
        m->setMask(QStringLiteral("99/99/9999"));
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

    // status bar: an empty narrow panel, interest, final value, the caption of
    // the client total, the total, an empty one
    for (int i = 0; i < 6; ++i) {
        paineis_[i] = new QLabel(u.StatusBar1);
        paineis_[i]->setObjectName(QStringLiteral("Painel%1").arg(i));
        paineis_[i]->setMinimumWidth(i == 0 || i == 5 ? 10 : (i == 1 ? 320 : 110));
        if (i == 4)
            paineis_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        u.StatusBar1->addWidget(paineis_[i], i == 1 ? 1 : 0);
    }
    setPainel(1, QStringLiteral("Juro R$"));
    setPainel(2, QStringLiteral("Final R$ "));
    setPainel(3, QStringLiteral("Total do Cliente"));
    setPainel(4, QStringLiteral("0"));

    // lists
    CdListaTitulos.addColumn(QStringLiteral("NUM_TIT"), ColType::String, QStringLiteral("Título Número"), 16);
    CdListaTitulos.addColumn(QStringLiteral("Emissao"), ColType::Date, QStringLiteral("Data Emissão"), 15);
    CdListaTitulos.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Data Vencimento"), 18);
    CdListaTitulos.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 14);
    u.DBGrid1->setTable(&CdListaTitulos);
    CdValorSituacao.addColumn(QStringLiteral("DESC_SIT"), ColType::String, QStringLiteral("Situação"), 25);
    CdValorSituacao.addColumn(QStringLiteral("NTitulos"), ColType::Integer, QStringLiteral("Nº de Títulos"), 16);
    CdValorSituacao.addColumn(QStringLiteral("Valores"), ColType::Money, QStringLiteral("Totais"), 14);
    u.RzDBGrid1->setTable(&CdValorSituacao);
    CdListaJuroCliHoje.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Vencimento"), 14);
    CdListaJuroCliHoje.addColumn(QStringLiteral("NUM_TIT"), ColType::String, QStringLiteral("Título"), 10);
    CdListaJuroCliHoje.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor Original"), 16);
    CdListaJuroCliHoje.addColumn(QStringLiteral("ValorTaxa"), ColType::Money, QStringLiteral("Valor Taxa"), 13);
    CdListaJuroCliHoje.addColumn(QStringLiteral("ValorJuro"), ColType::Money, QStringLiteral("Valor Juro"), 13);
    CdListaJuroCliHoje.addColumn(QStringLiteral("ValorMulta"), ColType::Money, QStringLiteral("Valor Multa"), 13);
    CdListaJuroCliHoje.addColumn(QStringLiteral("ValorFinal"), ColType::Money, QStringLiteral("Valor Final"), 16);
    u.RzDBGrid2->setTable(&CdListaJuroCliHoje);
    for (QLineEdit* e : {u.EdTotalNTitulos, u.EdTotalValor, u.EdTotJuroValor, u.EdTotJuroQtd, u.EdTotJuroTaxa,
                         u.EdTotJuroJuro, u.EdTotJuroMulta, u.EdTotJuroFinal}) {
        CaixaTotal::estilo(e);
        e->setMaximumWidth(140);
    }

    // menu and keys
    pmCliente_ = CampoCliente::menuLocalizar(this, u.EdCodCli, [this] { LocalizarClienteClick(); });

    // enter and exit handlers
    FocusHandlers& h = focusHandlers();
    h.onEnter(u.EdCodCli, [this] { EdCodCliEnter(); });
    h.onExit(u.EdCodCli, [this] { EdCodCliExit(); });
    h.onEnter(u.EdDocNum, [this] { EdDocNumEnter(); });
    h.onExit(u.EdDocNum, [this] { EdDocNumExit(); });
    h.onExit(u.MeDtEmi, [this] { MeDtEmiExit(); });
    h.onExit(u.MeDtVencto, [this] { MeDtVenctoExit(); });
    h.onExit(u.MeDtProxCobranca, [this] { MeDtProxCobrancaExit(); });
    h.onExit(u.MeCPF, [this] { MeCPFExit(); });
    h.onExit(u.MeCNPJ, [this] { MeCNPJExit(); });
    for (QLineEdit* e : {u.DBEdValor, u.DbEdPercJuro, u.DbEdPercMulta, u.DbEdValorTaxa})
        h.onExit(e, [this] {
            fonte_.commitEdits();
            CalcularJuroTitulo();
        });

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
    habilitaBotoes(false, false);
}

void TFrTitulo::habilitaBotoes(bool ok, bool excluir)
{
    ui_->BuOK->setEnabled(ok);
    ui_->BuExcluir->setEnabled(excluir);
}

void TFrTitulo::setPainel(int i, const QString& texto)
{
    paineis_[i]->setText(texto);
}

QString TFrTitulo::painel(int i) const
{
    return paineis_[i]->text();
}

void TFrTitulo::fechaTitulo()
{
    titulo_.cancel();
    titulo_.close();
}

// ---------------------------------------------------------------- showing

void TFrTitulo::ListaSituacao()
{
    DM->QrListaSitucao.setSql(QStringLiteral(" SELECT * FROM SITCHEQUE ORDER BY DESC_SIT "));
    DM->QrListaSitucao.open();
    linkSituacao_->setList(DM->QrListaSitucao);
}

void TFrTitulo::ListaOrigem()
{
    DM->QrListaOrigem.open();
    linkOrigem_->setList(DM->QrListaOrigem);
}

void TFrTitulo::FormShow()
{
    Ui::TFrTitulo& u = *ui_;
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
    u.PcListaTitulos->setTabVisible(u.PcListaTitulos->indexOf(u.TsJuroDia), juroVisivel_);
    ListaSituacao();
    ListaOrigem();
    u.MeDtEmi->setEditText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    u.MeDtVencto->setEditText(QString());
    u.MeDtProxCobranca->setEditText(QString());
    QrListaTitulo.close();
    CdListaTitulos.clear();
    u.DBGrid1->reload();
    setPainel(4, QStringLiteral("0"));
    EdDocNumEnter();

    if (QuemChamou == QLatin1String("Menu")) {
        EdCodCliEnter();
        u.EdCodCli->setFocus();
    } else if (QuemChamou == QLatin1String("Cliente")) {
        u.EdCodCli->setText(Cliente);
        EdCodCliExit();
        u.EdDocNum->setFocus();
    } else if (QuemChamou == QLatin1String("Pesquisa") && !IDTitulo.isEmpty()) {
        ListarTituloPorID();
    }
}

void TFrTitulo::FormClose()
{
    titulo_.cancel();
}

bool TFrTitulo::FormKeyDown(QWidget* focused, QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        ui_->EdCodCli->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Del clears the origin
    if (event->key() == Qt::Key_Delete && focused == ui_->DBLookupComboBox2) {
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
    ListarTotalTitulos();
}

void TFrTitulo::EdCodCliExit()
{
    Ui::TFrTitulo& u = *ui_;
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
    u.EdCorrentista->setText(c->nome.trimmed());
    Cliente = QString::number(c->cod);
}

void TFrTitulo::LocalizarClienteClick()
{
    const QString cod = CampoCliente::localizar();
    if (cod.isEmpty())
        return;
    ui_->EdCodCli->setText(cod);
    EdCodCliExit();
    ui_->EdDocNum->setFocus(Qt::OtherFocusReason);
}

void TFrTitulo::BuLocalizarClick()
{
    LocalizarClienteClick();
    ui_->EdDocNum->setFocus(Qt::OtherFocusReason);
}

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
    Query& q = QrListaTitulo;
    q.close();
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
    q.setSql(QStringLiteral("SELECT ID_TIT, NUM_TIT, Emissao, Vencimento, Valor FROM TITULO WHERE COD_CLI = :cod "
                            "ORDER BY Vencimento DESC, ID_TIT DESC"));
    q.setParam(QStringLiteral("cod"), CampoCliente::codigo(cod));
    q.open();
    CdListaTitulos.loadFrom(q);
    u.DBGrid1->reload();
    setPainel(4, Formats::formatCurrency(FmtReais, CdListaTitulos.sum(QStringLiteral("Valor"))));
}

void TFrTitulo::ListarTotalTitulos()
{
    Ui::TFrTitulo& u = *ui_;
    CdValorSituacao.clear();
    QrListaTotalSituacao.close();
    const qint64 cod = CampoCliente::numero(u.EdCodCli->text());
    if (cod > 0) {
        Query& q = QrListaTotalSituacao;
        q.setSql(QStringLiteral(
            "SELECT SitCheque.COD_SIT, SitCheque.DESC_SIT, Count(Titulo.id_tit) AS NTitulos, Sum(Titulo.Valor) AS Valores "
            "FROM SitCheque INNER JOIN Titulo ON Titulo.COD_SIT = SitCheque.COD_SIT WHERE Titulo.COD_CLI = :cod "
            "GROUP BY SitCheque.COD_SIT, SitCheque.DESC_SIT ORDER BY SitCheque.DESC_SIT"));
        q.setParam(QStringLiteral("cod"), cod);
        q.open();
        CdValorSituacao.loadFrom(q);
        q.close();
    }
    u.RzDBGrid1->reload();
    qint64 n = 0;
    for (int r = 0; r < CdValorSituacao.rowCount(); ++r)
        n += CdValorSituacao.field(r, QStringLiteral("NTitulos")).asInteger();
    u.EdTotalNTitulos->setText(CdValorSituacao.isEmpty() ? QString() : QString::number(n));
    u.EdTotalValor->setText(CdValorSituacao.isEmpty()
                                ? QString()
                                : Formats::formatCurrency(FmtReais, CdValorSituacao.sum(QStringLiteral("Valores"))));
    ListarTitulosJuroCliHoje();
}

void TFrTitulo::ListarTitulosJuroCliHoje()
{
    Ui::TFrTitulo& u = *ui_;
    if (!juroVisivel_)
        return;
    CdListaJuroCliHoje.clear();
    QrJuroCliHoje.close();
    const qint64 cod = CampoCliente::numero(u.EdCodCli->text());
    if (cod != 0) {
        Query& q = QrJuroCliHoje;
        // Emissao equal to today, as a range on the stored text
        q.setSql(QStringLiteral("SELECT Vencimento, NUM_TIT, Valor, ValorTaxa, ValorJuro, ValorMulta, ValorFinal "
                                "FROM TITULO WHERE cod_cli = :CodCli AND Emissao >= :hoje AND Emissao < :amanha "
                                "ORDER BY Vencimento, NUM_TIT"));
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

void TFrTitulo::ListarTItulosDevolvidos(const QString& codCli, const QString& cpf, const QString& cnpj)
{
    AvisoDevolvidos::avisar(AvisoDevolvidos::Itens::Titulos, codCli, cpf, cnpj);
}

void TFrTitulo::DBGrid1DblClick()
{
    const int row = ui_->DBGrid1->currentRecord();
    if (row < 0)
        return;
    ui_->EdDocNum->setText(CdListaTitulos.field(row, QStringLiteral("NUM_TIT")).asString());
    EdDocNumExit();
}

// ---------------------------------------------------------------- number

void TFrTitulo::EdDocNumEnter()
{
    AtualizaGrid();
    ui_->DBEdValor->setReadOnly(false);
    ui_->DBEdValor->setFocusPolicy(Qt::StrongFocus);
    fechaTitulo();
    habilitaBotoes(false, false);
}

void TFrTitulo::mostraTitulo()
{
    Ui::TFrTitulo& u = *ui_;
    const TableRecord& r = titulo_;
    u.EdCorrentista->setText(r.field(QStringLiteral("nome")).asString().trimmed());
    u.MeCPF->setEditText(r.field(QStringLiteral("CPF")).asString().trimmed());
    u.MeCNPJ->setEditText(r.field(QStringLiteral("CNPJ")).asString());
    u.MeDtEmi->setEditText(dataTexto(r.field(QStringLiteral("Emissao"))));
    u.MeDtVencto->setEditText(dataTexto(r.field(QStringLiteral("Vencimento"))));
    u.MeDtProxCobranca->setEditText(dataTexto(r.field(QStringLiteral("ProximaCobranca"))));
}

void TFrTitulo::EdDocNumExit()
{
    Ui::TFrTitulo& u = *ui_;
    u.MeDtVencto->setEditText(QString());
    u.MeDtProxCobranca->setEditText(QString());
    const QString n = u.EdDocNum->text().trimmed();
    if (n.isEmpty())
        return;
    titulo_.cancel();
    // old files may hold a number twice: the lowest ID_TIT is the one loaded
    titulo_.open(QStringLiteral("WHERE NUM_TIT = :n ORDER BY ID_TIT LIMIT 1"), {{QStringLiteral("n"), n}});
    if (!titulo_.isEmpty()) {
        titulo_.edit();
        CalcularJuroTitulo();
        mostraTitulo();
        habilitaBotoes(DM->CHEA_USU, DM->CHED_USU);
        const Field cli = titulo_.field(QStringLiteral("cod_cli"));
        if (!cli.isNull() && cli.asInteger() != CampoCliente::numero(u.EdCodCli->text())) {
            u.EdCodCli->setText(QString::number(cli.asInteger()));
            EdCodCliExit();
            u.EdDocNum->setText(n);
            // the title's own emitter stays on screen, not the client's name
            mostraTitulo();
        }
        return;
    }
    if (!DM->CHEI_USU) {
        Dialogs::showMessage(MsgSemPermissao);
        FocusHandlers::returnFocus(u.EdDocNum);
        return;
    }
    TableRecord& r = titulo_;
    r.append();
    if (!Cliente.trimmed().isEmpty())
        r.setField(QStringLiteral("Cod_CLI"), CampoCliente::codigo(Cliente));
    r.setField(QStringLiteral("NUM_TIT"), n);
    r.setField(QStringLiteral("cod_sit"), 1);
    r.setField(QStringLiteral("COD_ORI"), g_origemNova);
    r.setField(QStringLiteral("Emissao"), Clock::today());
    BuscarDadosCliente(Cliente.trimmed());
    r.setField(QStringLiteral("ValorJuro"), QVariant::fromValue(Currency()));
    r.setField(QStringLiteral("ValorMulta"), QVariant::fromValue(Currency()));
    r.setField(QStringLiteral("percJuro"), QVariant::fromValue(DM->PercJuroMensal));
    r.setField(QStringLiteral("PercMulta"), QVariant::fromValue(DM->PercMulta));
    r.setField(QStringLiteral("ValorTaxa"), QVariant::fromValue(DM->ValorTaxa));
    r.setField(QStringLiteral("Operador"), DM->JuroOperador);
    r.setField(QStringLiteral("ValorFinal"), QVariant::fromValue(Currency()));
    u.MeDtEmi->setEditText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    habilitaBotoes(true, false);
}

void TFrTitulo::BuscarDadosCliente(const QString& codCli)
{
    Ui::TFrTitulo& u = *ui_;
    if (codCli.isEmpty())
        return;
    Query& q = DM->QrAux2;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral("SELECT nome, CPF, CNPJ FROM TITULO WHERE COD_CLI = :cod ORDER BY ID_TIT DESC LIMIT 1"));
    q.setParam(QStringLiteral("cod"), CampoCliente::codigo(codCli));
    q.open();
    if (q.isEmpty() || titulo_.state() != TableRecord::State::Insert) {
        q.close();
        return;
    }
    const QString nome = q.field(QStringLiteral("nome")).asString().trimmed();
    const QString cpf = q.field(QStringLiteral("CPF")).asString().trimmed();
    const QString cnpj = q.field(QStringLiteral("CNPJ")).asString().trimmed();
    q.close();
    titulo_.setField(QStringLiteral("nome"), nome);
    u.EdCorrentista->setText(nome);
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

void TFrTitulo::MeDtEmiExit()
{
    MaskEdit* m = ui_->MeDtEmi;
    if (!ValidaData(m->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    if (titulo_.isEditing()) {
        titulo_.setField(QStringLiteral("Emissao"), TextoParaData(m->editText()));
        CalcularJuroTitulo();
    }
}

void TFrTitulo::MeDtVenctoExit()
{
    MaskEdit* m = ui_->MeDtVencto;
    if (m->isEmptyMask())
        return;
    if (!ValidaData(m->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    // an emission date that is no date: its message, and the due date is not written
    if (!ValidaData(ui_->MeDtEmi->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    const QDate emissao = TextoParaData(ui_->MeDtEmi->editText());
    const QDate venc = TextoParaData(m->editText());
    if (emissao > venc) {
        Dialogs::showMessage(MsgVencimentoMenor);
        FocusHandlers::returnFocus(m);
        return;
    }
    if (titulo_.isEditing()) {
        titulo_.setField(QStringLiteral("Vencimento"), venc);
        CalcularJuroTitulo();
    }
}

void TFrTitulo::MeDtProxCobrancaExit()
{
    if (!titulo_.isEditing())
        return;
    MaskEdit* m = ui_->MeDtProxCobranca;
    if (m->isEmptyMask()) {
        titulo_.setField(QStringLiteral("ProximaCobranca"), QVariant());
        return;
    }
    if (!ValidaData(m->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    titulo_.setField(QStringLiteral("ProximaCobranca"), TextoParaData(m->editText()));
}

void TFrTitulo::MeCPFExit()
{
    if (!titulo_.isEditing())
        return;
    MaskEdit* m = ui_->MeCPF;
    if (m->editText() == AvisoDevolvidos::CpfVazio) {
        titulo_.setField(QStringLiteral("CPF"), QVariant());
        return;
    }
    if (!ValidaCPF(m->editText())) {
        Dialogs::messageDlg(QStringLiteral("CPF inválido"), Dlg::Critical, Dlg::Ok);
        FocusHandlers::returnFocus(m);
        return;
    }
    const QString cpf = m->editText().trimmed();
    titulo_.setField(QStringLiteral("CPF"), cpf);
    ListarTItulosDevolvidos(QString(), cpf, QString());
}

void TFrTitulo::MeCNPJExit()
{
    if (!titulo_.isEditing())
        return;
    MaskEdit* m = ui_->MeCNPJ;
    if (m->editText() == AvisoDevolvidos::CnpjVazio) {
        titulo_.setField(QStringLiteral("CNPJ"), QVariant());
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
    titulo_.setField(QStringLiteral("CNPJ"), cnpj);
    ListarTItulosDevolvidos(QString(), QString(), cnpj);
}

// ---------------------------------------------------------------- interest

void TFrTitulo::CalcularJuroTitulo()
{
    setPainel(1, QString());
    setPainel(2, QString());
    TableRecord& r = titulo_;
    if (!r.isActive() || (r.isEmpty() && !r.isEditing()))
        return;
    CalculoJuro::Entrada e;
    const Field emi = r.field(QStringLiteral("Emissao"));
    const Field ven = r.field(QStringLiteral("Vencimento"));
    e.emissao = emi.isNull() ? QDate() : emi.asDate();
    e.vencimento = ven.isNull() ? QDate() : ven.asDate();
    e.valor = r.field(QStringLiteral("Valor")).asCurrency();
    e.percJuro = r.field(QStringLiteral("percJuro")).asCurrency();
    e.percMulta = r.field(QStringLiteral("PercMulta")).asCurrency();
    e.valorTaxa = r.field(QStringLiteral("ValorTaxa")).asCurrency();
    e.operador = r.field(QStringLiteral("Operador")).asInteger();
    e.campoJuro = DM->QrConfig.isActive() ? DM->QrConfig.field(QStringLiteral("CampoJuro")).asString().trimmed()
                                          : DM->CampoJuro;
    e.cobranca = juroVisivel_;
    // today is the date alone, whatever the time of day
    e.hoje = Clock::today();
    // the title's own rates as they are: no defaults replace a zero
    e.padroes = CalculoJuro::Padroes{};
    const CalculoJuro::Resultado res = CalculoJuro::CalcularJuro(e);
    setPainel(1, res.painelJuro);
    setPainel(2, res.painelFinal);
    if (res.calculado && r.isEditing()) {
        r.setField(QStringLiteral("ValorJuro"), QVariant::fromValue(res.valorJuro));
        r.setField(QStringLiteral("ValorMulta"), QVariant::fromValue(res.valorMulta));
        r.setField(QStringLiteral("ValorFinal"), QVariant::fromValue(res.valorFinal));
    }
}

// ---------------------------------------------------------------- OK and the other buttons

qint64 TFrTitulo::BuscarOuCadastrarCliente(WriteTransaction& t, const QString& nome)
{
    Query q(QStringLiteral("SELECT COD_CLI FROM Cliente WHERE nome = :nome LIMIT 2"), &t.connection());
    q.setParam(QStringLiteral("nome"), nome);
    q.open();
    if (q.recordCount() == 1)
        return q.field(0).asInteger();
    // none or several of that name: a new client
    const qint64 novo = Numeracao::proximo(t, Numerado::Cliente);
    Query ins(QStringLiteral("INSERT INTO Cliente (COD_CLI, nome) VALUES (:cod, :nome)"), &t.connection());
    ins.setParam(QStringLiteral("cod"), novo);
    ins.setParam(QStringLiteral("nome"), nome);
    ins.exec();
    return novo;
}

// The save of a new title: one transaction that checks again that no other
// installation took the number, finds or creates the emitter's client when no
// client is chosen, and writes the title.
bool TFrTitulo::gravarNovo()
{
    Ui::TFrTitulo& u = *ui_;
    TableRecord& r = titulo_;
    const QString nome = u.EdCorrentista->text().trimmed();
    const bool semCliente = u.EdCodCli->text().trimmed().isEmpty();
    qint64 cod = 0;
    {
        WriteTransaction t(&DM->ADOConnection1);
        Query dup(QStringLiteral("SELECT ID_TIT FROM TITULO WHERE NUM_TIT = :n LIMIT 1"), &t.connection());
        dup.setParam(QStringLiteral("n"), r.field(QStringLiteral("NUM_TIT")).asString());
        dup.open();
        if (!dup.isEmpty()) {
            t.rollback();
            Dialogs::showMessage(MsgTituloExiste);
            return false;   // the title stays on screen, unsaved
        }
        if (semCliente && !nome.isEmpty()) {
            cod = BuscarOuCadastrarCliente(t, nome);
            r.setField(QStringLiteral("COD_CLI"), cod);
        }
        r.post();
        t.commit();
    }
    ListarTotalTitulos();
    if (!r.field(QStringLiteral("COD_ORI")).isNull())
        g_origemNova = r.field(QStringLiteral("COD_ORI")).asInteger();
    if (cod != 0) {
        u.EdCodCli->setText(QString::number(cod));
        u.EdNomeCli->setText(nome);
        ListarTotalTitulos();
    }
    return true;
}

void TFrTitulo::BuOKClick()
{
    Ui::TFrTitulo& u = *ui_;
    TableRecord& r = titulo_;
    if (!r.isEditing())
        return;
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
    if (!venc.isValid() || (emi.isValid() && emi > venc) || r.field(QStringLiteral("Vencimento")).isNull() ||
        r.field(QStringLiteral("Vencimento")).asDate() != venc) {
        u.MeDtVencto->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (r.state() == TableRecord::State::Edit) {
        if (!ConfirmaAlteracao()) {
            u.BuCancelar->setFocus(Qt::OtherFocusReason);
            AtualizaGrid();
            return;
        }
        if (ValidaData(u.MeDtEmi->editText()))
            r.setField(QStringLiteral("Emissao"), TextoParaData(u.MeDtEmi->editText()));
        r.setField(QStringLiteral("nome"), u.EdCorrentista->text().trimmed());
        r.post();
        ListarTotalTitulos();
        AtualizaGrid();
        if (Tag >= 1) {
            close();
            return;
        }
        // the series of further titles comes with its own form; until then the
        // save goes back to the client field
        u.EdCodCli->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ValidaData(u.MeDtEmi->editText()))
        r.setField(QStringLiteral("Emissao"), TextoParaData(u.MeDtEmi->editText()));
    r.setField(QStringLiteral("nome"), u.EdCorrentista->text().trimmed());
    if (!gravarNovo())
        return;
    AtualizaGrid();
    u.EdCodCli->setFocus(Qt::OtherFocusReason);
}

void TFrTitulo::BuCancelarClick()
{
    if (ui_->EdCodCli->hasFocus())
        EdCodCliEnter();
    else
        ui_->EdCodCli->setFocus(Qt::OtherFocusReason);
}

void TFrTitulo::BuExcluirClick()
{
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    if (!ConfirmaExclusao()) {
        ui_->BuCancelar->setFocus(Qt::OtherFocusReason);
        return;
    }
    titulo_.cancel();
    titulo_.remove();
    ListarTotalTitulos();
    ui_->EdDocNum->setFocus(Qt::OtherFocusReason);
}

void TFrTitulo::abrirCadastro(Form* f, bool situacao)
{
    f->CodRetorno.clear();
    f->QuemChamou = QStringLiteral("FrCadSit");
    Forms::showModal(*f);
    if (f->CodRetorno.isEmpty())
        return;
    if (situacao)
        ListaSituacao();
    else
        ListaOrigem();
    if (titulo_.isEditing())
        titulo_.setField(situacao ? QStringLiteral("cod_sit") : QStringLiteral("COD_ORI"), f->CodRetorno);
    (situacao ? ui_->DBLookupComboBox1 : ui_->DBLookupComboBox2)->setFocus(Qt::OtherFocusReason);
}

void TFrTitulo::RzBitBtn1Click()
{
    TFrCadastroGeral& r = Forms::get<TFrCadastroGeral>();
    r.setWindowTitle(QStringLiteral("Cadastro Situação de Cheques/Títulos"));
    r.Tabela = QStringLiteral("SitCheque");
    r.Codigo = QStringLiteral("COD_SIT");
    r.Descricao = QStringLiteral("DESC_SIT");
    abrirCadastro(&r, true);
}

void TFrTitulo::BuCadastroOrigemClick()
{
    abrirCadastro(&Forms::get<TFrCadOrigem>(), false);
}

// ---------------------------------------------------------------- a title by key

void TFrTitulo::ListarTituloPorID()
{
    Ui::TFrTitulo& u = *ui_;
    u.EdNomeCli->clear();
    titulo_.cancel();
    titulo_.open(QStringLiteral("WHERE ID_TIT = :id"), {{QStringLiteral("id"), CampoCliente::codigo(IDTitulo)}});
    if (titulo_.isEmpty()) {
        MsgNaoEncontrou();
        return;
    }
    const Field cli = titulo_.field(QStringLiteral("cod_cli"));
    u.EdCodCli->setText(cli.isNull() ? QString() : QString::number(cli.asInteger()));
    ListarTotalTitulos();
    ListaNomeCliente();
    titulo_.edit();
    CalcularJuroTitulo();
    mostraTitulo();
    u.EdDocNum->setText(titulo_.field(QStringLiteral("NUM_TIT")).asString());
    habilitaBotoes(DM->CHEA_USU, DM->CHED_USU);
    u.DBEdValor->setFocus(Qt::OtherFocusReason);
}
