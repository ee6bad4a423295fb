/*
 * Prints the cheques of one origin, or copies them into a sheet, narrowed to the ticked situations
 * and, while the combo's value is "0", to a range of due dates. The constructor lays the report
 * out once over the shared query DM->QrRelCheque; ListarCheques then rebuilds that query's SQL on
 * each run and passes it to concluir with the report. FormShow loads the origin combo, and the run
 * takes its code from there, so it has to come first. The situation list keeps its own query open,
 * because the ticked texts are turned back into codes through it.
 */
#include "portfolio/UnRelChequesOrigem.h"

#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "core/RotData.h"
#include "core/UnDm.h"
#include "portfolio/RelatorioCheques.h"
#include "ui_UnRelChequesOrigem.h"

using namespace RelatorioCheques;

TFrRelChequesOrigem::TFrRelChequesOrigem(QWidget* parent)
    : Form(parent), ui_(std::make_unique<Ui::TFrRelChequesOrigem>()), QrListaSituacoes(&DM->ADOConnection1)
{
    ui_->setupUi(this);
    ui_->CbOpcao->addValue(QStringLiteral("Filtrar por Data e Origem"), QStringLiteral("0"));
    ui_->CbOpcao->addValue(QStringLiteral("Filtrar por Origem"), QStringLiteral("1"));
    installConventions();
    connect(ui_->BuGeral, &QPushButton::clicked, this, [this] { Application::guarded([&] { botao(false); }); });
    connect(ui_->BuExcel, &QPushButton::clicked, this, [this] { Application::guarded([&] { botao(true); }); });
    ligarFechar(this, ui_->BuFechar);

    report::Report& r = relatorio_;
    // The two texts go in by address: they are still empty here and get their value in
    // ListarCheques.
    bandasComuns(r, QStringLiteral("Relatório de Cheques por Origem"), &titulo_, &empresa_);
    r.setData(DM->QrRelCheque);
    colunas(r, colunasCheque({}));
    report::Group& mes = grupoMes(r);
    totais(mes.footer(), {{QStringLiteral("Total em Cheques do Mês:")}, {QStringLiteral("Nº de Cheques:"), false}});
    report::Group& dia = grupoDia(r, QStringLiteral("dddd', 'dd' de 'mmmm' de 'yyyy"));
    totais(dia.footer(), {{QStringLiteral("Total do Dia:")}, {QStringLiteral("Nº de Cheques:"), false}});

    Application::guarded([&] { ListaSituacoes(); });
}

TFrRelChequesOrigem::~TFrRelChequesOrigem() = default;

void TFrRelChequesOrigem::ListaSituacoes()
{
    ui_->ClSit->clear();
    QrListaSituacoes.close();
    QrListaSituacoes.setSql(QStringLiteral(" Select * from SITCHEQUE order by DESC_SIT "));
    QrListaSituacoes.open();
    // The items hold just the description, so the query stays open after this loop;
    // codigosMarcados looks the codes up in it.
    for (QrListaSituacoes.first(); !QrListaSituacoes.eof(); QrListaSituacoes.next()) {
        auto* item = new QListWidgetItem(QrListaSituacoes.field(QStringLiteral("DESC_SIT")).asString(), ui_->ClSit);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TFrRelChequesOrigem::FormShow()
{
    // The constructor has normally filled the list already, so ticks changed by the user survive a
    // new showing; the list is loaded again only when its query is not open.
    if (!QrListaSituacoes.isOpen())
        ListaSituacoes();
    hoje({ui_->DtIni, ui_->DtFim});
    preencherCombo(DM->QrListaOrigem, QStringLiteral(" SELECT * FROM Origem ORDER BY DESC_ORI "), ui_->CbListaOrigem,
                   QStringLiteral("DESC_ORI"));
    ui_->CbOpcao->setValue(QStringLiteral("0"));
    ui_->DtIni->setFocus();
}

void TFrRelChequesOrigem::FormClose()
{
    DM->QrRelCheque.close();
}

QString TFrRelChequesOrigem::GetCodOrigemCheque() const
{
    // Searches the rows FormShow loaded into the shared query, so that query must still hold the
    // origins.
    return codigoDe(DM->QrListaOrigem, QStringLiteral("DESC_ORI"), ui_->CbListaOrigem->currentText(), QStringLiteral("COD_ORI"));
}

// Moves the cursor of the situation query for each ticked item, which is why it is not const. A
// ticked text that is no longer found adds no code.
QStringList TFrRelChequesOrigem::codigosMarcados()
{
    QStringList codigos;
    Query& lista = QrListaSituacoes;
    for (int i = 0; i < ui_->ClSit->count(); ++i) {
        const QListWidgetItem* item = ui_->ClSit->item(i);
        if (item->checkState() == Qt::Checked && lista.locate(QStringLiteral("DESC_SIT"), item->text()))
            codigos << lista.field(QStringLiteral("COD_SIT")).asString();
    }
    return codigos;
}

QString TFrRelChequesOrigem::MontarFiltroSituacoes()
{
    return codigosMarcados().join(QStringLiteral(", "));
}

void TFrRelChequesOrigem::botao(bool excel)
{
    // ListarCheques does not check for an empty choice itself, so both buttons pass through here
    // first.
    bool algum = false;
    for (int i = 0; i < ui_->ClSit->count() && !algum; ++i)
        algum = ui_->ClSit->item(i)->checkState() == Qt::Checked;
    if (!algum) {
        Dialogs::showMessage(QStringLiteral("Selecione pelo menos uma situação"));
        ui_->ClSit->setFocus();
        return;
    }
    ListarCheques(excel, QDateTime(ui_->DtIni->date(), QTime(0, 0)), QDateTime(ui_->DtFim->date(), QTime(0, 0)));
}

void TFrRelChequesOrigem::ListarCheques(bool Excel, const QDateTime& DtIni, const QDateTime& DtFim)
{
    empresa_ = empresa();
    const bool periodo = ui_->CbOpcao->value().toString() == QLatin1String("0");
    const QDate d1 = DataSemHora(DtIni).date(), d2 = DataSemHora(DtFim).date();
    Query& q = DM->QrRelCheque;
    // The query is shared with the situation report, so its old SQL and parameters, such as
    // CodSit, must go before new ones are set.
    q.close();
    q.clearParams();
    q.setSql(select({}));
    q.addLine(QStringLiteral(" WHERE Cheque.COD_ORI = :CodOri "));
    q.setParam(QStringLiteral("CodOri"), GetCodOrigemCheque().toLongLong());
    int marcados = 0;
    for (int i = 0; i < ui_->ClSit->count(); ++i)
        marcados += ui_->ClSit->item(i)->checkState() == Qt::Checked ? 1 : 0;
    // With every item ticked no condition is added, so this step drops no cheque, not even one
    // without a situation. With 3 of 5 ticked the three codes are listed.
    if (marcados < ui_->ClSit->count()) {
        // one parameter per ticked code
        q.addLine(QStringLiteral(" AND Cheque.COD_SIT ") + emCodigos(q, codigosMarcados()));
    }
    if (periodo)
        entreDatas(q, QStringLiteral("Cheque.Vencimento"), QStringLiteral("DtIni"), QStringLiteral("DtFim"), d1, d2);
    q.addLine(QStringLiteral(" ORDER BY Cheque.Vencimento "));
    q.open();
    // The title callback reads locals by reference, so it is valid only until this call returns.
    concluir(q, relatorio_, Excel, [&] { titulo_ = tituloComDescricao(periodo, d1, d2, ui_->CbListaOrigem->currentText()); });
}
