/*
 * Holds the screen logic for entering a received document, working on widgets, a type description
 * and a record that the form supplies. montar runs first, since it creates the status panels and
 * stores the combo links that later methods use; ligarSaidas then connects the field exits to
 * validation. A value that passes goes into the record while it is being edited, and changes to
 * dates or amounts call the form's recalculation. A refused value returns the focus and leaves the
 * record unchanged. Settings, rates and the lists of situations and origins come from the shared
 * DM.
 */
#include "portfolio/EntradaRecebida.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/Mascaras.h"
#include "base/db/MemTable.h"
#include "base/db/TableRecord.h"
#include "base/ui/CaixaTotal.h"
#include "base/ui/DataSource.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FieldLinks.h"
#include "base/ui/FocusHandlers.h"
#include "base/ui/Form.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/Mensagem.h"
#include "core/RotData.h"
#include "core/UnDm.h"

#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <stdexcept>

namespace {

const QString FmtReais = QStringLiteral("R$ #,#0.00");

// A null date gives empty text, which leaves the masked field blank.
QString dataTexto(const Field& f)
{
    return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

EntradaRecebida::EntradaRecebida(const Campos& campos, const Tipo& tipo, TableRecord& registro)
    : c_(campos), tipo_(tipo), r_(registro)
{
}

void EntradaRecebida::montar(const QStringList& paineisIniciais, MemTable& situacao, MemTable& juroHoje,
                             LookupComboLink* linkSituacao, LookupComboLink* linkOrigem)
{
    // Kept for listarSituacoes and listarOrigens, which fill the combos through them.
    linkSituacao_ = linkSituacao;
    linkOrigem_ = linkOrigem;
    c_.MeCPF->setMask(Mascaras::Cpf);
    c_.MeCNPJ->setMask(Mascaras::Cnpj);
    for (MaskEdit* m : {c_.MeDtEmi, c_.MeDtVencto, c_.MeDtProxCobranca})
        m->setMask(QStringLiteral("99/99/9999"));

    // status bar: an empty narrow panel, interest, final value, the caption of
    // the list's total, the total, an empty one
    for (int i = 0; i < 6; ++i) {
        paineis_[i] = new QLabel(c_.StatusBar1);
        paineis_[i]->setObjectName(QStringLiteral("Painel%1").arg(i));
        paineis_[i]->setMinimumWidth(i == 0 || i == 5 ? 10 : (i == 1 ? 320 : 110));
        if (i == 4)
            paineis_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only panel 1 has a stretch factor, so the interest text takes the spare width.
        c_.StatusBar1->addWidget(paineis_[i], i == 1 ? 1 : 0);
        // The initial texts may be fewer than six; the remaining panels stay empty.
        if (i < paineisIniciais.size())
            paineis_[i]->setText(paineisIniciais[i]);
    }

    // The quantity column's name and title come from tipo_, and mostrarTotaisSituacao later sums
    // it by that same name.
    situacao.addColumn(QStringLiteral("DESC_SIT"), ColType::String, QStringLiteral("Situação"), 25);
    situacao.addColumn(tipo_.campoQuantidade, ColType::Integer, tipo_.tituloQuantidade, 16);
    situacao.addColumn(QStringLiteral("Valores"), ColType::Money, QStringLiteral("Totais"), 14);
    c_.RzDBGrid1->setTable(&situacao);
    // Seven widths are read, w[0] to w[6], so the array in tipo_ must have at least that many.
    const int* w = tipo_.largurasJuro;
    juroHoje.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Vencimento"), w[0]);
    juroHoje.addColumn(tipo_.campoNumero, ColType::String, tipo_.tituloNumero, w[1]);
    juroHoje.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor Original"), w[2]);
    juroHoje.addColumn(QStringLiteral("ValorTaxa"), ColType::Money, QStringLiteral("Valor Taxa"), w[3]);
    juroHoje.addColumn(QStringLiteral("ValorJuro"), ColType::Money, QStringLiteral("Valor Juro"), w[4]);
    juroHoje.addColumn(QStringLiteral("ValorMulta"), ColType::Money, QStringLiteral("Valor Multa"), w[5]);
    juroHoje.addColumn(QStringLiteral("ValorFinal"), ColType::Money, QStringLiteral("Valor Final"), w[6]);
    c_.RzDBGrid2->setTable(&juroHoje);
    for (QLineEdit* e : {c_.EdTotalN, c_.EdTotalValor, c_.EdTotJuroValor, c_.EdTotJuroQtd, c_.EdTotJuroTaxa,
                         c_.EdTotJuroJuro, c_.EdTotJuroMulta, c_.EdTotJuroFinal}) {
        CaixaTotal::estilo(e);
        e->setMaximumWidth(140);
    }
}

void EntradaRecebida::setPainel(int i, const QString& texto)
{
    // i must be 0 to 5, and montar must have run, as the labels are created there.
    paineis_[i]->setText(texto);
}

QString EntradaRecebida::painel(int i) const
{
    return paineis_[i]->text();
}

bool EntradaRecebida::aplicarConfiguracao()
{
    // Switches the optional parts of the form by the settings. The result tells the caller whether
    // interest is in use, so that it need not read the setting again.
    TableRecord& cfg = DM->QrConfig;
    c_.LbCliente->setText(DM->CadastroDe);
    c_.GbInfCliente->setTitle(QStringLiteral("Informações sobre ") + DM->CadastroDe);
    const bool juro = cfg.field(QStringLiteral("UsarCobranca")).asInteger() == 1;
    c_.GbJuro->setVisible(juro);
    const bool contrato = cfg.field(QStringLiteral("UsarContrato")).asInteger() == 1;
    c_.DBEdContrato->setVisible(contrato);
    c_.LbDBEdContrato->setVisible(contrato);
    const bool proxima = cfg.field(QStringLiteral("UsarProximaCobranca")).asInteger() == 1;
    c_.MeDtProxCobranca->setVisible(proxima);
    c_.LbProxCobranca->setVisible(proxima);
    if (juro) {
        // Set in both directions, so a user with permission gets the fields writable again after
        // one without.
        const bool so = DM->UsuarioPodeAlterarJuro == 0;
        for (QLineEdit* e : {c_.DbEdPercJuro, c_.DbEdPercMulta, c_.DbEdValorTaxa, c_.DbEdValorFinal})
            e->setReadOnly(so);
    }
    // The page is found by its widget, so reordering the tabs does not hide the wrong one.
    c_.paginas->setTabVisible(c_.paginas->indexOf(c_.TsJuroDia), juro);
    return juro;
}

void EntradaRecebida::listarSituacoes()
{
    // Also called after the register form returns, so that a situation just created appears in the
    // combo.
    DM->QrListaSitucao.setSql(QStringLiteral(" SELECT * FROM SITCHEQUE ORDER BY DESC_SIT "));
    DM->QrListaSitucao.open();
    linkSituacao_->setList(DM->QrListaSitucao);
}

void EntradaRecebida::listarOrigens()
{
    // The query runs with the statement it already holds; unlike the situations, none is set here.
    DM->QrListaOrigem.open();
    linkOrigem_->setList(DM->QrListaOrigem);
}

void EntradaRecebida::mostrarTotaisSituacao(const MemTable& t)
{
    // The grid shows the table given to montar, while the sums come from t. They must be the same
    // table for the totals to agree with the rows.
    c_.RzDBGrid1->reload();
    qint64 n = 0;
    for (int r = 0; r < t.rowCount(); ++r)
        n += t.field(r, tipo_.campoQuantidade).asInteger();
    // An empty list leaves both boxes blank instead of showing zero.
    c_.EdTotalN->setText(t.isEmpty() ? QString() : QString::number(n));
    c_.EdTotalValor->setText(t.isEmpty() ? QString()
                                         : Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("Valores"))));
}

