/*
 * Registers the cheques issued on an account and lists them with their totals. Choosing an account
 * fills the grids; entering the number field drops the current record and proposes a number, and
 * leaving it opens that cheque or appends a new one in QrTbChequeEmi. OK checks the dates, posts
 * the record and, for a new cheque in several instalments, runs the assistant that writes the
 * rest. The three date edits are copied to and from the record by hand, so their exit handlers
 * must run before a save. Saving and deleting both end back at the number field.
 */
#include "cashbook/UnChequeEmitido.h"

#include "base/Clock.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/FormRegistry.h"
#include "cashbook/ChequesEmitidos.h"
#include "cashbook/UnCadastroConta.h"
#include "core/Mensagem.h"
#include "core/RotData.h"
#include "core/UnCliente.h"
#include "core/UnDm.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnChequeAssistente.h"
#include "ui_UnChequeEmitido.h"

#include <QRegularExpressionValidator>

namespace {

// Vencimento and Emissao name fields of the cheque record as well as columns of the list, so a
// change here touches both.
const QString Vencimento = QStringLiteral("Vencimento");
const QString Emissao = QStringLiteral("Emissao");
const QString DataDeposito = QStringLiteral("DataDeposito");

// Pads to at least six digits and never cuts: 123 gives "000123", 1234567 stays as it is.
QString seis(qint64 n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// A null date becomes an empty text, which the exit handlers below accept as no date given.
QString textoData(const Field& f)
{
    return f.isNull() ? QString() : f.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

struct Coluna {
    QString nome;
    ColType tipo;
    QString titulo;
    int largura;
    QString formato = {};
};

void colunas(MemTable& t, std::initializer_list<Coluna> cs)
{
    t.clearColumns();
    for (const Coluna& c : cs)
        t.addColumn(c.nome, c.tipo, c.titulo, c.largura, c.formato);
}

} // namespace

TFrChequeEmitido::TFrChequeEmitido(QWidget* parent)
    : Form(parent), QrTbChequeEmi(QStringLiteral("ChequeEmi"), QStringLiteral("rowid")),
      ui_(std::make_unique<Ui::TFrChequeEmitido>())
{
    ui_->setupUi(this);
    FieldLinks::bindForm(&fonte_, this);
    linkSituacao_ = new LookupComboLink(&fonte_, QStringLiteral("cod_sit"), ui_->DBLookupComboBox1,
                                        QStringLiteral("COD_SIT"), QStringLiteral("DESC_SIT"));
    linkDestinatario_ = new LookupComboLink(&fonte_, QStringLiteral("COD_FOR"), ui_->CbDestinatario,
                                            QStringLiteral("cod_cli"), QStringLiteral("nome"));
    // only digits, at most six typed; a longer proposal is still shown whole
    ui_->EdNumCheque->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), ui_->EdNumCheque));
    for (MaskEdit* d : {ui_->MeDtEmi, ui_->MeDtVencto, ui_->DtPagamento})
        d->setMask(QStringLiteral("99/99/9999"));

    colunas(CdListaCheques, {{QStringLiteral("Cheque"), ColType::Integer, QStringLiteral("Cheque"), 8, QStringLiteral("000000")},
                             {Emissao, ColType::Date, QStringLiteral("Emissão"), 13},
                             {Vencimento, ColType::Date, QStringLiteral("Vencimento"), 14},
                             {QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 12},
                             {QStringLiteral("Situacao"), ColType::String, QStringLiteral("Situação"), 18},
                             {QStringLiteral("Destino"), ColType::String, QStringLiteral("Destino"), 30}});
    colunas(QrTotais, {{QStringLiteral("Situacao"), ColType::String, QStringLiteral("Situação"), 20},
                       {QStringLiteral("NCheques"), ColType::Integer, QStringLiteral("Nº de Cheques"), 15},
                       {QStringLiteral("Total"), ColType::Money, QStringLiteral("Totais"), 14}});
    colunas(QrTotalAno, {{QStringLiteral("AnoVencimento"), ColType::Integer, QStringLiteral("Ano Vencimento"), 16},
                         {QStringLiteral("Situacao"), ColType::String, QStringLiteral("Situação"), 20},
                         {QStringLiteral("NCheques"), ColType::Integer, QStringLiteral("Nº de Cheques"), 15},
                         {QStringLiteral("Total"), ColType::Money, QStringLiteral("Totais"), 14}});
    for (DbGrid* g : {ui_->DBGrid1, ui_->DBGrid2, ui_->DBGrid3})
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->DBGrid1->setTable(&CdListaCheques);
    ui_->DBGrid2->setTable(&QrTotais);
    ui_->DBGrid3->setTable(&QrTotalAno);
    connect(ui_->DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    // The issue date has no exit handler: its text is read when the due date is checked and again
    // when OK saves it.
    FocusHandlers& h = focusHandlers();
    h.onEnter(ui_->EdNumCheque, [this] { EdNumChequeEnter(); });
    h.onExit(ui_->EdNumCheque, [this] { EdNumChequeExit(); });
    h.onExit(ui_->CbConta, [this] { ListarCheques(); });
    h.onExit(ui_->MeDtVencto, [this] { MeDtVenctoExit(); });
    h.onExit(ui_->DtPagamento, [this] { DtPagamentoExit(); });

    Application::onClick(ui_->BuOK, this, &TFrChequeEmitido::BuOKClick);
    Application::onClick(ui_->BuExcluir, this, &TFrChequeEmitido::BuExcluirClick);
    Application::onClick(ui_->BuCadastroFornecedores, this, &TFrChequeEmitido::BuCadastroFornecedoresClick);
    Application::onClick(ui_->BuContas, this, &TFrChequeEmitido::BuContasClick);
    Application::onClick(ui_->BuListarChequesConta, this, &TFrChequeEmitido::ListarCheques);
    // Cancelling is simply going back to the number, whose enter handler discards the record.
    Application::onClick(ui_->BuCancelar, this, &TFrChequeEmitido::vaiParaNumero);
    Application::onClick(ui_->BuFechar, this, &TFrChequeEmitido::BuFecharClick);
    installConventions();
}

