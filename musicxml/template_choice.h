// The template that suits an imported score's staff layout.
#pragma once

#include "musicxml/import_context.h"

#include <string>

// One letter per MusicXML part, in order: "l" when all its staffs are
// left-hand parts (F clef), "r" when none is, "b" when some are.
std::string StaffLayoutText(const SMusicXmlImport& state, int partCount);

// The template's name for a layout text ("DEF" for a layout without one of
// its own), writing the staff bands (and for "ll" the hands) that the layout
// asks for into the PartInfo elements the score's parts hold.
std::string ChooseTemplate(const std::string& layout, CMIDIfile& score);