void EntradaRecebida::mostrarJuroHoje(const MemTable& t)
{
    c_.RzDBGrid2->reload();
    // Here the totals are written even for an empty list, with a count of 0.
    c_.EdTotJuroValor->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("Valor"))));
    c_.EdTotJuroQtd->setText(QString::number(t.count()));
    c_.EdTotJuroTaxa->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("ValorTaxa"))));
    c_.EdTotJuroJuro->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("ValorJuro"))));
    c_.EdTotJuroMulta->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("ValorMulta"))));
    c_.EdTotJuroFinal->setText(Formats::formatCurrency(FmtReais, t.sum(QStringLiteral("ValorFinal"))));
}

void EntradaRecebida::mostrarCarregado(const QString& campoNome)
{
    // The name column is a parameter because it depends on the kind of record. These fields are
    // filled by hand from the record, and the exit handlers write the masked ones back.
    c_.EdCorrentista->setText(r_.field(campoNome).asString().trimmed());
    c_.MeCPF->setEditText(r_.field(QStringLiteral("CPF")).asString().trimmed());
    c_.MeCNPJ->setEditText(r_.field(QStringLiteral("CNPJ")).asString());
    c_.MeDtEmi->setEditText(dataTexto(r_.field(QStringLiteral("Emissao"))));
    c_.MeDtVencto->setEditText(dataTexto(r_.field(QStringLiteral("Vencimento"))));
    c_.MeDtProxCobranca->setEditText(dataTexto(r_.field(QStringLiteral("ProximaCobranca"))));
}

