// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/progress_window.h"

#include "progress/colour_legend.h"
#include "progress/figures_table_model.h"
#include "progress/grand_staff_view.h"
#include "progress/keyboard_view.h"
#include "progress/progress_words.h"
#include "progress/trend_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace vonel {

namespace {

// The default threshold enables only fatal messages. The warning on a failed export appears only
// when logging rules enable warnings for this category.
Q_LOGGING_CATEGORY(lcProgress, "vonel.progress", QtFatalMsg)

constexpr int kWeakestCount = 5;
// Sizes of the two lists on the overview page: weakest spellings and those the scores weight most.
constexpr int kNextAskedCount = 5;

// The periods in the order the list offers them.
const std::array<std::pair<ProgressPeriod, const char*>, 4> kPeriods{{
    {ProgressPeriod::LastSession, "Dernière séance"},
    {ProgressPeriod::Last7Days, "7 jours"},
    {ProgressPeriod::Last30Days, "30 jours"},
    {ProgressPeriod::Everything, "Tout"},
}};

QString emptyText()
{
    return QStringLiteral("Aucune réponse enregistrée pour cette période.\n"
                          "Appuyez sur « Départ » dans la fenêtre principale pour commencer un entraînement.");
}

// Bold title with a fixed vertical size policy, so a layout never stretches it taller.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

// Word-wrapped, selectable label. Its object name lets other code find it.
QLabel* prose(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Prefixes each line with a bullet and joins them with newlines. An empty list gives an empty
// string, so callers test for emptiness first.
QString bulleted(const QStringList& lines)
{
    QStringList items;
    for (const QString& line : lines)
        items << QStringLiteral("• ") + line;
    return items.join(u'\n');
}

// Falls back to the home folder when the documents location is unknown or does not exist.
QString defaultExportPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("vonel-reponses.csv"));
}

} // namespace

