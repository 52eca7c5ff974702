#include "model/extra_data.h"

std::unique_ptr<CExtraData> MakeExtraDataFor(std::uint16_t)
{
    return nullptr;
}