TFrChequeEmitido::~TFrChequeEmitido() = default;

// The code of the chosen account, or 0 when the value is empty or not a number; the listing and
// the number proposal treat 0 as no account.
qint64 TFrChequeEmitido::conta() const
{
    bool ok = false;
    const qint64 n = ui_->CbConta->value().toString().toLongLong(&ok);
    return ok ? n : 0;
}

void TFrChequeEmitido::listaDestinatarios()
{
    linkDestinatario_->setList(ChequesEmitidos::destinatarios());
}

void TFrChequeEmitido::FormShow()
{
    fonte_.setRecord(&QrTbChequeEmi);
    listaDestinatarios();
    QrTotais.clear();
    QrTotalAno.clear();
    ui_->RzPageControl1->setCurrentIndex(0);
    // Neither button has a record to work on until EdNumChequeExit has opened or appended one.
    ui_->BuOK->setEnabled(false);
    ui_->BuExcluir->setEnabled(false);
    ui_->EdNumCheque->clear();
    for (MaskEdit* d : {ui_->MeDtEmi, ui_->MeDtVencto, ui_->DtPagamento})
        d->clear();
    CdListaCheques.clear();
    for (DbGrid* g : {ui_->DBGrid1, ui_->DBGrid2, ui_->DBGrid3})
        g->reload();
    ChequesEmitidos::abrirSituacoes(DM->QrListaSitucao);
    linkSituacao_->setList(DM->QrListaSitucao);
    ListaContas();
    // With Tag below 1 the user starts at the account. Otherwise the opener has left the account
    // and the cheque number in the "Tag" properties of the two widgets.
    if (Tag < 1) {
        ui_->CbConta->setFocus();
        return;
    }
    // The account goes first, because abreCheque looks the number up in whichever account is
    // selected, and ListaContas has just selected the first one.
    ui_->CbConta->setValue(QString::number(ui_->CbConta->property("Tag").toLongLong()));
    abreCheque(QString::number(ui_->EdNumCheque->property("Tag").toLongLong()));
}

