/*
 * Keeps the five title texts in two stages, so that edits in a dialog can be dropped. SetTexts
 * fills the members, InitDialog copies them to the control texts, and OK or Insert copies those
 * back before GetTexts returns them. InitDialog must run before OK or Insert is pressed, or the
 * still empty control texts would replace the members. The field table links control ids, members
 * and places in the control array, so its order binds them all.
 */
#include "document/doc_properties.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kEditWidth = 187;
constexpr int kNumberWidth = 41;

// The index in CDocProps::Fields() of an edit control; -1 for none.
int fieldIndex(int controlId)
{
    // The place in the table gives the index, not the id's value: IdSubtitle (1087) stands second
    // and gives 1, IdComposer (1003) third and gives 2.
    const auto& fields = CDocProps::Fields();
    const auto it = std::find_if(
        fields.begin(), fields.end(), [controlId](const CDocProps::SField& f) { return f.controlId == controlId; });
    return it == fields.end() ? -1 : static_cast<int>(it - fields.begin());
}

} // namespace

const std::array<CDocProps::SField, 5>& CDocProps::Fields()
{
    static const std::array<SField, 5> fields{{
        {IdTitle, "&Title:", &CDocProps::title, 8, kEditWidth},
        {IdSubtitle, "&Subtitle:", &CDocProps::subtitle, 22, kEditWidth},
        {IdComposer, "&Composer:", &CDocProps::composer, 36, kEditWidth},
        {IdCopyright, "Cop&yright:", &CDocProps::copyright, 51, kEditWidth},
        {IdCatalogueNumber, "C&atalogue nr:", &CDocProps::catalogueNumber, 66, kNumberWidth},
    }};
    return fields;
}

const std::array<CDocProps::SButton, 3>& CDocProps::Buttons()
{
    static const std::array<SButton, 3> buttons{{
        {IdInsert, "&Insert in document", false},
        {IdCancel, "Cancel", false},
        {IdOk, "OK", true},
    }};
    return buttons;
}

void CDocProps::SetTexts(const STitleTexts& texts)
{
    title = texts.title;
    subtitle = texts.subtitle;
    composer = texts.author;
    copyright = texts.copyright;
    catalogueNumber = texts.catalogueNumber;
}

STitleTexts CDocProps::GetTexts() const
{
    // The values go by position, and all five are texts, so a changed order here or in STitleTexts
    // could mix them up without a compile error.
    return {title, subtitle, composer, copyright, catalogueNumber};
}

void CDocProps::InitDialog()
{
    for (std::size_t i = 0; i < controls_.size(); ++i)
        controls_[i] = this->*Fields()[i].member;
}

const std::string& CDocProps::GetControlText(int controlId) const
{
    // Static, so that the reference returned for an unknown id stays valid after the call.
    static const std::string none;
    const int index = fieldIndex(controlId);
    return index < 0 ? none : controls_[static_cast<std::size_t>(index)];
}

bool CDocProps::SetControlText(int controlId, std::string text)
{
    const int index = fieldIndex(controlId);
    if (index < 0)
        return false;
    controls_[static_cast<std::size_t>(index)] = std::move(text);
    return true;
}

void CDocProps::TakeControls()
{
    for (std::size_t i = 0; i < controls_.size(); ++i)
        this->*Fields()[i].member = controls_[i];
}

int CDocProps::PressButton(int controlId)
{
    switch (controlId) {
    case IdOk:
        TakeControls();
        return ResultOk;
    case IdInsert:
        TakeControls();
        return ResultInsert;
    case IdCancel:
        // Typed texts stay behind in the control array, so GetTexts does not see them.
        return ResultCancel;
    default:
        return -1;
    }
}

std::function<int(STitleTexts&)> DocPropertiesDialog(std::function<int(CDocProps&)> show)
{
    return [show = std::move(show)](STitleTexts& texts) {
        CDocProps props;
        props.SetTexts(texts);
        const int result = show(props);
        // Runs for every exit code. After Cancel alone the members still hold what SetTexts put
        // there, so the caller's texts keep their values.
        texts = props.GetTexts();
        return result;
    };
}
