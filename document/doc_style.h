// Style resolution of one document: which Profile element of part 0 gives an
// element its font, border and position, and the line pens made from the
// named line profiles, scaled by the line-width percentage. The profile map
// points into part 0: it is emptied before part 0 changes and filled again by
// the rescan that follows (`ForgetProfiles`, `AddProfile`).
#pragma once

#include "model/element.h"
#include "model/midi_file.h"
#include "model/objpos.h"
#include "model/profile.h"

#include <string>
#include <unordered_map>

class CDocStyles {
public:
    // Profile elements of part 0 in force, by name. The pointers stay valid
    // until part 0 changes (the next rescan rebuilds the map).
    using ProfileMap = std::unordered_map<std::string, CMIDIevent*>;

    // `score` is the document's and outlives the styles.
    explicit CDocStyles(const CMIDIfile& score);
    CDocStyles(const CDocStyles&) = delete;
    CDocStyles& operator=(const CDocStyles&) = delete;

    const ProfileMap& GetProfileMap() const { return profileMap_; }
    void ForgetProfiles() { profileMap_.clear(); }
    // The profile element of part 0 named by its text.
    void AddProfile(CMIDIevent& profile) { profileMap_[profile.text] = &profile; }
    // The profile that applies when no other is found ("ROOT").
    CMIDIevent& GetRootProfile() { return rootProfile_; }
    // The root profile back to its defaults.
    void BuildRootProfile();
    double GetLinePercent() const { return linePercent_; } // percent, 100 = normal
    void SetLinePercent(double percent) { linePercent_ = percent; }

    // The profile an element without a profile name of its own uses, by its
    // type; "ROOT" for other types and for none.
    static std::string GetDefaultProfileName(const CMIDIevent* element);
    // The Profile element whose style applies to `element` (null: the root
    // style) for the CED_Profile::Aspect* bits `aspects`: the element's
    // profile, its variant "name.variant" (variant not 0), else "name" or
    // "name$", else the root profile; a profile that does not define every
    // aspect asked for hands on to its parent (its own profile name, "ROOT"
    // when empty). A cycle of parents ends at the root profile. `data`
    // receives the profile's object; `index` the index in part 0 of the
    // profile found by name before any parent was followed (part 0's size
    // when that is the root profile). The result is valid until part 0
    // changes.
    CMIDIevent& ResolveProfile(const CMIDIevent* element, int variant, int aspects, CED_Profile** data = nullptr,
        int* index = nullptr);
    struct SBorderStyle {
        SProfileBrush brush;
        SProfilePen pen; // scaled by the line-width percentage
    };
    SBorderStyle GetProfileBrushAndPen(const CMIDIevent* element, int variant = 0);
    // The font made from the style's font fields (height in page units).
    SLogFont GetProfileFont(const CMIDIevent* element, int variant = 0);
    CObjPos GetProfileObjPos(const CMIDIevent* element, int variant = 0);
    // The pens of the named line profiles ("LINE-STEM$", "LINE-CD$",
    // "LINE-FGA$", "LINE-HBAR$", "LINE-HBARWIDE$", "LINE-SYMBOL$",
    // "LINE-SYMBOLWIDE$") scaled by the line-width percentage, and the bar
    // pen's two highlight copies (blue 0xC00000 and silver 0xC0C0C0). Made
    // from the profiles in force whenever asked for, so they follow every
    // change of the profiles and of the percentage.
    enum class LinePen { Stem, StaffCD, StaffFGA, Bar, BarBlue, BarSilver, BarWide, Symbol, SymbolWide };
    SProfilePen GetLinePen(LinePen pen);

private:
    CMIDIevent* FindProfileByName(const std::string& name, int variant) const;
    int IndexInGlobalPart(const CMIDIevent& element) const;

    const CMIDIfile& score_;
    ProfileMap profileMap_;
    CMIDIevent rootProfile_;
    double linePercent_ = 100.0;
};
