// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Load and unload in their order: voice, tables, labels, staff, scores; voice, then Stop.

#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vonel;
using vonel::testing::controlsOf;

class TestStartupShutdown : public QObject {
    Q_OBJECT
private slots:
    void init();
    void firstStartCreatesTheScoreFile();
    void voiceIsOpenedFirstAndSetUp();
    void scoresAreLoadedAtStart();
    void unreadableScoresStillOpenTheWindow();
    void closeWithoutTrainingAsksNothing();
    // Feeds closeDuringTraining one row per combination of pausing before the close and answering
    // the keep-session question.
    void closeDuringTraining_data();
    void closeDuringTraining();
    void closeWhileStopAsks();
    void failedSaveAsksAgainAtClose();
    void closeWhileTheSaveErrorShows();

private:
    // Reads the whole score file; a file that cannot be opened gives an empty array, so a missing
    // file and an empty file compare alike.
    QByteArray scoreFileBytes() const;
    QTemporaryDir folder_;
    testing::Fakes fakes_;
};

void TestStartupShutdown::init()
{
    // Removing the file makes each form start as on a first start, and fresh Fakes reset the
    // counters, queued answers and recorded errors.
    QFile::remove(folder_.filePath(QStringLiteral("Vonel.ini")));
    fakes_ = testing::Fakes{};
}

