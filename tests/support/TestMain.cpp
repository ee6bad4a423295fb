// The shared main of the test programs: a QApplication on the offscreen platform.

#include "base/ui/Application.h"
#include "base/ui/Traducao.h"
#include "portfolio/RegistroFormsPesquisa.h"

#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // the program's texts are pt-BR whatever the machine says
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Controle de Cheques VELT"));
    Traducao::carregar(&app);
    registrarFormsPesquisa();
    return RUN_ALL_TESTS();
}
