// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form1.h"

#include "app/ignore_wheel.h"
#include "app/layout.h"
#include "help/help_document.h"
#include "input/rt_midi_input.h"
#include "sound/system_midi_output.h"
#include "trainer/clock.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTextBrowser>
#include <QTimer>

#include <initializer_list>

namespace vonel {

namespace {

using layout::Rect;

void place(QWidget* control, const Rect& r)
{
    setTwipsGeometry(control, r.left, r.top, r.width, r.height);
}

template <typename T>
T* named(T* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Siblings listed front to back: the first one listed is drawn in front and takes the
// mouse first.
void stackFrontToBack(std::initializer_list<QWidget*> frontToBack)
{
    const std::vector<QWidget*> controls(frontToBack);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        (*it)->raise();
}

QFont systemFont(int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* transparentLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                         const QColor& color)
{
    auto* label = named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    return label;
}

QFrame* panel(QWidget* parent, const QString& name, const QColor& background)
{
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::NoFrame);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, background);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    return frame;
}

QPixmap picture(const char* path)
{
    return QPixmap(QString::fromLatin1(path));
}

// A horizontal scroll bar whose two arrows are a fixed width, so that a box laid over
// its middle leaves exactly the arrows visible.
class FixedArrowStyle final : public QProxyStyle {
public:
    explicit FixedArrowStyle(int arrowWidth) : arrowWidth_(arrowWidth) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        if (control == CC_ScrollBar) {
            const QRect r = option->rect;
            switch (sub) {
            case SC_ScrollBarSubLine:
                return {r.left(), r.top(), arrowWidth_, r.height()};
            case SC_ScrollBarAddLine:
                return {r.right() - arrowWidth_ + 1, r.top(), arrowWidth_, r.height()};
            default:
                break;
            }
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }

private:
    int arrowWidth_;
};

} // namespace

Form1Services Form1Services::system()
{
    Form1Services services;
    services.midi = makeSystemMidiOutput();
    services.random = makeFixedStartRandomSource();
    services.now = &currentLocalDays;
    services.scoreFolder = ScoreFile::dataFolder();
    services.scoreFallbackFolder = ScoreFile::programFolder();
    services.midiInput = makeSystemMidiInput();
    return services;
}

Form1::Form1(Form1Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)), voice_(*services_.midi),
      session_(ScoreFile(services_.scoreFolder, services_.scoreFallbackFolder), std::move(services_.random),
               services_.numberLocale)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vonel"));
    QIcon icon;
    icon.addPixmap(picture(":/pictures/icon_32.png"));
    icon.addPixmap(picture(":/pictures/icon_16.png"));
    setWindowIcon(icon);
    setFixedSize(twipsToPixels(layout::kClientWidth), twipsToPixels(layout::kClientHeight));
    setFont(systemFont(layout::kSystemFontPixels));

    buildStaffPanel();
    buildPianoPanel();
    buildControlBar();
    buildHelpOverlay();

    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(layout::kTimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    // The tick only acts while training runs, so the timer runs only then (see Start, Pause
    // and Stop): an idle window never wakes up for it.

    stackFrontToBack({Command5, RichTextBox1, Frame3, Frame2, Frame1});

    Form_Load();

    // A MIDI keyboard's keys press the drawn ones; the input starts on its own thread once
    // the window has settled, and hands each key over to this thread.
    if (services_.midiInput)
        services_.midiInput->start(this, [this](int32_t key) { HandleKey(key); });
}

Form1::~Form1()
{
    if (services_.midiInput)
        services_.midiInput->stop(); // no key may reach a window being taken down
}

