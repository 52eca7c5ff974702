// Lookups that every MusicXML converter uses: texts, numbers and nodes found
// by XPath 1.0 relative to a node, and the alteration that the key signature
// in force gives to a step.
//
// A lookup that the document layer refuses (an XPath it cannot evaluate)
// records the failure in the import state (SMusicXmlImport::Fail) and reads
// as "nothing found"; the driver then ends the import as failed.
#pragma once

#include "musicxml/import_context.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text of the first node that `path` selects under `node` (an element's
// text is that of all its descendants), in Windows-1252; `found` tells
// whether there was such a node. A null node gives empty text, not found.
std::string GetXmlChildText(SMusicXmlImport& state, platform::xml::Node node, std::string_view path,
    bool* found = nullptr);

// The node's attribute `name` in Windows-1252; empty text and not found when
// it has none. A null node is a failure of the import (a node the file lacks).
std::string GetXmlAttrText(SMusicXmlImport& state, platform::xml::Node node, std::string_view name,
    bool* found = nullptr);

// Whether `path` selects a node under `node`.
bool XmlNodeExists(SMusicXmlImport& state, platform::xml::Node node, std::string_view path);

// GetXmlChildText read as a decimal integer the way C's atoi reads (leading
// blanks and a sign, up to the first non-digit; "0.5" gives 0, none gives 0).
std::int32_t GetXmlChildNumber(SMusicXmlImport& state, platform::xml::Node node, std::string_view path);

// Every node that `path` selects under `node`, in document order; none for a
// null node.
std::vector<platform::xml::Node> SelectXmlNodes(SMusicXmlImport& state, platform::xml::Node node,
    std::string_view path);

// The first node that `path` selects under `node`; null when none.
platform::xml::Node SelectXmlNode(SMusicXmlImport& state, platform::xml::Node node, std::string_view path);

// The alteration that the key signature in force at `tick` gives to `step`
// (one letter "A" to "G", upper case) on the context's current staff: the
// number of times the step occurs in the key's order of accidentals, plus for
// sharps and minus for flats; 0 when no key applies. The key is the latest
// entry at or before the tick of the key map's staff 0 and of the current
// staff's own number, the staff's own winning on equal ticks.
std::int32_t KeyAlterationOf(const SXmlImportContext& context, std::string_view step, std::int32_t tick);
