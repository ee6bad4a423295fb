/*
 * Picks a statement file, lists its transactions in CdArq and turns those rows into one request
 * for ImportacaoExtrato. Reading and importing are separate clicks: EscolheArquivo and
 * LerArquivoOFX fill the list, the totals and the account box, and BuImportarLancamentosClick
 * later builds its request from those same rows and widgets, not from the reader. The import
 * button is enabled only after a read that gave rows. Tag tells the caller how the form ended, so
 * FormShow resets it before anything else.
 */
#include "cashbook/UnImportaArquivo.h"

#include "base/Clock.h"
#include "base/DateCodec.h"
#include "base/Formats.h"
#include "base/db/WriteTransaction.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/ValueCombo.h"
#include "base/ui/CaixaTotal.h"
#include "cashbook/CamposCaixa.h"
#include "cashbook/ImportacaoExtrato.h"
#include "cashbook/MovimentosCaixa.h"
#include "cashbook/PXOFXReader.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "ui_UnImportaArquivo.h"

#include <QFileInfo>

namespace {

const QColor Azul(0, 0, 255);
const QColor Vermelho(255, 0, 0);

} // namespace

TFrImportaArquivo::TFrImportaArquivo(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrImportaArquivo>())
{
    ui_->setupUi(this);
    // The column order is a contract: LerArquivoOFX writes by index 0 to 5 and the import reads
    // indexes 1, 2 and 5, while the date and the totals go by name. Moving a column means changing
    // those indexes too.
    CdArq.addColumn(QStringLiteral("Data"), ColType::Date, QStringLiteral("Data"), 13, QStringLiteral("dd/mm/yyyy"));
    CdArq.addColumn(QStringLiteral("Historico"), ColType::String, QStringLiteral("Histórico"), 40);
    CdArq.addColumn(QStringLiteral("Documento"), ColType::String, QStringLiteral("Documento"), 14);
    CdArq.addColumn(QStringLiteral("Receita"), ColType::Money, QStringLiteral("Receita"), 13, QStringLiteral("R$ ,0.00"));
    CdArq.addColumn(QStringLiteral("Despesa"), ColType::Money, QStringLiteral("Despesa"), 13, QStringLiteral("R$ ,0.00"));
    CdArq.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 13,
                    QStringLiteral("R$ ,0.00;R$ -,0.00"));
    ui_->RzDBGrid1->setTable(&CdArq);
    CaixaTotal::pinta(ui_->EdTotalReceitas, Azul);
    CaixaTotal::pinta(ui_->EdTotalDespesas, Vermelho);
    CaixaTotal::pinta(ui_->RzDBEdSaldo, Azul);

    Application::onClick(ui_->BuImportarArquivo, this, &TFrImportaArquivo::BuImportarArquivoClick);
    Application::onClick(ui_->BuImportarLancamentos, this, &TFrImportaArquivo::BuImportarLancamentosClick);
    installConventions();
}

TFrImportaArquivo::~TFrImportaArquivo() = default;

void TFrImportaArquivo::FormShow()
{
    Tag = 0;
    limpaLista();
    ListaCaixas();
    ui_->EdNomeArquivo->clear();
    ui_->EdBanco->clear();
    ui_->EdConta->clear();
    ui_->BuImportarArquivo->setFocus();
}

// Empties list, grid, totals and button together, so they can't disagree. Each read starts here,
// which is why a file that fails to read leaves nothing to import. The bank and account boxes are
// left to the callers.
void TFrImportaArquivo::limpaLista()
{
    ui_->BuImportarLancamentos->setEnabled(false);
    CdArq.clear();
    ui_->RzDBGrid1->reload();
    mostraTotais();
}

