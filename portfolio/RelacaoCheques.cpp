/*
 * Builds two printed lists over the rows of a search form and hands each back as a report the
 * caller owns. A column table fixes the detail layout, relacao turns it into a report with the
 * shared output settings, and cheques or titulos then adds its own summary. The CPF/CNPJ column
 * has no field of its own: it is worked out per row through LbCPFCNPJ, so the search's list must
 * carry both cpf and cnpj.
 */
#include "portfolio/RelacaoCheques.h"

#include "core/FormPesquisa.h"

#include <vector>

namespace RelacaoCheques {

namespace {

using Colunas = std::vector<FormPesquisa::ColunaRelatorio>;

QString cpfCnpjDaLinha(const report::PrintContext& c)
{
    return LbCPFCNPJ(c.field(QStringLiteral("cpf")).asString(), c.field(QStringLiteral("cnpj")).asString());
}

// Positions are set by hand, each column starting past the end of the one before: Agência covers 9
// to 23 and Conta starts at 24. Widening one means moving those to its right.
const Colunas ColunasCheques = {
    {.titulo = "Ban", .campo = "Banco", .x = 0, .largura = 8},
    {.titulo = "Agência", .campo = "Agencia", .x = 9, .largura = 14},
    {.titulo = "Conta", .campo = "Conta", .x = 24, .largura = 16, .direita = true},
    {.titulo = "Cheque", .campo = "Cheque", .x = 43, .largura = 12},
    {.titulo = "Valor", .campo = "Valor", .x = 56, .largura = 19, .formato = "#,0.00;-#,0.00", .direita = true},
    {.titulo = "Vencimento", .campo = "Vencimento", .x = 78, .largura = 21, .formato = "dd/mm/yyyy"},
    {.titulo = "Situação", .campo = "DESC_SIT", .x = 100, .largura = 18},
    {.titulo = "CPF/CNPJ", .x = 119, .largura = 32, .calculo = cpfCnpjDaLinha},
    {.titulo = "Correntista", .campo = "Nome", .x = 152, .largura = 26, .quebra = true},
    {.titulo = "Destino", .campo = "Destino", .x = 179, .largura = 0, .quebra = true},
};

const Colunas ColunasTitulos = {
    {.titulo = "Documento", .campo = "Num_tit", .x = 0, .largura = 20},
    {.titulo = "Situação", .campo = "DESC_SIT", .x = 21, .largura = 21},
    {.titulo = "CPF/CNPJ", .x = 43, .largura = 33, .calculo = cpfCnpjDaLinha},
    {.titulo = "Valor", .campo = "Valor", .x = 77, .largura = 20, .formato = "#,0.00;-#,0.00", .direita = true},
    {.titulo = "Vencimento", .campo = "Vencimento", .x = 100, .largura = 20, .formato = "dd/mm/yyyy"},
    {.titulo = "Correntista", .campo = "Nome", .x = 122, .largura = 40, .quebra = true},
    {.titulo = "Destino", .campo = "Destino", .x = 163, .largura = 0, .quebra = true},
};

// The layout both lists share: the title memo in Times New Roman, the
// detail framed by a dotted line, the output settings.
std::unique_ptr<report::Report> relacao(FormPesquisa& pesquisa, report::TextFn titulo, const Colunas& colunas)
{
    std::unique_ptr<report::Report> r = pesquisa.novoRelatorio(QStringLiteral("Relação de Cheques"),
                                                               std::move(titulo), colunas,
                                                               QStringLiteral("Times New Roman"));
    // A reference into the report, so the settings stay with it when the pointer is returned.
    report::OutputSettings& s = r->settings();
    s.email.enabled = true;
    s.email.fileName = QStringLiteral("Cheques");
    s.email.subject = QStringLiteral("Relação de Cheques");
    s.email.body = QStringLiteral("Relação gerado no sistema de controle de cheques VELT");
    s.pdf.author = QStringLiteral("Cheque VELT");
    s.pdf.title = QStringLiteral("Relação de Cheques");
    s.pdf.subject = QStringLiteral("Cheques");
    s.pdf.openAfter = true;
    r->detail().line().atBottom().dotted();
    return r;
}

// One bold caption and its value in the summary.
void resumo(report::Band& b, const QString& legenda, double x, double largura, report::Cell& valor)
{
    // The value cell is already in the band, since the caller's sum or count runs before this
    // body; here it just gets the caption's top, so both sit on one line.
    b.text(legenda, x, largura).top(2).bold();
    valor.top(2);
}

} // namespace

QString LbCPFCNPJ(const QString& cpf, const QString& cnpj)
{
    // The length counts punctuation: ddd.ddd.ddd-dd has 14 characters and is taken, 11 bare digits
    // are not. The text goes back untrimmed.
    if (cpf.trimmed().size() == 14)
        return cpf;
    // Here dd.ddd.ddd/dddd-dd has 18 characters and passes, while 14 bare digits do not.
    if (cnpj.trimmed().size() > 14)
        return cnpj;
    return QString();
}

std::unique_ptr<report::Report> cheques(FormPesquisa& pesquisa, report::TextFn titulo)
{
    std::unique_ptr<report::Report> r = relacao(pesquisa, std::move(titulo), ColunasCheques);
    report::Band& s = r->summary();
    // The caption covers 0 to 22 and the sum starts at 23; the second pair keeps the same gap, 80
    // to 120 and then 121.
    resumo(s, QStringLiteral("Valor Total"), 0, 22,
           s.sum(QStringLiteral("Valor"), 23, 35).format(QStringLiteral("$#,0.00;-$#,0.00")).right());
    resumo(s, QStringLiteral("Número de Cheques"), 80, 40, s.count(121, 20).format(QStringLiteral("#,0;-#,0")));
    return r;
}

std::unique_ptr<report::Report> titulos(FormPesquisa& pesquisa, report::TextFn titulo)
{
    std::unique_ptr<report::Report> r = relacao(pesquisa, std::move(titulo), ColunasTitulos);
    report::Band& s = r->summary();
    resumo(s, QStringLiteral("Número de Títulos"), 0, 32, s.count(33, 20).format(QStringLiteral("#,0;-#,0")));
    resumo(s, QStringLiteral("Valor Total"), 80, 22,
           s.sum(QStringLiteral("Valor"), 103, 35).format(QStringLiteral("$#,0.00;-$#,0.00")).right());
    return r;
}

} // namespace RelacaoCheques
