/*
 * Recognises placeholder texts and pairs a template's text with the document's own copy of it. A
 * plain text is compared as stored, a rich text through a temporary editor that yields its plain
 * text. A copy that records its original text and profile as attributes is matched by those, so it
 * still finds its template text after being edited.
 */
#include "document/template_text.h"

#include "document/tirvon_doc.h"
#include "model/attribute_keys.h"
#include "model/text_edit.h"
#include "platform/text_case.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kOriginalKey = "template.text.original";
constexpr const char* kOriginalProfileKey = "template.text.original.profile";

std::string attributeText(const CMIDIevent& element, const std::string& key)
{
    const auto it = element.attributes.find(key);
    return it == element.attributes.end() ? std::string() : it->second;
}

bool isTextType(const CMIDIevent& element)
{
    return element.TypeCode() == tn_type::Text || element.TypeCode() == tn_type::RichText;
}

using platform::endsWithNoCase;

} // namespace

std::string GetEventTemplateText(const CMIDIevent& element)
{
    if (element.TypeCode() == tn_type::Text)
        return element.text;
    if (element.TypeCode() != tn_type::RichText)
        return {};
    // The stored stream, not an attached editor: a template's texts are
    // never edited in place, the document's own copies stand beside them.
    CED_TextEdit editor;
    editor.LoadRtf(element);
    return editor.GetPlainText();
}

bool IsSameTemplateText(const CMIDIevent& self, const CMIDIevent& other)
{
    if (self.TypeCode() != other.TypeCode())
        return false;
    if (other.attributes.count(kOriginalKey) != 0) {
        // A missing profile attribute reads as empty, so it matches only an element without a
        // profile name.
        return attributeText(other, kOriginalKey) == GetEventTemplateText(self)
            && attributeText(other, kOriginalProfileKey) == self.profile;
    }
    if (self.profile != other.profile)
        return false;
    // Equal profile names settle the match even when the texts differ.
    if (!self.profile.empty())
        return true;
    const std::string text = GetEventTemplateText(self);
    return !text.empty() && text == GetEventTemplateText(other);
}

bool CTirvonDoc::IsTemplateText(int partIndex, const CMIDIevent* element) const
{
    if (element == nullptr || !isTextType(*element))
        return false;
    if (tn_attr::TemplateText.Of(*element))
        return true;
    if (element->text.find('%') == std::string::npos)
        return false;
    if (element->level > 0)
        return true;
    const CMIDItrack* part = GetPart(partIndex);
    if (part == nullptr)
        return false;
    const auto& elements = part->GetElements();
    // An unmarked text of the document's own counts only while the same part holds a template
    // element with equal type, raw text and profile; changing any of these on one side ends the
    // match.
    return std::any_of(elements.begin(), elements.end(), [element](const auto& e) {
        return e->level >= 1 && e->TypeCode() == element->TypeCode() && e->text == element->text
            && e->profile == element->profile;
    });
}

bool CTirvonDoc::IsInTemplateFile() const
{
    return endsWithNoCase(pathName_, ".tnt");
}
