// The note handler over the selection fixture's view: installed in its slot
// and active, with a scripted chord dialog and setting, helpers that make a
// note's draw object the hot object and set the cursor, and the check that
// undoing every step gives back the score's bytes and redoing the edited ones.
#pragma once

#include "selection_fixture.h"

#include "interaction/note_handler.h"
#include "model/element_views.h"
#include "model/midi_file.h"
#include "render/draw_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace interaction_test {

class NoteHandlerFixture : public SelectionFixture {
protected:
    // Lays the score out, installs the handler and keeps the score's bytes.
    CTirvonSelectNote& OpenHandler(int length)
    {
        Open(length);
        SNoteEntryServices entry;
        entry.showAntiMetric = [this](bool show) { antiMetricShown.push_back(show); };
        SNoteKeyServices keys;
        keys.askChordText = [this](std::string& text) {
            chordDialogTexts.push_back(text);
            if (chordAnswers.empty() || !chordAnswers.front()) {
                if (!chordAnswers.empty())
                    chordAnswers.pop_front();
                return false;
            }
            text = *chordAnswers.front();
            chordAnswers.pop_front();
            return true;
        };
        keys.writeAccordionChordText = [this] { return writeChordText; };
        auto made = std::make_unique<CTirvonSelectNote>(std::move(entry), std::move(keys));
        handler = made.get();
        selection->InstallHandler(tn_handler::Note, std::move(made));
        selection->SetActiveHandler(tn_handler::Note);
        original = Bytes();
        return *handler;
    }

    // A new document as the fixture makes it: part 0, and part 1 on band 0.
    void FreshDocument()
    {
        handler = nullptr;
        selection.reset();
        view.reset();
        doc = std::make_unique<CTirvonDoc>(SDocServices{settings, prompts, MakeScoreLayoutFactory(&fonts)});
        doc->GetScore().division = 480;
        doc->GetScore().parts.push_back(std::make_unique<CMIDItrack>());
        AddPart(0);
    }

    std::vector<std::uint8_t> Bytes() { return doc->GetScore().WriteToBytes(CMIDIfile::WriteDocument); }

    // The draw object of `element` at `tick` (its head when -1) becomes the hot object.
    CTirvonDrawObject& MakeHot(const CMIDIevent* element, int tick = -1)
    {
        view->Rebuild();
        const int wanted = tick < 0 ? element->time : tick;
        for (const bool head : {true, false})
            for (CTirvonDrawObject* o : view->GetDrawObjects())
                if (o->element == element && o->tick == wanted && (!head || o->ResolvedKind() == tn_kind::NoteHead)) {
                    selection->SetHotObject(o);
                    return *o;
                }
        throw std::runtime_error("no note object at tick " + std::to_string(wanted));
    }

    void Cursor(int part, int key, int tick, int staff)
    {
        selection->cursorPart = part;
        selection->cursorKey = key;
        selection->cursorTick = tick;
        selection->cursorStaff = staff;
    }

    // The notes of a part as "key@tick+duration".
    std::vector<std::string> Notes(int part)
    {
        std::vector<std::string> notes;
        for (const auto& e : Part(part).GetElements())
            if (e->type == tn_type::Note)
                notes.push_back(std::to_string(AsNote(*e).Key()) + "@" + std::to_string(e->time) + "+"
                    + std::to_string(e->duration));
        return notes;
    }

    // The elements of a type in a part.
    std::vector<const CMIDIevent*> OfType(int part, std::uint16_t type)
    {
        std::vector<const CMIDIevent*> found;
        for (const auto& e : Part(part).GetElements())
            if (e->type == type)
                found.push_back(e.get());
        return found;
    }

    int UndoSteps() const
    {
        int steps = 0;
        for (const CDocAction* step = doc->GetUndoManager().GetUndoStep(); step != nullptr;
             step = doc->GetUndoManager().GetUndoStep()) {
            doc->Undo();
            ++steps;
        }
        return steps;
    }

    // Undoing every step gives the original bytes back, redoing them the edited ones.
    void ExpectUndoAndRedo()
    {
        const std::vector<std::uint8_t> edited = Bytes();
        EXPECT_NE(edited, original) << "the edit changed nothing";
        EXPECT_GT(UndoSteps(), 0);
        EXPECT_EQ(Bytes(), original);
        while (!doc->GetRedoText().empty())
            doc->Redo();
        EXPECT_EQ(Bytes(), edited);
    }

    CTirvonSelectNote* handler = nullptr;
    std::vector<std::uint8_t> original;
    std::vector<bool> antiMetricShown;
    // The chord dialog's answers in turn: a text for OK, nullopt for Cancel;
    // none left: Cancel.
    std::deque<std::optional<std::string>> chordAnswers;
    std::vector<std::string> chordDialogTexts;
    bool writeChordText = false;
};

} // namespace interaction_test
