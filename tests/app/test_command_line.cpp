// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: --help and --version answer on standard output without a window or a
// display, a mistake answers on standard error with the help, and nothing else is touched.

#include "app/program.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

using namespace vonel;

// Each _data function fills a table, and QTest runs the matching test once per row. answers and
// qtOptionsAreLeftForQt call readCommandLine directly; program runs the built binary.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void qtOptionsAreLeftForQt_data();
    void qtOptionsAreLeftForQt();
    void program_data();
    void program();
};

void TestCommandLine::initTestCase()
{
    // Runs once before any row, so every row reads the command line after nameApplication.
    nameApplication();
}

void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput");   // a regular expression, or empty
    QTest::addColumn<QString>("standardError");    // a regular expression, or empty

    // The pattern is anchored at both ends. Usage comes first, then -h, -v and --progress in
    // order, and the text must end right after the --progress line, so plain --help lists none of
    // Qt's options.
    const QString help = QStringLiteral(
        "^Usage: vonel \\[options\\]\\n.*-h, --help.*-v, --version.*--progress[^\\n]*\\n$");
    // VONEL_VERSION is pasted in as a string literal, so the pattern follows the built version;
    // dots in it are not escaped.
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("^Vonel " VONEL_VERSION "\\n$") << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << QStringLiteral("^Vonel " VONEL_VERSION "\\n$")
                        << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << help << QString();
    // Qt's own options too, each with its value.
    const QString helpAll = QStringLiteral(
        "^Usage: vonel \\[options\\]\\n.*-h, --help.*-v, --version[^\\n]*\\n  --progress[^\\n]*\\n"
        "  --platform <name> .*  --reverse .*  --style <style> .*  --widgetcount .*\\n$");
    QTest::newRow("--help-all") << QStringList{"--help-all"} << 0 << helpAll << QString();
    // --help-all wins when both are given.
    QTest::newRow("--help and --help-all") << QStringList{"--help", "--help-all"} << 0 << helpAll << QString();
    // Only the start is pinned: standard output must begin with the version line, not with the
    // usage.
    QTest::newRow("version before help") << QStringList{"--help", "--version"} << 0
                                         << QStringLiteral("^Vonel ") << QString();
    // Mistakes exit with 2 and leave standard output empty. The message names the option without
    // its dashes, and the usage follows.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString()
                                    << QStringLiteral("^vonel: Unknown option 'bogus'.\\nUsage: vonel");
    // A single dash before a long word is read as one option, not as separate letters.
    QTest::newRow("unknown word after one dash") << QStringList{"-bogus"} << 2 << QString()
                                                 << QStringLiteral("^vonel: Unknown option 'bogus'.\\n");
    QTest::newRow("stray argument") << QStringList{"scores.ini"} << 2 << QString()
                                    << QStringLiteral("^vonel: Unexpected argument 'scores.ini'.\\nUsage: vonel");
    // An option that takes no value is an error when given one; the pattern only asks that the
    // message mention version.
    QTest::newRow("version wanting a value") << QStringList{"--version=2"} << 2 << QString()
                                             << QStringLiteral("^vonel: .*version");
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);

    // The first element stands for argv[0], as in a real start.
    const CommandLineAnswer answer =
        readCommandLine(QStringList{QStringLiteral("/usr/bin/vonel")} + arguments);
    QVERIFY(!answer.opensWindow);
    QCOMPARE(answer.exitCode, exitCode);
    // An empty pattern demands empty text. Otherwise the match may lie anywhere and "." also
    // matches newlines, so ^ and $ do all the pinning.
    const auto matches = [](const QString& text, const QString& pattern) {
        if (pattern.isEmpty())
            return text.isEmpty();
        return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption)
            .match(text).hasMatch();
    };
    // On failure the text actually produced is printed.
    QVERIFY2(matches(answer.standardOutput, standardOutput), qPrintable(answer.standardOutput));
    QVERIFY2(matches(answer.standardError, standardError), qPrintable(answer.standardError));
}

void TestCommandLine::qtOptionsAreLeftForQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("--progress") << QStringList{"--progress"};
    // Qt's options, with one dash or two and with their values, must cause neither an error nor
    // any output.
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
    QTest::newRow("--platform") << QStringList{"--platform", "offscreen"};
    QTest::newRow("-style and -reverse") << QStringList{"-style", "fusion", "-reverse"};
    QTest::newRow("-qwindowgeometry") << QStringList{"-qwindowgeometry", "+10+10"};
}

void TestCommandLine::qtOptionsAreLeftForQt()
{
    QFETCH(QStringList, arguments);
    const CommandLineAnswer answer = readCommandLine(QStringList{QStringLiteral("vonel")} + arguments);
    QVERIFY(answer.opensWindow);
    // --progress is the only argument in these rows that should set opensProgress.
    QCOMPARE(answer.opensProgress, arguments.contains(QStringLiteral("--progress")));
    QVERIFY(answer.standardOutput.isEmpty());
    QVERIFY(answer.standardError.isEmpty());
}

// The built program, run as a user runs it, without any display.
void TestCommandLine::program_data()
{
    // These columns hold byte prefixes, not regular expressions.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("standardOutputStart");
    QTest::addColumn<QByteArray>("standardErrorStart");

    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("Vonel " VONEL_VERSION "\n")
                               << QByteArray();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("Usage: vonel [options]\n")
                            << QByteArray();
    QTest::newRow("--bogus") << QStringList{"--bogus"} << 2 << QByteArray()
                             << QByteArray("vonel: Unknown option 'bogus'.\nUsage: vonel [options]\n");
    // With -platform xcb but no display, --version must still answer and exit 0, so this row fails
    // if answering needs a display.
    QTest::newRow("Qt option, then --version") << QStringList{"-platform", "xcb", "--version"} << 0
                                                << QByteArray("Vonel " VONEL_VERSION "\n") << QByteArray();
}

void TestCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, standardOutputStart);
    QFETCH(QByteArray, standardErrorStart);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing these leaves the child no display to reach, so any attempt to open a window fails
    // the run.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess vonel;
    vonel.setProcessEnvironment(environment);
    vonel.start(QStringLiteral(VONEL_PROGRAM), arguments);
    // A program that waits for input or opens a window shows up here as a timeout.
    QVERIFY2(vonel.waitForFinished(20000), "the program did not end by itself");
    const QByteArray standardOutput = vonel.readAllStandardOutput();
    const QByteArray standardError = vonel.readAllStandardError();
    // A crash gives CrashExit and fails here even when the code and output look right.
    QCOMPARE(vonel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(vonel.exitCode(), exitCode);
    // An empty expected start means the stream must be empty, since every byte array starts with
    // an empty one.
    if (standardOutputStart.isEmpty())
        QCOMPARE(standardOutput, QByteArray());
    else
        QVERIFY2(standardOutput.startsWith(standardOutputStart), standardOutput.constData());
    if (standardErrorStart.isEmpty())
        QCOMPARE(standardError, QByteArray());
    else
        QVERIFY2(standardError.startsWith(standardErrorStart), standardError.constData());
}

// Builds no GUI application object, just as the command line is answered without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
