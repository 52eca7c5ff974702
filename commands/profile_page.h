// The property page of a style profile (dialog 259): its code, its
// description, and the three aspects it may set (font, border and fill,
// position), each with a check box, a button that edits it and its
// description. The page edits working copies; OK writes them into the
// profile element's style.
#pragma once

#include "commands/property_pages_base.h"
#include "model/objpos.h"
#include "model/profile.h"

#include <string>

namespace commands {

class CPP_Profile final : public CPPDialog {
public:
    static constexpr int kDialogId = 259;
    static constexpr int kPositionTextId = 1175;
    static constexpr int kFontTextId = 1173;
    static constexpr int kBorderTextId = 1174;
    static constexpr int kBorderSetId = 1111;
    static constexpr int kFontSetId = 1110;
    static constexpr int kPositionSetId = 1112;
    static constexpr int kCodeId = 1119;
    static constexpr int kDescriptionId = 1118;
    static constexpr int kFontId = 1172;
    static constexpr int kBorderId = 1005;
    static constexpr int kPositionId = 1006;

    explicit CPP_Profile(const SPageServices& services);

    void LoadFromEvent(CMIDIevent& element) override;
    void SaveToEvent(CMIDIevent& element) override;

    // The working copy of the style, as the buttons left it.
    const CED_Profile& Style() const { return style_; }

protected:
    void doDataExchange(platform::DataExchange& exchange) override;

private:
    void refreshDescriptions();
    void enableDescriptions();
    // Retrieves the fields and sets the aspect's check box, as each button does first.
    bool beginAspect(bool& flag);
    void editBorder();
    void editFont();
    void editPosition();

    const SPageServices& services_;
    bool borderSet_ = false;
    bool fontSet_ = false;
    bool positionSet_ = false;
    std::string code_;
    std::string description_;
    CED_Profile style_;
    CObjPos position_;
};

// The font dialog of the profile page: face, size in points, weight, slant,
// underline, strike-out and colour.
class CFontChoiceDialog final : public platform::DialogBase {
public:
    static constexpr int kDialogId = 1543;
    static constexpr int kFaceId = 1136;
    static constexpr int kSizeId = 1138;
    static constexpr int kBoldId = 1040;
    static constexpr int kItalicId = 1041;
    static constexpr int kUnderlineId = 1042;
    static constexpr int kStrikeOutId = 1043;
    static constexpr int kColorId = 1139;

    CFontChoiceDialog(platform::Prompts& prompts, QWidget* parent = nullptr);

    // In and out: the font with its height in tenths of a point, and its colour.
    SLogFont font;
    std::uint32_t color = 0;

protected:
    void doDataExchange(platform::DataExchange& exchange) override;
};

} // namespace commands
