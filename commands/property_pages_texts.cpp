/*
 * Builds three dialog pages for MIDI events: one edits a plain text, one a lyric or text with
 * position and alignment, and one only says that the kind cannot be edited. On the two editing
 * pages LoadFromEvent copies the event into members and updateData(false) shows them. Their
 * SaveToEvent writes the members back without reading the controls, so updateData(true) has to run
 * before it. The position of a lyric is changed in a dialog of its own and does not pass through
 * doDataExchange.
 */
#include "commands/property_pages_texts.h"

#include "commands/elem_edit_string_ids.h"
#include "commands/objpos_dialog.h"
#include "platform/message_format.h"
#include "platform/string_table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

#include <array>

namespace commands {
namespace {

// The index in this table is the stored alignment: 0 left, 1 right, 2 centred. The labels in the
// constructor and the tests in showAlignment rely on the same order, so change them together.
constexpr std::array<int, 3> kAlignmentIds{CPP_SText::kLeftId, CPP_SText::kRightId, CPP_SText::kCenteredId};

// The text as an edit shows it: line ends as single line feeds.
std::string WithLineFeeds(std::string text)
{
    // Erasing the carriage return leaves the index on the line feed, and the search goes on from
    // there: "a\r\nb" becomes "a\nb".
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

// Data word 0 of a lyric or text is its alignment; the model has no view of
// these kinds, so the word is named here.
constexpr int kAlignmentWord = 0;

} // namespace

// --- plain texts -----------------------------------------------------------------

CPP_GenString::CPP_GenString(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    addEdit(*addGrid(), 0, 0, kTextId, str::PageText);
}

void CPP_GenString::LoadFromEvent(CMIDIevent& element)
{
    text_ = element.text;
    updateData(false);
}

void CPP_GenString::SaveToEvent(CMIDIevent& element)
{
    element.text = text_;
    // The text is the whole content, so no data word counts as used.
    element.ndata = 0;
}

void CPP_GenString::doDataExchange(platform::DataExchange& exchange)
{
    exchange.text(kTextId, text_);
}

// --- lyrics and texts ----------------------------------------------------------------

CPP_SText::CPP_SText(const SPageServices& services) : CPPDialog(kDialogId, services.prompts), services_(services)
{
    auto* layout = new QVBoxLayout(this);
    auto* positionRow = new QHBoxLayout;
    QPushButton* position = addButton(kPositionId, str::PagePosition);
    auto* description = new QLabel(this);
    addControl(kPositionTextId, description);
    positionRow->addWidget(position);
    positionRow->addWidget(description, 1);
    layout->addLayout(positionRow);
    auto* text = new QTextEdit(this);
    // Only plain text is stored, so pasted formatting is not taken over.
    text->setAcceptRichText(false);
    text->setTabChangesFocus(true);
    addControl(kTextId, text);
    auto* textLabel = new QLabel(DialogText(str::PageMultiLineText), this);
    textLabel->setBuddy(text);
    layout->addWidget(textLabel);
    layout->addWidget(text, 1);
    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(new QLabel(DialogText(str::PageAlign), this));
    const std::array<int, 3> labels{str::PageAlignLeft, str::PageAlignRight, str::PageAlignCentered};
    for (std::size_t i = 0; i < kAlignmentIds.size(); ++i) {
        auto* radio = new QRadioButton(DialogText(labels[i]), this);
        addControl(kAlignmentIds[i], radio);
        alignRow->addWidget(radio);
        // The clicked button must reach alignment_ before showAlignment reads it; in the other
        // order the edit would still show the previous choice.
        connect(radio, &QRadioButton::clicked, this, [this] {
            updateData(true);
            showAlignment();
        });
    }
    alignRow->addStretch();
    layout->addLayout(alignRow);
    connect(position, &QPushButton::clicked, this, [this] { editPosition(); });
}

// EditObjPos works on position_ itself, and the description is redrawn only when it returns true.
void CPP_SText::editPosition()
{
    updateData(true);
    if (EditObjPos(position_, true, services_.texts.measurement, services_.dialogs, services_.prompts, this))
        showPosition();
}

void CPP_SText::showPosition()
{
    controlAs<QLabel>(kPositionTextId)->setText(ShownText(position_.GetDescription(services_.texts.measurement)));
}

void CPP_SText::showAlignment()
{
    // Any value other than 1 or 2 is shown as left.
    const Qt::Alignment alignment
        = alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    auto* edit = controlAs<QTextEdit>(kTextId);
    // Changing a copy of the current option keeps its other settings, such as the wrap mode.
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(alignment);
    edit->document()->setDefaultTextOption(option);
}

void CPP_SText::LoadFromEvent(CMIDIevent& element)
{
    loadedText_ = element.text;
    text_ = WithLineFeeds(element.text);
    position_ = element.pos[0];
    alignment_ = element.data[kAlignmentWord];
    updateData(false);
    // The exchange covers neither the description nor the alignment of the edit, so both are
    // refreshed here from the members just filled.
    showPosition();
    showAlignment();
}

// With "a\r\nb" loaded, the edit holds "a\nb"; if it is still that, the stored form goes back,
// while "a\nc" is written as the edit has it.
void CPP_SText::SaveToEvent(CMIDIevent& element)
{
    // An unchanged text goes back as it was stored, whatever its line ends.
    element.text = text_ == WithLineFeeds(loadedText_) ? loadedText_ : text_;
    element.pos[0] = position_;
    element.data[kAlignmentWord] = alignment_;
    // Left is 0 and needs no data word; any other alignment needs one.
    element.ndata = alignment_ != 0 ? 1 : 0;
}

void CPP_SText::doDataExchange(platform::DataExchange& exchange)
{
    auto* edit = controlAs<QTextEdit>(kTextId);
    if (exchange.saving())
        text_ = TypedText(edit->toPlainText());
    else
        edit->setPlainText(ShownText(text_));
    // The button's index is the alignment, so a checked right button gives 1. If none is checked
    // while saving, alignment_ keeps its value.
    for (std::size_t i = 0; i < kAlignmentIds.size(); ++i) {
        auto* radio = controlAs<QRadioButton>(kAlignmentIds[i]);
        if (exchange.saving() && radio->isChecked())
            alignment_ = static_cast<int>(i);
        if (!exchange.saving()) {
            // Qt does not let the checked button of an exclusive group be unchecked by code, so
            // exclusivity is off while each button is set.
            radio->setAutoExclusive(false);
            radio->setChecked(alignment_ == static_cast<int>(i));
            radio->setAutoExclusive(true);
        }
    }
}

// --- kinds without a page ------------------------------------------------------------

CPP_None::CPP_None(const SPageServices& services) : CPPDialog(kDialogId, services.prompts)
{
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(this);
    message->setWordWrap(true);
    addControl(kMessageId, message);
    layout->addWidget(message);
    layout->addStretch();
}

// The label is filled directly, since this page has no member to exchange.
void CPP_None::LoadFromEvent(CMIDIevent& element)
{
    const std::string text
        = platform::formatMessage(platform::loadString(str::ElemEditCannotEdit), {element.GetTypeName()});
    controlAs<QLabel>(kMessageId)->setText(ShownText(text));
}

} // namespace commands
