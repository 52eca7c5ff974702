/*
 * Reads RTF in a single pass over the bytes and builds paragraphs of text and raw objects. read()
 * sends braces, control words and plain characters to their handlers; the current group's
 * destination decides whether a character becomes text, part of a font name, the end of a colour
 * or nothing. Opening a group saves the state and closing it restores it. Runs hold font and
 * colour numbers until resolve() looks them up after the pass. Damage or a limit stops reading,
 * and what was read so far is still returned.
 */
#include "platform/rtf_reader.h"

#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::rtf {
namespace {

constexpr std::size_t kMaxWordLetters = 32;
constexpr int kMaxParameterDigits = 10;
// Limits the font table and the colour table separately.
constexpr std::size_t kMaxTableEntries = 4096;
constexpr std::size_t kMaxFaceLength = 255;
// Equals kDefaultSizeTwips, as a half-point is 10 twips.
constexpr int kDefaultHalfPoints = 24;
// 3276 half-points, which give exactly kMaxSizeTwips when converted back.
constexpr int kMaxHalfPoints = kMaxSizeTwips / 10;
constexpr int kMaxFallbackLength = 255;

enum class Destination : std::uint8_t { Body, FontTable, ColourTable, Skipped };

// The character format while reading: font and colour by table index,
// resolved once both tables are known.
struct ReadFormat {
    std::uint8_t effects = 0;
    int font = -1; // -1: the \deff font
    int halfPoints = kDefaultHalfPoints;
    int colour = 0;

    bool operator==(const ReadFormat&) const = default;
};

// What a group opens with and gives back when it closes.
struct GroupState {
    Destination destination = Destination::Body;
    ReadFormat format;
    Alignment alignment = Alignment::Left;
    int fallbackLength = 1; // \ucN: characters that stand in for each \uN
};

// Holds either text or an object, not both.
struct ReadRun {
    ReadFormat format;
    std::string text;
    std::string object;
};

struct ReadParagraph {
    Alignment alignment = Alignment::Left;
    std::vector<ReadRun> runs;
};

struct FontEntry {
    std::string face;
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
};

struct ControlWord {
    std::string_view name;
    bool hasParameter = false;
    int parameter = 0;
};

struct Symbol {
    std::string_view word;
    char byte;
};

// Control words that stand for one Windows-1252 character.
constexpr std::array<Symbol, 9> kSymbols = {{
    {"lquote", '\x91'}, {"rquote", '\x92'}, {"ldblquote", '\x93'}, {"rdblquote", '\x94'},
    {"bullet", '\x95'}, {"endash", '\x96'}, {"emdash", '\x97'}, {"line", '\v'}, {"tab", '\t'},
}};

// Destinations written without \* whose text is not body text.
constexpr std::array<std::string_view, 25> kSkippedDestinations = {
    "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
    "footerf", "footnote", "annotation", "fldinst", "xe", "tc", "txe", "rxe", "pntext", "pntxta",
    "pntxtb", "listtext", "listtable", "listoverridetable", "revtbl", "nonshppict",
};

// Family bits of the font record by the font table's family words.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 6> kFamilies = {{
    {"fnil", 0x00}, {"froman", 0x10}, {"fswiss", 0x20}, {"fmodern", 0x30}, {"fscript", 0x40}, {"fdecor", 0x50},
}};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Lets callers test for a hex digit and get its value with one function.
    return -1;
}

// The Windows-1252 byte of a \uN character (N is a signed 16-bit value);
// none for U+0000 and for the second half of a surrogate pair, whose first
// half already gave "?".
std::optional<char> unicodeByte(int parameter)
{
    // Negative values wrap to the upper half of the 16-bit range: -3999 becomes 61537, which is
    // 0xF061, and the symbol font rule below then gives the byte 0x61.
    const auto cp = static_cast<char32_t>(parameter < 0 ? parameter + 0x10000 : parameter);
    if (cp == 0 || (cp >= 0xDC00 && cp <= 0xDFFF))
        return std::nullopt;
    // Values outside 16 bits end up here too, including negative ones too low to wrap.
    if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDBFF))
        return '?';
    // Symbol fonts map their glyphs to U+F020..U+F0FF; the low byte is the
    // glyph's code in the font.
    if (cp >= 0xF020 && cp <= 0xF0FF)
        return static_cast<char>(cp & 0xFF);
    std::string utf8;
    appendUtf8(utf8, cp);
    const std::string byte = utf8ToCp1252(utf8);
    // Anything that does not come back as exactly one byte becomes a question mark.
    return byte.size() == 1 ? byte[0] : '?';
}

