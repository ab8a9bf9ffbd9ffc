// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Progrès window: for the period the user picks, how well each spelled note is read (on
// a staff, on a keyboard and in a table), the trend day by day, the weakest notes, the notes
// Vonel will ask more often, and the export of every answer as CSV.

#include "journal/progress_figures.h"
#include "model/note_table.h"

#include <QDateTime>
#include <QLocale>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace vonel {

class DayTableModel;
class GrandStaffView;
class KeyboardView;
class SpellingTableModel;
class TrendView;

// What the window takes from the outside world; tests give it fakes.
struct ProgressWindowServices {
    std::function<QDateTime()> now;                        // local date-time the periods count back from
    std::function<QString(QWidget*)> chooseExportPath;     // the file to write, empty when cancelled
    std::function<void(QWidget*, const QString&)> reportExportError;

    // The wall clock, a file dialog, a message box.
    static ProgressWindowServices system();
};

class ProgressWindow final : public QWidget {
    Q_OBJECT
public:
    // `source` may be null (the journal cannot be opened); it must outlive the window.
    ProgressWindow(ProgressSource* source, ProgressWindowServices services, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // The note table in use: where the notes stand, and the draw weights of Vonel's scores.
    void setNoteTable(const NoteTable& table);
    // Asks the source again for the period and the switch shown.
    void refresh();
    ProgressQuery query() const;
    // Asks for a file and writes every answer to it as CSV.
    void exportAnswers();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    // Keeps the window tall enough for the problem's wrapped lines at the width it has.
    void keepRoomForProblem();
    QWidget* buildOverview();
    QWidget* buildTables();
    void select(int spelling);
    // The line under the keyboard: the note under the pointer, else the one selected.
    void describe(int spelling);

    ProgressSource* source_;
    ProgressWindowServices services_;
    QLocale locale_;
    NoteTable table_{};
    ProgressFigures figures_{};

    QComboBox* period_ = nullptr;
    QCheckBox* includeNotKept_ = nullptr;
    QPushButton* export_ = nullptr;
    QLabel* problem_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLabel* emptyNotice_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* weakest_ = nullptr;
    QLabel* nextAsked_ = nullptr;
    GrandStaffView* staff_ = nullptr;
    KeyboardView* keyboard_ = nullptr;
    TrendView* trend_ = nullptr;
    SpellingTableModel* spellingModel_ = nullptr;
    DayTableModel* dayModel_ = nullptr;
    QTableView* spellingTable_ = nullptr;
    QTableView* dayTable_ = nullptr;
};

} // namespace vonel
