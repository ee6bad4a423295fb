/*
 * Lists the cheques due between two dates and prints them or copies them into a sheet, grouped by
 * month and day or by bank first. Both layouts are built once, in the constructor, over the query
 * DM->QrRelCheque; each run refills that query in listar and hands it on with the layout that
 * fits. For the buttons the form's Tag picks the bank version, while the two public methods fix it
 * themselves.
 */
#include "portfolio/UnRelCheques.h"

#include "base/ui/Application.h"
#include "core/RotData.h"
#include "core/UnDm.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnRelCheques.h"

using namespace RelatorioCheques;

TFrRelCheques::TFrRelCheques(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrRelCheques>())
{
    ui_->setupUi(this);
    installConventions();
    auto listar = [this](bool excel) {
        Application::guarded([&] {
            const QDateTime ini(ui_->DtIni->date(), QTime(0, 0)), fim(ui_->DtFim->date(), QTime(0, 0));
            // Tag is read at the click, so it may be set after the form is constructed.
            if (Tag == 1)
                ListarChequesBanco(excel, ini, fim);
            else
                ListarCheques(excel, ini, fim);
        });
    };
    connect(ui_->BuGeral, &QPushButton::clicked, this, [listar] { listar(false); });
    connect(ui_->BuExcel, &QPushButton::clicked, this, [listar] { listar(true); });
    ligarFechar(this, ui_->BuFechar);
    montarPorData();
    montarPorBanco();
}

TFrRelCheques::~TFrRelCheques() = default;

void TFrRelCheques::montarPorData()
{
    report::Report& r = porData_;
    // The bands get pointers because both texts are still empty here; listar fills them on each
    // run.
    bandasComuns(r, QStringLiteral("Relatório de Cheques"), &titulo_, &empresa_);
    r.setData(DM->QrRelCheque);
    colunas(r, colunasCheque({true, true, true}));
    report::Group& mes = grupoMes(r);
    totais(mes.footer(), {{QStringLiteral("Total em Cheques do Mês:")}, {QStringLiteral("Nº de Cheques do Mês:"), false}});
    report::Group& dia = grupoDia(r, QStringLiteral("dddd', 'dd' de 'mmmm' de 'yyyy"));
    // With no fixed caption the label comes from the date pattern, where the quoted parts are
    // literal: day 5 gives "Total do dia 05 de", then the month's name.
    totais(dia.footer(), {{QString(), true, QStringLiteral("'Total do dia 'dd' de 'mmmm':")}});
}

void TFrRelCheques::montarPorBanco()
{
    report::Report& r = porBanco_;
    bandasComuns(r, QStringLiteral("Relatório de Cheques por Banco"), &titulo_, &empresa_);
    r.setData(DM->QrRelCheque);
    colunas(r, colunasCheque({true, true, true}));
    // Groups nest in the order they are added, here bank, month, day.
    report::Group& banco = r.addGroup(QStringLiteral("NomeBan"));
    banco.keepTogether();
    banco.header().field(QStringLiteral("NomeBan"), 0, 150).bold().size(10);
    totais(banco.footer(), {{QStringLiteral("Total em Cheques do Banco:")}});
    report::Group& mes = grupoMes(r);
    totais(mes.footer(), {{QStringLiteral("Total em Cheques do Mês:")}});
    report::Group& dia = grupoDia(r, QStringLiteral("dd - mmmm - yyyy"));
    totais(dia.footer(), {{QString(), true, QStringLiteral("'Total do dia 'dd':")}});
}

void TFrRelCheques::FormShow()
{
    setWindowTitle(Tag == 1 ? QStringLiteral("Relatório de Cheques por Banco") : QStringLiteral("Relatório de Cheques"));
    hoje({ui_->DtIni, ui_->DtFim});
    ui_->DtIni->setFocus();
}

void TFrRelCheques::FormClose()
{
    DM->QrRelCheque.close();
}

void TFrRelCheques::ListarCheques(bool Excel, const QDateTime& DtIni, const QDateTime& DtFim)
{
    listar(Excel, DtIni, DtFim, false);
}

void TFrRelCheques::ListarChequesBanco(bool Excel, const QDateTime& DtIni, const QDateTime& DtFim)
{
    listar(Excel, DtIni, DtFim, true);
}

void TFrRelCheques::listar(bool excel, const QDateTime& ini, const QDateTime& fim, bool banco)
{
    empresa_ = empresa();
    Query& q = DM->QrRelCheque;
    q.close();
    q.clearParams();
    q.setSql(select({banco ? NomeBanco::Banco : NomeBanco::Branco, true}));
    q.addLine(QStringLiteral(" WHERE Cheque.Vencimento Between :DtIni And :DtFim  "));
    // The sort must follow the nesting of the groups. Sorted by due date alone, a bank's cheques
    // would be scattered and its group would start again several times.
    q.addLine(banco ? QStringLiteral(" ORDER BY BANCO.DESC_BAN, Cheque.Vencimento ") : QStringLiteral(" ORDER BY Cheque.Vencimento "));
    // Between takes in both ends, so equal dates list a single day.
    const QDate d1 = DataSemHora(ini).date(), d2 = DataSemHora(fim).date();
    q.setParam(QStringLiteral("DtIni"), d1);
    q.setParam(QStringLiteral("DtFim"), d2);
    q.open();
    // The title is built from the same d1 and d2 that were bound, so the heading names the period
    // really searched.
    concluir(q, banco ? porBanco_ : porData_, excel, [&] {
        titulo_ = tituloPeriodo(banco ? QStringLiteral("Relatório de Cheques por Banco") : QStringLiteral("Relatório de Cheques"),
                                d1, d2);
    });
}
