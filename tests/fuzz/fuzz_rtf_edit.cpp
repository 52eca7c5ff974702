// The "rtf" attribute of a text element and the in-place editor's commands.
// The input's first byte says how many command bytes follow; the rest is
// the stored attribute. The editor loads it, runs the commands (each byte a
// command, a selection or a paste of part of the input) and saves; the saved
// attribute must load back to the same content, and undoing every step must
// give back the content that was loaded.
#include "fuzz_support.h"

#include "model/text_edit.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 8> kCommands = {CED_TextEdit::CmdBold, CED_TextEdit::CmdItalic,
    CED_TextEdit::CmdUnderscore, CED_TextEdit::CmdAlignLeft, CED_TextEdit::CmdAlignCenter,
    CED_TextEdit::CmdAlignRight, CED_TextEdit::CmdUndo, CED_TextEdit::CmdCopy};

void runCommand(CED_TextEdit& edit, std::uint8_t byte, std::string_view stored)
{
    const std::size_t length = edit.GetPlainText().size();
    switch (byte >> 5) {
    case 0:
    case 1:
        edit.OnCommand(kCommands[byte % kCommands.size()]);
        break;
    case 2:
        edit.SetSelection(length == 0 ? 0 : byte % (length + 1), length);
        break;
    case 3:
        edit.SetSelection(0, length == 0 ? 0 : byte % (length + 1));
        break;
    case 4:
        edit.PasteRichText(stored.substr(0, byte % 32 * stored.size() / 32));
        break;
    case 5:
        edit.PastePlainText(stored.substr(stored.size() - byte % 32 * stored.size() / 32));
        break;
    case 6:
        edit.CutSelection();
        break;
    default: {
        CED_TextEdit::FontChoice choice = edit.GetSelectionFont(96);
        choice.font.height = -(byte % 32) * 4;
        choice.font.weight = byte % 2 == 0 ? 700 : 400;
        edit.SetSelectionFont(choice, 96);
        break;
    }
    }
}

// RTF holds sizes in half points; the editor keeps the twips a font choice
// gave until the text is saved.
platform::rtf::Document inHalfPoints(platform::rtf::Document document)
{
    for (auto& paragraph : document.paragraphs) {
        for (auto& run : paragraph.runs) {
            const int halfPoints = std::max((std::min(run.format.sizeTwips, platform::rtf::kMaxSizeTwips) + 5) / 10, 1);
            run.format.sizeTwips = halfPoints * 10;
        }
        platform::rtf::normalise(paragraph);
    }
    return document;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t commandCount = std::min<std::size_t>(data[0] % 16, size - 1);
    const auto commands = fuzz::bytesOf(data + 1, commandCount);
    const std::string_view stored = fuzz::textOf(data + 1 + commandCount, size - 1 - commandCount);

    CMIDIevent element(tn_type::RichText);
    element.attributes["rtf"] = std::string(stored);
    CED_TextEdit edit;
    edit.LoadFromEvent(element);
    const platform::rtf::Document loaded = edit.GetContent();
    for (const std::uint8_t byte : commands)
        runCommand(edit, byte, stored);

    CMIDIevent saved(tn_type::RichText);
    edit.SaveToEvent(saved);
    CED_TextEdit reloaded;
    reloaded.LoadFromEvent(saved);
    // A block with neither text nor object stores nothing, its paragraph
    // format included.
    if (platform::rtf::isEmpty(edit.GetContent()))
        fuzz::check(platform::rtf::isEmpty(reloaded.GetContent()), "an empty block loads back empty");
    else
        fuzz::check(inHalfPoints(reloaded.GetContent()) == inHalfPoints(edit.GetContent()),
            "the saved attribute loads back to the same content", saved.attributes["rtf"]);

    while (edit.CanUndo())
        edit.Undo();
    fuzz::check(edit.GetContent() == loaded, "undoing every step gives back the loaded content");
    return 0;
}
