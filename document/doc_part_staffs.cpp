// The staff-band check that follows the parts normalised since the last one.
#include "document/staff_check.h"

#include <algorithm>

CTirvonDoc::CStaffCheck::CStaffCheck(CTirvonDoc& doc)
    : doc_(doc)
{
}

int CTirvonDoc::CStaffCheck::Validate()
{
    const int bands = doc_.layout_->GetBandCount();
    const int mainBand = doc_.layout_->GetMainBand();
    const auto parts = static_cast<std::size_t>(doc_.score_.GetPartCount());
    if (!recorded_ || bands != bands_ || mainBand != mainBand_ || parts != bandOf_.size()) {
        doc_.ValidateAllPartStaffs();
        Record();
        return bands;
    }
    // Parts not touched kept valid bands, and every band with parts kept an
    // active one, so only the bands the touched parts leave or join can
    // need one.
    std::vector<std::int32_t>& concerned = concerned_;
    concerned.clear();
    for (const int index : touched_) {
        CMIDItrack& part = *doc_.score_.parts[static_cast<std::size_t>(index)];
        if (part.band >= bands || part.band < -1)
            part.band = index == 0 ? -1 : mainBand;
        if (index == 0)
            continue;
        concerned.push_back(bandOf_[static_cast<std::size_t>(index)]);
        Move(index, part.band);
        concerned.push_back(bandOf_[static_cast<std::size_t>(index)]);
    }
    // The part being normalised may change again before the next check.
    if (!touched_.empty())
        touched_.erase(touched_.begin(), touched_.end() - 1);
    for (const std::int32_t band : concerned) {
        if (band == kNoBand)
            continue;
        const auto b = static_cast<std::size_t>(band);
        if (members_[b].empty() || activeCount_[b] > 0)
            continue;
        doc_.score_.parts[static_cast<std::size_t>(*members_[b].begin())]->active = 1;
        ++activeCount_[b];
    }
    return bands;
}

void CTirvonDoc::CStaffCheck::Record()
{
    recorded_ = true;
    touched_.clear();
    bands_ = doc_.layout_->GetBandCount();
    mainBand_ = doc_.layout_->GetMainBand();
    const auto bands = static_cast<std::size_t>(std::max(bands_, 0));
    members_.assign(bands, {});
    activeCount_.assign(bands, 0);
    bandOf_.assign(static_cast<std::size_t>(doc_.score_.GetPartCount()), kNoBand);
    for (int i = 1; i < doc_.score_.GetPartCount(); ++i)
        Move(i, doc_.score_.parts[static_cast<std::size_t>(i)]->band);
}

void CTirvonDoc::CStaffCheck::Move(int partIndex, std::int32_t band)
{
    const CMIDItrack& part = *doc_.score_.parts[static_cast<std::size_t>(partIndex)];
    std::int32_t& counted = bandOf_[static_cast<std::size_t>(partIndex)];
    const std::int32_t target = band >= 0 && band < bands_ ? band : kNoBand;
    // A part touched again without a new band (the part normalised before
    // the present one) stays where it is counted.
    if (target == counted)
        return;
    if (counted != kNoBand) {
        members_[static_cast<std::size_t>(counted)].erase(partIndex);
        activeCount_[static_cast<std::size_t>(counted)] -= part.active != 0 ? 1 : 0;
    }
    counted = target;
    if (counted != kNoBand) {
        // The full check counts the parts in their order, each after the
        // band's last.
        std::set<int>& members = members_[static_cast<std::size_t>(counted)];
        members.insert(members.end(), partIndex);
        activeCount_[static_cast<std::size_t>(counted)] += part.active != 0 ? 1 : 0;
    }
}

CTirvonDoc::CStaffCheckScope::CStaffCheckScope(CTirvonDoc& doc)
    : doc_(doc)
    , previous_(doc.staffCheck_)
    , check_(doc)
{
    doc_.staffCheck_ = &check_;
}

CTirvonDoc::CStaffCheckScope::~CStaffCheckScope()
{
    doc_.staffCheck_ = previous_;
}
