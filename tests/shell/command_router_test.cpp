// Routing through the chain of command targets, passing on, and the update
// rules that enable, check, relabel, remove and disable.
#include "platform/command_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::CommandRouter;
using platform::CommandTarget;
using platform::CommandUpdate;

// Most tests route this one id; kCmd + 1 serves as an id that no target handles.
constexpr int kCmd = 100;

// Five targets in the routing order: view, document, child frame, main frame, application.
struct Chain {
    CommandTarget view, doc, child, frame, app;
    std::vector<std::string> calls;
    // Read on each routing, not when the router is made, so a test can take the view away from a
    // router it already has.
    bool viewPresent = true;

    CommandRouter router()
    {
        // An absent view is a null entry, which the router has to skip. The lambda holds this, so
        // the Chain must outlive the router and stay where it is.
        return CommandRouter([this] {
            return std::vector<CommandTarget*>{viewPresent ? &view : nullptr, &doc, &child, &frame, &app};
        });
    }
    void handleIn(CommandTarget& target, const std::string& name, int id = kCmd)
    {
        // The name is captured by value because the handler runs long after this call has
        // returned.
        target.onCommand(id, [this, name] { calls.push_back(name); });
    }
};

TEST(CommandRouting, TheFirstTargetInOrderThatHandlesTakesTheCommand)
{
    Chain c;
    c.handleIn(c.app, "app");
    c.handleIn(c.frame, "frame");
    c.handleIn(c.doc, "doc");
    const CommandRouter router = c.router();
    EXPECT_TRUE(router.execute(kCmd));
    // Added after the router was made, yet it counts at once: the router reaches the targets
    // through pointers and keeps no copy of their handlers.
    c.handleIn(c.view, "view");
    EXPECT_TRUE(router.execute(kCmd));
    c.viewPresent = false; // no active view: the document is first
    EXPECT_TRUE(router.execute(kCmd));
    EXPECT_EQ(c.calls, (std::vector<std::string>{"doc", "view", "doc"}));
    EXPECT_FALSE(router.execute(kCmd + 1));
}

TEST(CommandRouting, AHandlerThatPassesLetsTheNextTargetHaveIt)
{
    Chain c;
    bool viewWants = false;
    // The handler's result decides: false passes the command on, true keeps it. viewWants is
    // captured by reference so the second execute sees its new value.
    c.view.onCommandOrPass(kCmd, [&] {
        c.calls.push_back("view asked");
        return viewWants;
    });
    c.handleIn(c.frame, "frame");
    const CommandRouter router = c.router();
    router.execute(kCmd);
    viewWants = true;
    router.execute(kCmd);
    // The first execute asks the view and goes on to the frame; the second stops at the view, so
    // "frame" appears once.
    EXPECT_EQ(c.calls, (std::vector<std::string>{"view asked", "frame", "view asked"}));
}

TEST(CommandRouting, RangesHandleEveryIdBetweenTheirEnds)
{
    Chain c;
    std::vector<int> seen;
    // Both ends belong to the range: 200 and 207 are handled, 199 and 208 are not.
    c.frame.onCommandRange(200, 207, [&](int id) { seen.push_back(id); });
    const CommandRouter router = c.router();
    EXPECT_TRUE(router.execute(200));
    EXPECT_TRUE(router.execute(207));
    EXPECT_FALSE(router.execute(208));
    EXPECT_EQ(seen, (std::vector<int>{200, 207}));
    EXPECT_TRUE(router.update(203).enabled());
    EXPECT_FALSE(router.update(199).enabled());
    EXPECT_THROW(c.frame.onCommandRange(5, 4, [](int) {}), std::invalid_argument);
}

TEST(CommandUpdates, ACommandNoTargetHandlesIsDisabled)
{
    Chain c;
    const CommandRouter router = c.router();
    EXPECT_FALSE(router.update(kCmd).enabled());
    EXPECT_TRUE(router.update(kCmd, false).enabled()) << "unless disabling is not asked for";
    c.handleIn(c.app, "app");
    EXPECT_TRUE(router.update(kCmd).enabled()) << "a handler anywhere in the chain enables it";
}

TEST(CommandUpdates, TheFirstUpdateHandlerInOrderDecidesCheckLabelAndRemoval)
{
    Chain c;
    c.handleIn(c.view, "view");
    // The view handles the command but has no update handler, so the search goes on to the frame.
    // It ends there, and the application's enable(false) is not reached.
    c.frame.onUpdate(kCmd, [](CommandUpdate& u) {
        u.setCheck();
        u.setText("Undo: Insert note");
    });
    c.app.onUpdate(kCmd, [](CommandUpdate& u) { u.enable(false); });
    const CommandRouter router = c.router();
    CommandUpdate first = router.update(kCmd);
    EXPECT_TRUE(first.enabled());
    EXPECT_TRUE(first.checked());
    EXPECT_EQ(first.text(), "Undo: Insert note");
    EXPECT_FALSE(first.removed());

    // The document comes before the frame, so its handler now decides alone.
    c.doc.onUpdate(kCmd, [](CommandUpdate& u) { u.remove(); });
    CommandUpdate second = router.update(kCmd);
    EXPECT_TRUE(second.removed());
    EXPECT_FALSE(second.checked()) << "the document's handler came first and checked nothing";
    EXPECT_FALSE(second.text().has_value());
}

TEST(CommandUpdates, AnUpdateHandlerCanDisableACommandThatHasAHandler)
{
    Chain c;
    c.handleIn(c.doc, "doc");
    c.doc.onUpdate(kCmd, [](CommandUpdate& u) { u.enable(false); });
    EXPECT_FALSE(c.router().update(kCmd).enabled());
}

} // namespace