class Reader {
public:
    // A longer stream is cut at the limit and still read, but the result can no longer count as
    // complete.
    explicit Reader(std::string_view stream)
        : in_(stream.substr(0, kMaxRtfBytes))
        , complete_(stream.size() <= kMaxRtfBytes)
    {
    }

    ReadResult read();

private:
    void openGroup();
    void closeGroup();
    void readControl();
    ControlWord parseWord();
    void handleWord(const ControlWord& word);
    void handleBodyWord(const ControlWord& word);
    void handleFontWord(const ControlWord& word);
    void handleColourWord(const ControlWord& word);
    void handleSymbol(char symbol);
    void skipBinary(int length);
    bool startsObject() const;
    bool startsWithWord(std::size_t at, std::string_view word) const;
    void captureObject();
    bool skippedAsFallback();
    void character(char c, bool literal);
    void bodyText();
    void newParagraph();
    void commitFont();
    void commitColour();
    void fail();
    Document resolve() const;
    CharFormat resolveFormat(const ReadFormat& format) const;

    std::string_view in_;
    // The next byte to read; handlers are called with it already past the byte that chose them.
    std::size_t pos_ = 0;
    // Ends the loop in read(), after a failure as well as after the outermost group has closed.
    bool stopped_ = false;
    bool complete_ = true;
    // Set when the outermost group closes. A stream that merely runs out never sets it and is
    // reported as incomplete.
    bool closed_ = false;

    GroupState state_;
    // The states around the open groups; its size is the nesting depth.
    std::vector<GroupState> stack_;
    int fallbackLeft_ = 0;
    // Starts with one paragraph and only grows, so back() is valid at all times.
    std::vector<ReadParagraph> paragraphs_{1};

    int defaultFont_ = 0;
    std::map<int, FontEntry> fonts_;
    FontEntry font_;
    int fontIndex_ = 0;
    // True from a \fN in the font table until that entry is stored.
    bool fontOpen_ = false;

    // An entry without a value stands for the automatic colour.
    std::vector<std::optional<std::uint32_t>> colours_;
    std::uint32_t colour_ = 0;
    bool colourHasComponent_ = false;
};

ReadResult Reader::read()
{
    while (!stopped_ && pos_ < in_.size()) {
        const char c = in_[pos_++];
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\':
            readControl();
            break;
        case '\r':
        case '\n':
            break;
        default:
            if (fallbackLeft_ == 0 && state_.destination == Destination::Body)
                bodyText();
            else if (!skippedAsFallback())
                character(c, true);
        }
    }
    ReadResult result;
    // Waits for the end of the pass so that runs can use fonts and colours wherever their tables
    // stood.
    result.document = resolve();
    // Bytes after the outermost closing brace are not counted, so a caller can tell where the RTF
    // ended.
    result.consumed = pos_;
    result.complete = complete_ && closed_;
    return result;
}

void Reader::fail()
{
    complete_ = false;
    stopped_ = true;
}

void Reader::openGroup()
{
    fallbackLeft_ = 0;
    // Comes before the state is saved: an object is consumed with its closing brace, so closeGroup
    // never sees that brace.
    if (state_.destination == Destination::Body && startsObject()) {
        captureObject();
        return;
    }
    if (stack_.size() >= kMaxGroupDepth) {
        fail();
        return;
    }
    // The state is copied, not reset, so the new group starts with the format, alignment and
    // destination around it.
    stack_.push_back(state_);
}

