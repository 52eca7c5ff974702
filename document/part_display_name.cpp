/*
 * Looks up a part's stored name and picks the text for the interface language.
 */
#include "document/part_display_name.h"

#include "document/tirvon_doc.h"
#include "model/bilingual.h"

std::string GetPartDisplayName(const CTirvonDoc& doc, int part)
{
    const auto& parts = doc.GetScore().parts;
    // With three parts, index 3 already gets the placeholder.
    if (part < 0 || static_cast<std::size_t>(part) >= parts.size())
        return "(trix?)";
    return PickLanguageText(parts[static_cast<std::size_t>(part)]->name, doc.GetServices().texts.language);
}
