#include "model/extra_data.h"

#include "model/element_types.h"
#include "model/profile.h"

std::unique_ptr<CExtraData> MakeExtraDataFor(std::uint16_t type)
{
    if (type == tn_type::Profile)
        return std::make_unique<CED_Profile>();
    return nullptr;
}
