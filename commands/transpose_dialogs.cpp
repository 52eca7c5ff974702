/*
 * Lays out the transpose and velocity dialogs and moves their values between the controls and the
 * public fields. The constructors build the controls and register them by id, and the exchange
 * methods later refer to them by those same ids. The transpose dialog leaves one choice until it
 * initialises: whether the accidentals list is filled or hidden depends on a flag the opener sets
 * after construction. Nothing is transposed here; the semitones leave as plain text for the opener
 * to interpret.
 */
#include "commands/transpose_dialogs.h"

#include "commands/dialog_texts.h"
#include "commands/dialog_units.h"
#include "commands/string_ids.h"
#include "model/bilingual.h"
#include "platform/text_encoding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace commands {
namespace {

constexpr int kComboUnits = 60;
constexpr int kVelocityUnits = 30;
constexpr int kMaxSemitones = 12;
constexpr const char* kChordTitle = "NL=Transponeren;EN=Transpose";
constexpr const char* kSharps = "NL=Kruizen;EN=Sharps";
constexpr const char* kFlats = "NL=Mollen;EN=Flats";

// The picked text is in Windows-1252, so it is converted to UTF-8 before Qt gets it.
QString picked(const char* text, const std::string& language)
{
    return QString::fromStdString(platform::cp1252ToUtf8(PickLanguageText(text, language)));
}

} // namespace

CTransposeDialog::CTransposeDialog(platform::Prompts& prompts, std::string language, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent), language_(std::move(language))
{
    setWindowTitle(DialogText(str::TransposeTitle));
    auto* semitoneBox = new QComboBox(this);
    semitoneBox->setEditable(true);
    // Text typed into the box never becomes a row of its own, so the row numbers stay fixed.
    semitoneBox->setInsertPolicy(QComboBox::NoInsert);
    // Gives 25 rows, with "0" at row 12, which is kZeroRow; a change to kMaxSemitones has to
    // change that constant too. Positive numbers get a plus sign, as in "+3".
    for (int n = -kMaxSemitones; n <= kMaxSemitones; ++n)
        semitoneBox->addItem(n > 0 ? QStringLiteral("+%1").arg(n) : QString::number(n));
    semitoneBox->setFixedWidth(DialogUnitsAcross(*this, kComboUnits));
    addControl(kSemitonesId, semitoneBox);
    auto* semitoneLabel = new QLabel(DialogText(str::TransposeSemitones), this);
    semitoneLabel->setBuddy(semitoneBox);

    auto* accidentals = new QComboBox(this);
    accidentals->setFixedWidth(DialogUnitsAcross(*this, kComboUnits));
    addControl(kAccidentalsId, accidentals);
    auto* accidentalsLabel = new QLabel(DialogText(str::TransposeAccidentals), this);
    accidentalsLabel->setBuddy(accidentals);
    addControl(kAccidentalsLabelId, accidentalsLabel);

    auto* fields = new QGridLayout;
    fields->addWidget(semitoneLabel, 0, 0);
    fields->addWidget(semitoneBox, 0, 1, Qt::AlignLeft);
    fields->addWidget(accidentalsLabel, 1, 0);
    fields->addWidget(accidentals, 1, 1, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CTransposeDialog::doDataExchange(platform::DataExchange& exchange)
{
    exchange.comboText(kSemitonesId, semitones);
    // Without chords the accidentals list is empty and hidden, so it is left out and
    // accidentalDirection keeps the value the opener gave it.
    if (chordsSelected)
        exchange.index(kAccidentalsId, accidentalDirection);
}

void CTransposeDialog::onInitDialog()
{
    auto* accidentals = controlAs<QComboBox>(kAccidentalsId);
    if (chordsSelected) {
        setWindowTitle(picked(kChordTitle, language_));
        accidentals->addItem(picked(kSharps, language_));
        accidentals->addItem(picked(kFlats, language_));
    } else {
        // Hidden widgets take no room in the layout, so the fixed-size dialog shrinks to the
        // semitone row and the buttons.
        accidentals->hide();
        control(kAccidentalsLabelId)->hide();
    }
    DialogBase::onInitDialog();
    // Comes after the base initialisation so that "0" is selected whatever text semitones held
    // before.
    controlAs<QComboBox>(kSemitonesId)->setCurrentIndex(kZeroRow);
}

CVelocityDialog::CVelocityDialog(platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
{
    setWindowTitle(DialogText(str::VelocityTitle));
    auto* edit = new QLineEdit(this);
    edit->setFixedWidth(DialogUnitsAcross(*this, kVelocityUnits));
    addControl(kVelocityId, edit);
    auto* label = new QLabel(DialogText(str::VelocityNew), this);
    label->setBuddy(edit);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CVelocityDialog::doDataExchange(platform::DataExchange& exchange)
{
    // The edit has no validator and accepts any text, so the limits 1 to 127 go along with the
    // exchange.
    exchange.integer(kVelocityId, velocity, kMinVelocity, kMaxVelocity);
}

} // namespace commands