void EntradaRecebida::padroesDeJuro()
{
    // Computed amounts start at zero while the rates and the operator come from the settings in
    // DM. The record is only filled here, not posted.
    r_.setField(QStringLiteral("ValorJuro"), QVariant::fromValue(Currency()));
    r_.setField(QStringLiteral("ValorMulta"), QVariant::fromValue(Currency()));
    r_.setField(QStringLiteral("percJuro"), QVariant::fromValue(DM->PercJuroMensal));
    r_.setField(QStringLiteral("PercMulta"), QVariant::fromValue(DM->PercMulta));
    r_.setField(QStringLiteral("ValorTaxa"), QVariant::fromValue(DM->ValorTaxa));
    r_.setField(QStringLiteral("Operador"), DM->JuroOperador);
    r_.setField(QStringLiteral("ValorFinal"), QVariant::fromValue(Currency()));
}

namespace {

// Takes a function that returns a field by name instead of a record, so any source of rows can
// feed the same calculation.
CalculoJuro::Entrada lerEntrada(const EntradaRecebida::LerCampo& campo, bool cobranca, const QString& campoJuro)
{
    CalculoJuro::Entrada e;
    const Field emi = campo(QStringLiteral("Emissao"));
    const Field ven = campo(QStringLiteral("Vencimento"));
    // A null date is passed on as an invalid QDate, which the calculation can tell from a real
    // one.
    e.emissao = emi.isNull() ? QDate() : emi.asDate();
    e.vencimento = ven.isNull() ? QDate() : ven.asDate();
    e.valor = campo(QStringLiteral("Valor")).asCurrency();
    e.percJuro = campo(QStringLiteral("percJuro")).asCurrency();
    e.percMulta = campo(QStringLiteral("PercMulta")).asCurrency();
    e.valorTaxa = campo(QStringLiteral("ValorTaxa")).asCurrency();
    e.operador = campo(QStringLiteral("Operador")).asInteger();
    e.campoJuro = campoJuro;
    e.cobranca = cobranca;
    // today is the date alone, whatever the time of day
    e.hoje = Clock::today();
    return e;
}

} // namespace

CalculoJuro::Entrada EntradaRecebida::entradaJuro(const TableRecord& r, bool cobranca)
{
    // Reads through r directly and leaves e.padroes as constructed; entradaJuroCheque is the
    // variant that fills it.
    return lerEntrada([&r](const QString& c) { return r.field(c); }, cobranca, campoJuroAtual());
}

QString EntradaRecebida::campoJuroAtual()
{
    // While the settings record is open its current value is used; otherwise the copy kept in DM.
    return DM->QrConfig.isActive() ? DM->QrConfig.field(QStringLiteral("CampoJuro")).asString().trimmed()
                                   : DM->CampoJuro;
}