void Form1::buildStaffPanel()
{
    Frame3 = panel(this, QStringLiteral("Frame3"), Qt::white);
    place(Frame3, layout::kFrame3);

    Label6 = transparentLabel(Frame3, QStringLiteral("Label6"), QStringLiteral("..."),
                              systemFont(layout::kTrainingNameFontPixels, true), layout::kDarkBrown);
    place(Label6, layout::kLabel6);
    Label6->setVisible(false);

    auto line = [this](const char* name, int index, const layout::Line& l) {
        auto* control = new LineControl(Frame3, l.x1, l.y1, l.x2, l.y2);
        control->setObjectName(index < 0 ? QString::fromLatin1(name) : indexed(name, index));
        return control;
    };
    Line0 = line("Line0", -1, layout::kLine0);
    Line3 = line("Line3", -1, layout::kLine3);
    for (int i = 0; i < 6; ++i) {
        Line1[i] = line("Line1", i, layout::kLine1[i]);
        Line2[i] = line("Line2", i, layout::kLine2[i]);
    }
    Line0->setVisible(false);
    Line1[0]->setVisible(false);
    Line2[0]->setVisible(false);

    Image1 = named(new PictureControl(Frame3, picture(":/pictures/clefs.png")), QStringLiteral("Image1"));
    place(Image1, layout::kImage1);
    Image2[0] = named(new PictureControl(Frame3, picture(":/pictures/note_stem_down.png")), indexed("Image2", 0));
    place(Image2[0], layout::kImage2StemDown);
    Image2[1] = named(new PictureControl(Frame3, picture(":/pictures/note_stem_up.png")), indexed("Image2", 1));
    place(Image2[1], layout::kImage2StemUp);
    Image3[0] = named(new PictureControl(Frame3, picture(":/pictures/flat.png")), indexed("Image3", 0));
    place(Image3[0], layout::kImage3Flat);
    Image3[1] = named(new PictureControl(Frame3, picture(":/pictures/sharp.png")), indexed("Image3", 1));
    place(Image3[1], layout::kImage3Sharp);

    stackFrontToBack({Label6, Line0, Line3, Line2[5], Line2[4], Line1[1], Line1[2], Line1[3], Line1[4],
                      Line1[5], Line2[0], Line2[1], Line2[2], Line2[3], Image1, Line1[0], Image2[1],
                      Image2[0], Image3[0], Image3[1]});
}

void Form1::buildPianoPanel()
{
    Frame2 = panel(this, QStringLiteral("Frame2"), layout::kDarkBrown);
    place(Frame2, layout::kFrame2);

    Image4 = named(new PictureControl(Frame2, picture(":/pictures/wood.jpg")), QStringLiteral("Image4"));
    place(Image4, layout::kImage4);
    Image4->setCursor(QCursor(picture(":/pictures/hand_cursor.png"), 12, 1));
    connect(Image4, &PictureControl::mouseDown, this, &Form1::Image4_MouseDown);

    const QFont nameFont = systemFont(layout::kKeyNameFontPixels, true);
    for (int i = 0; i < 2; ++i) {
        Label5[i] = transparentLabel(Frame2, indexed("Label5", i), QStringLiteral("..."), nameFont, Qt::white);
        place(Label5[i], layout::kLabel5[i]);
    }

    int whiteRank = 0;
    for (int k = 0; k < kKeyCount; ++k) {
        const bool black = isBlackKey(k);
        Shape1[k] = new ShapeControl(Frame2, black ? Qt::black : Qt::white, layout::kKeyOutline);
        Shape1[k]->setObjectName(indexed("Shape1", k));
        if (black) {
            const int left = layout::kOctaveWidth * (k / 12) + layout::kBlackKeyOffset[k % 12];
            setTwipsGeometry(Shape1[k], left, layout::kKeyTop, layout::kBlackKeyWidth, layout::kBlackKeyHeight);
        } else {
            setTwipsGeometry(Shape1[k], layout::kWhiteKeySpacing * whiteRank++, layout::kKeyTop,
                             layout::kWhiteKeyWidth, layout::kWhiteKeyHeight);
        }
    }

    // Front to back: upper black keys, the two labels, lower black keys, white keys, wood.
    std::vector<QWidget*> order;
    for (int k = kFirstTrebleKey; k < kKeyCount; ++k)
        if (isBlackKey(k))
            order.push_back(Shape1[k]);
    order.push_back(Label5[1]);
    order.push_back(Label5[0]);
    for (int k = 0; k < kFirstTrebleKey; ++k)
        if (isBlackKey(k))
            order.push_back(Shape1[k]);
    for (int k = 0; k < kKeyCount; ++k)
        if (!isBlackKey(k))
            order.push_back(Shape1[k]);
    order.push_back(Image4);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        (*it)->raise();
}

