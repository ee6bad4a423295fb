// TDM: the spreadsheet export and the output settings of the reports.

#include "core/UnDm.h"

#include "base/ArquivoSeguro.h"
#include "base/XlsxExport.h"
#include "base/db/DataRows.h"
#include "base/db/DbError.h"
#include "base/report/Report.h"
#include "base/ui/Dialogs.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QUrl>

#include <exception>
#include <functional>

namespace {

// Runs a whole export: gets the rows from dados, writes them to a new temporary file and opens it
// with the desktop's program for it. The three kinds of error caught below all end in one dialog.
void gerarPlanilha(const std::function<std::unique_ptr<DataRows>()>& dados)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursor = true;
    // Override cursors form a stack in Qt, so each set needs exactly one restore. The flag lets
    // restaura run early on success and again after the catch blocks without popping twice.
    auto restaura = [&cursor] {
        if (cursor)
            QGuiApplication::restoreOverrideCursor();
        cursor = false;
    };
    QString erro;
    try {
        std::unique_ptr<DataRows> rows = dados();
        // a file of its own for every export, made by us (0600), kept for the program that shows it
        QTemporaryFile arquivo(QDir::tempPath() + QStringLiteral("/ChequesVELT-planilha-XXXXXX.xlsx"));
        arquivo.setAutoRemove(false);
        if (!arquivo.open())
            throw XlsxExport::Error(QStringLiteral("não foi possível criar um arquivo temporário"));
        const QString caminho = arquivo.fileName();
        arquivo.close();
        // the library writes a temporary name; the checked writer puts it in place
        ArquivoSeguro::Opcoes opcoes;
        opcoes.modo = 0600;
        ArquivoSeguro::Temporario temporario(caminho, opcoes);
        try {
            if (temporario.caminho().isEmpty())
                throw XlsxExport::Error(ArquivoSeguro::mensagemErro(caminho, temporario.motivo()));
            XlsxExport::write(*rows, temporario.caminho());
            const ArquivoSeguro::Resultado r = temporario.confirmar();
            if (!r)
                throw XlsxExport::Error(r.mensagem());
        } catch (...) {
            // With auto-removal off nothing else would delete the file at caminho. The exception
            // then goes on to the outer catch blocks, which fill erro.
            temporario.descartar();
            QFile::remove(caminho);
            throw;
        }
        rows->moveAfterLast();
        // The cursor is normal again before another program starts. If openUrl fails, the file
        // stays and the message names its path.
        restaura();
        if (!Dialogs::openUrl(QUrl::fromLocalFile(caminho)))
            throw XlsxExport::Error(QStringLiteral("nenhum programa abriu a planilha %1").arg(caminho));
    } catch (const XlsxExport::Error& e) {
        erro = e.reason();
    } catch (const DbError& e) {
        erro = e.message();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    restaura();
    if (!erro.isEmpty())
        Dialogs::message(QStringLiteral("Erro"), QStringLiteral("Erro ao gerar a planilha: ") + erro, Dlg::Critical,
                         Dlg::Ok);
}

} // namespace

void TDM::GerarXLS(Query& DSPadrao)
{
    // The rows are built inside gerarPlanilha, so an error while making them is reported there
    // too.
    gerarPlanilha([&DSPadrao] { return std::unique_ptr<DataRows>(new QueryRows(DSPadrao)); });
}

void TDM::GerarXLS(MemTable& DSPadrao)
{
    gerarPlanilha([&DSPadrao] { return std::unique_ptr<DataRows>(new MemTableRows(DSPadrao)); });
}

// Mail subject and PDF title are taken from documentName, so it has to be set before this call.
void TDM::ConfiguraRelatorio(report::Report& ppReport1)
{
    report::OutputSettings& s = ppReport1.settings();
    s.allowPrintToFile = true;
    s.savePrinterSetup = true;
    s.email.enabled = true;
    s.email.subject = s.documentName;
    s.pdf.openAfter = false;
    s.pdf.author = QStringLiteral("Cheque VELT ( " CHEQUESVELT_SITE " )");
    s.pdf.title = s.documentName;
}
