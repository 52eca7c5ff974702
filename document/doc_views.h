// The views of a document as the document sees them. The view layer
// implements this and registers it with each document it shows
// (CTirvonDoc::SetViews); a document without views (a temporary document, a
// test) has none and updates nobody.
#pragma once

class CDocAtomAction;

// What an update asks of the views.
enum class ViewHint : int {
    Repaint = 0,  // repaint, after a rebuild when the draw objects are stale
    Rebuild = 1,  // rebuild the draw objects and repaint
};

class CDocViews {
public:
    virtual ~CDocViews() = default;

    // Every view of the document except `sender` updates as `hint` asks.
    // `sender` is only compared with the views' own identities; null
    // updates all.
    virtual void UpdateAllViews(const void* sender, ViewHint hint) = 0;

    // An undo or redo applied an atom that carries user-interface state
    // (kind 145); the active view's selection takes it and may exchange its
    // text.
    virtual void OnUndoApplied(CDocAtomAction& atom) = 0;
};
