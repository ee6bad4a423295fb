#include "portfolio/UniDescontoCheques.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"
#include "base/db/WriteTransaction.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/ui/DbGrid.h"
#include "base/ui/Dialogs.h"
#include "core/Mensagem.h"
#include "core/Numeracao.h"
#include "core/UnDm.h"
#include "core/FormPesquisa.h"
#include "portfolio/MovimentoCheques.h"
#include "ui_UniDescontoCheques.h"

#include <QPushButton>

namespace DescontoCheque {

namespace {

const char* const Secao = "DescontoCheques";
const char* const Chave = "TaxaJuro";

// a / b rounded to the nearest integer, half to even (b > 0)
__int128 divideParaPar(__int128 a, __int128 b)
{
    const bool neg = a < 0;
    if (neg)
        a = -a;
    __int128 q = a / b;
    const __int128 r = a % b;
    if (2 * r > b || (2 * r == b && (q & 1)))
        ++q;
    return neg ? -q : q;
}

} // namespace

Currency juroQuatroCasas(Currency valor, Currency taxa, int dias)
{
    if (dias <= 0)
        return Currency();
    // raw units: valor·taxa·d / (30 · 100 · 10000) in 1/10000
    const __int128 num = __int128(valor.raw()) * __int128(taxa.raw()) * dias;
    const __int128 den = __int128(30) * 100 * Currency::Scale;
    return Currency::fromRaw(int64_t(divideParaPar(num, den)));
}

Currency CalcularJuroDesconto(Currency valor, Currency taxa, int dias)
{
    return Arredonda(2, juroQuatroCasas(valor, taxa, dias));
}

void criarColunas(MemTable& t)
{
    t.clearColumns();
    t.addColumn(QStringLiteral("Numero"), ColType::Integer, QStringLiteral("Cheque"), 8, QStringLiteral("000000"));
    t.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 12, QStringLiteral(",0.00"));
    t.addColumn(QStringLiteral("Vencimento"), ColType::Date, QStringLiteral("Vencimento"), 12);
    t.addColumn(QStringLiteral("ID"), ColType::Integer);
    t.addColumn(QStringLiteral("Banco"), ColType::String, QStringLiteral("Banco"), 7);
    t.addColumn(QStringLiteral("Agencia"), ColType::String, QStringLiteral("Agência"), 8);
    t.addColumn(QStringLiteral("Conta"), ColType::String, QStringLiteral("Conta"), 10);
    t.addColumn(QStringLiteral("Correntista"), ColType::String, QStringLiteral("Correntista"), 25);
    t.addColumn(QStringLiteral("DataBaseDesconto"), ColType::Date, QStringLiteral("Data Base"), 12);
    t.addColumn(QStringLiteral("LoteDesconto"), ColType::Integer, QStringLiteral("Lote"), 7);
    t.addColumn(QStringLiteral("DiasJuroDesconto"), ColType::Integer, QStringLiteral("Dias"), 5);
    t.addColumn(QStringLiteral("ValorJuroDesconto"), ColType::Money, QStringLiteral("Juro"), 10, QStringLiteral(",0.00"));
    t.addColumn(QStringLiteral("ValorLiquidoDesconto"), ColType::Money, QStringLiteral("Líquido"), 12,
                QStringLiteral(",0.00"));
    t.addColumn(QStringLiteral("NomeCliente"), ColType::String, QStringLiteral("Nome do Cliente"), 25);
    t.addColumn(QStringLiteral("TaxaDesconto"), ColType::Money, QStringLiteral("Taxa"), 8, QStringLiteral(",0.00"));
}

