// The extra data of a rich-text element ("TN:Text", type 0x1091): its
// formatted text, the selection the in-place editor works on, the editor's
// commands and their menu states, and its own undo. It has no window: the
// in-place editor shows the content, routes the commands here, and moves the
// clipboard's bytes and the font dialog's choice in and out.
//
// Its persistent form is the attribute "rtf": the RTF stream, byte for byte,
// except that NUL and "%" are each written as "%" followed by the byte's
// value + 32 ("% " and "%E"), so that the stream survives as an attribute
// value. A stream read from a score is written back unchanged until the text
// is edited.
#pragma once

#include "model/extra_data.h"
#include "platform/rich_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A logical font. Height in the units of the device it is meant for (0.01 mm
// for page fonts, pixels for screen fonts); negative asks for the character
// height, positive for the cell height, and both are taken as the size here.
struct TextFont {
    std::string face;
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0; // pitch in bits 0-1, family in bits 4-7
    int height = 0;
    int weight = 400; // above 400 is bold
    bool italic = false;
    bool underline = false;
};

class CED_TextEdit final : public CExtraData {
public:
    // Commands of the in-place editor.
    enum Command : int {
        CmdBold = 32909,
        CmdItalic = 32910,
        CmdUnderscore = 32912,
        CmdAlignLeft = 32913,
        CmdAlignCenter = 32914,
        CmdAlignRight = 32915,
        CmdFont = 32916,
        CmdCopy = 57634,
        CmdCut = 57635,
        CmdPaste = 57637,
        CmdUndo = 57643,
    };

    struct CommandState {
        bool enabled = true;
        bool checked = false;
    };

    // What copying and cutting hand to the clipboard.
    struct ClipboardData {
        std::string rtf;
        std::string text; // lines end in "\n"
    };

    // What the font dialog starts from and gives back: a screen font
    // (height in pixels) and the text colour (0x00BBGGRR).
    struct FontChoice {
        TextFont font;
        std::uint32_t colour = 0;
    };

    // Undo keeps this many steps; older ones are forgotten.
    static constexpr std::size_t kMaxUndoSteps = 100;

    void SaveToEvent(CMIDIevent& element) override;
    void LoadFromEvent(const CMIDIevent& element) override;

    // Writes the stream into "rtf", escaped; an empty stream removes the key.
    // Returns the length of the stored text.
    std::size_t SaveRtf(CMIDIevent& element);
    // Reads "rtf" when the element has it and returns the bytes of the stream
    // read; without it the content stays as it is and the result is 0. A
    // damaged stream leaves what could be read.
    std::size_t LoadRtf(const CMIDIevent& element);

    const platform::rtf::Document& GetContent() const { return text_.document(); }
    // True once the text was edited since it was made or loaded.
    bool IsModified() const { return text_.edited(); }
    std::string GetPlainText() const;
    // Edits that undo can take back.
    void SetContent(platform::rtf::Document content);
    void SetPlainText(std::string_view text);

    // The selection in positions of the plain text, clamped to the text. An
    // empty one is the caret; new text there takes the insertion format.
    void SetSelection(std::size_t start, std::size_t end);
    platform::rtf::TextRange GetSelection() const { return selection_; }
    const platform::rtf::CharFormat& GetInsertionFormat() const { return insertionFormat_; }
    void SetInsertionFormat(const platform::rtf::CharFormat& format) { insertionFormat_ = format; }

    // Runs the commands that need nothing but the text: the effects, the
    // alignments and undo; an effect on the caret changes the insertion
    // format. False for the others, which the editor carries out with the
    // operations below.
    bool OnCommand(int command);
    // Enabled and checked state of a command; none for Paste, which depends
    // on what the clipboard offers, and for commands that are not the
    // editor's.
    std::optional<CommandState> GetCommandState(int command) const;

    ClipboardData CopySelection() const;
    ClipboardData CutSelection();
    // Replaces the selection and puts the caret after the inserted text.
    void PasteRichText(std::string_view rtf);
    void PastePlainText(std::string_view text);

    // The font dialog for a screen of `pixelsPerInch` vertical pixels per
    // inch: the format of the selection's first character as a screen font,
    // and the choice applied to the selection (face, character set, size,
    // colour, bold, italic and underline).
    FontChoice GetSelectionFont(int pixelsPerInch) const;
    void SetSelectionFont(const FontChoice& choice, int pixelsPerInch);

    bool CanUndo() const { return !undo_.empty(); }
    void Undo();

private:
    struct UndoStep {
        platform::rtf::Document content;
        bool modified = false;
        platform::rtf::TextRange selection;
    };

    // Records the state before an edit and returns the content to change.
    platform::rtf::Document& BeginEdit();
    void ReplaceSelection(const platform::rtf::Document& inserted);
    void ToggleEffect(platform::rtf::Effect effect);
    void Align(platform::rtf::Alignment alignment);
    // The format of the selection's first character; the insertion format
    // for the caret.
    platform::rtf::CharFormat GetSelectionFormat() const;
    std::uint8_t GetSelectionEffects() const;
    void ClampSelection();

    platform::rtf::RichText text_;
    platform::rtf::TextRange selection_;
    platform::rtf::CharFormat insertionFormat_;
    std::vector<UndoStep> undo_;
};

// Sets the format new text takes from a page font (height in 0.01 mm, so
// the size in twips is |height × 1440 / 2540|): face, character set, pitch
// and family, size, bold (weight above 400), italic and underline; the
// colour stays.
void SetRichEditDefaultFont(CED_TextEdit& edit, const TextFont& font);

// The escaping of the attribute "rtf".
std::string EscapeRtfAttribute(std::string_view stream);
// Turns "%" followed by a byte c into c - 32 and copies every other byte. A
// "%" at the very end is dropped; a byte below 32 after "%" (no escaping
// writes one) is kept as it is rather than wrapped round.
std::string UnescapeRtfAttribute(std::string_view stored);
