// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/keyboard_view.h"

#include "progress/reading_level.h"

#include <QPainter>

#include <algorithm>

namespace vonel {

namespace {

// Four octaves of 12 keys. keyRect spreads 28 white keys (4 × 7) across the widget's width.
constexpr int kKeys = 48;
// The main window's key proportions, in its twips: white keys every 420, black keys 315
// wide and 975 of 1515 high, each black key this far after its octave's first white key.
constexpr double kWhiteSpacing = 420;
constexpr double kBlackWidth = 315;
constexpr double kBlackHeightShare = 975.0 / 1515.0;
// Indexed by semitone within the octave. Only black semitones use an offset; white ones hold 0 and
// are placed by kWhiteRank instead. For example, semitone 3's black key starts 720 twips after its
// octave's start.
constexpr std::array<int, 12> kBlackOffset{0, 240, 0, 720, 0, 0, 1470, 0, 1950, 0, 2430, 0};
// A white key's position, 0 to 6, within its octave. A value of -1 marks a black semitone, which
// is what isBlack tests.
constexpr std::array<int, 12> kWhiteRank{0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};

constexpr double kMargin = 10;
constexpr double kKeyHeight = 104;
constexpr double kCaption = 18;

bool isBlack(int key)
{
    return kWhiteRank[static_cast<size_t>(key % 12)] < 0;
}

// Moves each channel 30 percent of the way to 255, in integer arithmetic. For example, a channel
// of 100 becomes 100 + 155 × 3 / 10 = 146.
QColor softened(const QColor& colour)
{
    const auto toWhite = [](int c) { return c + (255 - c) * 3 / 10; };
    return QColor(toWhite(colour.red()), toWhite(colour.green()), toWhite(colour.blue()));
}

} // namespace

KeyboardView::KeyboardView(QLocale locale, QWidget* parent) : SpellingsView(std::move(locale), parent)
{
    setAccessibleName(QStringLiteral("Clavier des notes lues"));
    setAccessibleDescription(QStringLiteral("Les mêmes chiffres que la portée, touche par touche ; le tableau les donne en détail."));
}

void KeyboardView::setNoteTable(const NoteTable& table)
{
    // Lists are cleared first, so calling this again with a new table does not add to the old
    // lists.
    for (auto& spellings : spellingsOfKey_)
        spellings.clear();
    // Table order puts a black key's sharp before its flat.
    for (int i = 0; i < kSpellingCount; ++i) {
        // Clamping puts an out-of-range key on an end key instead of indexing outside the 48-entry
        // arrays. Spellings are pushed in table order, and spellingArea puts the first one on the
        // left half.
        const int key = std::clamp(table[static_cast<size_t>(i)].Key, 0, kKeys - 1);
        keyOf_[static_cast<size_t>(i)] = key;
        spellingsOfKey_[static_cast<size_t>(key)].push_back(i);
    }
    update();
}

QSize KeyboardView::sizeHint() const
{
    // The height holds the keys, the caption strip under them and 4 pixels of slack.
    return QSize(900, static_cast<int>(kKeyHeight + kCaption + 4));
}

QSize KeyboardView::minimumSizeHint() const
{
    return QSize(480, static_cast<int>(kKeyHeight + kCaption + 4));
}

QRectF KeyboardView::keyRect(int key) const
{
    // Pixels per twip. For example, a width of 900 gives (900 − 20) / 11760 ≈ 0.0748, so a white
    // key is about 31.4 pixels wide.
    const double scale = (width() - 2 * kMargin) / (28 * kWhiteSpacing);
    // Each octave starts 7 white keys after the previous one. For example, key 24 starts at 2 × 7
    // × 420 = 5880 twips.
    const double octaveLeft = (key / 12) * 7 * kWhiteSpacing;
    const int semitone = key % 12;
    // Black keys start at the same top as white keys but cover only their share of the height, so
    // the white key below stays reachable in its lower part.
    if (isBlack(key))
        return {kMargin + (octaveLeft + kBlackOffset[static_cast<size_t>(semitone)]) * scale, 2,
                kBlackWidth * scale, kKeyHeight * kBlackHeightShare};
    return {kMargin + (octaveLeft + kWhiteRank[static_cast<size_t>(semitone)] * kWhiteSpacing) * scale, 2,
            kWhiteSpacing * scale, kKeyHeight};
}

QRectF KeyboardView::spellingArea(int spelling) const
{
    // A spelling on no key, such as -1, falls through to an empty rectangle.
    for (int key = 0; key < kKeys; ++key) {
        const std::vector<int>& spellings = spellingsOfKey_[static_cast<size_t>(key)];
        const auto it = std::find(spellings.begin(), spellings.end(), spelling);
        if (it == spellings.end())
            continue;
        QRectF r = keyRect(key);
        // A key with two spellings is halved. The second spelling in the list takes the right
        // half, matching the ♯ and ♭ labels.
        if (spellings.size() == 2) {
            r.setWidth(r.width() / 2);
            if (it != spellings.begin())
                r.translate(r.width(), 0);
        }
        return r;
    }
    return {};
}

// Black keys are tested first because they overlap the white keys drawn behind them. A point on a
// black key therefore never reaches the white key underneath.
int KeyboardView::spellingAt(QPointF point) const
{
    // Black keys lie in front of the white ones.
    for (bool black : {true, false})
        for (int key = 0; key < kKeys; ++key) {
            if (isBlack(key) != black || !keyRect(key).contains(point))
                continue;
            for (int spelling : spellingsOfKey_[static_cast<size_t>(key)])
                if (spellingArea(spelling).contains(point))
                    return spelling;
        }
    return -1;
}

// White keys are painted first and black keys over them. The selection mark is drawn between the
// passes for a white key, so black keys cover its overlap. For a black key, the mark is drawn
// after everything.
void KeyboardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(0x70, 0x70, 0x70);

