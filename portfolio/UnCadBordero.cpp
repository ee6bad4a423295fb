/*
 * Edits one borderô at a time and prints it as a form. CicloCadastro drives loading, saving and
 * deleting by code, and the hooks set in the constructor fill in a new row, bind the description
 * and switch the print button. Printing takes its own path by code: the cheques go into
 * QrImpBordero, the borderô's row into QrBordero and two texts into members, and then a report
 * laid out on first use is printed. The report reads these members while printing, so they must be
 * filled first.
 */
#include "portfolio/UnCadBordero.h"

#include "base/Clock.h"
#include "base/Formats.h"
#include "base/report/Report.h"
#include "base/ui/Application.h"
#include "base/db/Field.h"
#include "base/ui/FieldLinks.h"
#include "core/CicloCadastro.h"
#include "core/TabelasCodigo.h"
#include "core/UnDm.h"
#include "portfolio/Borderos.h"
#include "ui_UnCadBordero.h"

#include <QPushButton>

namespace {
const QString Descricao = QStringLiteral("DESC_BOR");
// Neither this mask nor Dinheiro may contain a slash, because coluna() in montarRelatorio takes a
// mask with a slash for a date.
const QString Taxa = QStringLiteral("#,0.00;-#,0.00");
const QString Dinheiro = QStringLiteral("$#,0.00;-$#,0.00");

const QString Termos = QStringLiteral(
    "1. Os cheques pré-datados relacionados neste borderô são entregues à CAIXA endossados pela "
    "DEVEDORA/MUTUÁRIA, que se obriga a comunicar aos seus emitentes que eles foram cedidos à CAIXA.\n"
    "2. Os cheques ficam relacionados neste borderô e custodiados na CAIXA até a sua liquidação, nas "
    "respectivas datas de vencimento.\n"
    "3. Recebidos e aceitos os cheques pela CAIXA, o valor do desconto é creditado na conta corrente da "
    "DEVEDORA/MUTUÁRIA.\n"
    "4. Liquidação:\n"
    "4.1. Cada crédito vence no dia seguinte ao vencimento do cheque correspondente e é liquidado com o "
    "pagamento do cheque;\n"
    "4.2. O crédito de um cheque não pago é liquidado mediante débito na conta corrente da cedente.\n"
    "5. A DEVEDORA/MUTUÁRIA declara que tomou conhecimento prévio das cláusulas do contrato, que as leu e "
    "as considerou claras.\n"
    "\n"
    "Relação de Cheques para Desconto:");
} // namespace

TFrCadBordero::TFrCadBordero(QWidget* parent)
    : Form(parent), QrTbBordero(QStringLiteral("Bordero"), QStringLiteral("COD_BOR")),
      ui_(std::make_unique<Ui::TFrCadBordero>())
{
    ui_->setupUi(this);
    // the description is bound once a code is loaded
    linkDescricao_ = new EditLink(&fonte_, QString(), ui_->EdDescricao);
    FieldLinks::bindForm(&fonte_, this);
    ciclo_ = new CicloCadastro(this, {ui_->EdCod, ui_->BuIncluir, ui_->BuExcluir, ui_->BuLocalizar, ui_->BuCancelar,
                                      ui_->BuFechar, ui_->EdDescricao});
    ciclo_->setTabela(TabelasCodigo::pesquisa(QStringLiteral("BORDERO"), QStringLiteral("COD_BOR"), Descricao));
    // Hands out the form's own record, so the cycle and the hooks below work on the same row.
    ciclo_->setRegistro([this] { return &QrTbBordero; });
    ciclo_->setFonte(&fonte_);
    ciclo_->setQuemChamou(QStringLiteral("CadBordero"));
    ciclo_->obrigatorio(Descricao, ui_->EdDescricao);
    // Printing is off on entry to the code and after a delete, and comes on when a stored row is
    // loaded. A new row leaves it off, since the printing looks the borderô up by its code.
    ciclo_->ganchos.aoEntrar = [this] { habilitarImprimir(false); };
    ciclo_->ganchos.novaLinha = [this] {
        linkDescricao_->setFieldName(Descricao);
        const qint64 n = ciclo_->codigo();
        // The default description comes from the code padded to three digits, so code 7 gives
        // "Borderô 007".
        QrTbBordero.setField(Descricao, QStringLiteral("Borderô ") + Formats::formatInteger(QStringLiteral("#000"), n));
        QrTbBordero.setField(QStringLiteral("DtMov"), Clock::today());
        // Runs last, so a column listed in colunasCopiadas() takes the earlier borderô's value
        // over one set above.
        BuscarUltimosValores();
    };
    ciclo_->ganchos.linhaExistente = [this] {
        linkDescricao_->setFieldName(Descricao);
        // The trimmed text goes back into the record, so the bound edit shows it without padding.
        QrTbBordero.setField(Descricao, QrTbBordero.field(Descricao).asString().trimmed());
        habilitarImprimir(true);
    };
    ciclo_->ganchos.aposExcluir = [this] { habilitarImprimir(false); };
    Application::onClick(ui_->BuImprimir, this, &TFrCadBordero::BuImprimirClick);
    installConventions();
    ui_->BuLocalizar->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab
    habilitarImprimir(false);
}

