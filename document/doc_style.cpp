// Style resolution: which Profile element of part 0 gives an element its
// font, border and position, and the line pens made from the named line
// profiles.
#include "document/doc_style.h"

#include "model/element_types.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Finds the profile that gives an element its border, font or position. The element's own profile
// name, or a default for its type, is looked up in the profile map, and the parents are followed
// until one sets the wanted aspects. ResolveProfile does this work and the getters each ask it for
// one aspect. The built-in root profile answers when the search finds nothing, so BuildRootProfile
// has to run before styles are read. Line pens take the same path through a temporary element that
// names a line profile.
struct SDefaultProfile {
    std::uint16_t type;
    const char* name;
};

// Types not listed get the root name. Profile elements are among them, so a profile that names no
// parent leads on to ROOT.
constexpr std::array<SDefaultProfile, 12> kDefaultProfiles = {{
    {tn_type::Text, "TEXT"},
    {tn_type::RichText, "TEXT"},
    {tn_type::Lyric, "LYRIC"},
    {tn_type::TimeSig, "TSIG"},
    {tn_type::Controller, "CONTR"},
    {tn_type::MeasureFormat, "MEASNUM"},
    {tn_type::Symbol, "SYMBOL"},
    {tn_type::Slur, "SLUR"},
    {tn_type::Crescendo, "CRDECR"},
    {tn_type::Line, "LINE"},
    {tn_type::Ornament, "THRILL"},
    {tn_type::Beatline, "BEATLINE"},
}};

constexpr const char* kRootProfileName = "ROOT";

// The profiles of the line pens.
struct SLineProfile {
    CDocStyles::LinePen pen;
    const char* name;
};

// The two highlight pens have no entry, as GetLinePen derives them from the bar pen.
constexpr std::array<SLineProfile, 7> kLineProfiles = {{
    {CDocStyles::LinePen::Stem, "LINE-STEM$"},
    {CDocStyles::LinePen::StaffCD, "LINE-CD$"},
    {CDocStyles::LinePen::StaffFGA, "LINE-FGA$"},
    {CDocStyles::LinePen::Bar, "LINE-HBAR$"},
    {CDocStyles::LinePen::BarWide, "LINE-HBARWIDE$"},
    {CDocStyles::LinePen::Symbol, "LINE-SYMBOL$"},
    {CDocStyles::LinePen::SymbolWide, "LINE-SYMBOLWIDE$"},
}};

constexpr std::uint32_t kHighlightBlue = 0xC00000;
constexpr std::uint32_t kHighlightSilver = 0xC0C0C0;

// The name a profile element hands on to: its own profile name, the parent.
const std::string& profileNameOf(const CMIDIevent& element, std::string& fallback)
{
    // The caller owns this string because the function returns a reference, and a local one would
    // be gone by then. The result holds until the caller's string is changed.
    fallback = CDocStyles::GetDefaultProfileName(&element);
    return element.profile.empty() ? fallback : element.profile.str();
}

// Marks profiles while a chain of parents is followed and clears the marks
// however the walk ends.
class ResolvingMarks {
public:
    ResolvingMarks() = default;
    ResolvingMarks(const ResolvingMarks&) = delete;
    ResolvingMarks& operator=(const ResolvingMarks&) = delete;
    ~ResolvingMarks()
    {
        // The marks live in the profiles themselves, so one left behind would make a later search
        // take that profile for a cycle and stop too early.
        for (CED_Profile* profile : marked_)
            profile->validBits &= ~CED_Profile::Resolving;
    }
    void mark(CED_Profile& profile)
    {
        profile.validBits |= CED_Profile::Resolving;
        marked_.push_back(&profile);
    }

private:
    std::vector<CED_Profile*> marked_;
};

} // namespace

CDocStyles::CDocStyles(const CMIDIfile& score)
    : score_(score)
{
}

void CDocStyles::BuildRootProfile()
{
    rootProfile_.SaveExtraData();
    rootProfile_.ReleaseExtraData();
    rootProfile_.type = tn_type::Profile;
    rootProfile_.text = kRootProfileName;
    CED_Profile* profile = GetProfileData(rootProfile_);
    profile->font.faceName = "Times New Roman";
    profile->font.height = 100;
    // With all three aspects set, the root satisfies the test in ResolveProfile for any of them,
    // which ends the chain there.
    profile->flags = CED_Profile::AspectFont | CED_Profile::AspectBorder | CED_Profile::AspectPosition;
    profile->interiorColor = 0xFFFFFF;
    profile->borderColor = 0;
    profile->fontColor = 0;
    profile->description = "Automagic";
    rootProfile_.pos[0].Set(CObjPos::KindSystem, 0, 1, 0, 0, false);
}

std::string CDocStyles::GetDefaultProfileName(const CMIDIevent* element)
{
    if (element == nullptr)
        return kRootProfileName;
    const auto it = std::find_if(kDefaultProfiles.begin(), kDefaultProfiles.end(),
        [element](const SDefaultProfile& entry) { return entry.type == element->type; });
    return it == kDefaultProfiles.end() ? kRootProfileName : it->name;
}

