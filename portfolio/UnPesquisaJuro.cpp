/*
 * Lists the cheques that match the filters and, for the search button, recomputes and stores their
 * charges before listing them again. BuLocalizarClick lists, passes the listed ids to
 * RecalcularJuros and repeats the list if that succeeds. A changed order or an edited cheque calls
 * ListarCheques alone, which shows the stored amounts without recomputing. The rows live in
 * pesquisa_ and are shared by grid, totals and report, so BuImprimirClick has to restore their
 * order after sorting them for the printed groups.
 */
#include "portfolio/UnPesquisaJuro.h"

#include "base/Mascaras.h"
#include "base/Progresso.h"
#include "base/db/DbError.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ProgressoQt.h"
#include "base/ui/ValueCombo.h"
#include "core/FormPesquisa.h"
#include "core/UnDm.h"
#include "portfolio/EditarCheque.h"
#include "portfolio/RecalculoJuro.h"
#include "portfolio/UnCheque.h"
#include "portfolio/UnPesquisaCheque.h"
#include "ui_UnPesquisaJuro.h"

#include <QPushButton>
#include <QSet>

using FiltroPesquisa::Filtro;

namespace {

const char* const Secao = "Pesquisa";
const char* const MascaraData = "99/99/9999";
const QString Titulo = QStringLiteral("Relação de Cheques");

// Not a statement by itself: ListarCheques appends RecalculoJuro::origem(), which must supply the
// FROM and the joins for the tables named here.
const char* const Selecao = "SELECT Cheque.*, SitCheque.DESC_SIT, Origem.DESC_ORI, Cliente.Nome AS NomeCliente";

const std::vector<FormPesquisa::ColunaGrade> Grade = {
    {.campo = "Nome", .titulo = "Titular", .largura = 190},
    {.campo = "Cheque", .largura = 65},
    {.campo = "DESC_SIT", .titulo = "Situação", .largura = 95},
    {.campo = "Emissao", .titulo = "Emissão", .largura = 85},
    {.campo = "Vencimento", .largura = 85},
    {.campo = "Valor", .largura = 85, .tipo = ColType::Money, .total = "EdValorTotal"},
    {.campo = "ValorJuro", .titulo = "Valor Juro", .largura = 85, .tipo = ColType::Money, .total = "EdTotalJuro"},
    {.campo = "ValorMulta", .titulo = "Valor Multa", .largura = 85, .tipo = ColType::Money, .total = "EdTotalMulta"},
    {.campo = "ValorTaxa", .titulo = "Valor Taxa", .largura = 85, .tipo = ColType::Money, .total = "EdTotalTaxa"},
    {.campo = "ValorFinal", .titulo = "Valor Final", .largura = 85, .tipo = ColType::Money,
     .total = "EdTotalValorFinal"},
    {.campo = "NomeCliente", .titulo = "Nome do Cliente", .largura = 170},
};

const QString MsgJurosNaoGravados = QStringLiteral("Não foi possível gravar os juros: %1\r\nNada foi gravado.");

const char* const FormatoValor = "#,0.00;-#,0.00";

// One position and width serve the detail column and its sums, so totals stand under their
// amounts. Each entry leaves a gap of one before the next: 35 + 18 = 53, and the next starts at
// 54. Widening one means moving those after it.
struct Dinheiro {
    const char* titulo;
    const char* campo;
    double x, largura;
};
// the five money columns of the report: detail, group footer and summary
const Dinheiro Valores[] = {
    {"Valor", "Valor", 35, 18},      {"Juro", "ValorJuro", 54, 15}, {"Multa", "ValorMulta", 70, 15},
    {"Taxa", "ValorTaxa", 86, 14},   {"Total", "ValorFinal", 101, 18},
};

// The money columns fill the space between the name, which ends at 34, and the branch, which
// starts at 121; the last of them ends at 101 + 18 = 119.
std::vector<FormPesquisa::ColunaRelatorio> colunasRelatorio()
{
    std::vector<FormPesquisa::ColunaRelatorio> c = {
        {.titulo = "Correntista", .campo = "Nome", .x = 0, .largura = 34, .quebra = true},
    };
    for (const Dinheiro& d : Valores)
        c.push_back({.titulo = QString::fromUtf8(d.titulo), .campo = QLatin1String(d.campo), .x = d.x,
                     .largura = d.largura, .formato = QLatin1String(FormatoValor), .direita = true});
    c.push_back({.titulo = "Agência", .campo = "Agencia", .x = 121, .largura = 15});
    c.push_back({.titulo = "Ban", .campo = "Banco", .x = 137, .largura = 7});
    c.push_back({.titulo = "Cheque", .campo = "Cheque", .x = 145, .largura = 12});
    c.push_back({.titulo = "Conta", .campo = "Conta", .x = 158, .largura = 19});
    c.push_back({.titulo = "Vencimento", .campo = "Vencimento", .x = 178, .largura = 0, .formato = "dd/mm/yyyy"});
    return c;
}

// Used for the group footer and for the summary; the band that receives the sums decides whether
// they cover one situation or the whole list.
void somas(report::Band& b, double topo)
{
    for (const Dinheiro& d : Valores)
        b.sum(QLatin1String(d.campo), d.x, d.largura).format(QLatin1String(FormatoValor)).top(topo).right();
}

} // namespace

