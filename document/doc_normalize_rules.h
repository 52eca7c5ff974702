// The rules of the document's element normalisation, one per element type,
// shared by the files that implement them: doc_normalize.cpp (the effects of
// current elements on the document and the rule table),
// doc_normalize_legacy.cpp (older element forms) and
// doc_normalize_markers.cpp (repeat markers). Private to the document.
#pragma once

#include "document/tirvon_doc.h"

#include <memory>
#include <vector>

struct CTirvonDoc::NormalizeRules {
    // `part` is the part `partIndex` names; the element belongs to it.
    using Apply = void (*)(CTirvonDoc& doc, CMIDIevent& element, int partIndex, CMIDItrack& part);
    struct Rule {
        std::uint16_t type;
        Apply apply;
    };

    // Effects of current elements (doc_normalize.cpp).
    static void Copyright(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);
    static void Title(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);
    static void SubTitle(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);
    static void Author(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);
    static void CatalogueNumber(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);
    static void Name(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack& part);
    static void Program(CTirvonDoc&, CMIDIevent& e, int, CMIDItrack& part);
    static void Template(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);
    static void PartInfo(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack& part);
    static void MeasureFormat(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void MeasureNumber(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);
    static void StaffSetup(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);
    static void Margins(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);
    static void Profile(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack&);
    static void Pagenumber(CTirvonDoc& doc, CMIDIevent& e, int, CMIDItrack&);

    // Older element forms brought to the current ones (doc_normalize_legacy.cpp).
    static void TextMeta(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void Note(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void PageSetup(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void Obsolete(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void OldMeter(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void OldTextBox(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void OldPlacedSymbol(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void OldSymbol(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void OldSlur(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void OldCrescendo(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void OldLine(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void OldOrnament(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void OldArticulation(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);
    static void Stem(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);

    // Repeat markers become lines, symbols and texts (doc_normalize_markers.cpp).
    static void Marker(CTirvonDoc& doc, CMIDIevent& e, int partIndex, CMIDItrack& part);

    // The rule of a full type; null for none (a superseded element has none).
    static Apply Find(std::uint16_t type);
    // Whether normalising an element of this full type changes nothing but
    // the element and reads nothing but the element: no rule, or one that
    // only brings the element's own older form to the current one. Such an
    // element normalised alone leaves its part as normalising the whole part
    // would, when the rest of the part was normalised before.
    static bool StaysWithin(std::uint16_t type);
    // StaysWithin, or a rule that writes only its part's settings (PartInfo,
    // name, program) or reads them (stem): normalising the element changes
    // nothing outside its part.
    static bool StaysInPart(std::uint16_t type);

    // The rule of each element of a pass over a part, looked up once for
    // every run of elements of one type.
    class RuleOfRun {
    public:
        struct Found {
            Apply apply = nullptr;
            bool staysInPart = true;
        };
        const Found& Of(std::uint16_t type);

    private:
        bool known_ = false;
        std::uint16_t type_ = 0;
        Found found_;
    };

    // What the pass over a part's notes left for the pass over the part. The
    // notes' rule reads and writes nothing but its note, so it may run before
    // the rest of the part, and for many parts at once.
    struct SNotePass {
        // False when the part holds an element whose rule may reach beyond
        // the part, or a deletion mark: the part then needs the whole pass.
        bool done = false;
        // Every pair of neighbours that holds neither of `others` is in order.
        bool pairsInOrder = true;
        // The elements whose rules the pass left, with their indexes, in order.
        std::vector<const CMIDIevent*> others;
        std::vector<int> otherIndexes;
        int size = 0;

        // The part is as the pass left it: the pass went over all of it, and
        // the elements it left stand where it found them.
        bool Holds(const CMIDItrack& part) const;
    };
    // A stretch of one part that the notes' pass goes over on one thread; a
    // long part is passed in several stretches.
    struct SNoteStretch {
        std::size_t part = 0; // its index in the score
        std::size_t begin = 0;
        std::size_t end = 0;
        // The first element from `begin` on whose rule does not stay in the
        // part, or a deletion mark; `end` for none.
        std::size_t stop = 0;
    };
    // Finds the stretch's stop, reading the elements' types only.
    static void FindStop(const CMIDItrack& part, SNoteStretch& stretch);
    // Brings the notes of the stretch before its stop to their current form,
    // finds the stop and gives `found` what the stretch left (its pairs are
    // those within the stretch); touches nothing else. Only for a stretch
    // that begins the part or follows stretches without a stop.
    static void PassStretch(CMIDItrack& part, SNoteStretch& stretch, SNotePass& found);
    // Adds what the later stretches of the parts found (in their order) to
    // what the parts' first stretches gave `passes`, and marks the parts
    // without a stop done.
    static void CombineStretches(const std::vector<std::unique_ptr<CMIDItrack>>& parts,
        const std::vector<SNoteStretch>& later, const std::vector<SNotePass>& laterFound,
        const std::vector<std::size_t>& stops, std::vector<SNotePass>& passes);
    // Brings the notes of every part but the global part (whose entry is
    // left not done) to their current form, up to the part's first element
    // whose rule does not stay in the part: for a large score on several
    // threads, joined before it returns. Gives the same as one stretch after
    // the other.
    static std::vector<SNotePass> PassNotesOfParts(const std::vector<std::unique_ptr<CMIDItrack>>& parts);
    // The current form of a note that kept its kind in data word 2.
    static void BringNoteToCurrentForm(CMIDIevent& e);

    // NormalizeTrack; whether the part came out in the order CMIDItrack::Sort
    // keeps, so that sorting it would change nothing. False where that was
    // not looked at: a rule that may reach beyond its element and its part's
    // settings makes the caller sort. With the part's `notes` pass (done and
    // the part unchanged since), only the elements it left are normalised.
    static bool NormalizePart(CTirvonDoc& doc, int partIndex, const SNotePass* notes = nullptr);
    // The pass over the part's elements from its first; `documentEffects`
    // tells whether a rule may have reached beyond the part. Whether the
    // part came out in order while no rule did.
    static bool NormalizeElements(CTirvonDoc& doc, int partIndex, bool& documentEffects);
    // The pass over the elements the notes' pass left; whether the part is in
    // order.
    static bool NormalizeLeftByNotes(CTirvonDoc& doc, int partIndex, const SNotePass& notes);

    // Appends `added` at the end of the part without sorting (the caller
    // sorts after the pass) and normalises it at once.
    static CMIDIevent& Append(CTirvonDoc& doc, int partIndex, std::unique_ptr<CMIDIevent> added);
    // The warning shown when the band layout refuses a staff setup.
    static void WarnUnsupportedStaffSetup(const CTirvonDoc& doc);
};

// Older-form element types that exist only to be converted.
namespace tn_old_type {
constexpr std::uint16_t Obsolete = 0x1005;
constexpr std::uint16_t Meter = 0x100B;
constexpr std::uint16_t TextBox = 0x1041;
constexpr std::uint16_t PlacedSymbol = 0x1043;
constexpr std::uint16_t Symbol = 0x1044;
constexpr std::uint16_t Slur = 0x1045;
constexpr std::uint16_t Crescendo = 0x1046;
constexpr std::uint16_t Line = 0x1047;
constexpr std::uint16_t Ornament = 0x1049;
constexpr std::uint16_t Articulation = 0x104A;
} // namespace tn_old_type