void Reader::closeGroup()
{
    fallbackLeft_ = 0;
    // Stores an entry whose name lacks the closing semicolon. A nested group marked with \* has
    // another destination and therefore does not end the entry early.
    if (state_.destination == Destination::FontTable && fontOpen_)
        commitFont();
    // The stream begins with "{" and reading stops when that group closes, so
    // a group is always open here.
    state_ = stack_.back();
    stack_.pop_back();
    if (stack_.empty()) {
        closed_ = true;
        stopped_ = true;
    }
}

bool Reader::startsWithWord(std::size_t at, std::string_view word) const
{
    // The name must end there: "\pict" matches before a digit or backslash but not inside a longer
    // word.
    return in_.substr(at, word.size()) == word
        && (at + word.size() >= in_.size() || !isLetter(in_[at + word.size()]));
}

bool Reader::startsObject() const
{
    return startsWithWord(pos_, "\\object") || startsWithWord(pos_, "\\pict") || startsWithWord(pos_, "\\*\\shppict");
}

// Keeps the whole group, from its "{" to the matching "}", as raw bytes.
// Only braces, escapes and binary data are looked at, so nothing inside is
// ever interpreted.
void Reader::captureObject()
{
    // The opening brace has been read already and belongs to the object.
    const std::size_t start = pos_ - 1;
    std::size_t depth = 1;
    while (pos_ < in_.size()) {
        const char c = in_[pos_++];
        if (c == '\\' && pos_ < in_.size() && isLetter(in_[pos_])) {
            // A whole word is parsed so that \bin is recognised with its length; its data may hold
            // braces that must not be counted.
            const ControlWord word = parseWord();
            if (word.name == "bin")
                skipBinary(word.parameter);
            // The binary data ran past the end, so the object is dropped.
            if (stopped_)
                return;
        } else if (c == '\\') {
            // Steps over the escaped byte, so "\{" and "\}" leave the depth alone.
            pos_ = std::min(pos_ + 1, in_.size());
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            paragraphs_.back().runs.push_back({ReadFormat{}, {}, std::string(in_.substr(start, pos_ - start))});
            return;
        }
    }
    // The matching brace never came; nothing of the object is kept.
    fail();
}

void Reader::skipBinary(int length)
{
    const auto wanted = static_cast<std::size_t>(std::max(length, 0));
    // Comparing with the bytes left, instead of adding to the position, cannot overflow. Negative
    // lengths count as zero.
    if (wanted > in_.size() - pos_) {
        pos_ = in_.size();
        fail();
        return;
    }
    pos_ += wanted;
}

// Reads a control word after its backslash: up to 32 letters, an optional
// signed parameter of up to 10 digits and the space that may end it.
ControlWord Reader::parseWord()
{
    ControlWord word;
    const std::size_t start = pos_;
    while (pos_ < in_.size() && isLetter(in_[pos_]))
        ++pos_;
    // The full word is consumed, but at most 33 letters are kept: one over the limit, so that an
    // overlong word cannot pass for its first 32 letters.
    word.name = in_.substr(start, std::min(pos_ - start, kMaxWordLetters + 1));
    // A hyphen belongs to the word only before a digit; in "\b-x" it stays in the stream as text.
    const bool negative = pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1]);
    if (negative)
        ++pos_;
    std::int64_t value = 0;
    int digits = 0;
    // Ten digits fit easily in 64 bits; 9999999999 is then clamped to 2147483647. An eleventh
    // digit is left in the stream as text.
    while (pos_ < in_.size() && isDigit(in_[pos_]) && digits < kMaxParameterDigits) {
        value = value * 10 + (in_[pos_++] - '0');
        ++digits;
    }
    if (digits > 0) {
        word.hasParameter = true;
        value = negative ? -value : value;
        word.parameter = static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max()));
    }
    // Only one space belongs to the word; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ')
        ++pos_;
    return word;
}

bool Reader::skippedAsFallback()
{
    if (fallbackLeft_ == 0)
        return false;
    --fallbackLeft_;
    return true;
}