CalculoJuro::Entrada EntradaRecebida::entradaJuroCheque(const LerCampo& campo, bool cobranca,
                                                        const QString& campoJuro)
{
    // The default rates travel beside the cheque's own, and the interest field name comes from the
    // caller instead of campoJuroAtual.
    CalculoJuro::Entrada e = lerEntrada(campo, cobranca, campoJuro);
    e.padroes.percJuroMensal = DM->PercJuroMensal;
    e.padroes.percMulta = DM->PercMulta;
    e.padroes.valorTaxa = DM->ValorTaxa;
    return e;
}

void EntradaRecebida::ligarSaidas(FocusHandlers& h, DataSource& fonte, const std::function<void()>& recalcular,
                                  const QString& msgVencimentoMenor)
{
    // Kept as a member because the handlers call it long after this method has returned. It must
    // hold a function, since calling an empty std::function throws.
    recalcular_ = recalcular;
    msgVencimentoMenor_ = msgVencimentoMenor;
    // The handlers capture this, and those of the amounts also capture fonte by reference, so both
    // must outlive the connections.
    h.onExit(c_.MeDtEmi, [this] { MeDtEmiExit(); });
    h.onExit(c_.MeDtVencto, [this] { MeDtVenctoExit(); });
    h.onExit(c_.MeDtProxCobranca, [this] { MeDtProxCobrancaExit(); });
    h.onExit(c_.MeCPF, [this] { MeCPFExit(); });
    h.onExit(c_.MeCNPJ, [this] { MeCNPJExit(); });
    for (QLineEdit* e : {c_.DBEdValor, c_.DbEdPercJuro, c_.DbEdPercMulta, c_.DbEdValorTaxa})
        h.onExit(e, [this, &fonte] {
            // The typed text must reach the record before the recalculation, which would otherwise
            // work with the previous amount.
            fonte.commitEdits();
            recalcular_();
        });
}

