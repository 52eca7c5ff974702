/*
 * Construction and destruction of undo steps and their atoms; an atom starts with only its kind
 * and indexes set.
 */
#include "document/doc_action.h"

CDocAtomAction::CDocAtomAction(int kind, int partIndex, int elementIndex)
    : kind(kind)
    , partIndex(partIndex)
    , elementIndex(elementIndex)
{
}

CDocAtomAction::~CDocAtomAction() = default;

CDocAction::CDocAction(std::string description)
    : description(std::move(description))
{
}

CDocAction::~CDocAction() = default;
