/*
 * Lists the clients by name with their telephones and e-mail, printed or copied into a sheet. The
 * constructor ties the columns to field names of DM->QrRelClientesGeral, and ListarClientes later
 * opens that query with SQL whose aliases supply those names, so the two must change together.
 */
#include "portfolio/UnRelClientes.h"

#include "base/db/Query.h"
#include "base/ui/Application.h"
#include "core/UnDm.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnRelClientes.h"

using namespace RelatorioCheques;

TFrRelClientes::TFrRelClientes(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrRelClientes>())
{
    ui_->setupUi(this);
    installConventions();
    connect(ui_->BuGeral, &QPushButton::clicked, this, [this] { Application::guarded([&] { ListarClientes(false); }); });
    connect(ui_->BuExcel, &QPushButton::clicked, this, [this] { Application::guarded([&] { ListarClientes(true); }); });
    ligarFechar(this, ui_->BuFechar);

    report::Report& r = relatorio_;
    paginaComum(r, QStringLiteral("Relatório de Clientes"), QPageLayout::Portrait);
    r.setData(DM->QrRelClientesGeral);
    r.title().text(QStringLiteral("Relatório de Clientes"), 0, 0).bold().size(12);
    r.title().setHeight(8);
    colunas(r, {{.titulo = QStringLiteral("Cod"), .campo = QStringLiteral("Codigo"), .largura = 12, .direita = true},
                {.largura = 1},
                {.titulo = QStringLiteral("Nome"), .campo = QStringLiteral("Nome"), .largura = 70, .quebra = true},
                {.titulo = QStringLiteral("Fone"), .largura = 60, .quebra = true,
                 .calculo = [](const report::PrintContext& c) {
                     // These are the names the SELECT gives its columns: "Fone", for instance, is
                     // the alias of fonepro. A renamed alias has to be renamed here too.
                     return ppMemoFonePrint(c.field(QStringLiteral("Residencial")).asString(),
                                            c.field(QStringLiteral("Fone")).asString(),
                                            c.field(QStringLiteral("celular")).asString(),
                                            c.field(QStringLiteral("telefone")).asString());
                 }},
                {.titulo = QStringLiteral("EMail"), .campo = QStringLiteral("EMail"), .quebra = true}});
    r.detail().line().atBottom().thickness(0.1).color(Qt::gray);
}

TFrRelClientes::~TFrRelClientes() = default;

// Trims each number and skips the blank ones, so no separator is left hanging: "", " 22 ", "  "
// and "44" give "22 / 44", and four blanks give an empty text.
QString TFrRelClientes::ppMemoFonePrint(const QString& residencial, const QString& fone, const QString& celular,
                                        const QString& telefone)
{
    QStringList partes;
    for (const QString& f : {residencial, fone, celular, telefone})
        if (!f.trimmed().isEmpty())
            partes << f.trimmed();
    return partes.join(QStringLiteral(" / "));
}

void TFrRelClientes::ListarClientes(bool Excel)
{
    Query& q = DM->QrRelClientesGeral;
    q.close();
    q.clearParams();
    // Selects more than the printed columns use, such as Contato, site and the Ref fields; the
    // report itself reads just the code, name, telephones and e-mail.
    q.setSql(QStringLiteral(" SELECT COD_CLI as Codigo, NOME as Nome, fonepro as Fone, celular, Residencial, telefone, Contato, "
                            " TrabalhoEmpresa, EMAIL as EMail, site, endereco, Bairro, cidade, Ref1Nome, Ref1Fone, Ref2Nome, "
                            " Ref2Fone, Ref3Nome, Ref3Fone FROM CLIENTE ORDER BY NOME "));
    q.open();
    concluir(q, relatorio_, Excel);
}