void Form1::buildControlBar()
{
    Frame1 = named(new QFrame(this), QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    place(Frame1, layout::kFrame1);

    auto button = [this](const char* name, const QString& caption, const QString& tip, const Rect& r) {
        auto* b = named(new QPushButton(caption, Frame1), QString::fromLatin1(name));
        b->setToolTip(tip);
        place(b, r);
        return b;
    };
    Command4 = button("Command4", QStringLiteral("Aide..."), QStringLiteral("Afficher l'aide..."), layout::kCommand4);
    Command3 = button("Command3", QStringLiteral("Arrêt"), QStringLiteral("Terminer l'entraînement"), layout::kCommand3);
    Command2 = button("Command2", QStringLiteral("Pause"),
                      QStringLiteral("Faire une pause pendant l'entraînement"), layout::kCommand2);
    Command1 = button("Command1", QStringLiteral("Départ"), QStringLiteral("Démarrer l'entraînement"), layout::kCommand1);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);

    Text1 = named(new QLineEdit(QString::number(layout::kRhythmStart), Frame1), QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus); // the program writes it; the user never types in it
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setToolTip(QStringLiteral("Rythme"));
    Text1->setAccessibleName(QStringLiteral("Rythme"));
    place(Text1, layout::kText1);

    HScroll1 = named(new QScrollBar(Qt::Horizontal, Frame1), QStringLiteral("HScroll1"));
    auto* arrows = new FixedArrowStyle(twipsToPixels(layout::kScrollArrowWidth));
    arrows->setParent(HScroll1);
    HScroll1->setStyle(arrows);
    HScroll1->setRange(layout::kRhythmMin, layout::kRhythmMax);
    HScroll1->setValue(layout::kRhythmStart);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    HScroll1->setAccessibleName(QStringLiteral("Rythme"));
    // Only the two arrows change the rhythm: no menu jumping to either end.
    HScroll1->setContextMenuPolicy(Qt::NoContextMenu);
    place(HScroll1, layout::kHScroll1);
    // Only the two arrows change the rhythm: a wheel turned over the box would jump it.
    ignoreWheel(HScroll1);
    ignoreWheel(Text1);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);

    Label1 = named(new QLabel(QStringLiteral("Rythme"), Frame1), QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    place(Label1, layout::kLabel1);

    stackFrontToBack({Command4, Command3, Command2, Command1, Text1, HScroll1, Label1});
}

void Form1::buildHelpOverlay()
{
    RichTextBox1 = named(new QTextBrowser(this), QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setOpenLinks(false);
    RichTextBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(RichTextBox1, layout::kRichTextBox1);
    loadHelpDocument(*RichTextBox1->document());
    // Reading moved the box's own cursor to the end; the help opens on its title.
    RichTextBox1->moveCursor(QTextCursor::Start);
    RichTextBox1->setVisible(false);

    Command5 = named(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("Command5"));
    Command5->setToolTip(QStringLiteral("Fermer l'aide"));
    place(Command5, layout::kCommand5);
    Command5->setVisible(false);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
}

StaffControls Form1::staffControls() const
{
    return {Frame3, Image2[0], Image2[1], Image3[0], Image3[1], Line1[0], Line2[0], Line0};
}

void Form1::Form_Load()
{
    voice_.OpenMidiVoice();

    KeyboardGeometry keyboard;
    for (int k = 0; k < kKeyCount; ++k) {
        keyboard.left[k] = twipsLeft(Shape1[k]);
        keyboard.width[k] = twipsWidth(Shape1[k]);
    }
    keyboard.panelWidth = twipsWidth(Frame2);
    session_.buildTables(StaffGeometry{twipsHeight(Frame3), Line1[0]->Y1(), Line1[1]->Y1(), Line1[2]->Y1(),
                                       Line2[0]->Y1()},
                         keyboard);

    Label5[0]->setText(QString());
    Label5[1]->setText(QString());
    ClearStaff(staffControls());

    QString error;
    if (!session_.loadScores(&error))
        reportScoreError(error);
}

void Form1::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (services_.midiInput)
        services_.midiInput->stop();
    voice_.CloseMidiVoice();
    Command3_Click();
}

void Form1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept(); // closing is never refused
}