TFrCadBordero::~TFrCadBordero() = default;

void TFrCadBordero::habilitarImprimir(bool sim)
{
    ui_->BuImprimir->setEnabled(sim);
}

// Tag carries the code to open: 1 or more puts that code in the edit, and anything lower runs the
// cycle's entry step as if the user had entered the field. In both cases the exit step is then
// called by hand, as leaving the field would do, so the focus can go straight to the description.
void TFrCadBordero::FormShow()
{
    ciclo_->mostrar();
    // Drops the binding left from an earlier showing; the hooks for a new or an existing row set
    // it again during EdCodExit.
    linkDescricao_->setFieldName(QString());
    if (Tag >= 1) {
        ui_->EdCod->setText(QString::number(Tag));
        // TFrCaixaBordero reads CodRetorno after the form closes, so a code left from an earlier
        // showing must not remain.
        CodRetorno.clear();
    } else {
        EdCodEnter();
    }
    EdCodExit();
    ui_->EdDescricao->setFocus();
}

void TFrCadBordero::FormClose()
{
    linkDescricao_->setFieldName(QString());
    ciclo_->fechar();
}

void TFrCadBordero::EdCodEnter()
{
    ciclo_->entrar();
}

void TFrCadBordero::EdCodExit()
{
    ciclo_->sair();
}

void TFrCadBordero::BuIncluirClick()
{
    ciclo_->salvar();
}

void TFrCadBordero::BuExcluirClick()
{
    ciclo_->excluir();
}

void TFrCadBordero::BuCancelarClick()
{
    ciclo_->cancelar();
}

void TFrCadBordero::BuFecharClick()
{
    close();
}

void TFrCadBordero::LocalizarClick()
{
    ciclo_->localizar();
}

void TFrCadBordero::BuImprimirClick()
{
    ImprimirBordero(ui_->EdCod->text());
}

void TFrCadBordero::BuscarUltimosValores()
{
    const QVariantList valores = Borderos::ultimosValores(ui_->EdCod->text());
    // With no other borderô to copy from, the new row keeps just the defaults set so far.
    if (valores.isEmpty())
        return;
    // Names and values are paired by position: valores[i] goes into colunas[i]. Both functions
    // must therefore keep the same order, and valores must be at least as long as colunas.
    const QStringList colunas = Borderos::colunasCopiadas();
    for (int i = 0; i < colunas.size(); ++i)
        QrTbBordero.setField(colunas[i], valores[i]);
}

void TFrCadBordero::ImprimirBordero(const QString& codigo)
{
    Borderos::Totais totais;
    Borderos::somar(codigo, totais);
    // This query, the row and the texts that ArrumarTexto loads must all belong to the same code
    // before print() runs, because the report keeps no copy of an earlier borderô to fall back on.
    Borderos::abrirImpressao(QrImpBordero, codigo);
    ArrumarTexto(codigo);
    report::Report& r = relatorio();
    r.setDocumentName(codigo);
    DM->ConfiguraRelatorio(r);
    // Set for each printing, since the report object is kept and would otherwise carry the
    // previous code's name; code 12 gives "Bordero_12". It follows ConfiguraRelatorio so that the
    // general setup cannot replace it.
    r.settings().email.fileName = QStringLiteral("Bordero_") + codigo;
    r.print();
}

