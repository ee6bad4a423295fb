// The main block: the application, the data module, the main window, the loop.

#include "base/AppPaths.h"
#include "base/db/DbError.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "base/ui/Traducao.h"
#include "core/RegistroForms.h"
#include "core/UnDm.h"
#include "portfolio/RegistroFormsPesquisa.h"

#include "core/UnMenu.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

int main(int argc, char** argv)
{
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Controle de Cheques VELT"));
    Traducao::carregar(&app);
    AppPaths::initFromArguments(app.arguments());

    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    // on every way out the forms go before the data module they use
    struct FimDosForms {
        ~FimDosForms() { Forms::destroyAll(); }
    } fimDosForms;
    try {
        DM->DataModuleCreate();
    } catch (const std::exception& e) {
        QString motivo = dynamic_cast<const DbError*>(&e) ? static_cast<const DbError&>(e).message()
                                                           : QString::fromUtf8(e.what());
        Dialogs::message(QStringLiteral("Controle de Cheques VELT"),
                         QStringLiteral("Não foi possível abrir o banco de dados \"%1\".\n%2\no sistema será fechado!")
                             .arg(DM->NomeArquivoBd, motivo),
                         Dlg::Critical, Dlg::Ok);
        return 1;
    }
    if (DM->terminateRequested())
        return 0;

    RegistrarForms();
    registrarFormsPesquisa();
    std::unique_ptr<TFrMenu> menu;
    if (!Application::guarded([&] { menu = std::make_unique<TFrMenu>(); }))
        return 1;
    if (Application::terminated())
        return 0;
    menu->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    menu->showMaximized();
    if (Application::terminated())
        return 0;
    int rc = app.exec();
    DM->ADOConnection1.close();
    return rc;
}
