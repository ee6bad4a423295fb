/*
 * Finds cheques by issuer, client or note, shows them in a grid, then prints them or copies them
 * into a sheet. ListarChequesCPF joins the filled filters with AND, opens DM->QrRelCheque and
 * copies four of its columns into grade_. The print and sheet buttons run no search of their own:
 * they work on the query as the last search left it. They are therefore enabled only after a
 * search that found rows, and disabled again when one of the watched filters is left.
 */
#include "portfolio/UnRelChequesCPF.h"

#include "base/Mascaras.h"
#include "base/ui/Application.h"
#include "core/Mensagem.h"
#include "core/UnDm.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnRelChequesCPF.h"

using namespace RelatorioCheques;

TFrRelChequesCPF::TFrRelChequesCPF(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrRelChequesCPF>())
{
    ui_->setupUi(this);
    for (MaskEdit* e : {ui_->EdCPFCorrentista, ui_->EdCpfCliente})
        e->setMask(Mascaras::Cpf);
    for (MaskEdit* e : {ui_->EdCNPJCorrentista, ui_->EdCNPJCliente})
        e->setMask(Mascaras::Cnpj);
    // The masks go in first, then the empty text, so each edit starts with a blank mask, which the
    // search takes as no filter.
    for (MaskEdit* e : {ui_->EdCPFCorrentista, ui_->EdCpfCliente, ui_->EdCNPJCorrentista, ui_->EdCNPJCliente})
        e->setEditText(QString());
    // The column names must equal the query's field names, because the search copies values by one
    // name on both sides.
    grade_.addColumn(QStringLiteral("NomeCorrentista"), ColType::String, QStringLiteral("Correntista"), 30);
    grade_.addColumn(QStringLiteral("Vencimento"), ColType::DateTime, QStringLiteral("Vencimento"), 12);
    grade_.addColumn(QStringLiteral("Valor"), ColType::Money, QStringLiteral("Valor"), 12);
    grade_.addColumn(QStringLiteral("Destino"), ColType::String, QStringLiteral("Destino"), 24);
    ui_->DBGrid1->setTable(&grade_);
    installConventions();
    // the list must be made again once these change; the CNPJ edits do not ask it
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->EdCPFCorrentista, ui_->EdCpfCliente, ui_->EdNomeCorrentista,
                                                      ui_->EdObsCheque, ui_->EdNomeCliente})
        focusHandlers().onExit(w, [this] { habilitar(false); });
    Application::onClick(ui_->BuListar, this, &TFrRelChequesCPF::ListarChequesCPF);
    connect(ui_->BuGeral, &QPushButton::clicked, this, [this] {
        Application::guarded([&] {
            DM->ConfiguraRelatorio(relatorio_);
            relatorio_.print();
        });
    });
    // The sheet is made from the query itself, not from the four columns of the grid.
    connect(ui_->BuExcel, &QPushButton::clicked, this, [this] { Application::guarded([&] { DM->GerarXLS(DM->QrRelCheque); }); });
    ligarFechar(this, ui_->BuFechar);

    report::Report& r = relatorio_;
    bandasComuns(r, QStringLiteral("Relatório de Cheques por Correntista"), &titulo_, &empresa_);
    r.setData(DM->QrRelCheque);
    colunas(r, colunasCheque({true, false}));
    // The search sorts by Cheque.Nome first, which brings an issuer's cheques together for this
    // group.
    report::Group& g = r.addGroup(QStringLiteral("NomeCorrentista"));
    g.keepTogether();
    g.header().bold().setHeight(6);
    g.header().text(QStringLiteral("CPF:"), 0, 10);
    g.header().field(QStringLiteral("CPF"), 11, 40);
    g.header().field(QStringLiteral("NomeCorrentista"), 52, 0);
    totais(g.footer(), {{QStringLiteral("Total em Cheques do Correntista:")}, {QStringLiteral("Nº de Cheques:"), false}});
}

