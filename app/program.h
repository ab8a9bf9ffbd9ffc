// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every start of the program does around its window.

#include <QString>
#include <QStringList>

class QApplication;
class QTranslator;
class QWidget;

namespace vonel {

class Form1;

// Names and versions the application. It needs no application object, so that the command
// line can be answered before one exists.
void nameApplication();

// What the command line asks of this run.
struct CommandLineAnswer {
    bool opensWindow = true;   // false: write the two texts and end with exitCode
    bool opensProgress = false; // the Progrès window as well
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// Reads the command line (the program's name first) without an application object, so
// that --help, --version and a mistaken option are answered without a display. Qt's own
// options (-platform, -style...) are accepted and left for QApplication.
CommandLineAnswer readCommandLine(const QStringList& arguments);

// Names the application (as nameApplication) and loads Qt's own French translations,
// whatever the user's language: the texts Qt puts in the window speak French like the rest.
void prepareApplication(QApplication& app, QTranslator& qtTranslations);

void centreOnScreen(QWidget& window);

// Shows the main window centred, and the Progrès window too when the command line asks.
void showWindows(Form1& form, const CommandLineAnswer& answer);

// The desktop session ending closes the window the usual way, so that a training in
// progress is offered for keeping; a quit from elsewhere still runs the unload, once.
void unloadWithTheApplication(QApplication& app, Form1& form);

} // namespace vonel