void Form1::Image4_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)
{
    const KeyRows rows{twipsTop(Shape1[1]), twipsHeight(Shape1[1]), twipsTop(Shape1[0]), twipsHeight(Shape1[0])};
    if (const std::optional<int32_t> key = keyAt(session_.keyMap(), rows, x, y))
        HandleKey(*key);
}

void Form1::HandleKey(int32_t key)
{
    if (key < 0 || key >= kKeyCount)
        return;
    Label5[0]->setText(QString());
    Label5[1]->setText(QString());
    const KeyAnswer answer = session_.pressKey(key);
    const NoteTable& table = session_.noteTable();
    if (answer.revealed) {
        Label6->setText(table[static_cast<size_t>(*answer.revealed)].Name);
        Label6->setVisible(true);
    }
    if (answer.shown) {
        Label5[static_cast<size_t>(answer.keyNameLabel)]->setText(table[static_cast<size_t>(*answer.shown)].Name);
        ShowNote(staffControls(), table, *answer.shown);
    }
    if (answer.sound)
        voice_.PlayNote(*answer.sound);
}

void Form1::setButtonStates(bool start, bool pause, bool stop, bool help)
{
    Command1->setEnabled(start);
    Command2->setEnabled(pause);
    Command3->setEnabled(stop);
    Command4->setEnabled(help);
}

int Form1::rhythmSeconds() const
{
    return HScroll1->value();
}

void Form1::Command1_Click()
{
    QString error;
    if (!session_.start(services_.now(), rhythmSeconds(), &error)) {
        reportScoreError(error);
        return;
    }
    setButtonStates(false, true, true, false);
    Timer1->start();
}

void Form1::Command2_Click()
{
    session_.pause();
    setButtonStates(true, false, true, false);
    Timer1->stop();
}

void Form1::Command3_Click()
{
    const bool ask = session_.stop();
    Timer1->stop();
    ClearStaff(staffControls());
    Label6->setVisible(false);
    setButtonStates(true, false, false, true);
    if (ask && askToKeepSession()) {
        QString error;
        // A failed save keeps the offer: closing the window asks again, even a close that
        // comes while the message below is open.
        if (!session_.keepScores(&error))
            reportScoreError(error);
    }
}

void Form1::Command4_Click()
{
    RichTextBox1->setVisible(true);
    Command5->setVisible(true);
    // The keyboard follows the eye: the arrows and page keys scroll the help, and nothing
    // covered by it keeps the focus (see focusNextPrevChild).
    RichTextBox1->setFocus(Qt::OtherFocusReason);
}

void Form1::Command5_Click()
{
    RichTextBox1->setVisible(false);
    Command5->setVisible(false);
    Command4->setFocus(Qt::OtherFocusReason);
}

bool Form1::focusNextPrevChild(bool next)
{
    // While the help covers the window, Tab goes between the help and its close button
    // only: a button behind the help must not be pressed unseen.
    if (RichTextBox1->isVisible()) {
        QWidget* other = RichTextBox1->hasFocus() ? static_cast<QWidget*>(Command5) : RichTextBox1;
        other->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void Form1::HScroll1_Change()
{
    Text1->setText(QString::number(HScroll1->value()));
}

void Form1::Timer1_Timer()
{
    const TickAnswer answer = session_.tick(services_.now(), rhythmSeconds());
    switch (answer.change) {
    case TickAnswer::Change::RevealName:
        Label6->setVisible(true);
        Label6->setText(session_.noteTable()[static_cast<size_t>(answer.spelling)].Name);
        break;
    case TickAnswer::Change::NextNote:
        Label6->setVisible(false);
        ShowNote(staffControls(), session_.noteTable(), answer.spelling);
        break;
    case TickAnswer::Change::None:
        break;
    }
    if (answer.countdown)
        Text1->setText(*answer.countdown);
}

bool Form1::askToKeepSession()
{
    if (services_.askToKeepSession)
        return services_.askToKeepSession();
    QMessageBox question(QMessageBox::Question, QStringLiteral("Vonel apprend aussi..."),
                         QStringLiteral("Voulez-vous que Vonel tienne compte de ce dernier entraînement ?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::Yes);
    return question.exec() == QMessageBox::Yes;
}

void Form1::reportScoreError(const QString& message)
{
    if (services_.reportScoreError) {
        services_.reportScoreError(message);
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Vonel"), message);
}

} // namespace vonel