void TFrChequeEmitido::abreCheque(const QString& numero)
{
    ui_->EdNumCheque->setText(numero);
    // Setting the text moves no focus, so the exit handler that loads the cheque is called by
    // hand.
    EdNumChequeExit();
    ui_->DBEdValor->setFocus();
}

void TFrChequeEmitido::FormClose()
{
    QrTbChequeEmi.cancel();
    QrTbChequeEmi.close();
    CdListaCheques.clear();
    fonte_.setRecord(nullptr);
    // The form object is reused, so without this reset a later plain opening would go straight to
    // the last cheque asked for.
    Tag = 0;
}

// Refills the combo and selects its first account; a caller that wants another one has to set it
// afterwards, as FormShow does.
void TFrChequeEmitido::ListaContas()
{
    for (;;) {
        ui_->CbConta->clear();
        for (const ChequesEmitidos::Conta& c : ChequesEmitidos::contas())
            ui_->CbConta->addValue(c.texto + QStringLiteral(" )") + QStringLiteral(" - Código: ") + c.codigo, c.codigo);
        if (ui_->CbConta->count() > 0) {
            ui_->CbConta->setCurrentIndex(0);
            if (!promptContaFeito_)
                promptContaFeito_ = true;
            return;
        }
        if (promptContaFeito_)
            return;
        Dialogs::showMessage(QStringLiteral("É necessário cadastrar pelo menos uma conta!"));
        Forms::showModal(Forms::get<TFrCadConta>());
    }
}

void TFrChequeEmitido::ListarCheques()
{
    // Emptied before the account is known, so that with none chosen the grids show nothing rather
    // than the rows of the previous account.
    CdListaCheques.clear();
    QrTotais.clear();
    QrTotalAno.clear();
    const qint64 c = conta();
    if (c > 0)
        ChequesEmitidos::listar(c, CdListaCheques, QrTotais, QrTotalAno);
    for (DbGrid* g : {ui_->DBGrid1, ui_->DBGrid2, ui_->DBGrid3})
        g->reload();
    ui_->RzPageControl1->setTabText(0, QStringLiteral("Total de %1 cheques").arg(CdListaCheques.rowCount()));
    // Moving the focus here fires EdNumChequeEnter if the field did not have it, which closes the
    // record and replaces the number. Callers that still need either must save it first, as grava
    // does.
    if (c > 0)
        ui_->EdNumCheque->setFocus();
}

void TFrChequeEmitido::vaiParaNumero()
{
    // Focusing a widget that already has the focus raises no enter event, so in that case the
    // handler is called directly.
    if (ui_->EdNumCheque->hasFocus())
        EdNumChequeEnter();
    else
        ui_->EdNumCheque->setFocus();
}

void TFrChequeEmitido::EdNumChequeEnter()
{
    // Unsaved changes to the cheque on screen are discarded here without a question.
    QrTbChequeEmi.cancel();
    QrTbChequeEmi.close();
    ui_->BuOK->setEnabled(false);
    ui_->BuExcluir->setEnabled(false);
    for (MaskEdit* d : {ui_->MeDtEmi, ui_->MeDtVencto, ui_->DtPagamento})
        d->clear();
    ui_->EdNumCheque->clear();
    // The refused date texts belonged to the cheque just dropped; kept, they could block the same
    // text on the next one.
    recusados_.clear();
    const qint64 c = conta();
    // Without an account, or when no number can be proposed, the field stays blank.
    if (c > 0)
        if (const std::optional<qint64> n = ChequesEmitidos::proximoNumero(c))
            ui_->EdNumCheque->setText(QString::number(*n));
    // Selected so that typing replaces the proposal, while leaving the field at once accepts it.
    ui_->EdNumCheque->selectAll();
}

void TFrChequeEmitido::carregaDatas()
{
    ui_->MeDtEmi->setText(textoData(QrTbChequeEmi.field(Emissao)));
    ui_->MeDtVencto->setText(textoData(QrTbChequeEmi.field(Vencimento)));
    ui_->DtPagamento->setText(textoData(QrTbChequeEmi.field(DataDeposito)));
}

