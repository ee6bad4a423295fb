/*
 * Lists pending cheques by due date, lets the user choose some and discounts them into a borderô,
 * which is then printed. EscolhaPendentes keeps the two lists and the steps of the choice, while
 * this form adds the period, the borderô's code and the transaction. Entering the code field
 * proposes a code; leaving it looks the borderô up and opens the register when it is not found.
 */
#include "portfolio/UnCaixaBordero.h"

#include "base/Clock.h"
#include "base/db/DbError.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/CaixaTotal.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "core/Mensagem.h"
#include "core/RotData.h"
#include "portfolio/Borderos.h"
#include "portfolio/EscolhaPendentes.h"
#include "portfolio/UnCadBordero.h"
#include "ui_UnCaixaBordero.h"

#include <QRegularExpressionValidator>

namespace {

const QString MascaraData = QStringLiteral("99/99/9999");

// A date of the period: required, and a date.
bool dataDoEdit(MaskEdit* e, QDate& d)
{
    // An edit holding just its mask is passed on as empty text. On failure d stays unchanged and
    // the focus goes to the edit at fault.
    if (!ValidaData(e->isEmptyMask() ? QString() : e->editText())) {
        e->setFocus();
        return false;
    }
    d = TextoParaData(e->editText());
    return true;
}

} // namespace

TFrCaixaBordero::TFrCaixaBordero(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrCaixaBordero>())
{
    ui_->setupUi(this);
    for (MaskEdit* e : {ui_->DtIni, ui_->DtFim})
        e->setMask(MascaraData);
    CaixaTotal::estilo(ui_->EdTotalPendentes);
    CaixaTotal::estilo(ui_->EdTotalDepositar);
    // Nine digits at most, so a typed code fits the int that the register's Tag takes.
    ui_->EdCodBordero->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), ui_->EdCodBordero));

    escolha_ = std::make_unique<EscolhaPendentes>(EscolhaPendentes::daTela(*ui_), this);
    installConventions();

    Application::onClick(ui_->BuListar, this, &TFrCaixaBordero::BuListarClick);
    Application::onClick(ui_->BuAlterarCheque, this, &TFrCaixaBordero::BuAlterarChequeClick);
    Application::onClick(ui_->BuDepositar, this, &TFrCaixaBordero::BuDepositarClick);
    Application::onClick(ui_->BuEditarBordero, this, &TFrCaixaBordero::BuEditarBorderoClick);
    Application::onClick(ui_->BuNovoBordero, this, &TFrCaixaBordero::BuNovoBorderoClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { close(); });
    focusHandlers().onEnter(ui_->EdCodBordero, [this] { EdCodBorderoEnter(); });
    focusHandlers().onExit(ui_->EdCodBordero, [this] { EdCodBorderoExit(); });

    // the period, once
    ui_->DtIni->setEditText(EscolhaPendentes::MenorDataPendente().toString(QStringLiteral("dd/MM/yyyy")));
    ui_->DtFim->setEditText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
}

TFrCaixaBordero::~TFrCaixaBordero() = default;

QString TFrCaixaBordero::MsgInformeBordero()
{
    return QStringLiteral("Informe o Borderô dos Cheques");
}

ListaEscolha& TFrCaixaBordero::lista()
{
    return escolha_->lista();
}

const MemTable& TFrCaixaBordero::CdChPendentes() const
{
    return escolha_->lista().origem();
}

const MemTable& TFrCaixaBordero::CdDepositar() const
{
    return escolha_->lista().destino();
}

void TFrCaixaBordero::FormShow()
{
    QrListaCheques.close();
    escolha_->mostrar();
    ui_->EdCodBordero->setFocus();
}

void TFrCaixaBordero::FormClose()
{
    escolha_->lista().limpar();
}

