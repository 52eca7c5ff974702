// A score view with its selection over the layout fixture's document, a
// host double that maps client points one to one onto page points, and a
// handler that logs every call it gets.
#pragma once

#include "render/view_fixture.h"

#include "interaction/selection.h"
#include "interaction/selection_handler.h"
#include "interaction/popup_menu.h"
#include "interaction/selection_host.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace interaction_test {

class FakeHost final : public ISelectionHost {
public:
    SPagePoint DeviceToLogical(SPagePoint client, bool) const override { return client; }
    void SetStatusText(const std::string& text) override { status = text; }
    void SetCapture(bool on) override { captured = on; }
    void InvalidateOverlay() override { ++repaints; }
    bool IsAltDown() const override { return alt; }
    bool IsLeftShiftDown() const override { return leftShift; }
    bool ShowVoiceConnectionMenu(SPagePoint) override { return voiceMenu; }
    void RunViewCommand(int id) override { commands.push_back(id); }
    void LayOutAgain() override { ++layouts; }
    void ShowPopupMenu(const SPopupMenu& menu) override { menus.push_back(menu); }
    EElementEditResult EditElement(const SElementEdit& request, CMIDIevent& result, int& changedFields) override
    {
        edits.push_back(request);
        if (editAnswer)
            return editAnswer(request, result, changedFields);
        return EElementEditResult::Cancel;
    }
    SMeasureNumberFormatValues GetMeasureNumberFormat() override
    {
        ++formatReads;
        return measureNumbers;
    }
    bool RefreshMeasureNumbers(const SMeasureNumberFormatValues& format) override
    {
        refreshedNumbers.push_back(format);
        return format.automatic == 1;
    }

    std::string status;
    bool captured = false;
    int repaints = 0;
    bool alt = false;
    bool leftShift = false;
    bool voiceMenu = false;
    std::vector<int> commands;
    int layouts = 0;
    std::vector<SPopupMenu> menus;
    std::vector<SElementEdit> edits;
    // How the element dialog answers; empty: Cancel.
    std::function<EElementEditResult(const SElementEdit&, CMIDIevent&, int&)> editAnswer;
    // The measure-number format the view reports, how often it was read and
    // the formats renumbering was asked with.
    SMeasureNumberFormatValues measureNumbers;
    int formatReads = 0;
    std::vector<SMeasureNumberFormatValues> refreshedNumbers;
};

// Logs "name:operation(x,y)" lines into a log shared by all its kind.
class LoggingHandler : public CTirvonSelectionHandler {
public:
    LoggingHandler(std::string name, std::vector<std::string>& log)
        : name_(std::move(name))
        , log_(log)
    {
    }

    bool WantsDragFrom(CTirvonDrawObject&, SPagePoint) override { return wantsDrag; }
    bool OwnsObject(CTirvonDrawObject&) override { return owns; }
    void OnHover(SPagePoint p) override
    {
        Log("OnHover", p);
        if (findsObjects)
            CTirvonSelectionHandler::OnHover(p);
    }
    void OnDrag(SPagePoint p) override
    {
        Log("OnDrag", p);
        if (takesOverDrags)
            GetSelection().TakeOverDrag(p);
    }
    void OnLButtonDown(unsigned, SPagePoint p) override { Log("OnLButtonDown", p); }
    void OnLButtonUp(unsigned, SPagePoint p) override { Log("OnLButtonUp", p); }
    void OnContextMenu() override { log_.push_back(name_ + ":OnContextMenu"); }
    void Activate(bool on) override { log_.push_back(name_ + (on ? ":Activate(1)" : ":Activate(0)")); }
    bool OnKeyDown(int code) override
    {
        log_.push_back(name_ + ":OnKeyDown(" + std::to_string(code) + ")");
        return true;
    }
    bool OnMouseWheel(int delta, SPagePoint) override
    {
        log_.push_back(name_ + ":OnMouseWheel(" + std::to_string(delta) + ")");
        return true;
    }
    void CancelPress() override { log_.push_back(name_ + ":CancelPress"); }
    void AddBendPoint(SPagePoint p) override { Log("AddBendPoint", p); }
    void ResetTracking() override { log_.push_back(name_ + ":ResetTracking"); }

    bool wantsDrag = false;
    bool owns = false;
    bool findsObjects = true;
    bool takesOverDrags = false;

private:
    void Log(const char* what, SPagePoint p)
    {
        log_.push_back(name_ + ":" + what + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
    }

    std::string name_;
    std::vector<std::string>& log_;
};

class SelectionFixture : public build_test::ViewFixture {
protected:
    // Builds the view of a score of `length` ticks and its selection.
    CTirvonSelection& Open(int length)
    {
        Build(length);
        selection = std::make_unique<CTirvonSelection>(*view, host);
        return *selection;
    }

    // A logging handler installed in `slot`.
    LoggingHandler& Install(int slot, const std::string& name)
    {
        auto handler = std::make_unique<LoggingHandler>(name, log);
        LoggingHandler& installed = *handler;
        selection->InstallHandler(slot, std::move(handler));
        return installed;
    }

    // The log without the lines of `ignored` operations.
    std::vector<std::string> Calls(const std::string& ignored = "ResetTracking") const
    {
        std::vector<std::string> calls;
        for (const std::string& line : log)
            if (line.find(ignored) == std::string::npos)
                calls.push_back(line);
        return calls;
    }

    // The centre of the first object of a resolved kind.
    SPagePoint CentreOf(const CTirvonDrawObject& object) const { return ::CentreOf(object.rect); }

    FakeHost host;
    std::vector<std::string> log;
    std::unique_ptr<CTirvonSelection> selection;
};

} // namespace interaction_test
