// The name of a part as menus, status texts and lists show it.
#pragma once

#include <string>

class CTirvonDoc;

// The part's name in the interface language; "(trix?)" for an index that is
// not one of the document's parts.
std::string GetPartDisplayName(const CTirvonDoc& doc, int part);
