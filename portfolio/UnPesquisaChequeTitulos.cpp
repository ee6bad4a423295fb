/*
 * Runs one search over two tables and shows cheques and titles in a single grid. montar turns the
 * filled-in controls into a UNION ALL statement with its parameters and caption;
 * ListarChequesTitulos runs it, and pesquisa_ then holds the rows that editing, printing and the
 * export work on. The Colunas table drives both the select lists and the translation of a cheque
 * filter into its title column, so the two halves stay aligned. The Tela value of a row, 'C' or
 * 'T', decides later which editor opens it.
 */
#include "portfolio/UnPesquisaChequeTitulos.h"

#include "base/Clock.h"
#include "base/Mascaras.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/MaskEdit.h"
#include "base/ui/ValueCombo.h"
#include "core/FormPesquisa.h"
#include "portfolio/EditarCheque.h"
#include "portfolio/EditarTitulo.h"
#include "portfolio/RelacaoCheques.h"
#include "portfolio/UnPesquisaCheque.h"
#include "ui_UnPesquisaChequeTitulos.h"

#include <QPushButton>
#include <algorithm>

using FiltroPesquisa::Filtro;

namespace {

const char* const Secao = "Pesquisa";

// The list's columns in order, as each half gives them (null: the same
// column of its own table).
struct Coluna {
    const char* nome;
    const char* cheque;
    const char* titulo;
};
// UNION ALL pairs columns by position, so both halves must be generated from this one list. The
// text "NULL" and a null pointer differ: the first selects an SQL NULL because the table lacks the
// column, the second means the column has the same name in that half's own table.
const Coluna Colunas[] = {
    {"Tela", "'C'", "'T'"},
    {"id", "Cheque.id", "TITULO.ID_TIT"},
    {"cod_cli", "Cheque.cod_cli", "TITULO.COD_CLI"},
    {"Banco", "Cheque.Banco", "NULL"},
    {"Agencia", "Cheque.Agencia", "NULL"},
    {"Conta", "Cheque.Conta", "NULL"},
    {"Cheque", "Cheque.Cheque", "TITULO.NUM_TIT"},
    {"Emissao", nullptr, nullptr},
    {"Vencimento", nullptr, nullptr},
    {"Valor", nullptr, nullptr},
    {"Nome", nullptr, nullptr},
    {"Destino", nullptr, nullptr},
    {"cod_sit", nullptr, nullptr},
    {"CPF", nullptr, nullptr},
    {"CNPJ", nullptr, nullptr},
    {"COD_ORI", nullptr, nullptr},
    {"DataDeposito", nullptr, nullptr},
    {"Observacao", nullptr, nullptr},
    {"Contrato", nullptr, nullptr},
    {"ProximaCobranca", nullptr, nullptr},
    {"DT_CADASTRO", nullptr, nullptr},
    {"DT_ALTERACAO", nullptr, nullptr},
    {"COD_USU", nullptr, nullptr},
    {"DESC_SIT", "SitCheque.DESC_SIT", "SitCheque.DESC_SIT"},
    {"DESC_ORI", "Origem.DESC_ORI", "Origem.DESC_ORI"},
    {"NomeCliente", "Cliente.Nome", "Cliente.Nome"},
};

// The entry {"Emissao", nullptr, nullptr} gives Cheque.Emissao for one half and TITULO.Emissao for
// the other, while "Cheque" gives Cheque.Cheque and TITULO.NUM_TIT.
QString expressao(const Coluna& c, bool titulo)
{
    const char* e = titulo ? c.titulo : c.cheque;
    return e ? QLatin1String(e) : (titulo ? QStringLiteral("TITULO.") : QStringLiteral("Cheque.")) + QLatin1String(c.nome);
}

// The title column of a cheque column; empty where titles have none.
QString colunaTitulo(const QString& colunaCheque)
{
    // Compared without case because SQL names ignore it and a filter may spell a column
    // differently from the table above.
    for (const Coluna& c : Colunas)
        if (expressao(c, false).compare(colunaCheque, Qt::CaseInsensitive) == 0) {
            const QString t = expressao(c, true);
            // NULL can be selected but not searched: a comparison with it is never true and would
            // empty the title half. An empty result makes montar leave the condition out instead.
            return t == QLatin1String("NULL") ? QString() : t;
        }
    // A column absent from Colunas ends here too, so a filter narrows the titles only if its
    // column is listed there.
    return QString();
}

// The inner join drops a row whose situation code is not in SitCheque; the left joins keep rows
// without an origin or client and leave those names null.
QString selecao(bool titulo)
{
    QStringList campos;
    for (const Coluna& c : Colunas)
        campos << expressao(c, titulo) + QStringLiteral(" AS ") + QLatin1String(c.nome);
    const QString tabela = titulo ? QStringLiteral("TITULO") : QStringLiteral("Cheque");
    return QStringLiteral("SELECT %1 FROM %2 INNER JOIN SitCheque ON SitCheque.COD_SIT = %2.cod_sit "
                          "LEFT JOIN Origem ON Origem.COD_ORI = %2.COD_ORI "
                          "LEFT JOIN Cliente ON Cliente.cod_cli = %2.cod_cli")
        .arg(campos.join(QStringLiteral(", ")), tabela);
}

// Applied to each half before they are joined, since a WHERE belongs to its own SELECT and not to
// the union.
QString comCondicoes(const QString& select, const FiltroPesquisa::Condicoes& c)
{
    return c.vazio() ? select : select + QStringLiteral(" WHERE ") + c.where();
}

// Each campo must be a name from Colunas. Columns such as id and cod_cli are selected but not
// shown; BuEditarClick still reads them from the current row.
const std::vector<FormPesquisa::ColunaGrade> Grade = {
    {.campo = "Tela", .titulo = "T", .largura = 28},
    {.campo = "Nome", .titulo = "Titular", .largura = 190},
    {.campo = "Banco", .titulo = "Ban", .largura = 45},
    {.campo = "Conta", .largura = 90},
    {.campo = "Cheque", .titulo = "Número", .largura = 70},
    {.campo = "Valor", .largura = 85, .tipo = ColType::Money, .total = "EdValorTotal"},
    {.campo = "Vencimento", .largura = 85},
    {.campo = "Emissao", .titulo = "Emissão", .largura = 85},
    {.campo = "Destino", .largura = 120},
    {.campo = "DESC_SIT", .titulo = "Situação", .largura = 95},
    {.campo = "NomeCliente", .titulo = "Nome do Cliente", .largura = 170},
    {.campo = "Observacao", .titulo = "Observação", .largura = 150},
    {.campo = "DT_CADASTRO", .titulo = "Cadastro", .largura = 130},
    {.campo = "DT_ALTERACAO", .titulo = "Alteração", .largura = 130},
};

} // namespace