Gravacao salvar(MemTable& cd, Connection* conexao)
{
    Gravacao g;
    std::vector<int> semLote;
    {
        WriteTransaction t(conexao);
        Connection* c = &t.connection();
        int lote = 0;
        Query upd(c);
        upd.setSql(QStringLiteral(
            "UPDATE Cheque SET DataBaseDesconto = :DataBaseDesconto, LoteDesconto = :LoteDesconto, "
            "TaxaDesconto = :TaxaDesconto, DiasJuroDesconto = :DiasJuroDesconto, "
            "ValorJuroDesconto = :ValorJuroDesconto, ValorLiquidoDesconto = :ValorLiquidoDesconto "
            "WHERE id = :id AND LoteDesconto IS :loteListado AND Valor = :valorListado "
            "AND Vencimento >= :vencListado AND Vencimento < :vencSeguinte"));
        Query existe(QStringLiteral("SELECT 1 FROM Cheque WHERE id = :id"), c);
        for (int r = 0; r < cd.rowCount(); ++r) {
            if (cd.field(r, QStringLiteral("ValorJuroDesconto")).isNull())
                continue;   // not valued: not written
            const QVariant listado = cd.value(r, QStringLiteral("LoteDesconto"));
            QVariant numero = listado;
            if (numero.isNull() || !numero.isValid()) {
                if (lote == 0)
                    lote = int(Numeracao::proximo(t, Numerado::LoteDesconto));
                numero = lote;
                semLote.push_back(r);
            }
            upd.clearParams();
            upd.setParam(QStringLiteral("DataBaseDesconto"), cd.value(r, QStringLiteral("DataBaseDesconto")));
            upd.setParam(QStringLiteral("LoteDesconto"), numero);
            upd.setParam(QStringLiteral("TaxaDesconto"), cd.value(r, QStringLiteral("TaxaDesconto")));
            upd.setParam(QStringLiteral("DiasJuroDesconto"), cd.value(r, QStringLiteral("DiasJuroDesconto")));
            upd.setParam(QStringLiteral("ValorJuroDesconto"), cd.value(r, QStringLiteral("ValorJuroDesconto")));
            upd.setParam(QStringLiteral("ValorLiquidoDesconto"), cd.value(r, QStringLiteral("ValorLiquidoDesconto")));
            upd.setParam(QStringLiteral("id"), cd.value(r, QStringLiteral("ID")));
            // guarded by what the list saw: batch, value and due date
            upd.setParam(QStringLiteral("loteListado"), listado);
            upd.setParam(QStringLiteral("valorListado"), QVariant::fromValue(cd.field(r, QStringLiteral("Valor")).asCurrency()));
            const QDate venc = cd.field(r, QStringLiteral("Vencimento")).asDate();
            upd.setParam(QStringLiteral("vencListado"), venc);
            upd.setParam(QStringLiteral("vencSeguinte"), venc.addDays(1));
            if (upd.exec() > 0) {
                ++g.gravados;
                continue;
            }
            // a row whose cheque no longer exists is skipped; one changed or
            // taken by another batch since the listing refuses the whole save
            existe.setParam(QStringLiteral("id"), cd.value(r, QStringLiteral("ID")));
            existe.open();
            if (!existe.isEmpty())
                throw DbError(MovimentoCheques::MsgListaDesatualizada());
        }
        t.commit();
        g.lote = lote;
    }
    // the rows on screen get their number only once it is in the file
    for (int r : semLote)
        cd.setValue(r, QStringLiteral("LoteDesconto"), g.lote);
    return g;
}

} // namespace DescontoCheque

using namespace DescontoCheque;

