// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "app/form1.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSessionManager>
#include <QTranslator>

namespace vonel {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vonel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VONEL_VERSION));
}

namespace {

// The options that QGuiApplication and QApplication document and take out of the command
// line themselves: accepted here, hidden from the help, and left for QApplication.
QList<QCommandLineOption> qtOwnOptions()
{
    const auto option = [](const char* name, const char* valueName = nullptr) {
        QCommandLineOption qtOption(QString::fromLatin1(name));
        if (valueName)
            qtOption.setValueName(QString::fromLatin1(valueName));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        return qtOption;
    };
    return {option("platform", "name"), option("platformpluginpath", "path"),
            option("platformtheme", "name"), option("plugin", "name"),
            option("qmljsdebugger", "value"), option("qwindowgeometry", "geometry"),
            option("qwindowicon", "icon"), option("qwindowtitle", "title"),
            option("reverse"), option("session", "id"), option("display", "display"),
            option("geometry", "geometry"), option("style", "style"),
            option("stylesheet", "file"), option("widgetcount")};
}

CommandLineAnswer endWith(int exitCode, const QString& standardOutput, const QString& standardError)
{
    CommandLineAnswer answer;
    answer.opensWindow = false;
    answer.exitCode = exitCode;
    answer.standardOutput = standardOutput;
    answer.standardError = standardError;
    return answer;
}

} // namespace

CommandLineAnswer readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Learn to read the notes of the grand staff on a drawn piano."));
    // Qt's own options are single words after one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption progress(QStringLiteral("progress"),
                                      QStringLiteral("Open the Progrès window as well: how well each note is read."));
    parser.addOption(progress);
    parser.addOptions(qtOwnOptions());

    const QString programName = arguments.isEmpty() ? QStringLiteral("vonel")
                                                    : QFileInfo(arguments.first()).fileName();
    // The parser names the program only when an application object exists; the usage line
    // names it here in every case, by its file name.
    QString helpText = parser.helpText();
    helpText.replace(0, helpText.indexOf(u'\n'), QStringLiteral("Usage: %1 [options]").arg(programName));

    const bool parsed = parser.parse(arguments);
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString error = parsed ? QStringLiteral("Unexpected argument '%1'.")
                                           .arg(parser.positionalArguments().first())
                                     : parser.errorText();
        return endWith(2, QString(), programName + QStringLiteral(": ") + error + u'\n' + helpText);
    }
    if (parser.isSet(version))
        return endWith(0, QCoreApplication::applicationName() + u' '
                              + QCoreApplication::applicationVersion() + u'\n', QString());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return endWith(0, helpText, QString());
    CommandLineAnswer answer;
    answer.opensProgress = parser.isSet(progress);
    return answer;
}

void prepareApplication(QApplication& app, QTranslator& qtTranslations)
{
    nameApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral(VONEL_DESKTOP_ID));
    if (qtTranslations.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslations);
}

void centreOnScreen(QWidget& window)
{
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

void showWindows(Form1& form, const CommandLineAnswer& answer)
{
    centreOnScreen(form);
    form.show();
    if (answer.opensProgress)
        form.showProgress();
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