// Derived from the cheque search, so a filter added there arrives here as well, with its title
// column looked up in Colunas.
std::vector<TFrPesChequeTitulos::Definicao> TFrPesChequeTitulos::definicoes(bool proximaCobranca)
{
    // the cheque search's filters but the bank, each with its column on the titles
    std::vector<Definicao> d;
    for (const Filtro& f : TFrPesCheque::filtros(proximaCobranca))
        if (f.controle != QLatin1String("EdBanco"))
            d.push_back({f, colunaTitulo(f.coluna)});
    return d;
}

// Reads the controls through leitor and takes the day as an argument, so it needs no open form.
TFrPesChequeTitulos::Consulta TFrPesChequeTitulos::montar(const FiltroPesquisa::Leitor& leitor,
                                                         bool proximaCobranca, const QDate& hoje)
{
    std::vector<Filtro> cheques, titulos;
    for (const Definicao& d : definicoes(proximaCobranca)) {
        cheques.push_back(d.filtro);
        // A filter without a title column restricts one half only: a search by branch
        // (Cheque.Agencia) narrows the cheques, while the titles still come through.
        if (!d.colunaTitulo.isEmpty()) {
            titulos.push_back(d.filtro);
            // Only the column of the copy changes. The control stays the same, so both halves read
            // the same input and can produce the same parameter name.
            titulos.back().coluna = d.colunaTitulo;
        }
    }
    const FiltroPesquisa::Condicoes c = FiltroPesquisa::montar(cheques, leitor, QStringLiteral("Relação de Cheques"), hoje);
    const FiltroPesquisa::Condicoes t = FiltroPesquisa::montar(titulos, leitor, QString(), hoje);
    // The ORDER BY stands after the second half and sorts the whole union, which is why it uses
    // the output names Vencimento and Nome without a table.
    Consulta r;
    // the cheque half first: it gives the columns' types and the order's collation
    r.sql = comCondicoes(selecao(false), c) + QStringLiteral(" UNION ALL ") + comCondicoes(selecao(true), t) +
            QStringLiteral(" ORDER BY Vencimento DESC, Nome");
    r.parametros = c.parametros;
    // A name used in both halves is bound once; the cheque half's value serves both. Cheque names
    // A, B and title names A, C give A, B, C.
    for (const auto& p : t.parametros)
        if (std::none_of(r.parametros.begin(), r.parametros.end(), [&p](const auto& q) { return q.first == p.first; }))
            r.parametros.push_back(p);
    r.legenda = c.legenda;
    return r;
}

