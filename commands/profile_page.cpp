/*
 * Edits a style profile on a page and its font in a separate modal dialog. Loading copies the
 * element's style and first position into members, the three buttons change those members through
 * dialogs, and saving copies them back. Typed fields and check boxes travel through updateData,
 * with true from widgets to members and false the other way, so code that changes members has to
 * retrieve first and show afterwards, or typed text is lost. The font dialog works on its public
 * font and color, which the caller fills before running it and reads after OK.
 */
#include "commands/profile_page.h"

#include "commands/notation_pages_string_ids.h"
#include "commands/objpos_dialog.h"
#include "commands/value_dialogs.h"
#include "model/element_types.h"
#include "platform/qt_color_button.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace commands {
namespace {

// The font dialog knows just these two weights: 700 and above loads as bold, and OK stores 400 or
// 700, so a weight of 600 comes back as 400.
constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;
// Font heights are kept in tenths of a point.
constexpr double kTenthsPerPoint = 10.0;
constexpr double kLargestPoints = 1638.0;
constexpr double kDefaultPoints = 10.0;

} // namespace

// --- the page ------------------------------------------------------------------------------

CPP_Profile::CPP_Profile(const SPageServices& services) : CPPDialog(kDialogId, services.prompts), services_(services)
{
    QGridLayout* grid = addGrid();
    addEdit(*grid, 0, 0, kCodeId, str::ProfileCode);
    addEdit(*grid, 1, 0, kDescriptionId, str::ProfileDescription);
    struct SAspect {
        int check;
        int button;
        int text;
        int label;
        bool* flag;
    };
    const SAspect aspects[] = {
        {kFontSetId, kFontId, kFontTextId, str::ProfileFontButton, &fontSet_},
        {kBorderSetId, kBorderId, kBorderTextId, str::ProfileBorderButton, &borderSet_},
        {kPositionSetId, kPositionId, kPositionTextId, str::ProfilePositionButton, &positionSet_},
    };
    auto* aspectGrid = new QGridLayout;
    int row = 0;
    for (const SAspect& aspect : aspects) {
        auto* check = new QCheckBox(this);
        addControl(aspect.check, check);
        QPushButton* button = addButton(aspect.button, aspect.label);
        auto* description = new QLabel(this);
        description->setWordWrap(true);
        addControl(aspect.text, description);
        aspectGrid->addWidget(check, row, 0);
        aspectGrid->addWidget(button, row, 1);
        aspectGrid->addWidget(description, row, 2);
        ++row;
        // The clicked signal comes from the user's clicks, not from updateData(false) setting the
        // box, so loading an element does not run this. The flags are retrieved first because
        // enableDescriptions reads them, not the boxes.
        connect(check, &QCheckBox::clicked, this, [this] {
            updateData(true);
            enableDescriptions();
        });
    }
    aspectGrid->setColumnStretch(2, 1);
    grid->addLayout(aspectGrid, 2, 0, 1, -1);
    connect(controlAs<QPushButton>(kFontId), &QPushButton::clicked, this, [this] { editFont(); });
    connect(controlAs<QPushButton>(kBorderId), &QPushButton::clicked, this, [this] { editBorder(); });
    connect(controlAs<QPushButton>(kPositionId), &QPushButton::clicked, this, [this] { editPosition(); });
}

void CPP_Profile::LoadFromEvent(CMIDIevent& element)
{
    code_ = element.text;
    position_ = element.pos[0];
    // An element that is not a profile shows the defaults of a new style.
    style_.CopyStyleFrom(CED_Profile{});
    if (const CED_Profile* style = GetProfileData(element))
        style_.CopyStyleFrom(*style);
    fontSet_ = (style_.flags & CED_Profile::AspectFont) != 0;
    borderSet_ = (style_.flags & CED_Profile::AspectBorder) != 0;
    positionSet_ = (style_.flags & CED_Profile::AspectPosition) != 0;
    description_ = style_.description;
    // The members have to reach the widgets before refreshDescriptions, which starts by retrieving
    // the widgets: in the other order, the previous contents would overwrite the code, description
    // and flags just loaded.
    updateData(false);
    refreshDescriptions();
    enableDescriptions();
}

