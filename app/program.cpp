#include "app/program.h"

#include "app/form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSessionManager>
#include <QTranslator>

namespace vonel {

void prepareApplication(QApplication& app, QTranslator& qtTranslations)
{
    QApplication::setApplicationName(QStringLiteral("Vonel"));
    QApplication::setApplicationVersion(QStringLiteral(VONEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vonel"));
    if (qtTranslations.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslations);
}

void centreOnScreen(QWidget& window)
{
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

void unloadWithTheApplication(QApplication& app, Form1& form)
{
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager& manager) {
        if (manager.allowsInteraction()) {
            form.close();
            manager.release();
        }
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&form] { form.Form_Unload(); });
}

} // namespace vonel
