// Older element forms, as earlier versions of the program wrote them, brought
// to their current forms in place; some add further elements to their part.
// The words of an older form mean what that version gave them, not what the
// named views of the current forms say, so this file reads them by position.
#include "document/doc_normalize_rules.h"

#include "model/symbols.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr std::array<const char*, 7> kTextProfiles{"DEFAULT", "MEASURE", "TEXT", "PAGE", "FINGER", "DYNAMIC", "TEMPO"};

// Page-setup defaults of the older form: a PageSetup with these first-page
// margins carried nothing the document does not have anyway.
constexpr SPageMargins kDefaultMargins{1500, 2200, 1500, 2200};
// The older form kept one set of margins; the other pages had 10 mm less at
// top and bottom.
constexpr std::int32_t kOtherPagesReduction = 1000;
constexpr std::int32_t kPageNumberDistance = 1000;
constexpr std::int32_t kCentredPageNumberX = 11500;

// Older files may hold any word; the arithmetic on them wraps as the stored
// 32-bit words do, never overflows.
std::int32_t wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

bool isAutomatic(const CObjPos& pos)
{
    return pos.ref == 0;
}

// The kind that a reference word decodes to.
int kindOf(std::int32_t word)
{
    CObjPos probe;
    probe.ref = word;
    return probe.GetRefKind();
}

// The position takes data word `word` as its reference when that is a valid
// reference word; otherwise the reference becomes `kind` with `subOption`,
// keeping the 24-bit offset of the word (of its own reference word when the
// word is negative). No offsets.
void takeReference(CObjPos& pos, std::int32_t word, int kind, int subOption)
{
    if (kindOf(word) != CObjPos::KindAuto) {
        pos.ref = word;
    } else {
        const std::int32_t offset = CObjPos::Offset24(word < 0 ? pos.ref : word);
        pos.Set(kind, offset, subOption, 0, 0, false);
    }
    pos.x = 0;
    pos.y = 0;
}

void becomeTextMeta(CMIDIevent& e, const char* profile)
{
    e.ChangeType(tn_type::Text);
    e.profile = profile;
}

std::int32_t noteKindFromClass(std::int32_t noteClass)
{
    static constexpr std::array<std::int32_t, 10> kKinds{0, 1, 7, 8, 9, 10, 11, 12, 6, 5};
    return noteClass >= 1 && noteClass <= 9 ? kKinds[static_cast<std::size_t>(noteClass)] : 0;
}

const char* articulationName(std::int32_t code, bool leftHand)
{
    switch (code) {
    case 1: return "tenuto";
    case 2: return "l-accent";
    case 3: return leftHand ? "marcato-l" : "marcato-r";
    case 4: return leftHand ? "stac-l" : "stac-r";
    default: return "staccato";
    }
}

// The page-number text of the older PageSetup: where on the page by the low
// bytes of its packed settings word.
std::unique_ptr<CMIDIevent> pageNumberText(const CMIDIevent& pageSetup, std::uint32_t settings,
    const SPageMargins& margins)
{
    const std::uint32_t vertical = settings & 0xFFu;
    const std::uint32_t horizontal = (settings >> 8) & 0xFFu;
    const std::int32_t y = vertical == 1 ? wrap(std::int64_t{margins.top} - kPageNumberDistance)
                                         : wrap(kPageNumberDistance - std::int64_t{margins.bottom});
    std::int32_t x = static_cast<std::int32_t>(vertical);
    int subOption = 1;
    switch (horizontal) {
    case 0: x = margins.left; break;
    case 1: x = wrap(-std::int64_t{margins.right}); break;
    case 2: x = kCentredPageNumberX; break;
    case 3: x = margins.left; subOption = 3; break;
    case 4: x = wrap(-std::int64_t{margins.right}); subOption = 3; break;
    default: break;
    }
    auto text = std::make_unique<CMIDIevent>(tn_type::Text);
    text->time = pageSetup.time;
    text->level = pageSetup.level;
    text->text = pageSetup.text;
    text->profile = "PAGE";
    text->pos[0].Set(CObjPos::KindPage, 0, subOption, x, y, false);
    return text;
}

