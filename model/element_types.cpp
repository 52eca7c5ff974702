#include "model/element_types.h"

#include "model/element.h"
#include "platform/numbers.h"
#include "platform/string_table.h"

namespace {

// Codes above this one belong to the program's own notation types, whose
// generated fallback names carry the "TN:" prefix like their real names.
constexpr std::uint16_t LastMidiCode = 0x1000;

std::string BaseTypeName(std::uint16_t code)
{
    const unsigned id = tn_type::NameStringBase + code;
    if (platform::strings().contains(id))
        return platform::loadString(id);
    if (code > LastMidiCode)
        return platform::cformat("TN:(unsupported type %04x)", static_cast<unsigned>(code));
    return platform::cformat("Type %02x", static_cast<unsigned>(code));
}

} // namespace

std::string TypeName(std::uint16_t type, int level)
{
    const std::string name = BaseTypeName(TypeCode(type));
    if (IsSuperseded(type))
        return platform::cformat("(%s.%d)", name.c_str(), level);
    if (level >= 1)
        return platform::cformat("%s.%d", name.c_str(), level);
    return name;
}

std::string CMIDIevent::GetTypeName() const
{
    return TypeName(type, level);
}