void TFrImportaArquivo::mostraTotais()
{
    ui_->EdTotalReceitas->setText(Formats::money(TotalReceitas()));
    ui_->EdTotalDespesas->setText(Formats::money(TotalDespesas()));
    // Valor keeps its sign, so receipts of 100.00 and expenses of 130.00 give -30.00, painted red;
    // a balance of zero stays blue.
    const Currency saldo = TotalSaldo();
    ui_->RzDBEdSaldo->setText(MovimentosCaixa::textoSaldo(saldo));
    CaixaTotal::pinta(ui_->RzDBEdSaldo, saldo < Currency() ? Vermelho : Azul);
}

void TFrImportaArquivo::ListaCaixas()
{
    ValueCombo* cb = ui_->CbCaixa;
    cb->clear();
    Query q(CamposCaixa::SqlCaixas);
    q.open();
    for (; !q.eof(); q.next())
        cb->addValue(q.field(QStringLiteral("DESC_CAIXA")).asString(), q.field(QStringLiteral("COD_CAIXA")).asString());
    // No register is preselected: the import refuses to go on until one is chosen.
    cb->setCurrentIndex(-1);
}

void TFrImportaArquivo::SelecionaCaixaConta()
{
    // The old choice goes first, so a statement whose account belongs to no register doesn't
    // inherit the register of the file read before.
    ui_->CbCaixa->setCurrentIndex(-1);
    const int caixa = ImportacaoExtrato::caixaDaConta(ui_->EdConta->text());
    if (caixa > 0)
        ui_->CbCaixa->setValue(QString::number(caixa));
}

void TFrImportaArquivo::BuImportarArquivoClick()
{
    const QString caminho =
        Dialogs::openFile(QStringLiteral("Localizar Arquivo"), QString(),
                          QStringLiteral("Arquivo OFX (*.ofx *.OFX);;Arquivo OFC (*.ofc *.OFC)"));
    if (!caminho.isEmpty())
        EscolheArquivo(caminho);
}

void TFrImportaArquivo::EscolheArquivo(const QString& caminho)
{
    ui_->EdNomeArquivo->setText(caminho);
    // Upper case makes the test blind to case, and suffix() takes what follows the last point:
    // "extrato.03.Ofx" gives OFX.
    const QString ext = QFileInfo(caminho).suffix().toUpper();
    if (ext == QLatin1String("OFX") || ext == QLatin1String("OFC")) {
        LerArquivoOFX(caminho);
        return;
    }
    // no statement: nothing of an earlier file stays to be imported
    limpaLista();
    ui_->EdBanco->clear();
    ui_->EdConta->clear();
}

void TFrImportaArquivo::LerArquivoOFX(const QString& caminho)
{
    limpaLista();
    // The reader is also a child of the form; without this delete each file read would leave one
    // more alive until the form goes.
    delete leitor_;
    leitor_ = new TPXOFXReader(this);
    leitor_->OFXFile = caminho;
    const bool lido = leitor_->Process();
    // a reader that did not succeed has emptied its fields
    ui_->EdConta->setText(leitor_->AccountID);
    // Needs EdConta already filled, since the register is looked up by the text of that box.
    SelecionaCaixaConta();
    ui_->EdBanco->setText(leitor_->BankName);
    if (!lido) {
        Dialogs::showError(leitor_->Mensagem());
        return;
    }
    for (int i = 0; i < leitor_->Count(); ++i) {
        const TOFXItem& item = leitor_->Get(i);
        const int r = CdArq.appendRow();
        CdArq.setValue(r, 0, DateCodec::toDb(item.MovDate));
        CdArq.setValue(r, 1, item.Desc);
        CdArq.setValue(r, 2, item.Document);
        // The sign picks the column: -45.90 is listed as Despesa 45.90 with Valor -45.90, and
        // 45.90 as Receita 45.90. A value of zero goes to Receita.
        if (item.Value < Currency())
            CdArq.setValue(r, 4, QVariant::fromValue(-item.Value));
        else
            CdArq.setValue(r, 3, QVariant::fromValue(item.Value));
        CdArq.setValue(r, 5, QVariant::fromValue(item.Value));
    }
    ui_->RzDBGrid1->reload();
    mostraTotais();
    ui_->BuImportarLancamentos->setEnabled(!CdArq.isEmpty());
    if (CdArq.isEmpty())
        Dialogs::showMessage(QStringLiteral("O extrato não tem lançamentos."));
}

