/*
 * Prints the cheques of one client, or copies them into a sheet. The code is typed or picked
 * through Localizar1Click, and both ways end in EdCodCliExit, which shows the client's name beside
 * it. The buttons pass the code to ListarCheques, which refills DM->QrRelCheque and hands it to
 * concluir with the layout built in the constructor.
 */
#include "portfolio/UnRelChequesCliente.h"

#include "base/db/Query.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "portfolio/CampoCliente.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnRelChequesCliente.h"

using namespace RelatorioCheques;

TFrRelChequesCliente::TFrRelChequesCliente(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrRelChequesCliente>())
{
    ui_->setupUi(this);
    SoNumeroFiltro::instalar(ui_->EdCodCli);
    CampoCliente::menuLocalizar(this, ui_->EdCodCli, [this] { Application::guarded([&] { Localizar1Click(); }); });
    installConventions();
    focusHandlers().onEnter(ui_->EdCodCli, [this] { EdCodCliEnter(); });
    focusHandlers().onExit(ui_->EdCodCli, [this] { EdCodCliExit(); });
    Application::onClick(ui_->BuLocalizar, this, &TFrRelChequesCliente::Localizar1Click);
    connect(ui_->BuGeral, &QPushButton::clicked, this, [this] { Application::guarded([&] { botao(false); }); });
    connect(ui_->BuExcel, &QPushButton::clicked, this, [this] { Application::guarded([&] { botao(true); }); });
    ligarFechar(this, ui_->BuFechar);

    report::Report& r = relatorio_;
    paginaComum(r, QStringLiteral("Relatório de Cheques"), QPageLayout::Landscape);
    r.setData(DM->QrRelCheque);
    r.title().bold().italic().fontSize(11);
    // Evaluated when the band is printed; titulo_ and empresa_ are still empty while the layout is
    // built.
    r.title().calc([this](const report::PrintContext&) { return titulo_; }, 0, 0);
    r.title().calc([this](const report::PrintContext&) { return empresa_; }, 0, 0).top(6);
    r.title().line().atBottom();
    r.pageHeader().italic();
    // The columns and both rows of totals use this one choice, so the totals stay under the value
    // column when it changes.
    const Escolha cols(false, true, true);
    colunas(r, colunasCheque(cols));
    r.detail().line().atBottom().thickness(0.1).color(Qt::gray);
    report::Group& cli = r.addGroup(QStringLiteral("NomeCli"));
    cli.keepTogether();
    cli.header().field(QStringLiteral("NomeCli"), 0, 0).bold().italic().size(10);
    cli.footer().line(0, 0);
    totais(cli.footer(), {{QStringLiteral("Nº de Cheques do Mês:"), false}, {QStringLiteral("Total em Cheques do Mês:")}}, 0.8, fimDoValor(cols));
    // Added after the client's group, so the months nest inside it.
    grupoMes(r);
    resumo(r, {{QStringLiteral("Nº de Cheques:"), false}, {QStringLiteral("Total em Cheques:")}}, fimDoValor(cols));
}

TFrRelChequesCliente::~TFrRelChequesCliente() = default;

void TFrRelChequesCliente::FormShow()
{
    ui_->EdCodCli->clear();
    ui_->EdNomeCli->clear();
    ui_->EdCodCli->setFocus();
}

void TFrRelChequesCliente::FormClose()
{
    DM->QrRelCheque.close();
}

void TFrRelChequesCliente::EdCodCliEnter()
{
    // Clears the name so that it does not stand beside a code that is being changed.
    ui_->EdNomeCli->clear();
}

void TFrRelChequesCliente::EdCodCliExit()
{
    const QString cod = ui_->EdCodCli->text();
    // Neither case names a client to look up, so the exit passes without a message.
    if (cod.isEmpty() || cod == CampoCliente::SemCliente)
        return;
    const std::optional<CampoCliente::Cliente> c = CampoCliente::ler(cod);
    if (!c) {
        Dialogs::showMessage(QStringLiteral("Código Não Cadastrado"));
        // An unknown code sends the user back to the edit to correct it.
        FocusHandlers::returnFocus(ui_->EdCodCli);
        return;
    }
    ui_->EdNomeCli->setText(c->nome);
}

void TFrRelChequesCliente::Localizar1Click()
{
    const QString cod = CampoCliente::localizar();
    if (cod.isEmpty())
        return;
    ui_->EdCodCli->setText(cod);
    // Setting the text does not fire the focus handler, so the name is looked up by a direct call.
    EdCodCliExit();
    ui_->BuGeral->setFocus(Qt::OtherFocusReason);
}

void TFrRelChequesCliente::botao(bool excel)
{
    // Without a code the click does nothing.
    if (!ui_->EdCodCli->text().isEmpty())
        ListarCheques(ui_->EdCodCli->text(), excel);
}

void TFrRelChequesCliente::ListarCheques(const QString& Codigo, bool Excel)
{
    empresa_ = empresa();
    Query& q = DM->QrRelCheque;
    q.close();
    q.clearParams();
    q.setSql(select({NomeBanco::Branco, true}));
    // The due date order keeps each month's rows together: cheques due 10 January, 25 January and
    // 3 February make two month groups.
    q.addLine(QStringLiteral(" WHERE Cheque.COD_CLI = :CodCli  ORDER BY Cheque.Vencimento "));
    // The code is bound as a converted value, not as the text that was typed.
    q.setParam(QStringLiteral("CodCli"), CampoCliente::numero(Codigo));
    q.open();
    concluir(q, relatorio_, Excel, [this] { titulo_ = QStringLiteral("Relatório de Cheques do Cliente"); });
}
