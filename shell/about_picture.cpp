/*
 * Paints the picture in fixed pixel coordinates, one helper per layer, from the background up to
 * the note heads. Black keys, staff lines and notes take their x from keyCentre, so a line or note
 * stays below its key when the keyboard constants change. The y values of the notes and the lower
 * end of the lines are plain numbers and do not follow such a change.
 */
#include "shell/about_picture.h"

#include "model/symbols.h"
#include "shell/symbol_font.h"

#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace shell {
namespace {

constexpr int kKeyboardTop = 18;
constexpr int kKeyboardHeight = 34;
constexpr int kWhiteKeyWidth = 14;
constexpr int kFirstKeyX = 4;
// Must be a multiple of 7, because the loops work in whole octaves; 28 gives four octaves, or 48
// semitones, ending at x 396 within the 402 pixels.
constexpr int kWhiteKeyCount = 28;

// The x of the centre of key `semitone` (0 is the leftmost C) on the drawn keyboard.
double keyCentre(int semitone)
{
    // In white key widths: whites sit on halves, blacks on the border between two whites. Semitone
    // 30 is octave 2 plus 6, so x is 4 + (14 + 4.0) * 14 = 256. A negative semitone would index
    // outside the table.
    static constexpr std::array<double, 12> kOffsets{0.5, 1.0, 1.5, 2.0, 2.5, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0, 6.5};
    const int octave = semitone / 12;
    return kFirstKeyX + (octave * 7 + kOffsets[static_cast<std::size_t>(semitone % 12)]) * kWhiteKeyWidth;
}

bool isBlackKey(int semitone)
{
    static constexpr std::array<bool, 12> kBlack{false, true, false, true, false, false, true, false, true, false,
        true, false};
    return kBlack[static_cast<std::size_t>(semitone % 12)];
}

void drawBackground(QPainter& painter)
{
    QLinearGradient sky(0, 0, 0, kAboutPictureHeight);
    sky.setColorAt(0.0, QColor(222, 236, 250));
    sky.setColorAt(0.62, QColor(250, 252, 255));
    sky.setColorAt(1.0, Qt::white);
    painter.fillRect(0, 0, kAboutPictureWidth, kAboutPictureHeight, sky);
}

void drawKeyboard(QPainter& painter)
{
    painter.setPen(QPen(QColor(90, 90, 100), 1));
    for (int i = 0; i < kWhiteKeyCount; ++i)
        painter.fillRect(kFirstKeyX + i * kWhiteKeyWidth, kKeyboardTop, kWhiteKeyWidth - 1, kKeyboardHeight, Qt::white);
    for (int i = 0; i <= kWhiteKeyCount; ++i)
        painter.drawLine(kFirstKeyX + i * kWhiteKeyWidth - 1, kKeyboardTop, kFirstKeyX + i * kWhiteKeyWidth - 1,
            kKeyboardTop + kKeyboardHeight);
    for (int semitone = 0; semitone < kWhiteKeyCount / 7 * 12; ++semitone) {
        if (isBlackKey(semitone)) {
            const double x = keyCentre(semitone) - 4.5;
            painter.fillRect(QRectF(x, kKeyboardTop, 9, kKeyboardHeight * 0.6), QColor(30, 30, 36));
        }
    }
}

// Staff lines run down the page below the C and the F sharp group, as the
// notation draws them.
void drawStaffLines(QPainter& painter)
{
    painter.setPen(QPen(QColor(150, 170, 200), 1));
    const int top = kKeyboardTop + kKeyboardHeight + 4;
    for (int octave = 0; octave < kWhiteKeyCount / 7; ++octave) {
        for (const int semitone : {1, 3, 6, 8, 10}) {
            const double x = keyCentre(octave * 12 + semitone);
            painter.drawLine(QPointF(x, top), QPointF(x, 188));
        }
    }
    painter.setPen(QPen(QColor(120, 140, 170), 1.4));
    // Gives lines at y 90, 134 and 178; the notes' y values lie on these or 22 away from them.
    for (int y = top + 34; y < 188; y += 44)
        painter.drawLine(QPointF(kFirstKeyX, y), QPointF(kFirstKeyX + kWhiteKeyCount * kWhiteKeyWidth, y));
}

// A short melody and its accompaniment, falling from the keys.
void drawNotes(QPainter& painter)
{
    struct Note {
        int semitone;
        int y;
    };
    static constexpr std::array kNotes{Note{24, 68}, Note{28, 90}, Note{30, 112}, Note{31, 134}, Note{34, 156},
        Note{36, 178}, Note{12, 68}, Note{18, 112}, Note{15, 156}, Note{39, 90}, Note{43, 134}};
    const SSymbolRow* head = CTirvonSymbol::FindByName("t-note");
    // Without the symbol the picture simply has no notes.
    if (head == nullptr)
        return;
    painter.setFont(symbolFont(64));
    painter.setPen(QColor(20, 30, 60));
    for (const Note& note : kNotes) {
        const char glyph = isBlackKey(note.semitone) ? head->glyph1 : head->glyph2;
        const QString text(QChar::fromLatin1(glyph));
        // The box is relative to the text origin, so subtracting its centre puts the middle of the
        // drawn glyph, not its baseline, on the wanted point.
        const QRectF box = painter.fontMetrics().tightBoundingRect(text);
        const QPointF at(keyCentre(note.semitone) - box.center().x(), note.y - box.center().y());
        painter.drawText(at, text);
    }
}

} // namespace

QPixmap aboutPicture()
{
    QPixmap picture(kAboutPictureWidth, kAboutPictureHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A new pixmap has undefined content, so the background must fill it first; the other layers
    // paint over it.
    drawBackground(painter);
    drawStaffLines(painter);
    drawKeyboard(painter);
    drawNotes(painter);
    return picture;
}

} // namespace shell
