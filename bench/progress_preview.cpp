// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the Progrès window on made-up answers, to look at it (and take its picture for the
// README) without a journal:
//
//     progress_preview [ANSWERS [DAYS [PERIOD]]]     PERIOD 0..3: last session .. everything

#include "bench/generated_answers.h"
#include "progress/progress_window.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int answers = argc > 1 ? std::atoi(argv[1]) : 2400;
    const int days = argc > 2 ? std::atoi(argv[2]) : 24;
    const QDateTime now(QDate(2026, 12, 13), QTime(21, 30));
    vonel::bench::GeneratedSource source(vonel::bench::generateJournal(answers, days, now.date()));

    vonel::ProgressWindowServices services = vonel::ProgressWindowServices::system();
    services.now = [now] { return now; };
    vonel::ProgressWindow window(&source, services);
    window.setNoteTable(vonel::bench::noteTableAfter(vonel::bench::generateJournal(answers, days, now.date())));
    window.refresh();
    if (argc > 3)
        if (auto* period = window.findChild<QWidget*>(QStringLiteral("period")))
            period->setProperty("currentIndex", std::atoi(argv[3]));
    window.show();
    return QApplication::exec();
}
