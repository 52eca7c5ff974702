// The root document of an ".mxl" container, as bytes for the XML parser.
#pragma once

#include "platform/expected.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The root document is the one that "META-INF/container.xml" names in its
// first rootfile's "full-path"; without that, the first top-level entry
// ending in ".xml" or ".musicxml" (any case). Every entry is read with a size
// cap. The failure is a reason in English.
platform::Expected<std::vector<std::uint8_t>, std::string> ReadMxlContainer(const std::filesystem::path& path);
