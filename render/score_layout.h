// The layout a document owns: its staff bands and its measure and page
// layout, behind the narrow face the document calls (CDocLayout). The views
// reach the two parts through ScoreLayoutOf.
#pragma once

#include "document/doc_layout.h"
#include "render/layout_generator.h"
#include "render/vis_meas_creator.h"

#include <functional>
#include <map>
#include <memory>

class CLayoutFonts;
class CTirvonDoc;

class CScoreLayout final : public CDocLayout {
public:
    // `doc` is the document under construction that will own this layout;
    // `fonts` may be null (every font can be made). Both must outlive it.
    CScoreLayout(CTirvonDoc& doc, const CLayoutFonts* fonts);

    CLayoutGenerator& GetBands() { return bands_; }
    const CLayoutGenerator& GetBands() const { return bands_; }
    CVisMeasCreator& GetMeasures() { return measures_; }
    const CVisMeasCreator& GetMeasures() const { return measures_; }

    // Lays the document's score out on its pages with its margins: the last
    // page index; -1 when the score has no part. Measure pointers of the
    // previous layout are invalid afterwards.
    int BuildMeasureLayout() override;

    int GetBandCount() const override { return bands_.GetBandCount(); }
    int GetMainBand() const override { return bands_.GetMainBand(); }
    std::string GetStaffSetup() const override { return bands_.GetStaffSetup(); }
    bool SetStaffSetup(std::string_view staffSetup, double symbolPercent) override
    {
        return bands_.SetStaffSetup(staffSetup, symbolPercent);
    }
    int GetBandLowestKey(int band) const override;
    int GetFirstMeasureLength() const override;
    void SetMeasureNumberOffset(int offset) override { measures_.SetMeasureNumberOffset(offset); }
    int GetMeasureCount() const override { return measures_.GetMeasureCount(); }
    SMeasureMeter GetMeasureMeter(int index) const override;
    int GetPartBandSize(int partIndex) const override;
    int GetFirstBandSize() const override;
    int GetFirstMeasureNumber() const override { return measures_.GetMeasureNumberOffset() + 1; }
    // With the text measuring of the device's fonts; the texts are placed as
    // a build places page-positioned texts, and a rule whose text stands
    // otherwise is left to the build.
    std::optional<std::map<const CMIDIevent*, CObjPos>> FindTitleBlockMoves() override;

private:
    CTirvonDoc& doc_;
    const CLayoutFonts* fonts_;
    CLayoutGenerator bands_;
    CVisMeasCreator measures_;
};

using DocLayoutFactory = std::function<std::unique_ptr<CDocLayout>(CTirvonDoc&)>;

// The factory for SDocServices::makeLayout; `fonts` (may be null) must
// outlive every document made with it.
DocLayoutFactory MakeScoreLayoutFactory(const CLayoutFonts* fonts);

// The layout of a document made with that factory;
// platform::InvalidArgumentError for a document whose layout is another.
CScoreLayout& ScoreLayoutOf(CTirvonDoc& doc);
