// A document window: an MDI child holding the view that the view factory
// made and the document's commands (save, save as, export, close). It opens maximised or restored as
// the user last left the document windows ("Settings"/"MaxState").
#pragma once

#include "document/doc_views.h"
#include "platform/command_router.h"
#include "playback/player_host.h"
#include "shell/score_view_host.h"

#include <QMdiSubWindow>

#include <functional>
#include <memory>

class CTirvonDoc;

namespace platform {
class Settings;
}

namespace shell {

class CDocManager;

// Bar-and-beat texts of a document's measure layout, for the player.
class CLayoutPositions final : public playback::PositionText {
public:
    explicit CLayoutPositions(CTirvonDoc& doc) : doc_(doc) {}
    int ParsePosition(const std::string& text) const override;
    std::string FormatPosition(int tick) const override;
    // The start tick of the last measure; 0 without measures.
    int LastMeasureStart() const;

private:
    CTirvonDoc& doc_;
};

struct SChildFrameServices {
    platform::Settings& settings;
    CDocManager& documents;
};

// The document's own command target, second in the routing order.
class CDocCommands final : public platform::CommandTarget {
public:
    CDocCommands(CTirvonDoc& doc, std::function<void()> closeDocument);
};

class CChildFrame final : public QMdiSubWindow, public platform::CommandTarget {
public:
    static constexpr const char* kMaxStateKey = "MaxState";

    CChildFrame(CTirvonDoc& doc, const ViewFactory& makeView, const SChildFrameServices& services);
    ~CChildFrame() override;

    CTirvonDoc& Document() { return doc_; }
    CScoreViewHost* View() { return view_.get(); }
    platform::CommandTarget& DocumentTarget() { return docCommands_; }

    // Shows the frame in the MDI area, maximised when "MaxState" (default 1) says so.
    void ShowInitial();
    // The window's title: the document's name, followed by "*" while it
    // holds changes that are not saved; true when it changed.
    bool UpdateTitle();
    // The document goes: the view lets go of it at once, the frame closes later.
    void Release();
    // Writes the frame's maximised state to "Settings"/"MaxState".
    void SaveMaxState();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CTirvonDoc& doc_;
    SChildFrameServices services_;
    std::unique_ptr<CScoreViewHost> view_;
    // The document's views as the document sees them: this window's view.
    class CFrameViews final : public CDocViews {
    public:
        explicit CFrameViews(CChildFrame& frame) : frame_(frame) {}
        void UpdateAllViews(const void* sender, ViewHint hint) override;
        void OnUndoApplied(CDocAtomAction& atom) override;

    private:
        CChildFrame& frame_;
    };

    CDocCommands docCommands_;
    CFrameViews views_{*this};
    bool released_ = false;
};

} // namespace shell