CMIDIevent* CDocStyles::FindProfileByName(const std::string& name, int variant) const
{
    const auto lookUp = [this](const std::string& key) -> CMIDIevent* {
        const auto it = profileMap_.find(key);
        return it == profileMap_.end() ? nullptr : it->second;
    };
    if (variant != 0) {
        // The most specific name comes first: TEXT with variant 2 tries TEXT.2, then TEXT, then
        // TEXT$. Variant 0 skips the first.
        if (CMIDIevent* found = lookUp(name + "." + std::to_string(variant)))
            return found;
    }
    if (CMIDIevent* found = lookUp(name))
        return found;
    return lookUp(name + "$");
}

CMIDIevent& CDocStyles::ResolveProfile(const CMIDIevent* element, int variant, int aspects, CED_Profile** data,
    int* index)
{
    std::string fallback;
    const std::string name = element == nullptr ? kRootProfileName : profileNameOf(*element, fallback);
    CMIDIevent* candidate = FindProfileByName(name, variant);
    if (candidate == nullptr)
        candidate = &rootProfile_;
    // This is the place of the profile the element names, not of the ancestor that may supply the
    // answer in the end.
    if (index != nullptr)
        *index = IndexInGlobalPart(*candidate);
    // Parents are followed in a loop, not by recursion, so that a long chain
    // in a damaged file cannot exhaust the stack; a profile met twice is a
    // cycle.
    ResolvingMarks marks;
    // Preset to the root, so a cycle or a candidate without profile data still yields a usable
    // element.
    CMIDIevent* answer = &rootProfile_;
    for (;;) {
        CED_Profile* profile = GetProfileData(*candidate);
        if (profile == nullptr || (profile->validBits & CED_Profile::Resolving) != 0)
            break;
        // One profile must set all the wanted aspects; they are not gathered from several. One
        // that sets only the font is passed over when the border is asked for.
        if ((profile->flags & aspects) == aspects) {
            answer = candidate;
            break;
        }
        marks.mark(*profile);
        // A ROOT profile in the map that lacks the aspect finds itself again here; its mark then
        // ends the loop and the built-in root is the answer.
        candidate = FindProfileByName(profileNameOf(*candidate, fallback), variant);
        if (candidate == nullptr)
            candidate = &rootProfile_;
    }
    if (data != nullptr)
        *data = GetProfileData(*answer);
    return *answer;
}

int CDocStyles::IndexInGlobalPart(const CMIDIevent& element) const
{
    const CMIDItrack* global = score_.GetPart(0);
    if (global == nullptr)
        return 0;
    const int index = global->IndexOf(element);
    // An element not in part 0, such as the built-in root, gets the index one past the last.
    return index < 0 ? global->GetSize() : index;
}

CDocStyles::SBorderStyle CDocStyles::GetProfileBrushAndPen(const CMIDIevent* element, int variant)
{
    CED_Profile* profile = nullptr;
    ResolveProfile(element, variant, CED_Profile::AspectBorder, &profile);
    if (profile == nullptr)
        return {};
    // The document's line scale goes to the pen alone; the brush takes none.
    return {profile->GetBrush(), profile->GetPen(linePercent_)};
}

SLogFont CDocStyles::GetProfileFont(const CMIDIevent* element, int variant)
{
    CED_Profile* profile = nullptr;
    ResolveProfile(element, variant, CED_Profile::AspectFont, &profile);
    return profile == nullptr ? SLogFont{} : profile->GetFont();
}

CObjPos CDocStyles::GetProfileObjPos(const CMIDIevent* element, int variant)
{
    // Returned as a copy, so changing it does not alter the profile.
    return ResolveProfile(element, variant, CED_Profile::AspectPosition).pos[0];
}

SProfilePen CDocStyles::GetLinePen(LinePen pen)
{
    // The highlight pens draw like the bar pen, in their own colours.
    if (pen == LinePen::BarBlue || pen == LinePen::BarSilver) {
        // The recursion is one level deep, since the bar pen is not a highlight pen. Width and
        // style thus follow the bar profile and only the colour is replaced.
        SProfilePen highlight = GetLinePen(LinePen::Bar);
        highlight.color = pen == LinePen::BarBlue ? kHighlightBlue : kHighlightSilver;
        return highlight;
    }
    const auto line = std::find_if(
        kLineProfiles.begin(), kLineProfiles.end(), [pen](const SLineProfile& each) { return each.pen == pen; });
    // A pen with no entry in the table gets a default-made one.
    if (line == kLineProfiles.end())
        return {};
    // Resolved like an element that names the line profile.
    CMIDIevent probe(tn_type::Note);
    // With a profile name set, the probe's type is not consulted for a default name. If no such
    // profile exists, the root's border supplies the pen.
    probe.profile = line->name;
    return GetProfileBrushAndPen(&probe).pen;
}