void Reader::readControl()
{
    if (pos_ >= in_.size()) {
        fail();
        return;
    }
    if (isLetter(in_[pos_])) {
        handleWord(parseWord());
        return;
    }
    const char symbol = in_[pos_++];
    if (symbol == '\'') {
        int value = 0;
        int digits = 0;
        while (digits < 2 && pos_ < in_.size() && hexValue(in_[pos_]) >= 0) {
            value = value * 16 + hexValue(in_[pos_++]);
            ++digits;
        }
        if (!skippedAsFallback() && digits == 2)
            character(static_cast<char>(value), false);
        return;
    }
    if (!skippedAsFallback())
        handleSymbol(symbol);
}

void Reader::handleSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        character(symbol, false);
        break;
    case '~':
        character('\xA0', false);
        break;
    case '_':
        character('-', false);
        break;
    case '*':
        // Skips the rest of the group, whatever word follows. The picture group that is kept
        // despite its \* has been taken by openGroup before this point.
        state_.destination = Destination::Skipped;
        break;
    case '\r':
    case '\n':
        // A backslash before a line end means the same as \par.
        newParagraph();
        break;
    default: // "\-" optional hyphen, "\|", "\:" and unknown symbols
        break;
    }
}

void Reader::handleWord(const ControlWord& word)
{
    const bool fallback = skippedAsFallback();
    if (word.name == "bin") {
        skipBinary(word.hasParameter ? word.parameter : 0);
        return;
    }
    if (fallback || state_.destination == Destination::Skipped)
        return;
    if (word.name == "fonttbl") {
        state_.destination = Destination::FontTable;
        return;
    }
    if (word.name == "colortbl") {
        state_.destination = Destination::ColourTable;
        return;
    }
    // An object or picture word gets here only when it did not open its group, so it was not
    // captured and its data must be kept out of the text.
    if (word.name == "pict" || word.name == "object"
        || std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word.name) != kSkippedDestinations.end()) {
        state_.destination = Destination::Skipped;
        return;
    }
    if (word.name == "deff") {
        defaultFont_ = word.parameter;
    } else if (word.name == "uc") {
        // Belongs to the group state, so the count in force before the group returns when it
        // closes.
        state_.fallbackLength = std::clamp(word.parameter, 0, kMaxFallbackLength);
    } else if (word.name == "u") {
        if (const std::optional<char> byte = unicodeByte(word.parameter))
            character(*byte, false);
        fallbackLeft_ = state_.fallbackLength;
    } else if (state_.destination == Destination::FontTable) {
        handleFontWord(word);
    } else if (state_.destination == Destination::ColourTable) {
        handleColourWord(word);
    } else {
        handleBodyWord(word);
    }
}

void Reader::handleBodyWord(const ControlWord& word)
{
    // "\b" and "\b1" switch on, "\b0" switches off.
    const bool on = !word.hasParameter || word.parameter != 0;
    ReadFormat& format = state_.format;
    const auto setEffect = [&](Effect effect, bool set) {
        format.effects = static_cast<std::uint8_t>(set ? format.effects | effect : format.effects & ~effect);
    };
    const auto setAlignment = [&](Alignment alignment) {
        state_.alignment = alignment;
        // The open paragraph is changed directly as well, since a paragraph that gets no text
        // would otherwise keep the alignment it was created with.
        paragraphs_.back().alignment = alignment;
    };
    const std::string_view name = word.name;
    for (const Symbol& symbol : kSymbols) {
        if (name == symbol.word) {
            character(symbol.byte, false);
            return;
        }
    }
    if (name == "par" || name == "sect" || name == "page" || name == "row") {
        newParagraph();
    } else if (name == "cell") {
        // Table cells become tabs and, with \row above, table rows become paragraphs.
        character('\t', false);
    } else if (name == "b") {
        setEffect(Bold, on);
    } else if (name == "i") {
        setEffect(Italic, on);
    } else if (name == "ulnone") {
        // Tested before the "ul" prefix below, which would match this word and switch underlining
        // on.
        setEffect(Underline, false);
    } else if (name.starts_with("ul") && !name.starts_with("ulc")) {
        // \ul and its styles (\uld, \uldb, \ulw, \ulwave, ...) all underline.
        setEffect(Underline, on);
    } else if (name == "plain") {
        // Goes back to the \deff font, 12 point, no effects and colour 0; the alignment stays.
        format = ReadFormat{};
    } else if (name == "pard" || name == "ql" || name == "qj") {
        // Justified text becomes left aligned, as the model has no value for it.
        setAlignment(Alignment::Left);
    } else if (name == "qr") {
        setAlignment(Alignment::Right);
    } else if (name == "qc") {
        setAlignment(Alignment::Centre);
    } else if (name == "f") {
        // Keeps negative numbers from being taken for -1, the mark for the default font.
        format.font = std::max(word.parameter, 0);
    } else if (name == "fs") {
        // A missing, zero or negative size gives the default; \fs4000 is limited to 3276.
        format.halfPoints = word.parameter > 0 ? std::min(word.parameter, kMaxHalfPoints) : kDefaultHalfPoints;
    } else if (name == "cf") {
        format.colour = std::max(word.parameter, 0);
    }
}