// Code and position are written to whatever element comes in, the style only when GetProfileData
// finds one. The style is copied into the element's existing object instead of replacing it.
void CPP_Profile::SaveToEvent(CMIDIevent& element)
{
    element.text = code_;
    element.pos[0] = position_;
    CED_Profile* style = GetProfileData(element);
    if (style == nullptr)
        return;
    // The flags are built anew from the check boxes: font and position checked with border clear
    // gives AspectFont | AspectPosition and nothing else.
    style_.flags = (positionSet_ ? CED_Profile::AspectPosition : 0) | (borderSet_ ? CED_Profile::AspectBorder : 0)
        | (fontSet_ ? CED_Profile::AspectFont : 0);
    style_.description = description_;
    style->CopyStyleFrom(style_);
}

void CPP_Profile::doDataExchange(platform::DataExchange& exchange)
{
    exchange.check(kBorderSetId, borderSet_);
    exchange.check(kFontSetId, fontSet_);
    exchange.check(kPositionSetId, positionSet_);
    exchange.text(kCodeId, code_);
    exchange.text(kDescriptionId, description_);
}

// Rebuilds the three texts from style_ and position_. The fields are retrieved first because the
// final updateData(false) would otherwise write old members over unsaved typing; when retrieval
// fails, the old texts stay.
void CPP_Profile::refreshDescriptions()
{
    if (!updateData(true))
        return;
    const MeasurementSystem units = services_.texts.measurement;
    controlAs<QLabel>(kBorderTextId)->setText(ShownText(style_.DescribeBorderFill(units)));
    controlAs<QLabel>(kFontTextId)->setText(ShownText(style_.DescribeFont()));
    controlAs<QLabel>(kPositionTextId)->setText(ShownText(position_.GetDescription(units)));
    updateData(false);
}

void CPP_Profile::enableDescriptions()
{
    control(kBorderTextId)->setEnabled(borderSet_);
    control(kFontTextId)->setEnabled(fontSet_);
    control(kPositionTextId)->setEnabled(positionSet_);
}

// Returning false tells the button's handler to stop, so no dialog opens while a field cannot be
// retrieved. The flag is set after the retrieval, which would otherwise reset it from the check
// box.
bool CPP_Profile::beginAspect(bool& flag)
{
    if (!updateData(true))
        return false;
    // Pressing the button sets the aspect, whether its dialog ends with OK or not.
    flag = true;
    updateData(false);
    enableDescriptions();
    return true;
}

void CPP_Profile::editBorder()
{
    if (!beginAspect(borderSet_))
        return;
    CBorderFillDialog dialog(services_.texts.measurement, services_.prompts, this);
    dialog.borderColor = style_.borderColor;
    dialog.fillColor = style_.interiorColor;
    dialog.penSize = style_.borderSize;
    // The style is reduced to row 0 or 1: a value of 3 shows as row 1 and is stored as 1 after OK,
    // whereas cancelling leaves the 3 in style_.
    dialog.fillStyleRow = style_.interiorStyle != 0 ? 1 : 0;
    if (services_.dialogs.runModal(dialog) != platform::kIdOk)
        return;
    style_.borderColor = dialog.borderColor;
    style_.interiorColor = dialog.fillColor;
    style_.borderSize = dialog.penSize;
    style_.interiorStyle = dialog.fillStyleRow > 0 ? 1 : 0;
    style_.ReleaseResources();
    refreshDescriptions();
}

void CPP_Profile::editFont()
{
    if (!beginAspect(fontSet_))
        return;
    CFontChoiceDialog dialog(services_.prompts, this);
    dialog.font = style_.font;
    dialog.color = style_.fontColor;
    if (services_.dialogs.runModal(dialog) != platform::kIdOk)
        return;
    style_.font = dialog.font;
    style_.fontColor = dialog.color;
    style_.ReleaseResources();
    refreshDescriptions();
}