std::vector<Filtro> TFrPesJuro::filtros()
{
    // the cheque search's, without the bank and the entry and change dates
    std::vector<Filtro> f = TFrPesCheque::filtros(true);
    // A date range is recognised by its first control, so naming the Ini field removes the whole
    // range. The remaining filters keep their order.
    std::erase_if(f, [](const Filtro& x) {
        return x.controle == QLatin1String("EdBanco") || x.controle == QLatin1String("MeDtLancamentoIni") ||
               x.controle == QLatin1String("MeDtAlteradoIni");
    });
    return f;
}

TFrPesJuro::TFrPesJuro(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrPesJuro>()), pesquisa_(new FormPesquisa(this, QLatin1String(Secao)))
{
    ui_->setupUi(this);
    ui_->MeCPF->setMask(Mascaras::Cpf);
    ui_->MeCNPJ->setMask(Mascaras::Cnpj);
    for (MaskEdit* d : {ui_->MeDtEmiINI, ui_->MeDtEmiFIM, ui_->MeDtVenctoINI, ui_->MeDtVenctoFIM,
                        ui_->MeDtProxCobranIni, ui_->MeDtProxCobranFIM})
        d->setMask(QLatin1String(MascaraData));
    // Set before currentIndexChanged is connected further down, so that choosing the initial order
    // starts no search.
    ui_->CbOrdem->setCurrentIndex(0);

    FormPesquisa& p = *pesquisa_;
    // Registered once; condicoes() then works from these filters both for the list and for the
    // recompute.
    p.setFiltros(filtros());
    p.addGrid(ui_->RzDBGrid2, Grade, FormPesquisa::Ordenacao::Simples);
    p.addTotal(ui_->EdRegistros);
    p.setBotoesResultado({ui_->BuEditar, ui_->BuImprimir, ui_->BuExcel});
    p.fechar();
    installConventions();

    Application::onClick(ui_->BuLocalizar, this, &TFrPesJuro::BuLocalizarClick);
    Application::onClick(ui_->BuEditar, this, &TFrPesJuro::BuEditarClick);
    Application::onClick(ui_->BuImprimir, this, &TFrPesJuro::BuImprimirClick);
    Application::onClick(ui_->BuExcel, this, &TFrPesJuro::BuExcelClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { reject(); });
    // Connected to ListarCheques and not to BuLocalizarClick: a new order needs another query but
    // no recompute.
    Application::connectGuarded(ui_->CbOrdem, &QComboBox::currentIndexChanged, this, &TFrPesJuro::ListarCheques);
    Application::connectGuarded(pesquisa_, &FormPesquisa::duploClique, this, &TFrPesJuro::BuEditarClick);
}

