/*
 * Lists the clients with the number and sum of their cheques, their limit, the part used and what
 * is left, narrowed by a name and a percentage. AtualizarLista is the centre: montarConsulta puts
 * the statement together in QrListaCheque, pesquisa_ loads it into the grid's table, and the
 * client selected before is found again by CodCliente. Showing the form, searching and coming back
 * from the client register all go through it. Editing and listing cheques take the client code
 * from the current row and hand it to another form.
 */
#include "core/UnLimites.h"

#include "base/db/MemTable.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "core/FormPesquisa.h"
#include "core/Mensagem.h"
#include "core/UnCliente.h"
#include "ui_UnLimites.h"

#include <QPushButton>

namespace {

// One pass over the client's cheques; a cheque whose situation is missing
// still counts in the number and the total. The percentage is a REAL (money
// columns hold whole amounts as integers) and empty for a limit of 0 or none.
// The columns in the grid's order, so the sheet shows them as the grid does.
// The sums have no declared type: the list would type them by their first
// value (a whole 800 first, and 850,50 would load as a whole number), so they
// come as REAL, and the grid's table makes them money.
const char* const Inicio =
    "  select s.CodCliente, s.NomeCliente, s.NrdeCheques, s.PrimeiroCheque, s.UltimoCheque, "
    "  s.ValorTotalCheques, s.LimiteCliente, s.TotalLimiteUsado, s.SaldoLimite, "
    "  100.0 * s.TotalLimiteUsado / s.LimiteCliente as PercLimite, s.TotalDevolvidos, s.TotalCompensados  from ( "
    "  SELECT c.cod_cli as CodCliente,  "
    "  c.nome as NomeCliente,  "
    "  CAST(c.LIMITE AS REAL) as LimiteCliente,  "
    "  Count(t.id) AS NrdeCheques,  "
    "  Min(t.DT_CADASTRO) AS PrimeiroCheque, "
    "  Max(t.DT_CADASTRO) AS UltimoCheque,  "
    "  CAST(Sum(t.Valor) AS REAL) AS ValorTotalCheques, "
    "  CAST(Sum(CASE WHEN sit.IN_LIMITE = 1 THEN t.Valor END) AS REAL) as TotalLimiteUsado,  "
    "  CAST(Sum(CASE WHEN sit.IN_DEVOLVIDO = 1 THEN t.Valor END) AS REAL) as TotalDevolvidos,  "
    "  CAST(Sum(CASE WHEN sit.IN_COMPENSADO = 1 THEN t.Valor END) AS REAL) as TotalCompensados,  "
    "  CAST(c.LIMITE - Sum(CASE WHEN sit.IN_LIMITE = 1 THEN t.Valor END) AS REAL) as SaldoLimite  "
    "  FROM Cliente AS c LEFT JOIN Cheque AS t ON c.cod_cli = t.cod_cli  "
    "  LEFT JOIN SitCheque AS sit ON t.cod_sit = sit.COD_SIT  ";
// Goes inside the derived table that Inicio opens, before the grouping, so other clients are not
// summed at all.
const char* const FiltroNome = "  where  c.nome like :NomeCli ";
const char* const Agrupamento = "  GROUP BY c.cod_cli, c.nome, c.LIMITE   ) s ";
// Works on the finished sums, so it stands outside the derived table. With a limit of 1000 and 850
// used the percentage is 85: a filter of 80 keeps the client, one of 85 does not. An empty
// percentage, from no limit or no cheque that counts, fails the comparison and drops the client.
const char* const FiltroPercentual = "  where 100.0 * s.TotalLimiteUsado / s.LimiteCliente > :PercLimite ";
const char* const Ordem = "  Order by NomeCliente ";

const char* const Data = "dd/mm/yyyy";
// The campo texts repeat the aliases of Inicio. CodCliente, NrdeCheques and SaldoLimite are also
// read by name further down, so a renamed alias has to be changed there as well.
const std::vector<FormPesquisa::ColunaGrade> Grade = {
    {.campo = "CodCliente", .titulo = "Cod", .largura = 50, .tipo = ColType::Integer},
    {.campo = "NomeCliente", .titulo = "Nome do Cliente", .largura = 200, .tipo = ColType::String},
    {.campo = "NrdeCheques", .titulo = "Qtd", .largura = 45, .tipo = ColType::Integer},
    {.campo = "PrimeiroCheque", .titulo = "Primeiro", .largura = 80, .mascara = Data, .tipo = ColType::Date},
    {.campo = "UltimoCheque", .titulo = "Último", .largura = 80, .mascara = Data, .tipo = ColType::Date},
    {.campo = "ValorTotalCheques", .titulo = "Valor Total", .largura = 95, .tipo = ColType::Money},
    {.campo = "LimiteCliente", .titulo = "Limite", .largura = 95, .tipo = ColType::Money},
    {.campo = "TotalLimiteUsado", .titulo = "Limite Usado", .largura = 95, .tipo = ColType::Money},
    {.campo = "SaldoLimite", .titulo = "Saldo Limite", .largura = 95, .tipo = ColType::Money},
    {.campo = "PercLimite", .titulo = "%", .largura = 40, .mascara = "#0", .tipo = ColType::Float},
    {.campo = "TotalDevolvidos", .titulo = "Valor Devolvido", .largura = 105, .tipo = ColType::Money},
    {.campo = "TotalCompensados", .titulo = "Valor Compensados", .largura = 125, .tipo = ColType::Money},
};

} // namespace