    const auto markSelected = [&] {
        p.setPen(QPen(QColor(0x3d, 0x7e, 0xdb), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(spellingArea(selected()).adjusted(1.5, 1.5, -1.5, -1.5));
    };
    for (bool black : {false, true}) {
        // A white key's mark goes under the black keys in front of it.
        if (black && selected() >= 0 && !isBlack(keyOf_[static_cast<size_t>(selected())]))
            markSelected();
        for (int key = 0; key < kKeys; ++key) {
            if (isBlack(key) != black)
                continue;
            const QRectF r = keyRect(key);
            const std::vector<int>& spellings = spellingsOfKey_[static_cast<size_t>(key)];
            for (int spelling : spellings) {
                const bool asked = figuresOf(spelling).asked > 0;
                QColor fill = readingColour(readingLevel(figuresOf(spelling)));
                // A spelling never asked is grey: darker on a black key and lighter on a white
                // one, so key colours stay distinguishable.
                if (!asked)
                    fill = black ? QColor(0x6e, 0x6e, 0x6e) : QColor(0xee, 0xee, 0xee);
                else if (!black)
                    fill = softened(fill); // a white key stays lighter than its black neighbours
                p.fillRect(spellingArea(spelling), fill);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(black ? QColor(0x15, 0x15, 0x15) : outline, black ? 2 : 1));
            p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
            // The divider and the labels sit in the lower part of the key, left ♯ and right ♭, the
            // same halves spellingArea gives.
            if (spellings.size() == 2) {
                // The split, and which half is which.
                p.setPen(QPen(QColor(0x15, 0x15, 0x15), 1));
                p.drawLine(QPointF(r.center().x(), r.top() + 1), QPointF(r.center().x(), r.bottom()));
                QFont small = font();
                small.setPixelSize(11);
                small.setBold(true);
                p.setFont(small);
                p.setPen(Qt::white);
                const QRectF label(r.left(), r.top() + r.height() * 0.62, r.width() / 2, r.height() * 0.36);
                p.drawText(label, Qt::AlignCenter, QStringLiteral("♯"));
                p.drawText(label.translated(r.width() / 2, 0), Qt::AlignCenter, QStringLiteral("♭"));
            }
        }
    }

    if (selected() >= 0 && isBlack(keyOf_[static_cast<size_t>(selected())]))
        markSelected();

    // Where the two clefs meet: middle C.
    p.setPen(palette().color(QPalette::WindowText));
    QFont caption = font();
    caption.setPixelSize(11);
    p.setFont(caption);
    // Key 24's left edge is taken as middle C, where the two clef captions meet with a tick
    // between them.
    const double middle = keyRect(24).left();
    const double y = kKeyHeight + 4;
    p.drawText(QRectF(kMargin, y, middle - kMargin - 8, kCaption), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("clé de fa ◂"));
    p.drawText(QRectF(middle + 8, y, width() - middle - kMargin - 8, kCaption), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("▸ clé de sol"));
    p.drawLine(QPointF(middle, y + 2), QPointF(middle, y + kCaption - 2));
}

} // namespace vonel
