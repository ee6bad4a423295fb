/*
 * Builds the custody remittance file for the cheques of one deposit. FormShow offers the bank
 * agreements, restores the one used last and loads the cheques into CdCheques_, which feeds the
 * grid, the totals and the file alike. The generate button remembers the chosen agreement, saves
 * the edits as an agreement and then writes the file, in that order, because GerarArquivo relies
 * on the number checks made while saving. DataDeposito and COD_SIT_DESTINO select the cheques and
 * must be set before the form is shown.
 */
#include "portfolio/UnRemessaCustodia.h"

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/Formats.h"
#include "base/db/Query.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/CaixaTotal.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "portfolio/ArquivoRemessa.h"
#include "portfolio/Convenios.h"
#include "portfolio/EditarCheque.h"
#include "ui_UnRemessaCustodia.h"

#include <QCollator>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <optional>

namespace {

// Section and key of the setting that holds the code of the last agreement; FormShow reads it and
// the generate button writes it.
const QString Secao = QStringLiteral("REMESSA");
const QString Chave = QStringLiteral("CODIGO");

// Gives the table its columns. The hidden ones still matter: ID_CHEQUE finds a row again after a
// reload, and CPF_CNPJ goes into the file.
void defineColunas(MemTable& t)
{
    struct C {
        const char* nome;
        ColType tipo;
        const char* titulo;
        int largura;
        bool visivel;
    };
    const C cols[] = {
        {"Banco", ColType::String, "Ban", 5, true},
        {"Agencia", ColType::String, "Ag", 6, true},
        {"Conta", ColType::String, "Conta", 11, true},
        {"Cheque", ColType::String, "Cheque", 8, true},
        {"Valor", ColType::Money, "Valor", 14, true},
        {"Vencimento", ColType::Date, "Vencimento", 12, true},
        {"FComp", ColType::String, "Comp", 6, true},
        {"FTipificacao", ColType::String, "Tipo", 5, true},
        {"FDvBcoAg", ColType::String, "AgDV", 6, true},
        {"FDvCCT", ColType::String, "CCDV", 6, true},
        {"FDvCMC7", ColType::String, "ChDV", 6, true},
        {"Nome", ColType::String, "Nome", 30, true},
        {"FCMC7", ColType::String, "", 0, false},
        {"ID_CHEQUE", ColType::Integer, "", 0, false},
        {"CPF_CNPJ", ColType::String, "", 0, false},
        {"FSerie", ColType::String, "", 0, false},
    };
    // Starting from no columns lets the function run again on the same table without doubling
    // them.
    t.clearColumns();
    for (const C& c : cols) {
        MemColumn m;
        m.name = QString::fromLatin1(c.nome);
        m.type = c.tipo;
        m.title = QString::fromUtf8(c.titulo);
        m.width = c.largura;
        m.visible = c.visivel;
        t.addColumn(m);
    }
}

// an edit of an INTEGER column: empty is NULL; at most 18 digits (a 64-bit integer)
bool numeroDoEdit(const QString& texto, std::optional<qint64>& n)
{
    // Reset first, so the caller never keeps an old number when the text is empty or refused.
    n.reset();
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return true;
    // The largest 18-digit number, 999999999999999999, is below the 64-bit limit of about 9.22e18,
    // so a text that passes cannot overflow. Leading zeros count as digits here.
    if (t.size() > 18)
        return false;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < 0)
        return false;
    // The conversion above also takes a sign: "+5" becomes 5 and passes the test for negatives,
    // but its plus is refused here. The comparison with '9' shuts out digits of other scripts.
    for (QChar ch : t)
        if (!ch.isDigit() || ch.unicode() > '9')
            return false;
    n = v;
    return true;
}

} // namespace

