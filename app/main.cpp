// Vonel: learn to read the notes of the grand staff on a drawn piano.

#include "app/form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSessionManager>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vonel"));
    QApplication::setApplicationVersion(QStringLiteral(VONEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vonel"));

    // The message box's Yes and No in the user's language, as the platform's own boxes.
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    vonel::Form1 form(vonel::Form1Services::system());
    if (const QScreen* screen = form.screen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();

    // The desktop session ending closes the window the usual way, so that a training in
    // progress is offered for keeping; a quit from elsewhere still runs the unload once.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager& manager) {
        if (manager.allowsInteraction()) {
            form.close();
            manager.release();
        }
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&form] { form.Form_Unload(); });
    return QApplication::exec();
}
