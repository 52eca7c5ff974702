// The combo box through which the element property dialog chooses an
// element's style profile: the document's profiles in part order, each
// standing for its profile element.
#pragma once

#include <QComboBox>

#include <string>
#include <vector>

class CMIDIevent;
class CTirvonDoc;

namespace commands {

class CProfileComboBox final : public QComboBox {
public:
    explicit CProfileComboBox(QWidget* parent = nullptr);

    // Empties the list and the selection, then lists every profile of the
    // document under its display name (hidden profiles left out when
    // `skipHidden`, else shown in parentheses); entry 0 shows, but no
    // profile is selected. The entries point into part 0 of the document:
    // fill the list again after part 0 changed.
    void FillProfiles(CTirvonDoc& doc, bool skipHidden);
    // An entry that every fill lists first and that stands for no profile
    // (the default of the element's kind), so that the entry shown is the
    // one in force; empty: none.
    void SetDefaultEntry(std::string text) { defaultEntry_ = std::move(text); }
    // Selects, among the entries whose profile code is exactly `code`, the
    // one of the smallest template level (the first of equals) and shows it;
    // without one, entry 0 shows and no profile is selected.
    void SelectProfile(const std::string& code);
    // The code of the selected profile; empty when none is selected.
    std::string GetSelectedProfileName() const;
    // The selected profile element (null for none), and the one behind the
    // entry shown (null without entries); not owned.
    CMIDIevent* SelectedProfile() const { return selected_; }
    CMIDIevent* ShownProfile() const;

private:
    void showEntry(int index);
    CMIDIevent* profileAt(int index) const;

    std::vector<CMIDIevent*> profiles_;  // by entry; null for the default entry
    std::string defaultEntry_;
    CMIDIevent* selected_ = nullptr;
};

} // namespace commands
