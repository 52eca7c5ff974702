// The staff-band check while the parts are normalised one after another:
// every PartInfo element checks the bands of all parts again, which over
// many parts would cost their number squared. Private to the document.
#pragma once

#include "document/tirvon_doc.h"

#include <cstdint>
#include <set>
#include <vector>

// Gives what the check over every part gives, looking only at the parts
// touched since the last check: the first check is the full one and records,
// per band, its parts and how many of them are active; later checks move the
// touched parts between bands and activate where a band has lost its active
// part or gained its first. A change of the band count checks everything
// again.
class CTirvonDoc::CStaffCheck {
public:
    explicit CStaffCheck(CTirvonDoc& doc);

    // The part's band may change from now on, until the next part is
    // touched and a check has followed.
    void Touch(int partIndex) { touched_.push_back(partIndex); }
    // The bands after the check, as ValidatePartStaffs returns them.
    int Validate();

private:
    static constexpr std::int32_t kNoBand = -1;

    void Record();
    void Move(int partIndex, std::int32_t band);

    CTirvonDoc& doc_;
    bool recorded_ = false;
    int bands_ = 0;
    int mainBand_ = 0;
    std::vector<std::int32_t> bandOf_;    // by part index: the band counted in, or kNoBand
    std::vector<std::set<int>> members_;  // by band: its parts from part 1 on
    std::vector<int> activeCount_;        // by band
    std::vector<int> touched_;
    std::vector<std::int32_t> concerned_; // the bands a check looks at, kept for the next
};

// Makes a staff check the document's while it lives.
class CTirvonDoc::CStaffCheckScope {
public:
    explicit CStaffCheckScope(CTirvonDoc& doc);
    ~CStaffCheckScope();
    CStaffCheckScope(const CStaffCheckScope&) = delete;
    CStaffCheckScope& operator=(const CStaffCheckScope&) = delete;

    void Touch(int partIndex) { check_.Touch(partIndex); }

private:
    CTirvonDoc& doc_;
    CStaffCheck* previous_;
    CStaffCheck check_;
};