// Turns the typed number into a record: a cheque the account already has is opened for editing,
// any other number starts a new one with its defaults. Without a number or an account nothing is
// opened and the buttons stay as they were.
void TFrChequeEmitido::EdNumChequeExit()
{
    const QString numero = ui_->EdNumCheque->text().trimmed();
    const qint64 c = conta();
    if (numero.isEmpty() || ui_->CbConta->value().toString().isEmpty())
        return;
    QrTbChequeEmi.cancel();
    ChequesEmitidos::abrir(QrTbChequeEmi, c, numero.toLongLong());
    ui_->BuOK->setEnabled(true);
    if (QrTbChequeEmi.isEmpty()) {
        QrTbChequeEmi.append();
        // Account and number identify the cheque and come from the two fields that looked it up,
        // so the new row is the one a later search for them finds.
        QrTbChequeEmi.setField(QStringLiteral("COD_CON"), c);
        QrTbChequeEmi.setField(QStringLiteral("COD_SIT"), 1);
        QrTbChequeEmi.setField(QStringLiteral("NRO_PARCELA"), 1);
        QrTbChequeEmi.setField(QStringLiteral("TOTAL_PARCELAS"), 1);
        QrTbChequeEmi.setField(QStringLiteral("CHEQUE"), numero.toLongLong());
        QrTbChequeEmi.setField(Emissao, Clock::today());
        ui_->MeDtVencto->clear();
        ui_->DtPagamento->clear();
        ui_->MeDtEmi->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        // Deleting is offered only in this branch, as a new cheque has no row yet.
        QrTbChequeEmi.edit();
        ui_->BuExcluir->setEnabled(true);
        carregaDatas();
    }
    // Rewritten in six digits, so "123" becomes "000123". Later readers turn the text back into a
    // number in base ten, where the leading zeros do not count.
    ui_->EdNumCheque->setText(seis(QrTbChequeEmi.field(QStringLiteral("Cheque")).asLargeInt()));
}

// Remembers the exact text refused, sends the focus back to the edit and returns false, so that a
// check can end with it in one line.
bool TFrChequeEmitido::recusa(MaskEdit* data)
{
    recusados_.insert(data, data->editText());
    FocusHandlers::returnFocus(data);
    return false;
}

// True only while the text is still the one refused: after "31/02/2024" is turned down, typing
// "01/03/2024" makes the date eligible for a new check.
bool TFrChequeEmitido::recusadaAgora(MaskEdit* data) const
{
    return recusados_.contains(data) && recusados_.value(data) == data->editText();
}

// Runs on leaving the field and again from OK; true means nothing to object to. An empty date
// passes here, since the user may still be filling in the form, and it is OK that insists on one.
bool TFrChequeEmitido::MeDtVenctoExit()
{
    if (ui_->MeDtVencto->isEmptyMask() || ui_->MeDtVencto->text().trimmed().isEmpty())
        return true;
    if (!ValidaData(ui_->MeDtVencto->editText()))
        return recusa(ui_->MeDtVencto);
    const QDate venc = TextoParaData(ui_->MeDtVencto->editText());
    QDate emi = TextoParaData(ui_->MeDtEmi->editText());
    if (!emi.isValid())
        emi = Clock::today();   // OK saves today for an issue date that is no date
    // The same day is accepted: with an issue date of 15/03/2024, 15/03/2024 passes and 14/03/2024
    // is refused.
    if (venc < emi) {
        Dialogs::showMessage(QStringLiteral("A Data de Vencimento não pode ser Menor que a Data do Cadastro"));
        return recusa(ui_->MeDtVencto);
    }
    recusados_.remove(ui_->MeDtVencto);
    // The field is written only while a record is open in insert or edit; the handler also runs
    // when the focus leaves with no cheque loaded.
    if (QrTbChequeEmi.isEditing())
        QrTbChequeEmi.setField(Vencimento, venc);
    return true;
}