// Services backed by the real clock, a file dialog and a message box. The window calls each only
// through services_, so another set can replace them.
ProgressWindowServices ProgressWindowServices::system()
{
    ProgressWindowServices services;
    services.now = [] { return QDateTime::currentDateTime(); };
    services.chooseExportPath = [](QWidget* parent) {
        QFileDialog dialog(parent, QStringLiteral("Exporter les réponses"), defaultExportPath(),
                           QStringLiteral("Fichiers CSV (*.csv)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without ".csv" gets it before the dialog asks about replacing a file.
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        // A cancelled dialog yields an empty path, which exportAnswers treats as nothing to do.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    services.reportExportError = [](QWidget* parent, const QString& message) {
        QMessageBox::warning(parent, QStringLiteral("Vonel — Progrès"), message);
    };
    return services;
}

// The locale is fixed to French, whatever the system's. source_ may be null, and refresh and
// exportAnswers check for that.
ProgressWindow::ProgressWindow(ProgressSource* source, ProgressWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(source), services_(std::move(services)),
      locale_(QLocale::French, QLocale::France)
{
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QStringLiteral("Vonel — Progrès"));
    buildControls();
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    auto* periodLabel = new QLabel(QStringLiteral("&Période :"), this);
    period_ = new QComboBox(this);
    period_->setObjectName(QStringLiteral("period"));
    // Each item's data holds the period as an int, which query() casts back.
    for (const auto& [period, text] : kPeriods)
        period_->addItem(QString::fromUtf8(text), static_cast<int>(period));
    // Index 1 is the second entry of kPeriods, the last seven days. It is set before
    // currentIndexChanged is connected, so construction triggers no refresh.
    period_->setCurrentIndex(1);
    periodLabel->setBuddy(period_);
    includeNotKept_ = new QCheckBox(QStringLiteral("&Inclure les séances non retenues"), this);
    includeNotKept_->setObjectName(QStringLiteral("includeNotKept"));
    includeNotKept_->setToolTip(QStringLiteral("Les séances pour lesquelles vous avez répondu « Non » en fin "
                                               "d'entraînement"));
    export_ = new QPushButton(QStringLiteral("&Exporter…"), this);
    export_->setObjectName(QStringLiteral("export"));
    export_->setToolTip(QStringLiteral("Enregistrer toutes les réponses dans un fichier CSV, pour un tableur"));
    bar->addWidget(periodLabel);
    bar->addWidget(period_);
    bar->addSpacing(12);
    bar->addWidget(includeNotKept_);
    bar->addStretch(1);
    bar->addWidget(export_);
    layout->addLayout(bar);

    problem_ = prose(this, QStringLiteral("problem"));
    QPalette warning = problem_->palette();
    warning.setColor(QPalette::WindowText, QColor(0xa3, 0x2a, 0x12));
    problem_->setPalette(warning);
    problem_->setVisible(false);
    layout->addWidget(problem_);

    // Page 0 is the empty notice and page 1 the tabs. refresh switches between them by that order.
    // Until refresh runs, the stack shows the notice it received first.
    pages_ = new QStackedWidget(this);
    emptyNotice_ = new QLabel(emptyText(), pages_);
    emptyNotice_->setObjectName(QStringLiteral("emptyNotice"));
    emptyNotice_->setAlignment(Qt::AlignCenter);
    emptyNotice_->setWordWrap(true);
    QFont bigger = emptyNotice_->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.15);
    emptyNotice_->setFont(bigger);
    pages_->addWidget(emptyNotice_);

    auto* tabs = new QTabWidget(pages_);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(buildOverview(), QStringLiteral("&Vue d'ensemble"));
    tabs->addTab(buildTables(), QStringLiteral("&Tableaux"));
    pages_->addWidget(tabs);
    layout->addWidget(pages_, 1);

    connect(period_, &QComboBox::currentIndexChanged, this, &ProgressWindow::refresh);
    connect(includeNotKept_, &QCheckBox::toggled, this, &ProgressWindow::refresh);
    connect(export_, &QPushButton::clicked, this, &ProgressWindow::exportAnswers);
    // Without a source there is nothing to export.
    export_->setEnabled(source_ != nullptr);
}

QWidget* ProgressWindow::buildOverview()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);

    summary_ = prose(page, QStringLiteral("summary"));
    layout->addWidget(summary_);

    auto* notesTitle = new QHBoxLayout;
    notesTitle->addWidget(heading(QStringLiteral("Chaque note, lue comment"), page));
    notesTitle->addStretch(1);
    notesTitle->addWidget(new ColourLegend(page));
    layout->addLayout(notesTitle);

    staff_ = new GrandStaffView(locale_, page);
    staff_->setObjectName(QStringLiteral("staff"));
    layout->addWidget(staff_, 0, Qt::AlignHCenter);
    keyboard_ = new KeyboardView(locale_, page);
    keyboard_->setObjectName(QStringLiteral("keyboard"));
    // The keyboard takes exactly the staff's hinted width, so the two pictures line up one above
    // the other.
    keyboard_->setFixedWidth(staff_->sizeHint().width());
    layout->addWidget(keyboard_, 0, Qt::AlignHCenter);
    detail_ = prose(page, QStringLiteral("detail"));
    detail_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(detail_);
    connect(staff_, &GrandStaffView::spellingSelected, this, &ProgressWindow::select);
    connect(keyboard_, &KeyboardView::spellingSelected, this, &ProgressWindow::select);
    // Leaving a note reports -1, and the detail then falls back to the selected note. Using the
    // staff's selection covers both views, because select keeps them equal.
    const auto hovered = [this](int spelling) { describe(spelling >= 0 ? spelling : staff_->selected()); };
    connect(staff_, &GrandStaffView::spellingHovered, this, hovered);
    connect(keyboard_, &KeyboardView::spellingHovered, this, hovered);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(24);
    auto* trendColumn = new QVBoxLayout;
    trendColumn->setSpacing(6);
    trendColumn->addWidget(heading(QStringLiteral("Jour après jour"), page));
    trend_ = new TrendView(locale_, page);
    trend_->setObjectName(QStringLiteral("trend"));
    trendColumn->addWidget(trend_);
    trendColumn->addStretch(1);
    lower->addLayout(trendColumn, 3);

    auto* wordsColumn = new QVBoxLayout;
    wordsColumn->setSpacing(6);
    wordsColumn->addWidget(heading(QStringLiteral("À travailler"), page));
    weakest_ = prose(page, QStringLiteral("weakest"));
    wordsColumn->addWidget(weakest_);
    wordsColumn->addSpacing(8);
    wordsColumn->addWidget(heading(QStringLiteral("Vonel vous les demandera plus souvent"), page));
    nextAsked_ = prose(page, QStringLiteral("nextAsked"));
    wordsColumn->addWidget(nextAsked_);
    wordsColumn->addStretch(1);
    lower->addLayout(wordsColumn, 2);
    layout->addLayout(lower, 1);
    return page;
}