void TFrCadBordero::ArrumarTexto(const QString& codigo)
{
    // the town and date of the borderô itself: one without cheques has no report rows
    Borderos::abrir(QrBordero, codigo);
    // A missing row gives an empty town and a null date instead of a read from an empty query.
    const QString cidade = QrBordero.isEmpty() ? QString() : QrBordero.field(QStringLiteral("Cidade")).asString();
    const QDate movimento = QrBordero.isEmpty() ? QDate() : QrBordero.field(QStringLiteral("DtMov")).asDate();
    ppMmInicio = QStringLiteral(
                     "A DEVEDORA/MUTUÁRIA, abaixo identificada, cede à Caixa Econômica Federal, Agência") +
                 QStringLiteral(" ") + cidade + QStringLiteral(", ") +
                 QStringLiteral("como objeto da operação - Desconto de Cheque Pré-datado, realizada nesta data, os "
                                "cheques relacionados neste borderô, sujeitos às normas discriminadas abaixo, que foram "
                                "aceitas integralmente.");
    LbCidadeData = Borderos::cidadeData(cidade, movimento);
}

// The layout is built once and reused for later codes. Whatever changes with the borderô must
// therefore be a calc or field cell, because a text cell keeps the words it was built with.
report::Report& TFrCadBordero::relatorio()
{
    if (!relatorio_)
        montarRelatorio();
    return *relatorio_;
}