// Gives 0 for an empty or unreadable code, so callers treat 0 and below as no borderô.
qint64 TFrCaixaBordero::codigoBordero() const
{
    bool ok = false;
    const qint64 n = ui_->EdCodBordero->text().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

void TFrCaixaBordero::EdCodBorderoEnter()
{
    ui_->EdDescBordero->clear();
    ui_->BuEditarBordero->setEnabled(false);
    const qint64 maior = Borderos::maiorCodigo();
    // With no code above zero the proposal is 1; if that borderô is not found, leaving the field
    // opens the register for a new one.
    ui_->EdCodBordero->setText(QString::number(maior > 0 ? maior : 1));
    ui_->EdCodBordero->selectAll();
}

void TFrCaixaBordero::EdCodBorderoExit()
{
    ui_->BuEditarBordero->setEnabled(false);
    const qint64 cod = codigoBordero();
    if (cod <= 0)
        return;
    QString descricao;
    QDate movimento;
    if (!Borderos::ler(cod, descricao, movimento)) {
        BuNovoBorderoClick();
        // The register has closed by now and abrirCadastro has run this handler again for the
        // returned code. Going on would overwrite its description with the empty values read here.
        return;
    }
    ui_->BuEditarBordero->setEnabled(true);
    ui_->EdDescBordero->setText(movimento.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + descricao);
}

// A tag of 0 asks for a new borderô, a higher one opens that code. Once the register closes, the
// field's handlers are called by hand: the entry step clears the old description but also proposes
// the greatest code, so the returned code must be set after it and before the exit step looks it
// up.
void TFrCaixaBordero::abrirCadastro(int tag)
{
    TFrCadBordero& f = Forms::get<TFrCadBordero>();
    f.Tag = tag;
    Forms::showModal(f);
    EdCodBorderoEnter();
    ui_->EdCodBordero->setText(f.CodRetorno);
    EdCodBorderoExit();
}

void TFrCaixaBordero::BuEditarBorderoClick()
{
    abrirCadastro(int(qMin<qint64>(codigoBordero(), std::numeric_limits<int>::max())));
}

void TFrCaixaBordero::BuNovoBorderoClick()
{
    abrirCadastro(0);
}

void TFrCaixaBordero::BuListarClick()
{
    // Cleared before the dates are checked, so a wrong period leaves an empty list and not the
    // rows of the previous one.
    escolha_->lista().limpar();
    QDate ini, fim;
    if (!dataDoEdit(ui_->DtIni, ini) || !dataDoEdit(ui_->DtFim, fim))
        return;
    Query& q = QrListaCheques;
    escolha_->iniciarListagem(q);
    // Both ends count: a cheque due on the last day is listed. The leading AND relies on
    // iniciarListagem having left a WHERE open in the query.
    q.addLine(QStringLiteral(" AND Cheque.Vencimento BETWEEN :DtIni AND :DtFim "));
    q.setParam(QStringLiteral("DtIni"), ini);
    q.setParam(QStringLiteral("DtFim"), fim);
    escolha_->carregar(q);
}

void TFrCaixaBordero::BuAlterarChequeClick()
{
    // the list is run again; the edited cheque is not sought
    if (escolha_->alterarAtual() != 0)
        BuListarClick();
}

void TFrCaixaBordero::BuDepositarClick()
{
    if (!escolha_->conferirDestino())
        return;
    auto semBordero = [this] {
        Dialogs::message(QStringLiteral("Depósito"), MsgInformeBordero(), Dlg::Information);
        ui_->EdCodBordero->setFocus();
    };
    QString descricao;
    QDate movimento;
    // Checked before the confirmation, so the user is not asked to confirm a deposit that has no
    // borderô to go to.
    if (codigoBordero() <= 0 || !Borderos::ler(codigoBordero(), descricao, movimento)) {
        semBordero();
        return;
    }
    if (!ConfirmaAlteracao())
        return;
    // The borderô can disappear while the question is open, so descontar looks for it again and
    // its failure gives the same message.
    if (!descontar()) {
        semBordero();
        return;
    }
    // Printed after the commit in descontar, so the form includes the cheques just added. The new
    // listing comes last because it empties the choice.
    Forms::get<TFrCadBordero>().ImprimirBordero(QString::number(codigoBordero()));
    escolha_->ListarSituacaoPendente();
    BuListarClick();
}

// All or nothing: the moves, their log rows (no operation number) and the
// borderô's rows in one transaction. False when the borderô is gone.
bool TFrCaixaBordero::descontar()
{
    const MovimentoCheques::Movimento m = escolha_->movimento();
    WriteTransaction t;
    QString descricao;
    QDate movimento;
    // Read on the transaction's connection, so the check and the writes belong together. Returning
    // here leaves t uncommitted, before a cheque has been moved.
    if (!Borderos::ler(codigoBordero(), descricao, movimento, &t.connection()))
        return false;
    MovimentoCheques::mover(t, m, std::nullopt);
    std::vector<int> ids;
    ids.reserve(m.cheques.size());
    // The same cheques that mover has just handled go into the borderô, since both steps work from
    // m.
    for (const auto& c : m.cheques)
        ids.push_back(c.id);
    Borderos::incluirCheques(t, codigoBordero(), ids);
    t.commit();
    return true;
}
