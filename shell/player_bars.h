// The recorder bar with its position box and the views bar with its zoom
// box. Each bar keeps its control only while it lies horizontally; docked
// at a side, an ordinary button stands in the control's place.
#pragma once

#include "shell/flat_controls.h"

#include <QLineEdit>

#include <functional>

namespace shell {

// The zoom values: 0 fits the page width, -1 the whole page, otherwise a percentage.
class CZoomBox final : public CComboBoxXP {
public:
    explicit CZoomBox(QWidget* parent);

    // "Page Width", "Full Page", then the percentages.
    void Fill();
    // The first entry gives 0, the second -1; another entry or typed text
    // gives the number at its start; text without one gives 100.
    int GetZoom() const;
    // -1 and 0 select their entries; another value selects the entry that
    // begins with "<value> %", or shows that text when there is none.
    bool SetZoom(int zoom);
};

// Builds a bar's buttons: each command id gets its action from the frame.
using ActionForCommand = std::function<QAction*(int commandId)>;

class CRecBar final : public CToolBarXP {
public:
    // The position box's text before anything played: the first beat.
    static constexpr const char* kStartPosition = "1:1";

    // `onEnter` gets the position box's text when Enter is pressed in it.
    CRecBar(QWidget* parent, const ActionForCommand& actions, std::function<void(const QString&)> onEnter);

    QLineEdit& positionBox() { return *positionBox_; }
    bool isVertical() const { return vertical_; }

protected:
    void applyForm(bool vertical) override;

private:
    QLineEdit* positionBox_ = nullptr;
    QAction* boxAction_ = nullptr;
    QAction* standIn_ = nullptr;
    bool vertical_ = false;
};

class CViewBar final : public CToolBarXP {
public:
    CViewBar(QWidget* parent, const ActionForCommand& actions);

    CZoomBox& zoomBox() { return *zoomBox_; }
    bool isVertical() const { return vertical_; }

protected:
    void applyForm(bool vertical) override;

private:
    CZoomBox* zoomBox_ = nullptr;
    QAction* boxAction_ = nullptr;
    QAction* standIn_ = nullptr;
    bool vertical_ = false;
};

// Adds the buttons of a toolbar resource (0: a separator) to `bar`, skipping
// `skip` (the place of an embedded control); returns the index of `skip`'s
// place in the bar's actions, -1 when it is not in the resource.
int addResourceButtons(CToolBarXP& bar, int resourceId, const ActionForCommand& actions, int skip = 0);

} // namespace shell