// The counterpart for the payment date, checked only for being a date; it is not compared with the
// other two.
bool TFrChequeEmitido::DtPagamentoExit()
{
    if (ui_->DtPagamento->isEmptyMask() || ui_->DtPagamento->text().trimmed().isEmpty())
        return true;
    if (!ValidaData(ui_->DtPagamento->editText()))
        return recusa(ui_->DtPagamento);
    recusados_.remove(ui_->DtPagamento);
    if (QrTbChequeEmi.isEditing())
        QrTbChequeEmi.setField(DataDeposito, TextoParaData(ui_->DtPagamento->editText()));
    return true;
}

void TFrChequeEmitido::BuOKClick()
{
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    // Taken before the post, which ends the insert state; the instalments further down depend on
    // knowing that the cheque was new.
    const bool novo = QrTbChequeEmi.state() == TableRecord::State::Insert;
    if (!novo && QrTbChequeEmi.state() != TableRecord::State::Edit)
        return;
    // the dates are checked as on their exit (the due date against the issue
    // date saved); a text the exit has just refused is not told twice
    for (MaskEdit* d : {ui_->MeDtVencto, ui_->DtPagamento})
        if (recusadaAgora(d)) {
            d->setFocus();
            return;
        }
    // These calls also copy the dates into the record, in case an exit has not run since the last
    // keystroke. The first refusal stops the second check, so the user deals with one date at a
    // time.
    if (!MeDtVenctoExit() || !DtPagamentoExit())
        return;
    // Brings what is typed in the bound editors into the record; a refusal there ends the save
    // with the record still open.
    if (!fonte_.commitEdits())
        return;
    // Both the text and the field are tested: an emptied edit leaves the old value in the record,
    // which alone would look filled in.
    if (ui_->MeDtVencto->isEmptyMask() || ui_->MeDtVencto->text().trimmed().isEmpty() ||
        QrTbChequeEmi.field(Vencimento).isNull()) {
        Dialogs::messageDlg(QStringLiteral("Informe a data de Vencimento do Cheque"), Dlg::Information);
        ui_->MeDtVencto->setFocus();
        return;
    }
    // Asked only once the checks above have passed, and never for a new cheque.
    if (!novo && !ConfirmaAlteracao())
        return;
    const QDate emi = TextoParaData(ui_->MeDtEmi->editText());
    // An unreadable or empty issue date is saved as today, the same day MeDtVenctoExit compared
    // the due date with.
    QrTbChequeEmi.setField(Emissao, emi.isValid() ? emi : Clock::today());
    const int parcelas = QrTbChequeEmi.field(QStringLiteral("TOTAL_PARCELAS")).asInteger();
    if (!grava([this] { QrTbChequeEmi.post(); }, TFrCheque::MsgChequeAlterado))
        return;
    // Changing the number of instalments on an existing cheque creates none. The cheque has to be
    // posted by now, because GerarParcelas reads it back from the database.
    if (novo && parcelas > 1) {
        try {
            GerarParcelas(ui_->CbConta->value().toString(), ui_->EdNumCheque->text());
        } catch (...) {
            // the saved cheque stays: listed before the refusal is shown
            ListarCheques();
            vaiParaNumero();
            throw;
        }
    }
    ListarCheques();
    vaiParaNumero();
}

// Runs a write and tells whether it went through. Only a stale-record error is handled, by showing
// the message, relisting and reopening the cheque as it is now stored; any other error goes on to
// the caller. After false the user's edits are gone and the caller must stop.
bool TFrChequeEmitido::grava(const std::function<void()>& escrita, const QString& msgAlterado)
{
    // Read before the write, because ListarCheques can move the focus to this field and put a
    // newly proposed number in it.
    const QString numero = ui_->EdNumCheque->text();
    try {
        escrita();
        return true;
    } catch (const DbError& e) {
        if (!e.stale())
            throw;
    }
    // changed by another installation since it was loaded here: shown as it is now
    Dialogs::showMessage(msgAlterado);
    ListarCheques();
    abreCheque(numero);
    return false;
}

