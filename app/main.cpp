// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Vonel: learn to read the notes of the grand staff on a drawn piano.

#include "app/form1.h"
#include "app/program.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The command line is answered before QApplication exists, so --help and --version
    // need no display.
    vonel::nameApplication();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const vonel::CommandLineAnswer answer = vonel::readCommandLine(arguments);
    if (!answer.opensWindow) {
        std::fputs(answer.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(answer.standardError.toLocal8Bit().constData(), stderr);
        return answer.exitCode;
    }

    QApplication app(argc, argv);
    QTranslator qtTranslations;
    vonel::prepareApplication(app, qtTranslations);

    vonel::Form1 form(vonel::Form1Services::system());
    vonel::showWindows(form, answer);
    vonel::unloadWithTheApplication(app, form);
    return QApplication::exec();
}