void TFrCadBordero::montarRelatorio()
{
    relatorio_ = std::make_unique<report::Report>();
    report::Report& r = *relatorio_;
    // ImprimirBordero reopens this same member for each code without calling setData again.
    r.setData(QrImpBordero);
    r.setMargins(6.35);
    r.setFont(QStringLiteral("DejaVu Sans"), 8);
    // 210 less twice 6.35 is 197.3. A change to setMargins needs a change here too, since the
    // right-hand cells are placed from W.
    constexpr double W = 197.3;   // A4 less the margins

    // a column of the borderô's own row, as text
    auto coluna = [this](const QString& nome, const QString& mascara = QString()) {
        // Name and mask are captured by value because the function runs at print time, after
        // coluna has returned. The row is read through this, so it is the one loaded for the
        // current printing.
        return [this, nome, mascara](const report::PrintContext&) -> QString {
            if (QrBordero.isEmpty())
                return QString();
            const Field f = QrBordero.field(nome);
            // A null column prints blank, not as a zero or a false date.
            if (f.isNull())
                return QString();
            if (mascara.isEmpty())
                return f.asString().trimmed();
            // The mask picks the type: "dd/mm/yyyy" has a slash and reads a date, while "#,0" for
            // the number of cheques goes through asCurrency.
            if (mascara.contains(QLatin1Char('/')))
                return Formats::formatDateTime(mascara, f.asDate());
            return Formats::reportFormat(mascara, f.asCurrency());
        };
    };
    // a box with a small caption and its value under it
    auto campo = [](report::Band& b, const QString& rotulo, report::TextFn valor, double x, double w, double top,
                    double h = 10) {
        // For the row at top 43 the caption stands at 43.8, the value at 47.8 and the box ends at
        // 53, clear of the next heading at 57.
        b.box(x, w, h).top(top);
        b.text(rotulo, x + 1, w - 2).top(top + 0.8).size(6.5);
        b.calc(std::move(valor), x + 1, w - 2).top(top + 4.8).size(8.5);
    };
    // Wraps a constant as a function, since campo and assinatura take their value in that form.
    auto fixo = [](const QString& t) { return [t](const report::PrintContext&) { return t; }; };

    report::Band& t = r.title();
    // the bank's logo would stand at the left: none is shipped, its place stays blank
    t.text(QStringLiteral("Borderô de Desconto - Cheque Pré-Datado"), 0, W).top(14).center().bold().size(14);
    t.box(160, W - 160, 12);
    t.text(QStringLiteral("Grau de sigilo:"), 161, W - 162).top(1).size(7);
    t.text(QStringLiteral("#00"), 161, W - 162).top(5.5).bold().size(9);
    // Read through this at print time, because ArrumarTexto rewrites the text for each borderô.
    t.calc([this](const report::PrintContext&) { return ppMmInicio; }, 0, W).top(23).wrap();
    t.text(QStringLiteral("Dados da DEVEDORA/MUTUÁRIA"), 0, 100).top(38).bold().size(9);
    struct Caixa { const char* rotulo; const char* coluna; double w; const char* mascara; };
    // The first seven widths add up to 164, so the last box takes the remaining W - 164, or 33.3;
    // widening one box narrows that last one. An entry without a column prints the fixed "2", and
    // one without a mask prints plain text.
    const Caixa dados[] = {
        {"Tipo", nullptr, 14, nullptr},           {"Agência", "Agencia", 22, nullptr},
        {"Operação", "Operacao", 22, nullptr},    {"Código do Cedente", "Cedente", 34, nullptr},
        {"DV", "CedenteDV", 12, nullptr},         {"Data Movimento", "DtMov", 30, "dd/mm/yyyy"},
        {"Carteira", "Carteira", 30, nullptr},    {"Título", "Titulo", W - 164, nullptr},
    };
    double x = 0;
    for (const Caixa& c : dados) {
        // Both branches are wrapped in report::TextFn because the two lambdas have different types
        // and the conditional needs a common one.
        campo(t, QString::fromUtf8(c.rotulo),
              c.coluna ? report::TextFn(coluna(QLatin1String(c.coluna), c.mascara ? QLatin1String(c.mascara) : QString()))
                       : report::TextFn(fixo(QStringLiteral("2"))),
              x, c.w, 43);
        x += c.w;
    }
    t.text(QStringLiteral("TAC - TARIFA DE INCLUSÃO DO BORDERÔ"), 0, 120).top(57).bold().size(9);
    t.box(0, 10, 8).top(62);
    t.calc(coluna(QStringLiteral("tac")), 0, 10).top(63.5).center().bold().size(9);
    t.text(QStringLiteral("1 - Cobra a TAC do Borderô"), 14, 120).top(62);
    t.text(QStringLiteral("2 - Cobra a TAC de forma progressiva durante a semana"), 14, 120).top(66);

    t.text(QStringLiteral("Taxa de Juros por Prazo (dias)"), 0, 120).top(74).bold().size(9);
    // Draws one rate table 95 wide (35 + 30 + 30), which is why the right-hand one starts at W -
    // 95. Rows are 5 high from 84, so three rows end at 99; a fourth would end at 104 and run into
    // the heading at 102.
    auto tabela = [&](double x0, std::initializer_list<std::pair<const char*, const char*>> linhas) {
        const double larg[] = {35, 30, 30};
        const char* titulos[] = {"Vencimento", "Mensal", "Anual"};
        double cx = x0;
        for (int i = 0; i < 3; ++i) {
            t.box(cx, larg[i], 5).top(79);
            t.text(QLatin1String(titulos[i]), cx + 1, larg[i] - 2).top(79.8).bold().center();
            cx += larg[i];
        }
        double top = 84;
        for (const auto& [faixa, prefixo] : linhas) {
            cx = x0;
            t.box(cx, larg[0], 5).top(top);
            t.text(QString::fromUtf8(faixa), cx + 1, larg[0] - 2).top(top + 0.8).center();
            cx += larg[0];
            // The column name is the prefix plus this letter: "T06" reads T06M and then T06A. Both
            // cells use larg[1], so larg[1] and larg[2] must stay equal for the rows to line up
            // with the headings.
            for (const char* sufixo : {"M", "A"}) {
                t.box(cx, larg[1], 5).top(top);
                t.calc(coluna(QLatin1String(prefixo) + QLatin1String(sufixo), Taxa), cx + 1, larg[1] - 3)
                    .top(top + 0.8).right();
                cx += larg[1];
            }
            top += 5;
        }
    };
    tabela(0, {{"06 a 30", "T06"}, {"61 a 90", "T61"}, {"121 a 150", "T121"}});
    tabela(W - 95, {{"31 a 60", "T31"}, {"91 a 120", "T91"}});

    t.text(QStringLiteral("Protesto"), 0, 40).top(102).bold().size(9);
    t.box(0, 10, 8).top(107);
    // The protest choice is fixed text matching "2 - Sem" beside it, not a column of the borderô.
    t.text(QStringLiteral("2"), 0, 10).top(108.5).center().bold().size(9);
    t.text(QStringLiteral("1 - Com"), 14, 40).top(107);
    t.text(QStringLiteral("2 - Sem"), 14, 40).top(111);
    campo(t, QStringLiteral("Quantidade de Cheques"), coluna(QStringLiteral("NCheque"), QStringLiteral("#,0")), 70, 50,
          105);
    campo(t, QStringLiteral("Valor total do Borderô"), coluna(QStringLiteral("ValorTotal"), Dinheiro), 122, W - 122,
          105);
    campo(t, QStringLiteral("Devedora/Mutuária"), coluna(QStringLiteral("Devedor")), 0, 130, 118);
    campo(t, QStringLiteral("CNPJ"), coluna(QStringLiteral("CNPJ")), 132, W - 132, 118);
    t.text(QStringLiteral("Operação de Desconto"), 0, 100).top(132).bold().size(9);
    // The last line of Termos introduces the list of cheques, so this cell has to stay at the
    // bottom of the title band.
    t.text(Termos, 0, W).top(137).wrap();

    struct Col { const char* titulo; const char* campo; double x, w; const char* mascara; bool direita; };
    // Headings and detail cells are both placed from this table, which keeps them aligned. Each x
    // is the previous x plus its width (0, 20, 45, 90, 120, 155), and the value column takes the
    // rest, 42.3.
    const Col cols[] = {
        {"Banco", "Banco", 0, 20, nullptr, false},
        {"Agência", "AgenciaC", 20, 25, nullptr, false},
        {"Nº da Conta", "Conta", 45, 45, nullptr, false},
        {"Nº Cheque", "Cheque", 90, 30, nullptr, false},
        {"Vencimento", "Vencimento", 120, 35, "dd/mm/yyyy", false},
        {"Valor", "Valor", 155, W - 155, "$#,0.00;-$#,0.00", true},
    };
    report::Band& h = r.pageHeader();
    h.bold();
    report::Band& d = r.detail();
    for (const Col& c : cols) {
        h.box(c.x, c.w, 6).top(1);
        report::Cell& ht = h.text(QString::fromUtf8(c.titulo), c.x + 1, c.w - 2).top(2);
        report::Cell& f = d.field(QLatin1String(c.campo), c.x + 1, c.w - 2);
        if (c.mascara)
            f.format(QLatin1String(c.mascara));
        if (c.direita) {
            ht.right();
            f.right();
        }
    }

    report::Band& s = r.summary();
    s.line(120, W - 120);
    s.text(QStringLiteral("Total"), 121, 33).top(1).bold();
    // Same left edge and width as the Valor cell in the detail (155 + 1 and W - 155 - 2), so the
    // total lines up under its column.
    s.sum(QStringLiteral("Valor"), 156, W - 157).format(Dinheiro).top(1).right().bold();
    s.calc([this](const report::PrintContext&) { return LbCidadeData; }, 0, W).top(10);
    auto assinatura = [&](double x0, double top, const QString& legenda, report::TextFn nome) {
        s.line(x0, 90).top(top);
        s.text(legenda, x0, 90).top(top + 1).center();
        s.calc(std::move(nome), x0, 90).top(top + 5).center().bold();
    };
    const QString representante = QStringLiteral("Assinatura do representante da Devedora/Mutuária");
    assinatura(0, 28, representante, coluna(QStringLiteral("Devedor")));
    assinatura(W - 90, 28, representante, coluna(QStringLiteral("Responsavel")));
    assinatura(0, 50, QStringLiteral("Assinatura, sob carimbo, do Gerente"), fixo(QStringLiteral("CAIXA ECÔNOMICA FEDERAL")));
    s.text(QStringLiteral("Testemunhas"), 0, 60).top(64).bold();
    // Written 0.0 because a braced list in a range-for needs all its values of one type, and W -
    // 90 is a double.
    for (double x0 : {0.0, W - 90}) {
        s.text(QStringLiteral("Nome:______________________________________"), x0, 90).top(71);
        s.text(QStringLiteral("CPF:______________________________________"), x0, 90).top(77);
    }

    r.pageFooter().line();
    r.pageFooter().pageOfPages(W - 50, 50).top(1).right();
}