namespace {

// the list's own titles and formats (criarColunas)
const std::vector<FormPesquisa::ColunaGrade> Grade = {
    {.campo = "NomeCliente"},
    {.campo = "Correntista"},
    {.campo = "Banco"},
    {.campo = "Agencia"},
    {.campo = "Conta"},
    {.campo = "Numero"},
    {.campo = "Vencimento"},
    {.campo = "DataBaseDesconto"},
    {.campo = "DiasJuroDesconto"},
    {.campo = "Valor", .total = "EdTotalValor"},
    {.campo = "ValorJuroDesconto", .total = "EdTotalJuro"},
    {.campo = "ValorLiquidoDesconto", .total = "EdTotalLiquido"},
    {.campo = "LoteDesconto"},
};

const char* const Moeda = "#,0.00;-#,0.00";

const std::vector<FormPesquisa::ColunaRelatorio> ColunasRelatorio = {
    {.titulo = "Correntista", .campo = "Correntista", .x = 0, .largura = 38},
    {.titulo = "Ban", .campo = "Banco", .x = 39, .largura = 8},
    {.titulo = "Agência", .campo = "Agencia", .x = 48, .largura = 15},
    {.titulo = "Conta", .campo = "Conta", .x = 64, .largura = 18},
    {.titulo = "Cheque", .campo = "Numero", .x = 83, .largura = 14, .formato = "000000"},
    {.titulo = "Vencimento", .campo = "Vencimento", .x = 98, .largura = 20, .formato = "dd/mm/yyyy"},
    {.titulo = "Dias", .campo = "DiasJuroDesconto", .x = 119, .largura = 9, .direita = true},
    {.titulo = "Valor", .campo = "Valor", .x = 129, .largura = 20, .formato = Moeda, .direita = true},
    {.titulo = "Juro", .campo = "ValorJuroDesconto", .x = 150, .largura = 15, .formato = Moeda, .direita = true},
    {.titulo = "Líquido", .campo = "ValorLiquidoDesconto", .x = 166, .largura = 18, .formato = Moeda,
     .direita = true},
    {.titulo = "Lote", .campo = "LoteDesconto", .x = 185, .largura = 0, .direita = true},
};

} // namespace


TFrDescontoCheque::TFrDescontoCheque(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrDescontoCheque>()), lista_(new FormPesquisa(this, QString()))
{
    ui_->setupUi(this);
    criarColunas(CdCheques());
    lista_->addGrid(ui_->DBGrid1, Grade, FormPesquisa::Ordenacao::Alterna);
    lista_->exibir();
    ui_->EdDataBase->setDate(Clock::today());
    ppMmTitulo = QStringList{QStringLiteral("Relação de Cheques para Desconto")};
    installConventions();

    Application::onClick(ui_->BuGerarValores, this, &TFrDescontoCheque::BuGerarValoresClick);
    Application::onClick(ui_->BuLimparDadosLote, this, &TFrDescontoCheque::BuLimparDadosLoteClick);
    Application::onClick(ui_->BuSalvarRelacao, this, &TFrDescontoCheque::BuSalvarRelacaoClick);
    Application::onClick(ui_->RzBitBtn1, this, &TFrDescontoCheque::RzBitBtn1Click);
    Application::onClick(ui_->BuImprimir, this, &TFrDescontoCheque::BuImprimirClick);
    connect(ui_->BuCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui_->BuFechar, &QPushButton::clicked, this, [this] { reject(); });
}

TFrDescontoCheque::~TFrDescontoCheque() = default;

MemTable& TFrDescontoCheque::CdCheques()
{
    return lista_->lista();
}

void TFrDescontoCheque::prepararAbertura(const QStringList& titulo)
{
    Tag = 0;
    ui_->EdDataBase->setDate(Clock::today());
    ui_->BuSalvarRelacao->setEnabled(false);
    const Currency taxa = Currency::parse(DM->ArqIni.readString(QLatin1String(Secao), QLatin1String(Chave),
                                                                QStringLiteral("0")));
    ui_->EdTaxaJuro->setText(Formats::formatCurrency(QStringLiteral(",0.00"), taxa));
    ppMmTitulo = titulo;
    CdCheques().clear();
    lista_->limparOrdenacao();
    lista_->exibir();
}

void TFrDescontoCheque::FormShow()
{
    ui_->EdNroLote->clear();
    lista_->exibir();
}

bool TFrDescontoCheque::valorada(int row) const
{
    return !lista_->lista().field(row, QStringLiteral("ValorJuroDesconto")).isNull();
}

