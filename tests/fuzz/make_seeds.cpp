// Writes the seed corpus of the fuzz harnesses with the program's own
// writers: scores, records, clipboard blocks, snapshots, RTF and zlib
// streams as the program makes them, and small MusicXML documents and
// containers of the kind the importer reads. Run it on tests/fuzz/seeds
// after changing a file format, and commit what it wrote:
//   tn_make_fuzz_seeds tests/fuzz/seeds
#include "document/doc_history_codec.h"
#include "document/tirvon_doc.h"
#include "model/byte_writer.h"
#include "model/extension_records.h"
#include "model/midi_file.h"
#include "model/program_records.h"
#include "model/text_edit.h"
#include "platform/prompts.h"
#include "platform/rich_text_model.h"
#include "platform/rtf_writer.h"
#include "platform/settings.h"
#include "platform/zlib_buffer.h"
#include "render/score_layout.h"

#include "score_builders.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testdata::element;
using testdata::elements;

// main sets this once before it writes the first seed. writeSeed and zipOf both build their paths
// from it, so neither may run earlier.
fs::path g_root;

// The harness name becomes a subfolder of the root, made on demand. A seed of the same name is
// replaced, but one that is renamed or dropped from this program stays on disk, because nothing
// here deletes old seeds.
void writeSeed(const std::string& harness, const std::string& name, const Bytes& bytes)
{
    const fs::path folder = g_root / harness;
    fs::create_directories(folder);
    // Binary mode keeps bytes such as 0x0A as they are on systems that translate line ends. The
    // stream is a temporary, so the file is closed when the statement ends.
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Converts char by char. A char that is negative where char is signed, such as '\xE9', still
// becomes the byte 0xE9, since the conversion to an unsigned byte wraps modulo 256.
Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The leading bytes are control bytes that a harness takes off before it reads the rest. A change
// in how a harness reads them has to be repeated in the calls here, or its seeds no longer reach
// the code they are meant for.
Bytes prefixed(std::initializer_list<std::uint8_t> prefix, const Bytes& rest)
{
    Bytes bytes(prefix);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// The second data word is fixed at 80, which is why the record seeds repeat 80 after the key in
// their prefixes.
std::unique_ptr<CMIDIevent> note(int time, int key, int duration, int channel = 0)
{
    auto made = element(tn_type::Note, time, {key, 80}, {}, channel);
    made->duration = duration;
    return made;
}

// --- scores ----------------------------------------------------------------

void addNotesScore(CMIDIfile& score)
{
    // The tempo bytes are the standard three-byte count of microseconds per quarter: 7 * 65536 +
    // 161 * 256 + 32 = 500000, or 120 quarters a minute. In the time signature the 2 is a power of
    // two, so 4, 2 means 4/4.
    testdata::addPart(score,
        elements(element(tn_type::Template, 0, {}, "DEF"), element(tn_type::Title, 0, {}, "Song"),
            element(tn_type::TimeSig, 0, {4, 2, 24, 8}), element(tn_type::Tempo, 0, {7, 161, 32})),
        AddMode::Insert);
    // The last two notes both start at 480, so the seed holds a chord as well as single notes. The
    // lengths are quarters and eighths only at 480 ticks to the quarter, a division the caller has
    // to set.
    testdata::addPart(score,
        elements(element(tn_type::Name, 0, {}, "Right"), element(tn_type::Program, 0, {5}, {}, 0),
            note(0, 60, 240), note(240, 64, 240), note(480, 67, 480), note(480, 72, 480)),
        AddMode::Insert);
}

Bytes notesScore()
{
    CMIDIfile score;
    score.format = 1;
    score.division = 480;
    addNotesScore(score);
    return score.WriteToBytes(CMIDIfile::WriteDocument);
}

// Elements of the program's own kinds, an extended standard event and a
// key-signature note.
Bytes notationScore()
{
    CMIDIfile score;
    score.format = 1;
    score.division = 480;
    auto text = element(tn_type::RichText, 0, {0, 0, 2000, 500}, "Allegro");
    // The attribute holds the RTF in its escaped form, the same one writeTextSeeds stores for the
    // rich-text editor seeds.
    text->attributes["rtf"] = EscapeRtfAttribute("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b Allegro\\par}");
    auto profile = element(tn_type::Profile, 0, {}, "TEMPO");
    profile->attributes["descr"] = "Tempo";
    // A plain MIDI note has no room for a profile, a position or named attributes, so this note
    // needs an extension record beside it.
    auto extended = note(0, 62, 480);
    extended->profile = "TEMPO";
    extended->pos[0].x = 120;
    extended->attributes["finger"] = "3";
    // Key 66 is F sharp, which agrees with the "#" in the attribute.
    auto keyNote = note(0, 66, 480);
    keyNote->attributes["alterated"] = "#";
    // The elements are owned by unique_ptr, so those changed above must be moved in and are empty
    // afterwards. At 480 ticks to the quarter, 1920 is four quarters and 3840 is eight.
    testdata::addPart(score,
        elements(element(tn_type::Template, 0, {}, "DEF"), std::move(profile), std::move(text),
            element(tn_type::MeasureBreak, 1920, {1}), element(tn_type::Marker, 3840, {}, "end")),
        AddMode::Insert);
    testdata::addPart(score,
        elements(std::move(extended), std::move(keyNote), element(tn_type::Symbol, 480, {}, "key-sharp"),
            element(tn_type::Stem, 480, {1, 2, 3}), element(tn_type::Slur, 0, {0, 960}),
            element(tn_type::Controller, 960, {64, 127}, {}, 0), element(tn_type::PitchBend, 960, {0, 64}, {}, 0)),
        AddMode::Insert);
    return score.WriteToBytes(CMIDIfile::WriteDocument);
}

// A file as another program writes it: one track, several channels.
Bytes formatZeroScore()
{
    CMIDIfile score;
    score.format = 0;
    score.division = 96;
    // Channels 0, 9 and 1 share the one part, which gives the reader something to split. A quarter
    // is 96 ticks here. The system-exclusive text has no leading F0 but does include the closing
    // F7.
    testdata::addPart(score,
        elements(element(tn_type::Tempo, 0, {7, 161, 32}), note(0, 60, 96, 0), note(0, 40, 192, 9),
            element(tn_type::SysEx, 0, {}, std::string("\x7E\x7F\x09\x01\xF7", 5)), note(96, 62, 96, 1)),
        AddMode::Insert);
    return score.WriteToBytes(CMIDIfile::WriteDocument);
}

// --- records ------------------------------------------------------------------

Bytes recordPayload(const Bytes& metaBody)
{
    // The meta type (0x7F), then the length as a variable-length quantity.
    std::size_t start = 1;
    // Each length byte but the last has its top bit set, so the loop stops on the last one. For 7F
    // 05 it stops at once at index 1; for 7F 81 00 it passes 81 and stops at index 2.
    while (start < metaBody.size() && (metaBody[start] & 0x80) != 0)
        ++start;
    // The extra one steps over the last length byte, so the payload starts at index 2 or 3 in
    // those examples. The body must therefore hold a finished length, as the record writers
    // produce it.
    return Bytes(metaBody.begin() + static_cast<std::ptrdiff_t>(start + 1), metaBody.end());
}

void writeRecordSeeds()
{
    smf::RecordWriter writer;
    auto own = element(tn_type::Title, 0, {}, "Song");
    own->attributes["font"] = "Arial";
    smf::ByteWriter ownBody;
    writer.WriteElement(ownBody, *own);
    // The prefix is the same as for the note record below, though this element is a title with no
    // key of its own.
    writeSeed("records", "own-element", prefixed({0, 60, 80}, recordPayload(ownBody.bytes())));

    auto extended = note(0, 60, 240);
    extended->profile = "LOUD";
    extended->pos[0].y = 50;
    extended->attributes["finger"] = "2";
    smf::ByteWriter extensionBody;
    smf::WriteExtensionRecord(writer, extensionBody, *extended, 0);
    writeSeed("records", "extension", prefixed({0, 60, 80}, recordPayload(extensionBody.bytes())));

    auto keyNote = note(0, 61, 240);
    keyNote->attributes["alterated"] = "b";
    smf::ByteWriter keyBody;
    smf::WriteKeySignatureNote(writer, keyBody, *keyNote);
    // The second and third prefix bytes repeat the note's own key and second data word, here 61
    // and 80.
    writeSeed("records", "key-signature-note", prefixed({0, 61, 80}, recordPayload(keyBody.bytes())));
}

// --- clipboard blocks and snapshots -----------------------------------------------

struct Services {
    // The document is built over references to these, so the caller keeps one Services alive for
    // longer than any document made from it.
    platform::MemorySettings settings;
    platform::ScriptedPrompts prompts;
};

// Builds a new document on each call, so two blocks made with the same services do not share a
// score or a selection.
Bytes clipboardBlock(Services& services)
{
    SDocServices docServices{services.settings, services.prompts, MakeScoreLayoutFactory(nullptr)};
    CTirvonDoc doc(docServices);
    addNotesScore(doc.GetScore());
    for (int i = 0; i < doc.GetScore().GetPartCount(); ++i)
        doc.NormalizeTrack(i);
    // Taken only after every part has been normalized, so that the indexes selected below match
    // the elements as they finally stand.
    const CMIDItrack& part = *doc.GetScore().GetPart(1);
    // There is no filter on the type, so the block carries whatever the part holds and not just
    // its notes.
    for (int i = 0; i < static_cast<int>(part.GetElements().size()); ++i)
        doc.Select(1, i, false, true);
    return doc.GetClipboard().WriteBlock();
}

void writeDocumentSeeds()
{
    Services services;
    writeSeed("paste", "notes", prefixed({4, 0}, clipboardBlock(services)));
    // The same content as the seed above under another prefix, so the two differ only in what the
    // control bytes ask for.
    writeSeed("paste", "notes-own-part", prefixed({0, 2}, clipboardBlock(services)));

    const Bytes image = notesScore();
    writeSeed("history", "image", prefixed({1}, image));
    // The raw image goes under 1 and its text encoding under 0. If the encoding fails, value()
    // throws and the run ends instead of leaving an empty seed.
    writeSeed("history", "text", prefixed({0}, bytesOf(EncodeSnapshotImage(image).value())));

    writeSeed("open", "score", prefixed({0}, notesScore()));
    writeSeed("open", "notation", prefixed({0}, notationScore()));
    // The same bytes as the notation seed. Only the first byte, which selects how the harness
    // opens them, is different; writeMusicXmlSeeds uses 3 for this harness.
    writeSeed("open", "template", prefixed({1}, notationScore()));
    writeSeed("open", "midi", prefixed({2}, formatZeroScore()));
}

// --- MusicXML ------------------------------------------------------------------

std::string musicXml(const std::string& attributes, const std::string& notes)
{
    // Both arguments are pasted in unescaped, so they must be well-formed XML. The attributes come
    // after the key because MusicXML fixes the order: divisions, key, time, staves, clef. With two
    // divisions to the quarter, a duration of 2 is a quarter note.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\">"
           "<work><work-title>Song</work-title></work>"
           "<identification><creator type=\"composer\">Anon</creator></identification>"
           "<part-list><score-part id=\"P1\"><part-name>Piano</part-name>"
           "<midi-instrument id=\"P1-I1\"><midi-program>1</midi-program></midi-instrument></score-part></part-list>"
           "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>2</divisions><key><fifths>-2</fifths></key>"
        + attributes + "</attributes>" + notes + "</measure></part></score-partwise>\n";
}

const std::string kPianoAttributes = "<time><beats>3</beats><beat-type>4</beat-type></time><staves>2</staves>"
                                     "<clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                                     "<clef number=\"2\"><sign>F</sign><line>4</line></clef>";

// The durations fill the 3/4 measure exactly. The first note takes 2 divisions, the chord note
// shares its start, the grace note takes no time and the half note takes 4, which makes 6. The
// backup of 6 then returns to the start for the second staff's rest.
const std::string kPianoNotes
    = "<direction placement=\"above\"><direction-type><words>dolce</words></direction-type>"
      "<direction-type><wedge type=\"crescendo\"/></direction-type><staff>1</staff></direction>"
      "<note><pitch><step>C</step><alter>1</alter><octave>4</octave></pitch><duration>2</duration>"
      "<voice>1</voice><type>quarter</type><stem>up</stem><staff>1</staff>"
      "<notations><slur type=\"start\"/><tied type=\"start\"/></notations><lyric><text>la</text></lyric></note>"
      "<note><chord/><pitch><step>E</step><octave>4</octave></pitch><duration>2</duration><staff>1</staff></note>"
      "<note><grace/><pitch><step>D</step><octave>4</octave></pitch><staff>1</staff></note>"
      "<note><pitch><step>D</step><octave>4</octave></pitch><duration>4</duration><voice>1</voice>"
      "<staff>1</staff><notations><slur type=\"stop\"/><ornaments><trill-mark/></ornaments></notations></note>"
      "<backup><duration>6</duration></backup>"
      "<note><rest measure=\"yes\"/><duration>6</duration><voice>2</voice><staff>2</staff></note>"
      "<harmony><root><root-step>C</root-step></root><kind>major</kind></harmony>"
      "<barline location=\"right\"><bar-style>light-heavy</bar-style></barline>";

std::string containerXml()
{
    // The full-path must equal the name under which writeMusicXmlSeeds packs the score, or the
    // container points at nothing.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><container><rootfiles>"
           "<rootfile full-path=\"score.xml\" media-type=\"application/vnd.recordare.musicxml+xml\"/>"
           "</rootfiles></container>";
}

// libarchive objects must go back through its own free functions, so the default delete of
// unique_ptr cannot be used.
struct WriterFree {
    void operator()(archive* handle) const { archive_write_free(handle); }
};
struct EntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// A zip container of the given entries; `stored` keeps them uncompressed.
Bytes zipOf(const std::vector<std::pair<std::string, std::string>>& entries, bool stored)
{
    // libarchive writes to a named file here, so the archive passes through a temporary one in the
    // root. The root must exist by now; the seeds written earlier in main have created it.
    const fs::path path = g_root / "container.tmp";
    {
        const std::unique_ptr<archive, WriterFree> writer(archive_write_new());
        archive_write_set_format_zip(writer.get());
        // The option is addressed to the zip format, so the format is chosen first, and both must
        // be set before the archive is opened.
        if (stored)
            archive_write_set_options(writer.get(), "zip:compression=store");
        archive_write_open_filename(writer.get(), path.c_str());
        for (const auto& [name, data] : entries) {
            const std::unique_ptr<archive_entry, EntryFree> header(archive_entry_new());
            archive_entry_set_pathname(header.get(), name.c_str());
            archive_entry_set_filetype(header.get(), AE_IFREG);
            archive_entry_set_perm(header.get(), 0644);
            // Must precede the header, because libarchive takes the size from the entry and limits
            // the data to it.
            archive_entry_set_size(header.get(), static_cast<la_int64_t>(data.size()));
            archive_write_header(writer.get(), header.get());
            archive_write_data(writer.get(), data.data(), data.size());
        }
        // Closing writes the zip's central directory. Without it the file read back below would
        // not be a complete archive.
        archive_write_close(writer.get());
    }
    std::ifstream in(path, std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(path);
    return bytes;
}

void writeMusicXmlSeeds()
{
    const std::string piano = musicXml(kPianoAttributes, kPianoNotes);
    const std::string simple = musicXml("<time><beats>4</beats><beat-type>4</beat-type></time>",
        "<note><pitch><step>G</step><octave>4</octave></pitch><duration>8</duration></note>");
    writeSeed("musicxml", "piano.xml", bytesOf(piano));
    writeSeed("musicxml", "simple.xml", bytesOf(simple));
    writeSeed("open", "musicxml", prefixed({3}, bytesOf(simple)));
    writeSeed("mxl", "deflated.mxl",
        zipOf({{"META-INF/container.xml", containerXml()}, {"score.xml", piano}}, false));
    // This archive has no META-INF/container.xml, so the reader has to find the score without
    // being pointed to it.
    writeSeed("mxl", "stored.mxl", zipOf({{"score.xml", simple}}, true));
}

// --- rich text and zlib ----------------------------------------------------------

platform::rtf::Run textRun(const platform::rtf::CharFormat& format, const char* text)
{
    platform::rtf::Run run;
    run.format = format;
    run.text = text;
    return run;
}

platform::rtf::Document richDocument()
{
    using namespace platform::rtf;
    Document document;
    CharFormat bold;
    bold.effects = Bold;
    bold.face = "Times New Roman";
    // A point is 20 twips, so this is 18 points.
    bold.sizeTwips = 360;
    CharFormat coloured;
    coloured.face = "Arial";
    coloured.colour = 0x0000FF;
    coloured.effects = Italic | Underline;
    // Runs made one by one: g++ 12 at -O3 takes the formats of a braced list
    // of runs for uninitialised.
    document.paragraphs[0].runs.push_back(textRun(bold, "Allegro\tma non troppo"));
    // The hex escape ends at the t, which is no hex digit, so each \xE9 is one byte outside ASCII.
    // The \v adds a control character.
    document.paragraphs[0].runs.push_back(textRun(coloured, "\xE9t\xE9\v"));
    Paragraph centred;
    centred.alignment = Alignment::Centre;
    centred.runs.push_back(textRun({}, "dolce"));
    Run object;
    // An object run carries a raw RTF group in place of text, so the writer's path for embedded
    // objects is covered too.
    object.object = "{\\object\\objemb{\\*\\objdata 0102}}";
    centred.runs.push_back(std::move(object));
    document.paragraphs.push_back(centred);
    return document;
}

void writeTextSeeds()
{
    const std::string rtf = platform::rtf::writeRtf(richDocument());
    writeSeed("rtf", "written.rtf", bytesOf(rtf));
    // Has no RTF header, and its line end is CR LF.
    writeSeed("rtf", "plain.txt", bytesOf("dolce\r\ncantabile"));
    const std::string stored = EscapeRtfAttribute(rtf);
    // In both editor seeds the first byte equals the number of bytes between it and the stored
    // text: six here, four below.
    writeSeed("rtf_edit", "commands", prefixed({6, 0x40, 0x00, 0x61, 0x85, 0xE3, 0x06}, bytesOf(stored)));
    writeSeed("rtf_edit", "undo", prefixed({4, 0x50, 0x01, 0xA7, 0x06}, bytesOf(stored)));

    const Bytes image = notesScore();
    // fuzz_zlib reads the prefix as a big-endian cap on the output: 0x40, 0x00 allows 16384 bytes,
    // and 0x01, 0x00 below allows 256.
    writeSeed("zlib", "score", prefixed({0x40, 0x00}, platform::compressBuffer(image).value()));
    writeSeed("zlib", "text", prefixed({0x01, 0x00}, platform::compressBuffer(bytesOf(rtf), 1).value()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    // Has to come before every call below. The scores are written next, which also creates the
    // root for the temporary file in zipOf.
    g_root = argv[1];
    writeSeed("smf", "notes.mid", notesScore());
    writeSeed("smf", "notation.mid", notationScore());
    writeSeed("smf", "format0.mid", formatZeroScore());
    writeRecordSeeds();
    writeDocumentSeeds();
    writeMusicXmlSeeds();
    writeTextSeeds();
    return 0;
}