TFrPesJuro::~TFrPesJuro() = default;

MemTable& TFrPesJuro::CdListaCheques()
{
    return pesquisa_->lista();
}

void TFrPesJuro::FormShow()
{
    FormPesquisa& p = *pesquisa_;
    p.preencherSituacoes(ui_->CbSituacao);
    p.preencherOrigens(ui_->CbOrigem);
    p.preencherClientes(ui_->CbCliente);
    p.fechar();
    ui_->LbProgresso->clear();
    ui_->EdTitular->clear();
    ui_->MeCPF->setEditText(QString());
    ui_->MeCNPJ->setEditText(QString());
    for (QLineEdit* e : {ui_->EdnumChq, ui_->EdConta, ui_->EdAgencia, ui_->EdDestino, ui_->EdObs})
        e->clear();
    ui_->EdTitular->setFocus();
}

void TFrPesJuro::FormClose()
{
    pesquisa_->limparOrdenacao();
    pesquisa_->fechar();
}

void TFrPesJuro::BuLocalizarClick()
{
    ListarCheques();
    // Without an open list there are no ids to recompute.
    if (!pesquisa_->aberta())
        return;
    ProgressoQt progresso(nullptr, ui_->LbProgresso);
    // After an error or a cancel the first list stays on screen, and it still matches the database
    // because nothing was stored.
    if (RecalcularJuros(progresso))
        ListarCheques();
    ui_->LbProgresso->clear();
}

void TFrPesJuro::ListarCheques()
{
    pesquisa_->limparOrdenacao();
    pesquisa_->fechar();
    QrListaCheque.close();
    const FiltroPesquisa::Condicoes c = pesquisa_->condicoes(Titulo);
    // Conditions, order and parameters are built anew each time, so the list follows what the
    // controls hold now, also after an edit or a changed order.
    QString sql = QLatin1String(Selecao) + RecalculoJuro::origem();
    if (!c.vazio())
        sql += QStringLiteral(" WHERE ") + c.where();
    // Index 1 puts the latest due date first and then sorts by name; any other index, including -1
    // for no selection, sorts by name first.
    sql += ui_->CbOrdem->currentIndex() == 1 ? QStringLiteral(" ORDER BY Cheque.Vencimento DESC, Cheque.Nome")
                                             : QStringLiteral(" ORDER BY Cheque.Nome, Cheque.Vencimento DESC");
    QrListaCheque.setSql(sql);
    // The set of parameters varies with the filters in use; clearing keeps a name from the
    // previous search from remaining beside the new ones.
    QrListaCheque.clearParams();
    for (const auto& [nome, valor] : c.parametros)
        QrListaCheque.setParam(nome, valor);
    legenda_ = c.legenda;
    if (pesquisa_->listar(QrListaCheque) > 0)
        ppReport1().setDocumentName(legenda_);
    pesquisa_->lembrarCombos({ui_->CbOrigem, ui_->CbSituacao});
}