void Reader::handleFontWord(const ControlWord& word)
{
    if (word.name == "f") {
        // The next font begins before the last one was closed, so that one is stored first.
        if (fontOpen_)
            commitFont();
        // Starting afresh keeps the name, character set and family of the previous font out of
        // this one.
        font_ = FontEntry{};
        fontIndex_ = word.parameter;
        fontOpen_ = true;
    } else if (word.name == "fcharset") {
        font_.charset = static_cast<std::uint8_t>(std::clamp(word.parameter, 0, 255));
    } else if (word.name == "fprq") {
        // Pitch and family share one byte and each change leaves the other's bits alone, so their
        // order does not matter: \fswiss with \fprq2 gives 0x22.
        font_.pitchAndFamily = static_cast<std::uint8_t>((font_.pitchAndFamily & 0xF0) | (word.parameter & 0x03));
    } else {
        for (const auto& [family, bits] : kFamilies) {
            if (word.name == family)
                font_.pitchAndFamily = static_cast<std::uint8_t>((font_.pitchAndFamily & 0x0F) | bits);
        }
    }
}

void Reader::handleColourWord(const ControlWord& word)
{
    const auto component = static_cast<std::uint32_t>(std::clamp(word.parameter, 0, 255));
    int shift = -1;
    if (word.name == "red")
        shift = 0;
    else if (word.name == "green")
        shift = 8;
    else if (word.name == "blue")
        shift = 16;
    // Other words in the colour table are ignored and do not make the entry count as having a
    // colour.
    if (shift < 0)
        return;
    // Clears the component before setting it, so a repeated word replaces the earlier value. Red
    // 255 with green 128 gives 0x0080FF.
    colour_ = (colour_ & ~(0xFFu << shift)) | (component << shift);
    colourHasComponent_ = true;
}

void Reader::character(char c, bool literal)
{
    switch (state_.destination) {
    case Destination::Body: {
        ReadParagraph& paragraph = paragraphs_.back();
        // Repeated here because closing a group can bring back another alignment without touching
        // the paragraph.
        paragraph.alignment = state_.alignment;
        // Text continues the last run only if that is text in the same format; after an object a
        // new run is needed, as a run holds one or the other.
        if (paragraph.runs.empty() || !paragraph.runs.back().object.empty()
            || !(paragraph.runs.back().format == state_.format))
            paragraph.runs.push_back({state_.format, {}, {}});
        paragraph.runs.back().text += c;
        break;
    }
    case Destination::FontTable:
        // Only a literal ";" ends an entry; "\'3b" is part of the name.
        if (literal && c == ';')
            commitFont();
        else if (fontOpen_ && font_.face.size() < kMaxFaceLength)
            font_.face += c;
        break;
    case Destination::ColourTable:
        // Each semicolon ends one entry: in "{\colortbl;\red255;}" entry 0 has no colour and entry
        // 1 is 0x0000FF.
        if (c == ';')
            commitColour();
        break;
    case Destination::Skipped:
        break;
    }
}