// All refusals come before the write and leave the form open with its list, so the user can
// correct the choice and click again.
void TFrImportaArquivo::BuImportarLancamentosClick()
{
    const QVariant escolhido = ui_->CbCaixa->value();
    if (!escolhido.isValid() || escolhido.toString().trimmed().isEmpty()) {
        Dialogs::showMessage(QStringLiteral("Informe o Caixa de Destino"));
        ui_->CbCaixa->setFocus();
        return;
    }
    if (CdArq.isEmpty())
        return;
    if (DM->CaixaFechado()) {
        MsgCaixaFechado();
        return;
    }

    ImportacaoExtrato::Pedido p;
    p.caixa = escolhido.toInt();
    p.usuario = CamposCaixa::usuario();
    p.agora = Clock::now();
    p.conta = ui_->EdConta->text().trimmed();
    p.contaVista = ImportacaoExtrato::contaGravada(p.caixa);
    // A statement without an account number, or with the one already stored, changes nothing. With
    // no number stored, the statement's is marked for writing without a question; with a different
    // one stored, the user decides below.
    p.gravarConta = !p.conta.isEmpty() && p.conta != p.contaVista;
    if (p.gravarConta && !p.contaVista.isEmpty()) {
        // another account's number is stored on this register: replacing it is the user's call
        const int r = Dialogs::messageDlg(
            QStringLiteral("O caixa/conta \"%1\" está ligado à conta %2. Trocar pela conta %3 deste extrato?\n\n"
                           "Sim: troca o número e importa. Não: importa sem trocar. Cancelar: não importa.")
                .arg(ui_->CbCaixa->currentText(), p.contaVista, p.conta),
            Dlg::Question, Dlg::Yes | Dlg::No | Dlg::Cancel);
        if (r != Dlg::Yes && r != Dlg::No)
            return;
        // No still imports, just without the new number; Cancel has left above, before any
        // transaction was begun.
        p.gravarConta = r == Dlg::Yes;
    }
    // An invalid date means none seen yet, so the first row sets both ends. Rows of 10/03, 05/03
    // and 20/03 end as 05/03 and 20/03, whatever their order in the file.
    QDate inicio, fim;
    for (int i = 0; i < CdArq.rowCount(); ++i) {
        ImportacaoExtrato::Lancamento l;
        l.data = CdArq.field(i, QStringLiteral("Data")).asDate();
        l.historico = CdArq.value(i, 1).toString();
        l.documento = CdArq.value(i, 2).toString();
        // The signed column is read, so a single amount tells receipt from expense.
        l.valor = Currency::fromVariant(CdArq.value(i, 5));
        if (!inicio.isValid() || l.data < inicio)
            inicio = l.data;
        if (!fim.isValid() || l.data > fim)
            fim = l.data;
        p.lancamentos.push_back(l);
    }

    ImportacaoExtrato::Resultado r;
    {
        // The inner block ends the transaction before the message about zero amounts; likewise the
        // rollback below comes before its message. No box waits for the user with the transaction
        // open.
        WriteTransaction t;
        // the day may have been closed while the question was on the screen
        if (DM->CaixaFechado()) {
            t.rollback();
            MsgCaixaFechado();
            return;
        }
        r = ImportacaoExtrato::importar(t, p);
        t.commit();
    }
    // Set only after the commit, so an import given up on the way leaves the former period as it
    // was.
    DataInicial = DateCodec::local(inicio);
    DataFinal = DateCodec::local(fim);
    if (r.zerados > 0)
        Dialogs::messageDlg(ImportacaoExtrato::MsgZerados(r.zerados), Dlg::Information);
    Tag = 1;
    close();
}