TFrPesChequeTitulos::TFrPesChequeTitulos(QWidget* parent)
    : Form(parent),
      ui_(std::make_unique<Ui::TFrPesChequeTitulos>()),
      pesquisa_(new FormPesquisa(this, QLatin1String(Secao)))
{
    ui_->setupUi(this);
    ui_->MeCPF->setMask(Mascaras::Cpf);
    ui_->MeCNPJ->setMask(Mascaras::Cnpj);
    for (MaskEdit* d : {ui_->MeDtEmiINI, ui_->MeDtEmiFIM, ui_->MeDtVenctoINI, ui_->MeDtVenctoFIM,
                        ui_->MeDtLancamentoIni, ui_->MeDtLancamentoFim, ui_->MeDtAlteradoIni, ui_->MeDtAlteradoFim,
                        ui_->MeDtProxCobranIni, ui_->MeDtProxCobranFIM})
        d->setMask(QStringLiteral("99/99/9999"));

    FormPesquisa& p = *pesquisa_;
    p.addGrid(ui_->DBGrid1, Grade, FormPesquisa::Ordenacao::AlternaNoLugar);
    p.addTotal(ui_->EdRegistros);
    p.setBotoesResultado({ui_->BuEditar, ui_->BuImprimir, ui_->BuExcel});
    p.fechar();
    installConventions();

    Application::onClick(ui_->BuLocalizar, this, &TFrPesChequeTitulos::ListarChequesTitulos);
    Application::onClick(ui_->BuEditar, this, &TFrPesChequeTitulos::BuEditarClick);
    Application::onClick(ui_->BuNovoCheque, this, &TFrPesChequeTitulos::BuNovoChequeClick);
    Application::onClick(ui_->BuNovoTitulo, this, &TFrPesChequeTitulos::BuNovoTituloClick);
    Application::onClick(ui_->BuImprimir, this, &TFrPesChequeTitulos::BuImprimirClick);
    Application::onClick(ui_->BuExcel, this, &TFrPesChequeTitulos::BuExcelClick);
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { reject(); });
    // A double click takes the same path as the edit button, with the same checks for an open list
    // and a current row.
    Application::connectGuarded(pesquisa_, &FormPesquisa::duploClique, this, &TFrPesChequeTitulos::BuEditarClick);
}

// Defined here because the header only forward-declares the Ui and Report classes, and unique_ptr
// needs the complete types to delete them.
TFrPesChequeTitulos::~TFrPesChequeTitulos() = default;

MemTable& TFrPesChequeTitulos::CdListaCheques()
{
    return pesquisa_->lista();
}

void TFrPesChequeTitulos::FormShow()
{
    ui_->RzPageControl1->setCurrentWidget(ui_->TsResultado);
    // Kept for the whole showing, so that each search builds its filters from the answer obtained
    // here.
    proximaCobranca_ = TFrPesCheque::mostrarProximaCobranca(*this);
    // the filter combos: situations, origins, clients
    pesquisa_->preencherSituacoes(ui_->CbSituacao);
    pesquisa_->preencherOrigens(ui_->CbOrigem);
    pesquisa_->preencherClientes(ui_->CbCliente);
    LimparOrdenacao();
    pesquisa_->fechar();
    ui_->EdTitular->clear();
    ui_->MeCPF->setEditText(QString());
    ui_->MeCNPJ->setEditText(QString());
    for (QLineEdit* e : {ui_->EdnumChq, ui_->EdConta, ui_->EdAgencia, ui_->EdDestino, ui_->EdObs})
        e->clear();
    ui_->EdTitular->setFocus();
}