QWidget* ProgressWindow::buildTables()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(16);

    const auto table = [page](QAbstractItemModel* model, const QString& name, const QString& accessibleName) {
        auto* view = new QTableView(page);
        view->setObjectName(name);
        view->setModel(model);
        view->setAccessibleName(accessibleName);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setAlternatingRowColors(true);
        view->verticalHeader()->setVisible(false);
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
        view->horizontalHeader()->setStretchLastSection(true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return view;
    };
    // Both models are owned by the window, and the tables only display them.
    spellingModel_ = new SpellingTableModel(locale_, this);
    dayModel_ = new DayTableModel(locale_, this);

    auto* left = new QVBoxLayout;
    left->addWidget(heading(QStringLiteral("Par note"), page));
    spellingTable_ = table(spellingModel_, QStringLiteral("spellingTable"), QStringLiteral("Chiffres par note"));
    left->addWidget(spellingTable_);
    auto* right = new QVBoxLayout;
    right->addWidget(heading(QStringLiteral("Par jour"), page));
    dayTable_ = table(dayModel_, QStringLiteral("dayTable"), QStringLiteral("Chiffres par jour"));
    right->addWidget(dayTable_);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // A row chosen in the table selects its spelling everywhere. select sets the table's current
    // row only when it differs, so this signal firing again from select stops there.
    connect(spellingTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    select(spellingModel_->spellingAt(current.row()));
            });
    return page;
}

void ProgressWindow::setNoteTable(const NoteTable& table)
{
    // Kept so the words list can be built from it. Both views need the table before figures are
    // shown on their notes.
    table_ = table;
    staff_->setNoteTable(table);
    keyboard_->setNoteTable(table);
    const QStringList next = mostWeightedInWords(table_, kNextAskedCount, locale_);
    nextAsked_->setText(next.isEmpty() ? QStringLiteral("Les scores de Vonel ne sont pas encore chargés.") : bulleted(next));
}

ProgressQuery ProgressWindow::query() const
{
    ProgressQuery query;
    query.period = static_cast<ProgressPeriod>(period_->currentData().toInt());
    query.includeNotKept = includeNotKept_->isChecked();
    // Falls back to the system clock when no clock service is set.
    query.now = services_.now ? services_.now() : QDateTime::currentDateTime();
    return query;
}