// Takes the plain bytes from the one just read up to the next brace,
// backslash or line end in one step: long texts need no per-byte work.
void Reader::bodyText()
{
    const std::size_t start = pos_ - 1;
    // Without such a byte the search returns npos, which the minimum turns into the end of the
    // stream.
    pos_ = std::min(in_.find_first_of("{}\\\r\n", pos_), in_.size());
    // The first byte takes the normal way, so that a run with the right format exists for the rest
    // to be appended to.
    character(in_[start], true);
    paragraphs_.back().runs.back().text.append(in_.substr(start + 1, pos_ - start - 1));
}

void Reader::newParagraph()
{
    // In tables and skipped groups a paragraph word adds nothing. A new paragraph starts with the
    // current alignment.
    if (state_.destination == Destination::Body)
        paragraphs_.push_back(ReadParagraph{state_.alignment, {}});
}

void Reader::commitFont()
{
    const std::size_t first = font_.face.find_first_not_of(' ');
    // A name of nothing but spaces has no first other character; npos is then limited to the
    // length and the whole name goes.
    font_.face.erase(0, std::min(first, font_.face.size()));
    while (!font_.face.empty() && font_.face.back() == ' ')
        font_.face.pop_back();
    // A full table takes no new numbers, but a font already in it can still be replaced.
    if (fonts_.size() < kMaxTableEntries || fonts_.count(fontIndex_) != 0)
        fonts_[fontIndex_] = font_;
    fontOpen_ = false;
}

void Reader::commitColour()
{
    // Entries are found by their order, so one without components has to be stored too, or later
    // colours would move down.
    if (colours_.size() < kMaxTableEntries)
        colours_.push_back(colourHasComponent_ ? std::optional<std::uint32_t>(colour_) : std::nullopt);
    colour_ = 0;
    colourHasComponent_ = false;
}

CharFormat Reader::resolveFormat(const ReadFormat& format) const
{
    CharFormat resolved;
    resolved.effects = format.effects;
    // A number missing from the table leaves the face empty, which means the default face.
    const auto font = fonts_.find(format.font < 0 ? defaultFont_ : format.font);
    if (font != fonts_.end()) {
        resolved.face = font->second.face;
        resolved.charset = font->second.charset;
        resolved.pitchAndFamily = font->second.pitchAndFamily;
    }
    resolved.sizeTwips = format.halfPoints * 10;
    const auto colour = static_cast<std::size_t>(format.colour);
    // An index beyond the table or an entry without a value leaves 0, the automatic colour.
    if (colour < colours_.size() && colours_[colour])
        resolved.colour = *colours_[colour];
    return resolved;
}

Document Reader::resolve() const
{
    Document document;
    // A new document already has one paragraph, which would come first; paragraphs_ is never
    // empty, so at least one is put back.
    document.paragraphs.clear();
    for (const ReadParagraph& read : paragraphs_) {
        Paragraph paragraph{read.alignment, {}};
        for (const ReadRun& run : read.runs) {
            const CharFormat format = run.object.empty() ? resolveFormat(run.format) : CharFormat{};
            paragraph.runs.push_back({format, run.text, run.object});
        }
        // Runs that differed while reading can end up in one format, such as the default font
        // named once by number and once by -1; they are joined here.
        normalise(paragraph);
        document.paragraphs.push_back(std::move(paragraph));
    }
    return document;
}

} // namespace

ReadResult readRtf(std::string_view stream)
{
    // Anything else is taken as plain text in the default format, cut at the same limit; an empty
    // stream gives one empty paragraph and counts as complete.
    if (!stream.starts_with("{\\rtf")) {
        ReadResult result;
        const std::string_view text = stream.substr(0, kMaxRtfBytes);
        setPlainText(result.document, text, CharFormat{});
        result.consumed = text.size();
        result.complete = text.size() == stream.size();
        return result;
    }
    // The test above guarantees that the first byte opens a group, which closeGroup relies on.
    return Reader(stream).read();
}

} // namespace platform::rtf