TFrRemessaCustodia::TFrRemessaCustodia(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrRemessaCustodia>())
{
    ui_->setupUi(this);
    // The columns must exist before the grid takes the table. The grid works on the address of
    // CdCheques_, so the table has to live as long as the grid uses it.
    defineColunas(CdCheques_);
    ui_->GrCheques->setTable(&CdCheques_);
    // a click on a column title sorts the list; no order is chosen at first
    ui_->GrCheques->setSortingEnabled(true);
    ui_->GrCheques->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    CaixaTotal::estilo(ui_->EdNCheques);
    CaixaTotal::estilo(ui_->EdValorTotal);
    // agency and account are INTEGER columns: digits only, also when pasted
    const QRegularExpression digitos(QStringLiteral("[0-9]*"));
    ui_->EdAgencia->setValidator(new QRegularExpressionValidator(digitos, ui_->EdAgencia));
    ui_->EdConta->setValidator(new QRegularExpressionValidator(digitos, ui_->EdConta));
    installConventions();

    // The agreement's data follow the combo when it loses focus, not at each change of its value.
    focusHandlers().onExit(ui_->CbBanco, [this] { CarregarConvenio(); });
    Application::onClick(ui_->BuGerarRemessa, this, &TFrRemessaCustodia::BuGerarRemessaClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { close(); });
    Application::connectGuarded(ui_->GrCheques, &QAbstractItemView::doubleClicked, this, &TFrRemessaCustodia::GrChequesDblClick);
}

TFrRemessaCustodia::~TFrRemessaCustodia() = default;

void TFrRemessaCustodia::FormShow()
{
    LimparConvenio();
    // The combo must be filled before the remembered code is set, as the code can only select an
    // item that is there.
    ListaConvenios();
    const QString codigo = DM->ArqIni.readString(Secao, Chave).trimmed();
    if (!codigo.isEmpty()) {
        ui_->CbBanco->setValue(codigo);
        CarregarConvenio();
    }
    ListarCheques();
}

void TFrRemessaCustodia::LimparConvenio()
{
    // The bank edit is not among these; in this form's code it is written by CarregarConvenio
    // alone.
    for (QLineEdit* e : {ui_->EdAgencia, ui_->EdAgenciaDV, ui_->EdConta, ui_->EdContaDV, ui_->EdNome})
        e->clear();
}

// Refills the combo with one line per agreement and its code as the value. Number and check digit
// are joined without a separator: account 123 with digit 9 reads "Conta:1239". The combo is left
// with nothing selected, so a caller that needs an agreement must set it afterwards.
void TFrRemessaCustodia::ListaConvenios()
{
    Query q = Convenios::todos();
    struct Item {
        QString texto;
        QString codigo;
    };
    std::vector<Item> itens;
    for (; !q.eof(); q.next()) {
        auto f = [&](const char* n) { return q.field(QString::fromLatin1(n)).asString().trimmed(); };
        itens.push_back({f("NOME") + QStringLiteral(" / Conta:") + f("CONTA") + f("CONTADV") +
                             QStringLiteral(" / Agência:") + f("AGENCIA") + f("AGENCIADV"),
                         f("COD_CON")});
    }
    // Sorting follows the Brazilian locale and ignores case, which a plain comparison of the
    // strings would not do for accented names; lines that compare equal keep the order of the
    // query.
    QCollator ordem(Formats::br());
    ordem.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(itens.begin(), itens.end(),
                     [&](const Item& a, const Item& b) { return ordem.compare(a.texto, b.texto) < 0; });
    ui_->CbBanco->clear();
    for (const Item& i : itens)
        ui_->CbBanco->addValue(i.texto, i.codigo);
    ui_->CbBanco->setCurrentIndex(-1);
}

// Copies the chosen agreement into the edits. With nothing chosen, or a code that is no longer in
// the table, the edits keep what they have, so data typed by hand are not lost.
void TFrRemessaCustodia::CarregarConvenio()
{
    const QVariant v = ui_->CbBanco->value();
    if (!v.isValid() || v.toString().isEmpty())
        return;
    const Query q = Convenios::ler(v.toString().toLongLong());
    if (q.isEmpty())
        return;
    auto f = [&](const char* n) { return q.field(QString::fromLatin1(n)).asString().trimmed(); };
    ui_->EdBanco->setText(f("COD_BAN"));
    ui_->EdConta->setText(f("CONTA"));
    ui_->EdContaDV->setText(f("CONTADV"));
    ui_->EdAgencia->setText(f("AGENCIA"));
    ui_->EdAgenciaDV->setText(f("AGENCIADV"));
    ui_->EdNome->setText(f("NOME"));
}