TFrLimites::TFrLimites(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrLimites>())
{
    ui_->setupUi(this);
    pesquisa_ = new FormPesquisa(this, QStringLiteral("Limites"));
    // over the limit: red text in every column (an empty balance reads 0)
    pesquisa_->setCorLinha([](const MemTable& t, int r) {
        // Strictly below zero: 1200 used of 1000 leaves -200 and turns red, exactly 1000 used
        // leaves 0 and gets the invalid QColor(), which names no colour.
        return t.field(r, QStringLiteral("SaldoLimite")).asCurrency() < Currency() ? QColor(255, 0, 0) : QColor();
    });
    pesquisa_->addGrid(ui_->DBGrid1, Grade, FormPesquisa::Ordenacao::Alterna);
    pesquisa_->setBotoesResultado({ui_->BuEditar, ui_->BuExcel, ui_->BuListarCheques});
    SoNumeroFiltro::instalar(ui_->EdPercLimite);

    Application::onClick(ui_->BuLocalizar, this, &TFrLimites::BuLocalizarClick);
    Application::onClick(ui_->BuEditar, this, &TFrLimites::BuEditarClick);
    Application::onClick(ui_->BuListarCheques, this, &TFrLimites::BuListarChequesClick);
    Application::onClick(ui_->BuExcel, this, &TFrLimites::BuExcelClick);
    Application::onClick(ui_->BuFechar, this, &TFrLimites::BuFecharClick);
    Application::connectGuarded(pesquisa_, &FormPesquisa::duploClique, this, &TFrLimites::DBGrid1DblClick);
    installConventions();
}

// Defined here, where the Ui class is complete, because unique_ptr has to delete it and the header
// only declares it.
TFrLimites::~TFrLimites() = default;

MemTable& TFrLimites::CdListaCheques()
{
    return pesquisa_->lista();
}

// Leaves q closed, with statement and parameters ready for the caller. For the name " ana " and 80
// the parts are Inicio, FiltroNome, Agrupamento, FiltroPercentual and Ordem, with NomeCli as %ana%
// and PercLimite as 80. Agrupamento is always added, as it closes the bracket opened in Inicio.
void TFrLimites::montarConsulta(Query& q, const QString& nome, int percentual)
{
    q.close();
    // q is reused between searches; a parameter of the last one must not stay when its filter is
    // left out.
    q.clearParams();
    QString sql = QString::fromLatin1(Inicio);
    if (!nome.trimmed().isEmpty()) {
        sql += QLatin1String(FiltroNome);
        q.setParam(QStringLiteral("NomeCli"), QStringLiteral("%") + nome.trimmed() + QStringLiteral("%"));
    }
    sql += QLatin1String(Agrupamento);
    if (percentual > 0) {
        sql += QLatin1String(FiltroPercentual);
        q.setParam(QStringLiteral("PercLimite"), percentual);
    }
    sql += QLatin1String(Ordem);
    q.setSql(sql);
}

void TFrLimites::AtualizarLista()
{
    QVariant atual;
    if (pesquisa_->registros() > 0)
        atual = pesquisa_->valorAtual(QStringLiteral("CodCliente"));
    pesquisa_->limparOrdenacao();
    pesquisa_->fechar();
    QrListaCheque.close();
    // An empty field, or text that is no number, gives 0, which montarConsulta takes as no
    // percentage filter.
    montarConsulta(QrListaCheque, ui_->EdNomeCliente->text(), ui_->EdPercLimite->text().toInt());
    if (pesquisa_->listar(QrListaCheque) > 0 && atual.isValid())
        pesquisa_->posicionar(QStringLiteral("CodCliente"), atual);
}

void TFrLimites::FormShow()
{
    ui_->EdNomeCliente->clear();
    ui_->EdPercLimite->clear();
    AtualizarLista();
    ui_->BuLocalizar->setFocus();
}

void TFrLimites::FormClose()
{
    QrListaCheque.close();
    pesquisa_->fechar();
}

void TFrLimites::BuLocalizarClick()
{
    AtualizarLista();
}

void TFrLimites::BuEditarClick()
{
    const QVariant cod = pesquisa_->valorAtual(QStringLiteral("CodCliente"));
    // A null code would turn into Tag 0, the value TFrListaPessoas passes to begin a new client,
    // so such a row is refused.
    if (!pesquisa_->aberta() || cod.isNull() || !cod.isValid())
        return;
    TFrCliente& f = Forms::get<TFrCliente>();
    f.Tag = cod.toInt();
    f.QuemChamou = QStringLiteral("LIMITE");
    Forms::showModal(f);
    AtualizarLista();
    ui_->DBGrid1->setFocus();
}

void TFrLimites::DBGrid1DblClick()
{
    if (ui_->BuEditar->isEnabled())
        BuEditarClick();
}

void TFrLimites::BuListarChequesClick()
{
    // Clients without cheques are in the list through the LEFT JOIN with a count of 0; a closed
    // list ends in the same message.
    if (!pesquisa_->aberta() || pesquisa_->valorAtual(QStringLiteral("NrdeCheques")).toInt() < 1) {
        Dialogs::showMessage(QStringLiteral("Esse cliente não tem cheques cadastrados"));
        return;
    }
    // the cheque search is a later layer's form: opened by name
    Form* f = Forms::get(QStringLiteral("TFrPesCheque"));
    if (!f)
        return;
    // Set by property name, since only the base class Form is known here; TFrMenu sets the same
    // property to 0 to preset no client.
    f->setProperty("v_cod_cli", pesquisa_->valorAtual(QStringLiteral("CodCliente")).toInt());
    Forms::showModal(*f);
}

void TFrLimites::BuExcelClick()
{
    pesquisa_->excel();
}

void TFrLimites::BuFecharClick()
{
    QrListaCheque.close();
    pesquisa_->fechar();
    close();
}
