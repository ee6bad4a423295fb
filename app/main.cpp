// The main block: the application, the data module, the main window, the loop.

#include "base/AppPaths.h"
#include "base/ui/Application.h"
#include "base/ui/Dialogs.h"
#include "base/ui/FormRegistry.h"
#include "app/RegistroForms.h"
#include "base/ui/Traducao.h"
#include "core/UnDm.h"

#include "core/UnMenu.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

int main(int argc, char** argv)
{
    // the machine's zone read once: with TZ unset the C library looks at
    // /etc/localtime again at every local-time conversion of a list
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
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
    if (int status = DM->Inicia(); status != SaidaPrograma::Normal)
        return status;

    RegistrarForms();
    std::unique_ptr<TFrMenu> menu;
    // the main window's creation brings the schema up to date
    if (!Application::guarded([&] { menu = std::make_unique<TFrMenu>(); }))
        return SaidaPrograma::AtualizacaoParou;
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