bool TFrPesJuro::RecalcularJuros(Progresso& progresso)
{
    // Reset before any exit, so gravados() gives 0 after a failed or cancelled run and not the
    // count of an earlier one.
    gravados_ = 0;
    if (!pesquisa_->aberta())
        return false;
    const MemTable& lista = CdListaCheques();
    // The ids on screen go to recalcular beside the conditions, which are read again from the
    // controls here.
    QSet<qint64> listados;
    const int col = lista.columnIndex(QStringLiteral("id"));
    for (int r = 0; r < lista.rowCount(); ++r)
        listados.insert(lista.value(r, col).toLongLong());
    // the switch of the cheque form, created unseen on first use
    const auto* cheque = qobject_cast<TFrCheque*>(Forms::get(QStringLiteral("TFrCheque")));
    // If the cheque form cannot be obtained, the cast gives null and the switch counts as on.
    const bool cobranca = !cheque || cheque->juroVisivel();
    const FiltroPesquisa::Condicoes c = pesquisa_->condicoes(Titulo);
    // Three outcomes are kept apart: an exception is an error, an empty optional a cancel, and a
    // number, even 0, a success.
    std::optional<int> gravados;
    try {
        gravados = RecalculoJuro::recalcular(c, listados, cobranca, progresso, &DM->ADOConnection1);
    } catch (const DbError& e) {
        // The progress is ended before the message opens, so it does not stay active behind the
        // dialog.
        progresso.fim();
        // another installation holding the write lock comes here too, with its own text
        Dialogs::showError(MsgJurosNaoGravados.arg(e.message()));
        return false;
    }
    // A cancel returns without a message. A run that wrote 0 rows passes this test, returns true
    // and makes BuLocalizarClick list again.
    if (!gravados)
        return false;
    gravados_ = *gravados;
    return true;
}

void TFrPesJuro::BuEditarClick()
{
    // 0 means there is nothing to refresh; any other value is the cheque's id, used to find its
    // row in the new list. The charges are not recomputed here.
    const int id = editarChequeDaLista(*pesquisa_);
    if (id == 0)
        return;
    ListarCheques();
    pesquisa_->posicionar(QStringLiteral("id"), id);
}

void TFrPesJuro::BuImprimirClick()
{
    if (!pesquisa_->aberta() || CdListaCheques().rowCount() == 0)
        return;
    MemTable& l = CdListaCheques();
    // The sort moves the rows, so the current one is remembered by id and not by position.
    const QVariant atual = pesquisa_->valorAtual(QStringLiteral("id"));
    // The whole table is kept because the order came from the SQL statement and is not stored in
    // the rows.
    const MemTable antes = l;
    // The report groups by DESC_SIT, so rows of one situation must be adjacent: an order of A, B,
    // A would otherwise break A into two groups. Within a group the rows go by due date and then
    // by cheque number.
    l.sort({{l.columnIndex(QStringLiteral("DESC_SIT"))},
            {l.columnIndex(QStringLiteral("Vencimento"))},
            {l.columnIndex(QStringLiteral("Cheque"))}});
    pesquisa_->imprimir(ppReport1());
    // the sort is dropped: the list as it was listed
    l = antes;
    // The restored rows are displayed first; only then can the former current row be selected
    // among them.
    pesquisa_->exibir();
    pesquisa_->posicionar(QStringLiteral("id"), atual);
}

void TFrPesJuro::BuExcelClick()
{
    pesquisa_->excel();
}

report::Report& TFrPesJuro::ppReport1()
{
    if (!relatorio_)
        montarRelatorio();
    return *relatorio_;
}

void TFrPesJuro::montarRelatorio()
{
    // The caption callback reads legenda_ when it is called, so the report built for the first
    // search also shows the captions of later ones.
    relatorio_ = pesquisa_->novoRelatorio(Titulo,
                                          [this](const report::PrintContext&) { return legenda_; },
                                          colunasRelatorio());
    report::Report& r = *relatorio_;
    report::Group& g = r.addGroup(QStringLiteral("DESC_SIT"));
    g.header().text(QStringLiteral("Situação"), 0, 18).bold();
    g.header().field(QStringLiteral("DESC_SIT"), 19, 100).bold();
    somas(g.footer(), 0);
    g.footer().line().dotted();
    // The summary has two lines: the count at 2 and the grand totals at 7, where the label and
    // somas must use the same height.
    report::Band& s = r.summary();
    s.text(QStringLiteral("Número de Cheques"), 0, 45).top(2).bold();
    s.count(46, 15).format(QStringLiteral("#,0;-#,0")).top(2);
    s.text(QStringLiteral("Total"), 0, 30).top(7).bold();
    somas(s, 7);
}