void TFrChequeEmitido::BuExcluirClick()
{
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }
    // The Edit state means a cheque that exists; a new or absent one is ignored without asking.
    if (QrTbChequeEmi.state() != TableRecord::State::Edit || !ConfirmaExclusao())
        return;
    // Pending edits are dropped before the delete, so they are never posted along the way.
    QrTbChequeEmi.cancel();
    if (!grava([this] { QrTbChequeEmi.remove(); }, TFrCheque::MsgChequeAlteradoExclusao))
        return;
    ListarCheques();
    vaiParaNumero();
}

void TFrChequeEmitido::BuCadastroFornecedoresClick()
{
    TFrCliente& cliente = Forms::get<TFrCliente>();
    // Reset first, so that a value above 0 afterwards can only come from this showing.
    cliente.Tag = 0;
    Forms::showModal(cliente);
    // Refilled before COD_FOR is set, so that a payee just registered is already in the list when
    // the combo has to show it.
    listaDestinatarios();
    if (cliente.Tag > 0 && QrTbChequeEmi.isEditing())
        QrTbChequeEmi.setField(QStringLiteral("COD_FOR"), cliente.Tag);
    ui_->CbDestinatario->setFocus();
}

void TFrChequeEmitido::BuFecharClick()
{
    close();
}

void TFrChequeEmitido::BuContasClick()
{
    Forms::showModal(Forms::get<TFrCadConta>());
    // Accounts may have been added or removed, so the combo is rebuilt; this also returns the
    // selection to the first account.
    ListaContas();
}

void TFrChequeEmitido::DBGrid1DblClick()
{
    const int row = ui_->DBGrid1->currentRecord();
    if (row < 0)
        return;
    const QVariant cheque = CdListaCheques.value(row, QStringLiteral("Cheque"));
    if (cheque.isNull())
        return;
    abreCheque(cheque.toString());
}

QString TFrChequeEmitido::MsgSerieRecusada(qint64 numero, int parcelas)
{
    return QStringLiteral("O cheque %1 já existe nesta conta: nenhuma parcela foi gravada.\r\n"
                          "O cheque salvo foi mantido com %2 parcelas.")
        .arg(seis(numero))
        .arg(parcelas);
}

// Offers the instalments of a cheque already saved and writes the series the user accepts. It
// works from the stored row, not from the form, and returns without writing if that row is not
// found.
void TFrChequeEmitido::GerarParcelas(const QString& conta, const QString& cheque)
{
    const Query salvo = ChequesEmitidos::salvo(conta.trimmed().toLongLong(), cheque.trimmed().toLongLong());
    if (salvo.isEmpty())
        return;
    const Field venc = salvo.field(Vencimento);
    const int total = salvo.field(QStringLiteral("TOTAL_PARCELAS")).asInteger();
    TFrChequeAssistente& a = Forms::get<TFrChequeAssistente>();
    // Number, amount, due date and instalment count seed the assistant; a null due date is passed
    // as an invalid QDate.
    a.preparar(salvo.field(QStringLiteral("Cheque")).asLargeInt(), salvo.field(QStringLiteral("Valor")).asCurrency(),
               venc.isNull() ? QDate() : venc.asDateTime().date(), total, Currency());
    a.Tag = 0;
    Forms::showModal(a);
    // Tag is set to 0 before the showing and must come back as 1 to go on. Fewer than two rows
    // make no series, and the saved cheque is left alone.
    if (a.Tag != 1 || a.CdCheques.rowCount() < 2)
        return;
    // all or nothing: a number the account has rolls the whole series back
    WriteTransaction t(&DM->ADOConnection1);
    // The transaction begins only after the assistant has closed, so none is held open while the
    // user edits the rows.
    const ChequesEmitidos::Serie r = ChequesEmitidos::gravarSerie(t, salvo, a.linhas());
    if (r.resultado == ChequesEmitidos::Serie::Resultado::NumeroExiste) {
        // Rolled back before the message, which waits for the user. The first cheque was posted by
        // BuOKClick ahead of this transaction, so it stays, as the message says.
        t.rollback();
        Dialogs::showMessage(MsgSerieRecusada(r.numero, total));
        return;
    }
    t.commit();
}