void TFrPesChequeTitulos::FormClose()
{
    LimparOrdenacao();
    pesquisa_->fechar();
    v_cod_cli = 0;
}

void TFrPesChequeTitulos::LimparOrdenacao()
{
    pesquisa_->limparOrdenacao();
}

void TFrPesChequeTitulos::ListarChequesTitulos()
{
    LimparOrdenacao();
    pesquisa_->fechar();
    // Filters name their controls by text and findChild resolves them by object name, so renaming
    // a widget in the form breaks its filter without a compile error.
    const Consulta c = montar([this](const QString& n) { return FormPesquisa::ler(findChild<QWidget*>(n)); },
                              proximaCobranca_, Clock::today());
    legenda_ = c.legenda;
    // With no rows, titulo_ and the report's document name stay those of the last search that
    // found something; legenda_ has already changed.
    if (pesquisa_->listar(QrListaCheque, c.sql, c.parametros) > 0) {
        titulo_ = QStringList{legenda_};
        ppReport1().setDocumentName(legenda_);
    }
    pesquisa_->lembrarCombos({ui_->CbOrigem, ui_->CbSituacao});
}

void TFrPesChequeTitulos::BuEditarClick()
{
    if (!pesquisa_->aberta())
        return;
    const QVariant id = pesquisa_->valorAtual(QStringLiteral("id"));
    if (!id.isValid() || id.isNull())
        return;
    // Read before the editor opens, because the new listing replaces the rows and posicionar needs
    // the old row's key afterwards.
    const QString tela = pesquisa_->valorAtual(QStringLiteral("Tela")).toString();
    auto valor = [this](const char* campo) { return pesquisa_->valorAtual(QLatin1String(campo)).toString(); };
    bool aberto = false;
    // For a title the list's Cheque column carries TITULO.NUM_TIT, so valor("Cheque") is the
    // title's number in the second branch.
    if (tela == QLatin1String("C"))
        aberto = editarChequePesquisa({.id = id.toInt(), .cliente = valor("cod_cli"), .banco = valor("Banco"),
                                       .agencia = valor("Agencia"), .conta = valor("Conta"),
                                       .numero = valor("Cheque")});
    else
        aberto = editarTituloPesquisa({.id = id.toInt(), .cliente = valor("cod_cli"), .numero = valor("Cheque")});
    if (!aberto)
        return;
    LimparOrdenacao();
    ListarChequesTitulos();
    // a cheque and a title may share an id: the row is found by both
    pesquisa_->posicionar({{QStringLiteral("Tela"), tela}, {QStringLiteral("id"), id}});
}

// A value of 0 counts as no choice: 0 or an invalid value gives an empty string, 57 gives "57".
QString TFrPesChequeTitulos::clienteEscolhido() const
{
    const QVariant cli = ui_->CbCliente->value();
    return cli.isValid() && cli.toString() != QLatin1String("0") ? cli.toString() : QString();
}

void TFrPesChequeTitulos::BuNovoChequeClick()
{
    if (!novoChequeDaPesquisa(clienteEscolhido()))
        return;
    // The search runs again with the current filters, so the new cheque appears only if it matches
    // them.
    ListarChequesTitulos();
    ui_->DBGrid1->setFocus();
}

void TFrPesChequeTitulos::BuNovoTituloClick()
{
    if (!novoTituloDaPesquisa(clienteEscolhido()))
        return;
    ListarChequesTitulos();
    ui_->DBGrid1->setFocus();
}

void TFrPesChequeTitulos::BuImprimirClick()
{
    pesquisa_->imprimir(ppReport1());
}

void TFrPesChequeTitulos::BuExcelClick()
{
    pesquisa_->excel();
}

// Built on first use and then reused. The heading is read from titulo_ through the callback, so
// one report object can serve later searches.
report::Report& TFrPesChequeTitulos::ppReport1()
{
    if (!relatorio_)
        relatorio_ = RelacaoCheques::cheques(
            *pesquisa_, [this](const report::PrintContext&) { return titulo_.join(QLatin1Char('\n')); });
    return *relatorio_;
}