void TFrDescontoCheque::BuGerarValoresClick()
{
    const Currency taxa = Currency::parse(ui_->EdTaxaJuro->text());
    DM->ArqIni.writeString(QLatin1String(Secao), QLatin1String(Chave), taxa.toPlainString());
    ui_->EdTaxaJuro->setText(Formats::formatCurrency(QStringLiteral(",0.00"), taxa));
    const QDate base = ui_->EdDataBase->date();
    MemTable& cd = CdCheques();
    for (int r = 0; r < cd.rowCount(); ++r) {
        if (valorada(r))
            continue;   // valued rows keep their values
        ui_->BuSalvarRelacao->setEnabled(true);
        const QDate venc = cd.field(r, QStringLiteral("Vencimento")).asDate();
        const int dias = int(base.daysTo(venc));
        const Currency valor = cd.field(r, QStringLiteral("Valor")).asCurrency();
        const Currency juro = CalcularJuroDesconto(valor, taxa, dias);
        cd.setValue(r, QStringLiteral("DataBaseDesconto"), base);
        cd.setValue(r, QStringLiteral("TaxaDesconto"), QVariant::fromValue(taxa));
        cd.setValue(r, QStringLiteral("DiasJuroDesconto"), dias);
        cd.setValue(r, QStringLiteral("ValorJuroDesconto"), QVariant::fromValue(juro));
        cd.setValue(r, QStringLiteral("ValorLiquidoDesconto"), QVariant::fromValue(valor - juro));
    }
    lista_->exibir(lista_->linhaAtual() < 0 ? 0 : lista_->linhaAtual());
}

void TFrDescontoCheque::BuLimparDadosLoteClick()
{
    if (!ConfirmaAlteracao())
        return;
    MemTable& cd = CdCheques();
    for (int r = 0; r < cd.rowCount(); ++r)
        for (const char* c : {"DataBaseDesconto", "TaxaDesconto", "DiasJuroDesconto", "ValorJuroDesconto",
                              "ValorLiquidoDesconto"})
            cd.setValue(r, QLatin1String(c), QVariant());
    lista_->exibir(0);
}

void TFrDescontoCheque::BuSalvarRelacaoClick()
{
    if (!DM->CHEA_USU) {
        Dialogs::messageDlg(QStringLiteral("Usuário sem permissão para alterar cheques."), Dlg::Warning, Dlg::Ok);
        return;
    }
    const Gravacao g = salvar(CdCheques());
    if (g.gravados > 0)
        Tag = 1;
    lista_->exibir(lista_->linhaAtual() < 0 ? 0 : lista_->linhaAtual());
}

void TFrDescontoCheque::RzBitBtn1Click()
{
    bool ok = false;
    const int lote = ui_->EdNroLote->text().trimmed().toInt(&ok);
    if (!ok || lote < 1) {
        Dialogs::showMessage(QStringLiteral("Informe o número do lote"));
        ui_->EdNroLote->setFocus();
        return;
    }
    ui_->BuSalvarRelacao->setEnabled(false);
    ppMmTitulo.clear();
    MemTable& cd = CdCheques();
    cd.clear();
    lista_->limparOrdenacao();
    Query q(QStringLiteral(
        "SELECT Cheque.id, Cheque.Valor, Cheque.Vencimento, Cheque.Cheque, Cheque.Banco, Cheque.Agencia, "
        "Cheque.Conta, Cheque.Nome, Cliente.Nome AS NomeCliente, Cheque.DataBaseDesconto, Cheque.LoteDesconto, "
        "Cheque.TaxaDesconto, Cheque.DiasJuroDesconto, Cheque.ValorJuroDesconto, Cheque.ValorLiquidoDesconto "
        "FROM Cheque INNER JOIN SitCheque ON SitCheque.COD_SIT = Cheque.cod_sit "
        "LEFT JOIN Cliente ON Cliente.cod_cli = Cheque.cod_cli "
        "WHERE Cheque.LoteDesconto = :lote ORDER BY Cliente.Nome, Cheque.DataBaseDesconto"));
    q.setParam(QStringLiteral("lote"), lote);
    q.open();
    for (; !q.eof(); q.next()) {
        const int r = cd.appendRow();
        cd.setValue(r, QStringLiteral("ID"), q.field(QStringLiteral("id")).value());
        cd.setValue(r, QStringLiteral("Valor"), QVariant::fromValue(q.field(QStringLiteral("Valor")).asCurrency()));
        cd.setValue(r, QStringLiteral("Vencimento"), q.field(QStringLiteral("Vencimento")).value());
        cd.setValue(r, QStringLiteral("Numero"), q.field(QStringLiteral("Cheque")).asInteger());
        cd.setValue(r, QStringLiteral("Banco"), q.field(QStringLiteral("Banco")).value());
        cd.setValue(r, QStringLiteral("Agencia"), q.field(QStringLiteral("Agencia")).value());
        cd.setValue(r, QStringLiteral("Conta"), q.field(QStringLiteral("Conta")).value());
        cd.setValue(r, QStringLiteral("Correntista"), q.field(QStringLiteral("Nome")).value());
        cd.setValue(r, QStringLiteral("NomeCliente"), q.field(QStringLiteral("NomeCliente")).value());
        for (const char* c : {"DataBaseDesconto", "LoteDesconto", "TaxaDesconto", "DiasJuroDesconto",
                              "ValorJuroDesconto", "ValorLiquidoDesconto"})
            cd.setValue(r, QLatin1String(c), q.field(QLatin1String(c)).value());
    }
    lista_->exibir(0);
}

