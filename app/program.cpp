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

// The static setters store the name and version before any application object exists;
// prepareApplication calls this again once QApplication is built.
void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vonel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VONEL_VERSION));
}

namespace {

// The options that QGuiApplication and QApplication document and take out of the command
// line themselves: accepted here and left for QApplication; --help-all lists them, in Qt's
// words, and --help does not.
QList<QCommandLineOption> qtOwnOptions(bool listed)
{
    // With listed false, each option is hidden from the help text but is still accepted by the
    // parser.
    const auto option = [listed](const char* name, const char* description, const char* valueName = nullptr) {
        QCommandLineOption qtOption(QString::fromLatin1(name), QString::fromLatin1(description));
        if (valueName)
            qtOption.setValueName(QString::fromLatin1(valueName));
        if (!listed)
            qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        return qtOption;
    };
    // These options are declared only so that parse does not reject them; their values are never
    // read here and QApplication takes them from argc and argv itself.
    return {option("platform", "QPA plugin, with its options (xcb, wayland, offscreen...).", "name"),
            option("platformpluginpath", "A path to extra platform plugins.", "path"),
            option("platformtheme", "A platform theme to use.", "name"),
            option("plugin", "Additional plugins to load, can be specified multiple times.", "name"),
            option("qmljsdebugger", "Activates the QML/JS debugger with a specified port.", "value"),
            option("qwindowgeometry", "Window geometry for the main window, using the X11-syntax, like +50+50.",
                   "geometry"),
            option("qwindowicon", "Default window icon.", "icon"),
            option("qwindowtitle", "Title of the first window.", "title"),
            option("reverse", "Sets the application's layout direction to right to left (debugging helper)."),
            option("session", "Restores the application from an earlier session.", "id"),
            option("display", "Display name, overrides $DISPLAY.", "display"),
            option("geometry", "Alias for --qwindowgeometry.", "geometry"),
            option("style", "Application GUI style.", "style"),
            option("stylesheet", "Application style sheet.", "file"),
            option("widgetcount", "Print debug message at application exit about number of widgets left "
                                  "undestroyed and maximum number of widgets existing at the same time.")};
}

// The program's options, Qt's listed or not: help, version and progress first.
QList<QCommandLineOption> describe(QCommandLineParser& parser, bool qtOptionsListed)
{
    parser.setApplicationDescription(
        QStringLiteral("Learn to read the notes of the grand staff on a drawn piano."));
    // Qt's own options are single words after one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption progress(QStringLiteral("progress"),
                                      QStringLiteral("Open the Progrès window as well."));
    parser.addOption(progress);
    parser.addOptions(qtOwnOptions(qtOptionsListed));
    // readCommandLine reads this list by index: 0 is help, 1 version, 2 progress.
    return {help, version, progress};
}

// The parser names the program only when an application object exists; the usage line
// names it here in every case, by its file name.
QString helpText(const QCommandLineParser& parser, const QString& programName)
{
    QString text = parser.helpText();
    // The first line, up to its newline, becomes the usage line; for a program started as
    // /usr/bin/vonel it reads "Usage: vonel [options]".
    text.replace(0, text.indexOf(u'\n'), QStringLiteral("Usage: %1 [options]").arg(programName));
    return text;
}

CommandLineAnswer endWith(int exitCode, const QString& standardOutput, const QString& standardError)
{
    CommandLineAnswer answer;
    // Any answer built here ends the run before a window opens.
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
    // Described with Qt's options hidden, so --help lists only the program's own.
    const QList<QCommandLineOption> programOptions = describe(parser, false);
    const QString programName = arguments.isEmpty() ? QStringLiteral("vonel")
                                                    : QFileInfo(arguments.first()).fileName();

    // parse only reports: unlike process it neither prints nor exits, so main decides what goes to
    // stdout and stderr.
    const bool parsed = parser.parse(arguments);
    // Any positional argument is refused: "vonel foo" gives "vonel: Unexpected argument 'foo'."
    // and the help on standard error, with exit code 2.
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString error = parsed ? QStringLiteral("Unexpected argument '%1'.")
                                           .arg(parser.positionalArguments().first())
                                     : parser.errorText();
        return endWith(2, QString(), programName + QStringLiteral(": ") + error + u'\n' + helpText(parser, programName));
    }
    // The checks run in this order, so --version wins over --help-all, which wins over --help,
    // when several are given.
    if (parser.isSet(programOptions[1]))
        return endWith(0, QCoreApplication::applicationName() + u' '
                              + QCoreApplication::applicationVersion() + u'\n', QString());
    if (parser.isSet(QStringLiteral("help-all"))) {
        // A second parser, described with Qt's options listed, is used only for its help text; it
        // never parses.
        QCommandLineParser everything;
        describe(everything, true);
        return endWith(0, helpText(everything, programName), QString());
    }
    if (parser.isSet(programOptions[0]))
        return endWith(0, helpText(parser, programName), QString());
    // No answering option was given, so opensWindow keeps its default of true.
    CommandLineAnswer answer;
    answer.opensProgress = parser.isSet(programOptions[2]);
    return answer;
}

void prepareApplication(QApplication& app, QTranslator& qtTranslations)
{
    nameApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral(VONEL_DESKTOP_ID));
    // The window speaks French whatever the user's language, and so do the texts Qt puts in
    // it itself (the help's context menu, a message box's buttons).
    if (qtTranslations.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslations);
}

void centreOnScreen(QWidget& window)
{
    // Without a screen the window stays where it is; otherwise its centre is put on the available
    // area's centre, e.g. area centre (960, 540) and rect centre (399, 299) move it to (561, 241).
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

void showWindows(Form1& form, const CommandLineAnswer& answer)
{
    // Centred before it is shown, so it appears in place.
    centreOnScreen(form);
    form.show();
    if (answer.opensProgress)
        form.showProgress();
}

void unloadWithTheApplication(QApplication& app, Form1& form)
{
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager& manager) {
        // Without leave to interact, nothing is done here; with it, close goes through the
        // window's usual close handling and release lets the session manager go on.
        if (manager.allowsInteraction()) {
            form.close();
            manager.release();
        }
    });
    // The form is the context object, so the connection ends if the form is destroyed first.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&form] { form.Form_Unload(); });
}

} // namespace vonel
