// Helpers of the MusicXML importer's tests: hand-written documents imported
// from memory or from a temporary file, and the notes they give.
#pragma once

#include "model/element_types.h"
#include "model/element_views.h"
#include "model/midi_file.h"
#include "musicxml/musicxml_import.h"
#include "platform/prompts.h"
#include "platform/xml_document.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mxtest {

// A partwise score with one score-part "P1" per part given, each part's
// measures as written.
inline std::string Score(const std::vector<std::string>& parts, const std::string& header = {})
{
    // The header lands between the root tag and the part-list, the place for elements such as the
    // work title. Header and parts are inserted as markup, with nothing escaped.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\">" + header
        + "<part-list>";
    for (std::size_t i = 0; i < parts.size(); ++i)
        xml += "<score-part id=\"P" + std::to_string(i + 1) + "\"><part-name>Part " + std::to_string(i + 1)
            + "</part-name></score-part>";
    xml += "</part-list>";
    // Counts exactly as the loop above does, so that each part's id matches its score-part.
    for (std::size_t i = 0; i < parts.size(); ++i)
        xml += "<part id=\"P" + std::to_string(i + 1) + "\">" + parts[i] + "</part>";
    return xml + "</score-partwise>";
}

// One part of measures, each given as its content.
inline std::string Measures(const std::vector<std::string>& measures)
{
    std::string xml;
    for (std::size_t i = 0; i < measures.size(); ++i)
        xml += "<measure number=\"" + std::to_string(i + 1) + "\">" + measures[i] + "</measure>";
    return xml;
}

// The duration counts in the divisions in force: after Divisions(1), a duration of 4 is a whole
// note. The extra markup follows the duration, and this is also where callers put a chord element.
inline std::string Note(const std::string& step, int octave, int duration, const std::string& extra = {})
{
    return "<note><pitch><step>" + step + "</step><octave>" + std::to_string(octave) + "</octave></pitch>"
        + "<duration>" + std::to_string(duration) + "</duration>" + extra + "</note>";
}

inline std::string Rest(int duration, const std::string& extra = {})
{
    return "<note><rest/><duration>" + std::to_string(duration) + "</duration>" + extra + "</note>";
}

// Meant to stand in front of a measure's notes, since it sets the unit for the durations that
// follow.
inline std::string Divisions(int divisions)
{
    return "<attributes><divisions>" + std::to_string(divisions) + "</divisions></attributes>";
}

struct SImported {
    int result = -1;
    CMIDIfile score;
    platform::ScriptedPrompts prompts;
};

// Parses the text itself and hands the document over in the import state, so no file is read. Text
// that does not parse is recorded as a test failure and returns with result still -1, because an
// ASSERT cannot be used in a function that returns a value.
inline std::unique_ptr<SImported> ImportText(std::string_view xml, const SMusicXmlOptions& options = {})
{
    auto imported = std::make_unique<SImported>();
    auto document = platform::xml::Document::loadBytes(xml);
    EXPECT_TRUE(document.ok()) << document.error().reason;
    if (!document)
        return imported;
    SMusicXmlImport state;
    state.document.emplace(std::move(document).value());
    imported->result = ImportMusicXmlDocument(state, imported->score, imported->prompts, options);
    return imported;
}

// The pointers are borrowed from the part, in its own order, and hold only while the score that
// owns the elements lives.
inline std::vector<const CMIDIevent*> ElementsOfType(const CMIDItrack& part, std::uint16_t type)
{
    std::vector<const CMIDIevent*> found;
    for (const auto& element : part.GetElements()) {
        if (element->TypeCode() == type)
            found.push_back(element.get());
    }
    return found;
}

// A part that does not exist gives an empty list, so a caller's size check fails instead of a null
// pointer being followed.
inline std::vector<const CMIDIevent*> NotesOf(const CMIDIfile& score, int part)
{
    const CMIDItrack* track = score.GetPart(part);
    return track != nullptr ? ElementsOfType(*track, tn_type::Note) : std::vector<const CMIDIevent*>();
}

// A note as "time+duration:key" (and "/v" with its voice), for compact checks.
inline std::string Describe(const std::vector<const CMIDIevent*>& notes)
{
    // Two notes give, for example, "0+1920:60 960+480:62": key 60 from tick 0 for 1920 ticks, then
    // key 62 from tick 960 for 480.
    std::string text;
    for (const CMIDIevent* note : notes) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(note->time) + "+" + std::to_string(note->duration) + ":"
            + std::to_string(AsNote(*note).Key());
        if (AsNote(*note).HasVoice())
            text += "/v" + std::to_string(AsNote(*note).Voice());
    }
    return text;
}

using testdata::TempFolder;

using testdata::writeFile;

} // namespace mxtest