// Checks agency and account and saves the agreement. An empty edit is valid and is saved as no
// number. When both are empty nothing is saved, yet the result is true and the generation goes on.
bool TFrRemessaCustodia::GravarConvenio()
{
    std::optional<qint64> agencia, conta;
    if (!numeroDoEdit(ui_->EdAgencia->text(), agencia)) {
        Dialogs::message(QStringLiteral("Remessa"), QStringLiteral("A agência deve ter só dígitos."), Dlg::Warning);
        ui_->EdAgencia->setFocus();
        return false;
    }
    if (!numeroDoEdit(ui_->EdConta->text(), conta)) {
        Dialogs::message(QStringLiteral("Remessa"),
                         QStringLiteral("A conta deve ter só dígitos, no máximo 18."), Dlg::Warning);
        ui_->EdConta->setFocus();
        return false;
    }
    if (!agencia && !conta)
        return true;
    const qint64 codigo = Convenios::gravar({ui_->EdBanco->text(), agencia, conta, ui_->EdAgenciaDV->text(),
                                             ui_->EdContaDV->text(), ui_->EdNome->text().trimmed()});
    // The saved data may change an agreement's text or add a new one, so the list is rebuilt; that
    // clears the selection, and the returned code selects the agreement again.
    ListaConvenios();
    ui_->CbBanco->setValue(QString::number(codigo));
    return true;
}

// Loads the deposit's cheques into CdCheques_, replacing what was there. Grid and totals are
// refreshed on both ways out, so an empty deposit shows an empty list and its totals before the
// message appears.
void TFrRemessaCustodia::ListarCheques()
{
    CdCheques_.clear();
    Query q = Convenios::chequesDoDeposito(DataDeposito, COD_SIT_DESTINO);
    if (q.isEmpty()) {
        ui_->GrCheques->reload();
        mostrarTotais();
        MsgNaoEncontrou();
        return;
    }
    // Trims first and then keeps the leftmost characters, so outer blanks do not use up the width:
    // "  12345 " at width 4 gives "1234".
    auto texto = [&](const char* n, int largura) {
        return q.field(QString::fromLatin1(n)).asString().trimmed().left(largura);
    };
    // Keeps a null apart from an empty text, since CampoCpfCnpj chooses between CPF and CNPJ from
    // these two values.
    auto opcional = [&](const char* n) -> std::optional<QString> {
        const Field f = q.field(QString::fromLatin1(n));
        return f.isNull() ? std::nullopt : std::optional<QString>(f.asString());
    };
    for (; !q.eof(); q.next()) {
        const int r = CdCheques_.appendRow();
        CdCheques_.setValue(r, QStringLiteral("ID_CHEQUE"), q.field(QStringLiteral("id")).asLargeInt());
        CdCheques_.setValue(r, QStringLiteral("Banco"), texto("Banco", 3));
        CdCheques_.setValue(r, QStringLiteral("Agencia"), texto("Agencia", 4));
        CdCheques_.setValue(r, QStringLiteral("Conta"), texto("Conta", 20));
        CdCheques_.setValue(r, QStringLiteral("Cheque"), texto("Cheque", 6));
        CdCheques_.setValue(r, QStringLiteral("FComp"), texto("FComp", 3));
        CdCheques_.setValue(r, QStringLiteral("FTipificacao"), texto("FTipificacao", 1));
        CdCheques_.setValue(r, QStringLiteral("FDvBcoAg"), texto("FDvBcoAg", 1));
        CdCheques_.setValue(r, QStringLiteral("FDvCCT"), texto("FDvCCT", 1));
        CdCheques_.setValue(r, QStringLiteral("FDvCMC7"), texto("FDvCMC7", 1));
        CdCheques_.setValue(r, QStringLiteral("FCMC7"), texto("FCMC7", 50));
        CdCheques_.setValue(r, QStringLiteral("Nome"), texto("Nome", 50));
        CdCheques_.setValue(r, QStringLiteral("Valor"), QVariant::fromValue(q.field(QStringLiteral("Valor")).asCurrency()));
        const Field venc = q.field(QStringLiteral("Vencimento"));
        // A cheque without a due date stays empty in the table; GerarArquivo turns that into an
        // invalid date.
        CdCheques_.setValue(r, QStringLiteral("Vencimento"), venc.isNull() ? QVariant() : QVariant(venc.asDate()));
        CdCheques_.setValue(r, QStringLiteral("CPF_CNPJ"),
                            ArquivoRemessa::CampoCpfCnpj(opcional("CPF"), opcional("CNPJ")));
        CdCheques_.setValue(r, QStringLiteral("FSerie"), QStringLiteral("000"));
    }
    ui_->GrCheques->reload();
    mostrarTotais();
}

void TFrRemessaCustodia::mostrarTotais()
{
    ui_->EdNCheques->setText(QString::number(CdCheques_.count()));
    ui_->EdValorTotal->setText(Formats::money(CdCheques_.sum(QStringLiteral("Valor"))));
}

