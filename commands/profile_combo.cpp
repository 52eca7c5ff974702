/*
 * Keeps a combo box and a parallel vector of profile pointers in step, so that an entry's index
 * finds its profile. The shown entry and the selected profile are separate: code that changes the
 * list or the index blocks the signals, so a selection comes from the user's choice or from
 * SelectProfile. A fill drops the selection, so SelectProfile has to come after FillProfiles.
 */
#include "commands/profile_combo.h"

#include "document/tirvon_doc.h"
#include "platform/text_encoding.h"

#include <QSignalBlocker>

namespace commands {

CProfileComboBox::CProfileComboBox(QWidget* parent) : QComboBox(parent)
{
    // A choice made by the user selects the profile of the entry, also the
    // choice of the entry already shown (which selects no profile until then).
    const auto choose = [this](int index) { selected_ = profileAt(index); };
    connect(this, &QComboBox::currentIndexChanged, this, choose);
    connect(this, &QComboBox::activated, this, choose);
}

// On an empty list, index 0 is not below the count and becomes -1, which shows nothing.
void CProfileComboBox::showEntry(int index)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(index < count() ? index : -1);
}

void CProfileComboBox::FillProfiles(CTirvonDoc& doc, bool skipHidden)
{
    {
        const QSignalBlocker quiet(this);
        clear();
    }
    profiles_.clear();
    selected_ = nullptr;
    if (!defaultEntry_.empty()) {
        profiles_.push_back(nullptr);
        const QSignalBlocker quiet(this);
        addItem(QString::fromStdString(platform::cp1252ToUtf8(defaultEntry_)));
    }
    std::string name;
    int cursor = 0;
    for (CMIDIevent* profile = doc.GetNextProfile(cursor, &name, skipHidden); profile != nullptr;
         profile = doc.GetNextProfile(cursor, &name, skipHidden)) {
        profiles_.push_back(profile);
        // Without a default entry, the first item added becomes current, and its unblocked signal
        // would select that profile.
        const QSignalBlocker quiet(this);
        addItem(QString::fromStdString(platform::cp1252ToUtf8(name)));
    }
    showEntry(0);
}

void CProfileComboBox::SelectProfile(const std::string& code)
{
    int best = -1;
    for (std::size_t i = 0; i < profiles_.size(); ++i) {
        if (profiles_[i] == nullptr)
            continue;
        const CMIDIevent& profile = *profiles_[i];
        // Levels 2, 1, 1 under one code pick the second entry: the strict comparison does not let
        // an equal level replace it.
        if (profile.text == code && (best < 0 || profile.level < profiles_[static_cast<std::size_t>(best)]->level))
            best = static_cast<int>(i);
    }
    selected_ = best >= 0 ? profiles_[static_cast<std::size_t>(best)] : nullptr;
    showEntry(best >= 0 ? best : 0);
}

std::string CProfileComboBox::GetSelectedProfileName() const
{
    return selected_ == nullptr ? std::string() : selected_->text;
}

CMIDIevent* CProfileComboBox::profileAt(int index) const
{
    const bool listed = index >= 0 && index < static_cast<int>(profiles_.size());
    return listed ? profiles_[static_cast<std::size_t>(index)] : nullptr;
}

CMIDIevent* CProfileComboBox::ShownProfile() const
{
    return profileAt(currentIndex());
}

} // namespace commands
