// The views of a document as the document sees them. The view layer
// implements this and registers it with each document it shows
// (CTirvonDoc::SetViews); a document without views (a temporary document, a
// test) has none and updates nobody.
#pragma once

class CDocAtomAction;

class CDocViews {
public:
    virtual ~CDocViews() = default;

    // Every view of the document except `sender` updates: hint 1 rebuilds
    // the draw objects, any other hint repaints. `sender` is only compared
    // with the views' own identities; null updates all.
    virtual void UpdateAllViews(const void* sender, int hint) = 0;

    // An undo or redo applied an atom that carries user-interface state
    // (kind 145); the active view's selection takes it and may exchange its
    // text.
    virtual void OnUndoApplied(CDocAtomAction& atom) = 0;
};