// Unlike font and border, the position is not kept in style_ but in position_, which SaveToEvent
// writes to the element's pos[0].
void CPP_Profile::editPosition()
{
    if (!beginAspect(positionSet_))
        return;
    if (EditObjPos(position_, true, services_.texts.measurement, services_.dialogs, services_.prompts, this))
        refreshDescriptions();
}

// --- the font dialog -------------------------------------------------------------------------

CFontChoiceDialog::CFontChoiceDialog(platform::Prompts& prompts, QWidget* parent)
    : DialogBase(kDialogId, prompts, parent)
{
    setWindowTitle(DialogText(str::FontTitle));
    auto* grid = new QGridLayout;
    auto* face = new QFontComboBox(this);
    // An editable box can show a face name that is not among the installed fonts; a fixed list
    // would ignore such a name in setCurrentText.
    face->setEditable(true);
    addControl(kFaceId, face);
    auto* size = new QLineEdit(this);
    size->setFixedWidth(size->fontMetrics().averageCharWidth() * 8);
    addControl(kSizeId, size);
    auto* color = new platform::CColorButton(this);
    addControl(kColorId, color);
    int row = 0;
    const std::pair<int, QWidget*> fields[] = {{str::FontFace, face}, {str::FontSize, size}, {str::FontColor, color}};
    for (const auto& [label, widget] : fields) {
        auto* caption = new QLabel(DialogText(label), this);
        caption->setBuddy(widget);
        grid->addWidget(caption, row, 0);
        grid->addWidget(widget, row, 1, Qt::AlignLeft);
        ++row;
    }
    for (const auto& [id, label] : {std::pair{kBoldId, str::FontBold}, std::pair{kItalicId, str::FontItalic},
             std::pair{kUnderlineId, str::FontUnderline}, std::pair{kStrikeOutId, str::FontStrikeOut}}) {
        auto* check = new QCheckBox(DialogText(label), this);
        addControl(id, check);
        grid->addWidget(check, row++, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(makeOkCancelButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Runs in both directions. The locals start from font, are shown in the widgets or overwritten
// from them by the exchange calls, and reach font again only on a retrieval without errors.
void CFontChoiceDialog::doDataExchange(platform::DataExchange& exchange)
{
    auto* face = controlAs<QFontComboBox>(kFaceId);
    auto* colorButton = controlAs<platform::CColorButton>(kColorId);
    // A profile without a font offers the usual text size.
    double points = font.height > 0 ? font.height / kTenthsPerPoint : kDefaultPoints;
    bool bold = font.weight >= kBoldWeight;
    bool italic = font.italic != 0;
    bool underline = font.underline != 0;
    bool strikeOut = font.strikeOut != 0;
    if (!exchange.saving()) {
        face->setCurrentText(ShownText(font.faceName));
        colorButton->SetColor(color);
    }
    exchange.real(kSizeId, points, 1.0, kLargestPoints);
    exchange.check(kBoldId, bold);
    exchange.check(kItalicId, italic);
    exchange.check(kUnderlineId, underline);
    exchange.check(kStrikeOutId, strikeOut);
    // A failed check leaves here before the first assignment, so font and color keep their old
    // values as a whole.
    if (!exchange.saving() || exchange.failed())
        return;
    font.faceName = TypedText(face->currentText()).substr(0, SLogFont::MaxFaceName);
    // 10.25 points become 102.5 tenths and are rounded to 103; rounding also catches products that
    // land just below a whole number.
    font.height = static_cast<std::int32_t>(std::lround(points * kTenthsPerPoint));
    font.weight = bold ? kBoldWeight : kNormalWeight;
    font.italic = italic ? 1 : 0;
    font.underline = underline ? 1 : 0;
    font.strikeOut = strikeOut ? 1 : 0;
    color = colorButton->Color();
}

} // namespace commands