// Opens the cheque of the current row for editing and, if it was changed, reloads the whole list,
// because the edit may alter the totals or take the cheque out of the deposit.
void TFrRemessaCustodia::GrChequesDblClick()
{
    const int linha = ui_->GrCheques->currentRecord();
    if (linha < 0)
        return;
    // Taken before ListarCheques, which clears the table and with it this row number's meaning.
    const QVariant id = CdCheques_.value(linha, QStringLiteral("ID_CHEQUE"));
    if (!editarChequeDeposito(id.toInt()))
        return;
    ListarCheques();
    const int achou = CdCheques_.locate(QStringLiteral("ID_CHEQUE"), id);
    // When the cheque has left the deposit it is not found, and no row is selected here.
    if (achou >= 0)
        ui_->GrCheques->setCurrentRecord(achou);
}

void TFrRemessaCustodia::BuGerarRemessaClick()
{
    // Stops only when account and name are both empty; one of them is enough to go on to the
    // checks that follow.
    if (ui_->EdConta->text().isEmpty() && ui_->EdNome->text().isEmpty()) {
        Dialogs::message(QStringLiteral("Remessa"), QStringLiteral("Informe o Número da Agênica, Conta e Nome do Cliente"),
                         Dlg::Warning);
        ui_->EdConta->setFocus();
        return;
    }
    const QVariant escolhido = ui_->CbBanco->value();
    // With no agreement chosen an empty text is stored, so the next showing restores none. The
    // choice is stored even when the save below refuses a number.
    DM->ArqIni.writeString(Secao, Chave, escolhido.isValid() ? escolhido.toString() : QString());
    if (!GravarConvenio())
        return;
    GerarArquivo();
}

// Collects the agreement from the edits and the cheques from the table, has the content built, and
// writes it to the program's folder. Problems found while building are shown and nothing is
// written; a failed write shows its own error.
void TFrRemessaCustodia::GerarArquivo()
{
    ArquivoRemessa::Convenio conv;
    conv.banco = ui_->EdBanco->text().trimmed();
    // The result can be ignored: GravarConvenio has checked this same text in the same click, and
    // an empty edit leaves the agency without a value.
    numeroDoEdit(ui_->EdAgencia->text(), conv.agencia);
    conv.agenciaDv = ui_->EdAgenciaDV->text();
    numeroDoEdit(ui_->EdConta->text(), conv.conta);
    conv.contaDv = ui_->EdContaDV->text();
    conv.nome = ui_->EdNome->text();

    QList<ArquivoRemessa::ChequeRemessa> cheques;
    cheques.reserve(CdCheques_.rowCount());
    for (int r = 0; r < CdCheques_.rowCount(); ++r) {
        auto s = [&](const char* n) { return CdCheques_.value(r, QString::fromLatin1(n)).toString(); };
        ArquivoRemessa::ChequeRemessa c;
        c.idCheque = CdCheques_.value(r, QStringLiteral("ID_CHEQUE")).toLongLong();
        c.banco = s("Banco");
        c.agencia = s("Agencia");
        c.conta = s("Conta");
        c.cheque = s("Cheque");
        c.valor = Currency::fromVariant(CdCheques_.value(r, QStringLiteral("Valor")));
        const QVariant venc = CdCheques_.value(r, QStringLiteral("Vencimento"));
        c.vencimento = venc.isNull() ? QDate() : venc.toDateTime().date();
        c.fComp = s("FComp");
        c.fTipificacao = s("FTipificacao");
        c.cpf = s("CPF_CNPJ");   // already the chosen CPF or CNPJ
        cheques.push_back(c);
    }
    // Read once and used for both the content and the writing, so the two cannot get different
    // days around midnight.
    const QDate hoje = Clock::today();
    const ArquivoRemessa::Resultado r = ArquivoRemessa::GerarArquivo(conv, cheques, hoje);
    if (!r.ok()) {
        Dialogs::message(QStringLiteral("Remessa"), r.textoProblemas(), Dlg::Warning);
        return;
    }
    const ArquivoRemessa::Gravacao g = ArquivoRemessa::GravarArquivo(AppPaths::programFolder(), conv.banco, hoje, r.arquivo);
    if (!g.ok) {
        Dialogs::message(QStringLiteral("Remessa"), g.erro, Dlg::Warning);
        return;
    }
    Dialogs::message(QStringLiteral("Arquivo de Custódia"), QStringLiteral("Terminou"), Dlg::Information);
}