report::Report& TFrDescontoCheque::relatorio()
{
    if (!relatorio_)
        montarRelatorio();
    return *relatorio_;
}

void TFrDescontoCheque::montarRelatorio()
{
    relatorio_ = lista_->novoRelatorio(
        QStringLiteral("Relação de Cheques"),
        [this](const report::PrintContext&) { return ppMmTitulo.join(QLatin1Char('\n')); }, ColunasRelatorio);
    report::Report& r = *relatorio_;
    auto& cli = r.addGroup(QStringLiteral("NomeCliente")).keepTogether();
    cli.header().text(QStringLiteral("Cliente:"), 0, 16).bold();
    cli.header().field(QStringLiteral("NomeCliente"), 17, 120).bold();
    auto& base = r.addGroup(QStringLiteral("DataBaseDesconto")).keepTogether();
    base.header().text(QStringLiteral("Data Base"), 5, 18);
    base.header().field(QStringLiteral("DataBaseDesconto"), 24, 22).format(QStringLiteral("dd/mm/yyyy"));
    base.header().text(QStringLiteral("Taxa de Juro"), 50, 22);
    base.header().field(QStringLiteral("TaxaDesconto"), 73, 20).format(QStringLiteral("#,0.00;-#,0.00"));
    report::Band& s = r.summary();
    s.line();
    s.text(QStringLiteral("Número de Cheques"), 0, 40).top(1).bold();
    s.count(41, 15).format(QStringLiteral("#,0;-#,0")).top(1);
    s.text(QStringLiteral("Valor Total"), 58, 22).top(1).bold();
    s.sum(QStringLiteral("Valor"), 80, 28).format(QStringLiteral("$#,0.00;-$#,0.00")).top(1).right();
    s.text(QStringLiteral("Juro"), 110, 9).top(1).bold();
    s.sum(QStringLiteral("ValorJuroDesconto"), 119, 28).format(QStringLiteral("$#,0.00;-$#,0.00")).top(1).right();
    s.text(QStringLiteral("Líquido"), 149, 14).top(1).bold();
    s.sum(QStringLiteral("ValorLiquidoDesconto"), 163, 0).format(QStringLiteral("$#,0.00;-$#,0.00")).top(1).right();
}

void TFrDescontoCheque::BuImprimirClick()
{
    MemTable& cd = CdCheques();
    cd.sort({{cd.columnIndex(QStringLiteral("NomeCliente")), false},
             {cd.columnIndex(QStringLiteral("DataBaseDesconto")), false}});
    lista_->exibir(0);
    report::Report& r = relatorio();
    DM->ConfiguraRelatorio(r);
    r.print();
}