QByteArray TestStartupShutdown::scoreFileBytes() const
{
    QFile file(folder_.filePath(QStringLiteral("Vonel.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestStartupShutdown::firstStartCreatesTheScoreFile()
{
    Form1 form(fakes_.services(folder_.path()));
    const QByteArray bytes = scoreFileBytes();
    // 204 bytes is 68 lines of "0\r\n", three bytes each.
    QCOMPARE(bytes.size(), 204);
    QCOMPARE(bytes, QByteArray("0\r\n").repeated(68));
    QCOMPARE(form.session().noteDraw().DrawTotal(), 140);
    QCOMPARE(form.session().noteDraw().ScoreLimit(), 14706);
    // Both name labels start empty, and the first head sits at 2415, the top that staffNote in the
    // training tests treats as hidden.
    QCOMPARE(controlsOf(form).Label5[0]->text(), QString());
    QCOMPARE(controlsOf(form).Label5[1]->text(), QString());
    QCOMPARE(int(twipsTop(controlsOf(form).Image2[0])), 2415);
    QCOMPARE(form.session().mode(), Mode::Discovery);
    QVERIFY(fakes_.errors->isEmpty());
}

void TestStartupShutdown::voiceIsOpenedFirstAndSetUp()
{
    Form1 form(fakes_.services(folder_.path()));
    QCOMPARE(fakes_.midi->opens, 1);
    QCOMPARE(fakes_.midi->closes, 1); // the still-closed output is closed before it opens
    const std::vector<uint32_t>& m = fakes_.midi->messages;
    QCOMPARE(m.size(), size_t{8});
    const std::vector<uint32_t> firstSeven(m.begin(), m.begin() + 7);
    // Each message is one packed word; the second group repeats the first with the low status byte
    // raised by one, and only the low 16 bits of the eighth message are fixed.
    QCOMPARE(firstSeven, (std::vector<uint32_t>{0xC0, 0x7F07B0, 0x20B0, 0xAB0, 0xC1, 0x7F07B1, 0x20B1}));
    QCOMPARE(m[7] & 0xFFFFu, 0xAB1u);
    // The part above bit 16 of the eighth message, named pan, may differ between runs, so only its
    // range of 65 to 127 is checked.
    const uint32_t pan = m[7] >> 16;
    QVERIFY(pan >= 65 && pan <= 127);
}

void TestStartupShutdown::scoresAreLoadedAtStart()
{
    QFile file(folder_.filePath(QStringLiteral("Vonel.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only three lines are written, so the remaining entries must read as 0, and "12.5" must come
    // back as 12.
    file.write("100\r\n-7\r\n12.5\r\n");
    file.close();
    Form1 form(fakes_.services(folder_.path()));
    QCOMPARE(form.session().noteTable()[0].Score, 100);
    QCOMPARE(form.session().noteTable()[1].Score, -7);
    QCOMPARE(form.session().noteTable()[2].Score, 12);
    QCOMPARE(form.session().noteTable()[3].Score, 0);
    // The weights follow the loaded scores: 100 gives 4 and -7 gives 108.
    QCOMPARE(form.session().noteTable()[0].Weight, 4);
    QCOMPARE(form.session().noteTable()[1].Weight, 108);
}

void TestStartupShutdown::unreadableScoresStillOpenTheWindow()
{
    // A directory named like the score file can be neither opened nor created as a file, so the
    // form's start must report exactly one error.
    QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("Vonel.ini")));
    {
        // The block ends the form's life before the directory is removed.
        Form1 form(fakes_.services(folder_.path()));
        QCOMPARE(fakes_.errors->size(), 1);
        QVERIFY(fakes_.errors->first().contains(QStringLiteral("Vonel.ini")));
        QCOMPARE(form.session().mode(), Mode::Discovery);
        // Discovery works without scores.
        form.Image4_MouseDown(Qt::LeftButton, {}, 100, 3000);
        QCOMPARE(controlsOf(form).Label5[0]->text(), QStringLiteral("Do"));
    }
    QVERIFY(QDir(folder_.path()).rmdir(QStringLiteral("Vonel.ini")));
}

void TestStartupShutdown::closeWithoutTrainingAsksNothing()
{
    Form1 form(fakes_.services(folder_.path()));
    form.show();
    const QByteArray before = scoreFileBytes();
    // The modification time catches a rewrite that leaves the bytes the same.
    const QDateTime modified = QFileInfo(folder_.filePath(QStringLiteral("Vonel.ini"))).lastModified();
    QVERIFY(form.close());
    QCOMPARE(*fakes_.questionsAsked, 0);
    // One close comes from the construction, the second from closing the window.
    QCOMPARE(fakes_.midi->closes, 2);
    QCOMPARE(scoreFileBytes(), before);
    QCOMPARE(QFileInfo(folder_.filePath(QStringLiteral("Vonel.ini"))).lastModified(), modified);
}

void TestStartupShutdown::closeDuringTraining_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("yes");
    QTest::newRow("training, yes") << false << true;
    QTest::newRow("training, no") << false << false;
    QTest::newRow("paused, yes") << true << true;
}

void TestStartupShutdown::closeDuringTraining()
{
    QFETCH(bool, paused);
    QFETCH(bool, yes);

    Form1Services services = fakes_.services(folder_.path());
    // -1 stays if the question is never asked, which would fail the check below.
    int closesAtQuestion = -1;
    auto midi = fakes_.midi;
    // The callback replaces the fake question so it can record how many voice closes had happened
    // when it was asked.
    services.askToKeepSession = [&] {
        closesAtQuestion = midi->closes;
        return yes;
    };
    Form1 form(std::move(services));
    form.show();
    // Start, then a click on the lowest Do while it is still the current note, earning a score to
    // save.
    form.Command1_Click();
    form.Image4_MouseDown(Qt::LeftButton, {}, 100, 3000); // finds the lowest Do
    if (paused)
        form.Command2_Click();
    // The message count before the close; closing must send none.
    const size_t sent = midi->messages.size();

    QVERIFY(form.close()); // never refused
    QVERIFY(!form.isVisible());
    QCOMPARE(closesAtQuestion, 2); // the voice is closed before the question
    QCOMPARE(midi->messages.size(), sent);
    // On Yes the first line becomes "20", the lowest Do's score at index 0; on No the file keeps
    // the zeros of the first start.
    QByteArray expected = QByteArray("0\r\n").repeated(68);
    if (yes)
        expected.replace(0, 1, "20");
    QCOMPARE(scoreFileBytes(), expected);
    QCOMPARE(form.session().mode(), Mode::Discovery);
}

// The desktop session ends while Stop's question is open: the window closes, and its
// unload runs Stop again, which must not ask a second time nor save twice.
void TestStartupShutdown::closeWhileStopAsks()
{
    Form1Services services = fakes_.services(folder_.path());
    // Set once the form exists; the callback needs it and only runs from Stop.
    Form1* window = nullptr;
    int questions = 0;
    services.askToKeepSession = [&] {
        ++questions;
        if (questions == 1)
            window->close();
        return true;
    };
    // Any save error fails the test, so the single save must succeed.
    services.reportScoreError = [](const QString& message) { QFAIL(qPrintable(message)); };
    Form1 form(std::move(services));
    window = &form;
    form.show();
    form.Command1_Click();
    form.Image4_MouseDown(Qt::LeftButton, {}, 100, 3000); // finds the lowest Do

    form.Command3_Click();
    QCOMPARE(questions, 1);
    QVERIFY(!form.isVisible());
    QCOMPARE(scoreFileBytes(), QByteArray("20\r\n") + QByteArray("0\r\n").repeated(67));
    // A second close must succeed without asking again.
    QVERIFY(form.close());
    QCOMPARE(questions, 1);
}

// Yes at Stop, but the save fails: the scores are not lost, closing the window offers to
// save them again.
void TestStartupShutdown::failedSaveAsksAgainAtClose()
{
    // Held by pointer so the folder can be deleted partway through while path still names it.
    auto folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->path();
    Form1Services services = fakes_.services(path);
    int questions = 0;
    QStringList errors;
    services.askToKeepSession = [&] {
        ++questions;
        return true; // Yes
    };
    services.reportScoreError = [&](const QString& message) { errors << message; };
    Form1 form(std::move(services));
    form.show();
    form.Command1_Click();
    form.Image4_MouseDown(Qt::LeftButton, {}, 100, 3000); // finds the lowest Do

    folder.reset(); // the folder is gone: the save cannot be written
    form.Command3_Click();
    QCOMPARE(questions, 1);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("Vonel.ini")), qPrintable(errors.first()));

    // Recreating the folder lets the save at close succeed, so errors stays at one.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(form.close());
    QCOMPARE(questions, 2);
    QCOMPARE(errors.size(), 1);
    QFile saved(QDir(path).filePath(QStringLiteral("Vonel.ini")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("20\r\n") + QByteArray("0\r\n").repeated(67));
    saved.close();
    // The directory no longer belongs to a QTemporaryDir after the reset, so the test removes it
    // itself.
    QVERIFY(QDir(path).removeRecursively());
}

// The desktop session ends while the message about the failed save is open: the close's
// Stop still offers to save the session.
void TestStartupShutdown::closeWhileTheSaveErrorShows()
{
    auto folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->path();
    Form1Services services = fakes_.services(path);
    Form1* window = nullptr;
    int questions = 0;
    QStringList errors;
    services.askToKeepSession = [&] {
        ++questions;
        return true; // Yes
    };
    services.reportScoreError = [&](const QString& message) {
        errors << message;
        // Only the first error recreates the folder and closes the window; a later error would
        // only be recorded, and the checks require exactly one.
        if (errors.size() == 1) {
            QVERIFY(QDir().mkpath(path));
            window->close();
        }
    };
    Form1 form(std::move(services));
    window = &form;
    form.show();
    form.Command1_Click();
    form.Image4_MouseDown(Qt::LeftButton, {}, 100, 3000); // finds the lowest Do

    folder.reset(); // the folder is gone: the save cannot be written
    form.Command3_Click();
    QCOMPARE(errors.size(), 1);
    // Stop asked once, then the close's Stop asked again and saved into the recreated folder.
    QCOMPARE(questions, 2);
    QVERIFY(!form.isVisible());
    QFile saved(QDir(path).filePath(QStringLiteral("Vonel.ini")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("20\r\n") + QByteArray("0\r\n").repeated(67));
    saved.close();
    QVERIFY(QDir(path).removeRecursively());
}

// QTEST_MAIN builds the application and runs every private slot, calling init before each.
QTEST_MAIN(TestStartupShutdown)
#include "test_startup_shutdown.moc"