std::int32_t clampToTick(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void CTirvonDoc::NormalizeRules::TextMeta(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack&)
{
    e.ChangeType(tn_type::Text);
    if (e.ndata >= 2 && isAutomatic(e.pos[0])) {
        takeReference(e.pos[0], e.data[0], CObjPos::KindSystem, 1);
        const std::int32_t kind = e.data[1];
        e.profile = kind >= 0 && kind < static_cast<std::int32_t>(kTextProfiles.size())
            ? kTextProfiles[static_cast<std::size_t>(kind)]
            : "";
        e.ndata = 0;
    }
    if (e.text == " %m ") {
        if (e.profile == "MEASLEFT")
            e.profile = "MEASNUMLEFT";
        else if (e.profile == "MEASRIGHT")
            e.profile = "MEASNUMRIGHT";
    }
}

void CTirvonDoc::NormalizeRules::Note(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack&)
{
    BringNoteToCurrentForm(e);
}

void CTirvonDoc::NormalizeRules::BringNoteToCurrentForm(CMIDIevent& e)
{
    // Older notes kept their kind in data word 2; a note without one is
    // already in its current form and stays as it is.
    if (e.data[3] != 0 || e.data[2] == 0)
        return;
    e.data[3] = noteKindFromClass(e.data[2]);
    e.data[2] = 0;
    // The kind is data word 3, so it needs four words to be kept.
    e.ndata = std::max<std::int8_t>(e.ndata, e.data[3] != 0 ? 4 : 3);
}

void CTirvonDoc::NormalizeRules::PageSetup(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part)
{
    const auto settings = static_cast<std::uint32_t>(e.data[4]);
    e.ChangeType(tn_type::Margins);
    e.ndata = 4;
    Margins(doc, e, partIndex, part);
    const SPageMargins margins{e.data[1], e.data[2], e.data[3], e.data[4]};
    if (margins == kDefaultMargins) {
        e.type = tn_type::DeletionMark;
    } else {
        std::unique_ptr<CMIDIevent> other = CMIDIevent::Clone(e);
        other->data[0] = 1;
        other->data[2] = wrap(std::int64_t{other->data[2]} - kOtherPagesReduction);
        other->data[4] = wrap(std::int64_t{other->data[4]} - kOtherPagesReduction);
        Append(doc, partIndex, std::move(other));
    }
    const std::uint32_t firstPage = (settings >> 16) & 0xFFu;
    if (firstPage != 1) {
        auto number = std::make_unique<CMIDIevent>(tn_type::Pagenumber);
        number->time = e.time;
        number->level = e.level;
        number->ndata = 1;
        number->data[0] = static_cast<std::int32_t>(firstPage);
        Append(doc, partIndex, std::move(number));
    }
    if ((settings & 0xFFu) != 0)
        Append(doc, partIndex, pageNumberText(e, settings, margins));
}

void CTirvonDoc::NormalizeRules::Obsolete(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack&)
{
    e.type = tn_type::DeletionMark;
}

void CTirvonDoc::NormalizeRules::OldMeter(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&)
{
    const std::int64_t measures = e.data[0];
    CMIDIevent probe(tn_type::TimeSig);
    CMIDItrack* global = doc.GetPart(0);
    const int found = global == nullptr ? -1 : global->Find(tn_match::SameTimeAndType, probe);
    if (found >= 0) {
        CMIDIevent& signature = *global->GetAt(found);
        // The copy stays where it came from: a template's element remains
        // the template's.
        const std::int8_t level = e.level;
        e.Assign(signature);
        e.level = level;
        signature.data[4] = 1;
        signature.ndata = 5;
    } else {
        e.ChangeType(tn_type::TimeSig);
        e.data = {};
        e.data[0] = 4;
        e.data[1] = 3;
        e.ndata = 2;
    }
    // data word 1 is the denominator's exponent; one beyond 30 cannot divide.
    const int exponent = std::clamp(e.data[1], 0, 30);
    const std::int64_t measure = (std::int64_t{4} * doc.score_.division) >> exponent;
    e.time = clampToTick(measures * measure);
}

void CTirvonDoc::NormalizeRules::OldTextBox(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack&)
{
    e.ChangeType(tn_type::RichText);
    const auto flags = static_cast<std::uint32_t>(e.data[5]);
    if ((flags >> 16) != 0) {
        e.pos[0].Set(CObjPos::KindSystem, 0, 0, wrap(-std::int64_t{e.data[3]}), e.data[2], false);
    } else {
        const std::int32_t page = e.data[0];
        int subOption = 0;
        std::int32_t offset = 0;
        if (page == -3) {
            subOption = 2;
            offset = 1;
        } else if (page == -2) {
            subOption = 2;
        } else if (page < 0) {
            subOption = 1;
        } else {
            offset = page;
        }
        e.pos[0].Set(CObjPos::KindPage, offset, subOption, e.data[1], e.data[2], false);
    }
    const std::int32_t width = wrap(std::int64_t{e.data[3]} - e.data[1]);
    const std::int32_t height = wrap(std::int64_t{e.data[4]} - e.data[2]);
    const auto border = static_cast<std::int32_t>(flags & 0xFFFFu);
    e.data[0] = width;
    e.data[1] = height;
    e.data[2] = border == 2 ? 1 : border;
    e.ndata = 3;
}

void CTirvonDoc::NormalizeRules::OldPlacedSymbol(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part)
{
    const std::int32_t packed = e.data[0];
    const std::int32_t high = packed >> 16;
    if (high == 0)
        e.pos[0].Set(CObjPos::KindSystem, CObjPos::Offset24(packed), 0, 0, 0, false);
    else
        e.pos[0].Set(CObjPos::KindNote, high, 0, 0, 0, false);
    e.data[0] = e.pos[0].ref;
    e.type = tn_old_type::Symbol;
    OldSymbol(doc, e, partIndex, part);
}

void CTirvonDoc::NormalizeRules::OldSymbol(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack&)
{
    e.ChangeType(tn_type::Symbol);
    const std::int32_t side = e.data[2];
    std::int32_t x = 0;
    if (side == 1 || side == 4 || side == 6)
        x = -100;
    else if (side == 3 || side == 5 || side == 8)
        x = 100;
    const std::int32_t reference = e.data[0];
    e.pos[0].Set(CObjPos::KindAuto, 0, 0, x, 0, true);
    e.pos[0].ref = reference;
    e.ndata = 0;
    if (e.data[1] == -1) {
        becomeTextMeta(e, "FINGER");
        return;
    }
    bool hasGlyph = false;
    if (const auto name = CTirvonSymbol::NameFromLegacyId(e.data[1], hasGlyph))
        e.text = std::string(*name);
    if (!hasGlyph)
        becomeTextMeta(e, "INSTR");
}

void CTirvonDoc::NormalizeRules::OldSlur(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack&)
{
    e.ChangeType(tn_type::Slur);
    takeReference(e.pos[0], e.data[0], CObjPos::KindNote, 0);
    takeReference(e.pos[1], e.data[2], CObjPos::KindNote, 0);
    takeReference(e.pos[2], e.data[1], CObjPos::KindNote, 0);
    e.duration = e.data[4];
    e.data[0] = e.data[3];
    e.ndata = 1;
}

void CTirvonDoc::NormalizeRules::OldCrescendo(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack&)
{
    e.ChangeType(tn_type::Crescendo);
    takeReference(e.pos[0], e.data[0], CObjPos::KindNote, 0);
    e.duration = e.data[3];
    e.data[0] = e.data[1];
    e.ndata = 1;
}

void CTirvonDoc::NormalizeRules::OldLine(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack&)
{
    e.ChangeType(tn_type::Line);
    takeReference(e.pos[0], e.data[0], CObjPos::KindNote, 0);
    takeReference(e.pos[1], e.data[1], CObjPos::KindNote, 0);
    e.duration = e.data[4];
    e.data[0] = e.data[5];
    e.ndata = 1;
}

void CTirvonDoc::NormalizeRules::OldOrnament(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack&)
{
    e.ChangeType(tn_type::Ornament);
    takeReference(e.pos[0], e.data[0], CObjPos::KindNote, 0);
    e.duration = e.data[3];
    e.data[0] = e.data[5];
    e.ndata = 1;
}

void CTirvonDoc::NormalizeRules::OldArticulation(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack& part)
{
    e.ChangeType(tn_type::Symbol);
    e.pos[0] = CObjPos{};
    e.profile = "ARTIC";
    e.text = articulationName(e.data[1], part.leftHand != 0);
    e.ndata = 0;
}

void CTirvonDoc::NormalizeRules::Stem(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack& part)
{
    if (e.data[5] == 1)
        e.data[5] = part.leftHand != 0 ? 2 : 3;
}
