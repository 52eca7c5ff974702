// The MusicXML importer's entry points: a score in the partwise form, from a
// ".xml" or ".musicxml" file or an ".mxl" container, becomes a score of the
// program with part 0 holding the titles and one part per staff of every
// MusicXML part, and a Template element naming the template that suits its
// staff layout.
#pragma once

#include "model/midi_file.h"
#include "musicxml/import_context.h"
#include "platform/prompts.h"

#include <filesystem>

// What the user's settings say about the import.
struct SMusicXmlOptions {
    // "SuppressXmlNoteBeams" in section "Settings".
    bool suppressXmlNoteBeams = false;
};

// Imports the file at `path` into `score`, which the caller passes empty.
// A path ending in ".mxl" (any case) is read as a container. Returns 0 on
// success; the parts' elements are then in order. On failure the message has
// been shown through `prompts` (str::FailedReading with the reason, or
// str::NotMusicXml for a document that is not a partwise MusicXML score),
// the score is empty again and the result is -1.
int ImportMusicXml(CMIDIfile& score, const std::filesystem::path& path, platform::Prompts& prompts,
    const SMusicXmlOptions& options = {});

// The same for a document already loaded into state.document.
int ImportMusicXmlDocument(SMusicXmlImport& state, CMIDIfile& score, platform::Prompts& prompts,
    const SMusicXmlOptions& options = {});