void EntradaRecebida::MeDtEmiExit()
{
    MaskEdit* m = c_.MeDtEmi;
    // The text is checked even when the record is not being edited; only the write and the
    // recalculation depend on that.
    if (!ValidaData(m->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    if (r_.isEditing()) {
        r_.setField(QStringLiteral("Emissao"), TextoParaData(m->editText()));
        recalcular_();
    }
}

void EntradaRecebida::MeDtVenctoExit()
{
    MaskEdit* m = c_.MeDtVencto;
    // A blank due date may be left without a message, and the record keeps the value it had.
    if (m->isEmptyMask())
        return;
    if (!ValidaData(m->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    // an issue date that is no date: its message, and the due date is not written
    if (tipo_.emissaoValida && !ValidaData(c_.MeDtEmi->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    const QDate emissao = TextoParaData(c_.MeDtEmi->editText());
    const QDate venc = TextoParaData(m->editText());
    // Equal dates pass: issued on 10/03/2025, a due date of 10/03/2025 is accepted and 09/03/2025
    // refused. Without a valid issue date there is nothing to compare.
    if (emissao.isValid() && emissao > venc) {
        Dialogs::showMessage(msgVencimentoMenor_);
        FocusHandlers::returnFocus(m);
        return;
    }
    if (r_.isEditing()) {
        r_.setField(QStringLiteral("Vencimento"), venc);
        recalcular_();
    }
}

void EntradaRecebida::MeDtProxCobrancaExit()
{
    if (!r_.isEditing())
        return;
    MaskEdit* m = c_.MeDtProxCobranca;
    // Blank clears the stored date here, unlike the due date. Neither path recalculates.
    if (m->isEmptyMask()) {
        r_.setField(QStringLiteral("ProximaCobranca"), QVariant());
        return;
    }
    if (!ValidaData(m->editText())) {
        FocusHandlers::returnFocus(m);
        return;
    }
    r_.setField(QStringLiteral("ProximaCobranca"), TextoParaData(m->editText()));
}

void EntradaRecebida::MeCPFExit()
{
    // Leaving the field also warns about returned items; documentosDeOK uses the same check
    // without the warning.
    if (r_.isEditing())
        gravaDocumento(false, true);
}

void EntradaRecebida::MeCNPJExit()
{
    if (r_.isEditing())
        gravaDocumento(true, true);
}

// Returns true when the record now holds the document, or NULL for a blank one. False means that
// the message was shown, the focus sent back and the record left as it was.
bool EntradaRecebida::gravaDocumento(bool cnpj, bool avisarDevolvidos)
{
    MaskEdit* m = cnpj ? c_.MeCNPJ : c_.MeCPF;
    const QString campo = cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    // Compared with the mask's own blank text, so an untouched field counts as no document and not
    // as an invalid one.
    if (m->editText() == (cnpj ? AvisoDevolvidos::CnpjVazio : AvisoDevolvidos::CpfVazio)) {
        r_.setField(campo, QVariant());
        return true;
    }
    bool valido = false;
    try {
        valido = cnpj ? ValidaCNPJ(m->editText()) : ValidaCPF(m->editText());
    } catch (const std::invalid_argument&) {
        valido = false;   // a half-filled mask is no number
    }
    if (!valido) {
        Dialogs::messageDlg(campo + QStringLiteral(" inválido"), Dlg::Critical, Dlg::Ok);
        FocusHandlers::returnFocus(m);
        return false;
    }
    const QString doc = m->editText().trimmed();
    // Written before the warning, which therefore informs without stopping the entry.
    r_.setField(campo, doc);
    if (avisarDevolvidos)
        AvisoDevolvidos::avisar(tipo_.itens, QString(), cnpj ? QString() : doc, cnpj ? doc : QString());
    return true;
}

// Covers a document typed but not yet written when the form is confirmed. The CPF goes first and
// the loop stops at the first refusal, so a CPF may already be in the record when the CNPJ fails.
bool EntradaRecebida::documentosDeOK()
{
    for (const bool cnpj : {false, true}) {
        MaskEdit* m = cnpj ? c_.MeCNPJ : c_.MeCPF;
        const QString gravado = r_.field(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF")).asString().trimmed();
        const bool vazio = m->editText() == (cnpj ? AvisoDevolvidos::CnpjVazio : AvisoDevolvidos::CpfVazio);
        // A field equal to the record is skipped: blank against an empty column, otherwise by
        // trimmed text. This spares an old stored number, left untouched, from being validated
        // again.
        if (vazio ? gravado.isEmpty() : m->editText().trimmed() == gravado)
            continue;
        if (!gravaDocumento(cnpj, false))
            return false;
    }
    return true;
}

bool EntradaRecebida::excluir()
{
    // A closed cash register refuses the deletion before the user is asked to confirm.
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return false;
    }
    if (!ConfirmaExclusao()) {
        // After a "no", the focus rests on Cancel.
        c_.BuCancelar->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Pending edits are dropped first, so that the removal acts on the stored row and not on a
    // half-changed one.
    r_.cancel();
    r_.remove();
    return true;
}

void EntradaRecebida::abrirCadastro(Form* f, bool situacao)
{
    // Cleared before opening, because a code left from an earlier use would look like a new
    // choice.
    f->CodRetorno.clear();
    f->QuemChamou = QStringLiteral("FrCadSit");
    Forms::showModal(*f);
    // Empty after the modal form closes means that nothing was chosen; list, record and focus stay
    // as they are.
    if (f->CodRetorno.isEmpty())
        return;
    // The list is reloaded before the code is set, so the combo already has the entry when its
    // value arrives.
    if (situacao)
        listarSituacoes();
    else
        listarOrigens();
    // Outside editing the code is not written, though the list is still refreshed and the focus
    // still goes to the combo.
    if (r_.isEditing())
        r_.setField(situacao ? QStringLiteral("cod_sit") : QStringLiteral("COD_ORI"), f->CodRetorno);
    (situacao ? c_.DBLookupComboBox1 : c_.DBLookupComboBox2)->setFocus(Qt::OtherFocusReason);
}
