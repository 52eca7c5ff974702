// File kinds and the steps of opening that stand on their own.
#pragma once

#include "model/part.h"

#include <filesystem>
#include <string>
#include <string_view>

// A file's path as the program's text (Windows-1252), for messages and titles.
std::string PathText(const std::filesystem::path& path);

// ".mxl", ".xml" or ".musicxml" at the end of the name, in any letter case.
bool IsMusicXmlFileName(const std::filesystem::path& path);

// The "key-sharp" and "key-flat" symbols of an imported part mark keys in any
// octave; each is moved into the octave that begins at the part's band's
// lowest key, less the part's pitch offset (the reference byte stays). True
// when a position changed; the part is then sorted again.
bool BringKeySymbolsIntoOctave(CMIDItrack& part, int lowestKey);
