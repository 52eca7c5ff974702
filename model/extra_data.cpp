/*
 * Picks the live object class from an element's full type; types other than rich text and profile
 * yield null.
 */
#include "model/extra_data.h"

#include "model/element_types.h"
#include "model/profile.h"
#include "model/text_edit.h"

std::unique_ptr<CExtraData> MakeExtraDataFor(std::uint16_t type)
{
    switch (type) {
    case tn_type::RichText:
        return std::make_unique<CED_TextEdit>();
    case tn_type::Profile:
        return std::make_unique<CED_Profile>();
    default:
        return nullptr;
    }
}