TFrRelChequesCPF::~TFrRelChequesCPF() = default;

void TFrRelChequesCPF::habilitar(bool on)
{
    ui_->BuGeral->setEnabled(on);
    ui_->BuExcel->setEnabled(on);
}

void TFrRelChequesCPF::FormShow()
{
    ui_->EdNomeCorrentista->clear();
    ui_->EdObsCheque->clear();
    ui_->EdNomeCliente->clear();
    // Closing the form closed the query, so the buttons must not stay enabled from an earlier
    // showing.
    habilitar(false);
    ui_->EdCpfCliente->setFocus();
}

void TFrRelChequesCPF::FormClose()
{
    DM->QrRelCheque.close();
}

void TFrRelChequesCPF::ListarChequesCPF()
{
    empresa_ = empresa();
    Query& q = DM->QrRelCheque;
    q.close();
    q.clearParams();
    q.setSql(select({NomeBanco::Nenhum, false, QStringLiteral("CPF")}));
    // A condition that is true for each row lets every filter append its own " AND ..." without
    // asking whether it is the first. With no filter filled, all cheques are listed.
    q.addLine(QStringLiteral(" WHERE 1 = 1 "));
    // Matches the text anywhere in the column: "silva" is bound as "%silva%". An empty text adds
    // neither condition nor parameter, which keeps the two in step.
    auto contem = [&q](const QString& texto, const char* condicao, const char* nome) {
        if (texto.isEmpty())
            return;
        q.addLine(QString::fromLatin1(condicao));
        q.setParam(QString::fromLatin1(nome), QStringLiteral("%") + texto + QStringLiteral("%"));
    };
    contem(ui_->EdObsCheque->text(), " AND Cheque.Observacao LIKE :Obs ", "Obs");
    contem(ui_->EdNomeCorrentista->text(), " AND Cheque.Nome LIKE :NomeCorrentista ", "NomeCorrentista");
    contem(ui_->EdNomeCliente->text(), " AND Cliente.Nome LIKE :NomeCliente ", "NomeCliente");
    // Exact match for the masked edits. Emptiness is asked of the mask, not judged from the text.
    auto igual = [&q](const MaskEdit* e, const char* condicao, const char* nome) {
        if (e->isEmptyMask())
            return;
        q.addLine(QString::fromLatin1(condicao));
        q.setParam(QString::fromLatin1(nome), e->editText());
    };
    igual(ui_->EdCPFCorrentista, " AND Cheque.CPF = :CpfCorrentista ", "CpfCorrentista");
    igual(ui_->EdCNPJCorrentista, " AND Cheque.CNPJ = :CnpjCorrentista ", "CnpjCorrentista");
    // The client's CPF and CNPJ are both compared with CPF_CLI, while the issuer has a column for
    // each.
    igual(ui_->EdCpfCliente, " AND Cliente.CPF_CLI = :CpfCliente ", "CpfCliente");
    igual(ui_->EdCNPJCliente, " AND Cliente.CPF_CLI = :CnpjCliente ", "CnpjCliente");
    q.addLine(QStringLiteral(" ORDER BY Cheque.Nome, Cheque.Vencimento "));
    q.open();
    grade_.clear();
    for (q.first(); !q.eof(); q.next()) {
        const int r = grade_.appendRow();
        for (const char* c : {"NomeCorrentista", "Vencimento", "Valor", "Destino"})
            grade_.setValue(r, QString::fromLatin1(c), q.field(QString::fromLatin1(c)).value());
    }
    // The copy loop left the query at its end; it goes back to the first row for the report and
    // the sheet.
    q.first();
    ui_->DBGrid1->reload();
    // The grid has been cleared and reloaded by now, so a search without result leaves no rows of
    // the one before on screen.
    if (q.isEmpty()) {
        habilitar(false);
        MsgNaoEncontrou();
        return;
    }
    habilitar(true);
    titulo_ = QStringLiteral("Relatório de Cheques por Correntista");
}
