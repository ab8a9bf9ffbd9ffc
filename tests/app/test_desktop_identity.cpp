// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The names by which the desktop finds the running program agree with its desktop entry
// and its AppStream metadata: window class, desktop file name, icon, version.

#include "app/program.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

using namespace vonel;

class TestDesktopIdentity : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void desktopEntryNamesTheProgram();
    void metadataNamesTheDesktopEntry();
    void progressActionOpensTheProgressWindow();

private:
    static QString desktopEntryValue(const QString& key);
    QTranslator qtTranslations_;
};

void TestDesktopIdentity::initTestCase()
{
    prepareApplication(*qApp, qtTranslations_);
}

QString TestDesktopIdentity::desktopEntryValue(const QString& key)
{
    QSettings entry(QStringLiteral(VONEL_DESKTOP_FILE), QSettings::IniFormat);
    return entry.value(QStringLiteral("Desktop Entry/") + key).toString();
}

void TestDesktopIdentity::desktopEntryNamesTheProgram()
{
    QVERIFY(QFileInfo::exists(QStringLiteral(VONEL_DESKTOP_FILE)));
    const QString id = QFileInfo(QStringLiteral(VONEL_DESKTOP_FILE)).completeBaseName();
    // Wayland's app id, and the name desktops match a window with its entry by.
    QCOMPARE(QGuiApplication::desktopFileName(), id);
    // On X11, Qt gives the window the class of the application's name.
    QCOMPARE(desktopEntryValue(QStringLiteral("StartupWMClass")), QCoreApplication::applicationName());
    QCOMPARE(desktopEntryValue(QStringLiteral("Icon")), id);
    QCOMPARE(desktopEntryValue(QStringLiteral("Exec")), QStringLiteral("vonel"));
}

void TestDesktopIdentity::progressActionOpensTheProgressWindow()
{
    QSettings entry(QStringLiteral(VONEL_DESKTOP_FILE), QSettings::IniFormat);
    QVERIFY(entry.value(QStringLiteral("Desktop Entry/Actions")).toString().split(u';').contains(QStringLiteral("progress")));
    const QString exec = entry.value(QStringLiteral("Desktop Action progress/Exec")).toString();
    const QStringList command = exec.split(u' ', Qt::SkipEmptyParts);
    QCOMPARE(command.value(0), QStringLiteral("vonel"));
    const CommandLineAnswer answer = readCommandLine(command);
    QVERIFY(answer.opensWindow);
    QVERIFY(answer.opensProgress);
}

void TestDesktopIdentity::metadataNamesTheDesktopEntry()
{
    QFile metadata(QStringLiteral(VONEL_METAINFO_FILE));
    QVERIFY(metadata.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(metadata.readAll());
    const QString id = QGuiApplication::desktopFileName();
    QCOMPARE(QFileInfo(metadata.fileName()).fileName(), id + QStringLiteral(".metainfo.xml"));
    QVERIFY(text.contains(QStringLiteral("<id>%1</id>").arg(id)));
    QVERIFY(text.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(id)));
    const QRegularExpressionMatch release =
        QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(text);
    QVERIFY(release.hasMatch());
    QCOMPARE(release.captured(1), QCoreApplication::applicationVersion());
}

QTEST_MAIN(TestDesktopIdentity)
#include "test_desktop_identity.moc"
