/*
 * Prints the cheques of one situation, or copies them into a sheet, for a range of due dates or
 * for all dates. The report is laid out once in the constructor over the shared query
 * DM->QrRelCheque; both buttons lead to ListarCheques, which rewrites the query and passes it to
 * concluir. FormShow must have loaded the situation combo before a run, since the code is found
 * from its text.
 */
#include "portfolio/UnRelChequesSit.h"

#include "base/ui/Application.h"
#include "core/RotData.h"
#include "core/UnDm.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnRelChequesSit.h"

using namespace RelatorioCheques;

TFrRelChequesSit::TFrRelChequesSit(QWidget* parent) : Form(parent), ui_(std::make_unique<Ui::TFrRelChequesSit>())
{
    ui_->setupUi(this);
    ui_->CbOpcao->addValue(QStringLiteral("Filtrar por Data e Situação"), QStringLiteral("0"));
    ui_->CbOpcao->addValue(QStringLiteral("Filtrar por Situação"), QStringLiteral("1"));
    installConventions();
    // Local to the constructor, so the two connections below keep copies of it; it captures
    // nothing but the form.
    auto listar = [this](bool excel) {
        Application::guarded([&] {
            ListarCheques(excel, QDateTime(ui_->DtIni->date(), QTime(0, 0)), QDateTime(ui_->DtFim->date(), QTime(0, 0)));
        });
    };
    connect(ui_->BuGeral, &QPushButton::clicked, this, [listar] { listar(false); });
    connect(ui_->BuExcel, &QPushButton::clicked, this, [listar] { listar(true); });
    ligarFechar(this, ui_->BuFechar);

    report::Report& r = relatorio_;
    bandasComuns(r, QStringLiteral("Relatório de Cheques por Situação"), &titulo_, &empresa_);
    r.setData(DM->QrRelCheque);
    colunas(r, colunasCheque({}));
    report::Group& mes = grupoMes(r);
    totais(mes.footer(), {{QStringLiteral("Total em Cheques do Mês:")}, {QStringLiteral("Nº de Cheques:"), false}});
}

TFrRelChequesSit::~TFrRelChequesSit() = default;

void TFrRelChequesSit::FormShow()
{
    hoje({ui_->DtIni, ui_->DtFim});
    preencherCombo(DM->QrListaSitucao, QStringLiteral(" SELECT * FROM SITCHEQUE ORDER BY DESC_SIT "), ui_->CbListaSituacao,
                   QStringLiteral("DESC_SIT"));
    ui_->CbOpcao->setValue(QStringLiteral("0"));
    ui_->DtIni->setFocus();
}

void TFrRelChequesSit::FormClose()
{
    // The query belongs to the data module and outlives the form, so its rows are released here.
    DM->QrRelCheque.close();
}

QString TFrRelChequesSit::GetCodSitCheque() const
{
    return codigoDe(DM->QrListaSitucao, QStringLiteral("DESC_SIT"), ui_->CbListaSituacao->currentText(), QStringLiteral("COD_SIT"));
}

void TFrRelChequesSit::ListarCheques(bool Excel, const QDateTime& DtIni, const QDateTime& DtFim)
{
    empresa_ = empresa();
    const bool periodo = ui_->CbOpcao->value().toString() == QLatin1String("0");
    const QDate d1 = DataSemHora(DtIni).date(), d2 = DataSemHora(DtFim).date();
    Query& q = DM->QrRelCheque;
    // Clears what another report may have left in the shared query, for example its CodOri
    // parameter.
    q.close();
    q.clearParams();
    q.setSql(select({NomeBanco::Nenhum, false, QStringLiteral("Observacao")}));
    q.addLine(QStringLiteral(" WHERE Cheque.COD_SIT = :CodSit "));
    // A text that matches no situation yields "0"; the condition then asks for COD_SIT = 0 and is
    // not left out.
    q.setParam(QStringLiteral("CodSit"), GetCodSitCheque().toLongLong());
    if (periodo)
        entreDatas(q, QStringLiteral("Cheque.Vencimento"), QStringLiteral("DtIni"), QStringLiteral("DtFim"), d1, d2);
    q.addLine(QStringLiteral(" ORDER BY Cheque.Vencimento "));
    q.open();
    // The title names the period only as the filter of this run says, so it is built here and not
    // in the constructor.
    concluir(q, relatorio_, Excel, [&] { titulo_ = tituloComDescricao(periodo, d1, d2, ui_->CbListaSituacao->currentText()); });
}