void ProgressWindow::refresh()
{
    // Without a source the figures stay empty and a fixed message explains why.
    figures_ = source_ ? source_->figures(query()) : ProgressFigures{};
    const QString problem = source_ ? source_->problem()
                                    : QStringLiteral("Le journal des réponses ne peut pas être lu : les progrès ne "
                                                     "peuvent pas être affichés.");
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    keepRoomForProblem();

    // On empty figures, the views and tables keep their previous contents; only the shown page
    // changes.
    if (figures_.empty()) {
        // Without a journal, starting a training would record nothing: the line above says why.
        emptyNotice_->setText(source_ ? emptyText() : QString());
        pages_->setCurrentWidget(emptyNotice_);
        return;
    }
    summary_->setText(summaryInWords(figures_, locale_));
    staff_->setFigures(figures_);
    keyboard_->setFigures(figures_);
    trend_->setFigures(figures_);
    spellingModel_->setFigures(figures_);
    dayModel_->setFigures(figures_);
    // Column widths are recomputed after the models reset, since the text lengths change with the
    // figures.
    spellingTable_->resizeColumnsToContents();
    dayTable_->resizeColumnsToContents();
    const QStringList weakest = weakestInWords(figures_, kWeakestCount, locale_);
    weakest_->setText(weakest.isEmpty() ? QStringLiteral("Rien à signaler : toutes les notes demandées ont été "
                                                         "trouvées vite et sûrement.")
                                        : bulleted(weakest));
    // Reapplies the current selection so the detail line and the table row follow the new figures.
    // With no selection, select shows the hint instead.
    select(staff_->selected());
    pages_->setCurrentIndex(1);
}

// A new width changes how many lines the wrapped problem message needs.
void ProgressWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepRoomForProblem();
}

// A wrapped label's height follows its width, which a window's minimum size does not take
// into account: without this, a message of two lines squeezes the figures under it.
void ProgressWindow::keepRoomForProblem()
{
    // Before the window is first laid out the label has no width of its own yet.
    const bool laidOut = problem_->testAttribute(Qt::WA_Resized);
    // The minimum height is zero while the label is hidden or not yet sized. Otherwise it is the
    // height the text needs at the label's current width.
    problem_->setMinimumHeight(!problem_->isHidden() && laidOut ? problem_->heightForWidth(problem_->width()) : 0);
}

void ProgressWindow::select(int spelling)
{
    staff_->setSelected(spelling);
    keyboard_->setSelected(spelling);
    describe(spelling);
    if (spelling < 0)
        return;
    // A spelling never asked has no table row (-1), so the table's current row is left as it is.
    const int row = spellingModel_->rowOf(spelling);
    if (row >= 0 && spellingTable_->currentIndex().row() != row)
        spellingTable_->setCurrentIndex(spellingModel_->index(row, 0));
}

void ProgressWindow::describe(int spelling)
{
    if (spelling < 0) {
        detail_->setText(QStringLiteral("Survolez ou cliquez une note de la portée ou du clavier pour lire ses chiffres."));
        return;
    }
    // Reads figures_ by spelling number, so spelling must be below the number of entries in
    // figures_.spellings.
    const SpellingFigures& f = figures_.spellings[static_cast<size_t>(spelling)];
    detail_->setText(spellingInWords(spelling) + QStringLiteral(" : ") + figuresInWords(f, locale_));
}

void ProgressWindow::exportAnswers()
{
    if (!source_ || !services_.chooseExportPath)
        return;
    const QString path = services_.chooseExportPath(this);
    if (path.isEmpty())
        return;
    // QSaveFile writes aside and replaces the chosen file only on commit. Any failure below leaves
    // an existing file untouched.
    QSaveFile file(path);
    QString error;
    // The three failure cases are checked in order: the file cannot be opened, the source fails to
    // write, or the commit fails. The source may fill error itself; otherwise a generic message is
    // used.
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Le fichier « %1 » ne peut pas être créé : %2").arg(QDir::toNativeSeparators(path), file.errorString());
    } else if (!source_->exportCsv(file, &error)) {
        // Discards the partial output, so a later commit cannot save a half-written file.
        file.cancelWriting();
        if (error.isEmpty())
            error = QStringLiteral("Les réponses n'ont pas pu être lues dans le journal.");
    } else if (!file.commit()) {
        error = QStringLiteral("Le fichier « %1 » n'a pas pu être enregistré : %2").arg(QDir::toNativeSeparators(path), file.errorString());
    }
    if (error.isEmpty())
        return;
    // Logged and then, if a reporting service is set, shown to the user.
    qCWarning(lcProgress) << "export to" << path << "failed:" << error;
    if (services_.reportExportError)
        services_.reportExportError(this, error);
}

} // namespace vonel
