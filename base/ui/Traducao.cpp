/*
 * Loads Qt's qtbase catalogue for Brazilian Portuguese and keeps the installed translator in a
 * static, so later calls return true at once.
 */
#include "base/ui/Traducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Traducao::carregar(QCoreApplication* app)
{
    static QTranslator* instalado = nullptr;
    if (instalado)
        return true;
    auto* t = new QTranslator(app);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(br, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
        // The static stays null here, so a later call tries again.
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    instalado = t;
    return true;
}
