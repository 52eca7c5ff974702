// Undo steps and their primitive changes. A step (CDocAction) is a named list
// of atoms (CDocAtomAction); each atom holds exactly the state that applying
// it exchanges with the document, so one application undoes a step and the
// next one redoes it (CDocUndoManager::Apply).
#pragma once

#include "model/element.h"
#include "model/part.h"

#include <memory>
#include <string>
#include <vector>

// Atom kinds. Applying an atom turns 34 and 35 into each other, and 48 and 49.
namespace tn_atom {
constexpr int PartHeader = 32;      // saved: the part's header fields, name and end tick
constexpr int PartElements = 33;    // saved: copies of all the part's elements and its end tick
constexpr int PartInserted = 34;    // the part at partIndex (-1: the last) was inserted
constexpr int PartRemoved = 35;     // ownedPart was removed from partIndex
constexpr int PartsSwapped = 36;    // parts partIndex and elementIndex were exchanged
constexpr int ElementInserted = 48; // saved: the part's end tick before the insertion
constexpr int ElementRemoved = 49;  // ownedElement was removed; saved: the end tick
constexpr int InterfaceState = 145; // text: state of the user interface, the score is not touched
} // namespace tn_atom

class CDocAtomAction {
public:
    CDocAtomAction(int kind, int partIndex, int elementIndex);
    virtual ~CDocAtomAction();
    CDocAtomAction(const CDocAtomAction&) = delete;
    CDocAtomAction& operator=(const CDocAtomAction&) = delete;

    int kind;
    int partIndex;      // -1 where the kind allows it
    int elementIndex;   // -1 when the kind needs none; kind 36: the second part index
    // Holds the saved header fields, end tick and element list.
    CMIDItrack savedPart;
    // Kind 145: the state this application hands on (`text`) and the one the
    // next application hands on (`nextText`); each application exchanges
    // them, so undo and redo hand on the right state whoever receives it.
    std::string text;
    std::string nextText;
    std::unique_ptr<CMIDItrack> ownedPart;      // kind 35
    std::unique_ptr<CMIDIevent> ownedElement;   // kind 49
};

class CDocAction {
public:
    explicit CDocAction(std::string description);
    virtual ~CDocAction();
    CDocAction(const CDocAction&) = delete;
    CDocAction& operator=(const CDocAction&) = delete;

    // The name shown in the Undo and Redo menu items.
    std::string description;
    // In the order recorded; reversed after every application.
    std::vector<std::unique_ptr<CDocAtomAction>> atoms;
};
