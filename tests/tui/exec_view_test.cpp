#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/support/case_name.h"
#include "tests/support/headless_app.h"
#include "tui/controls/desktop.h"
#include "tui/controls/dialog.h"

using namespace tui;

namespace {

// Two commands of no view's own (below 256, where commands can be
// disabled): one the modal run enables, one it disables.
constexpr std::uint16_t cmDuringRun = 200;
constexpr std::uint16_t cmBeforeRun = 201;

// How the modal run ends.
enum class RunEnd { byItsCommand, byAnException };

const char* NameOf(RunEnd end) {
    return end == RunEnd::byItsCommand ? "ByItsCommand" : "ByAnException";
}

class ExecView : public ::testing::TestWithParam<RunEnd> {};

// While the view runs it is modal and has the focus, and it changes the
// command set; afterwards, whichever way the run ended, the group has its
// focus and command set back and the view is its holder's again, as it was.
TEST_P(ExecView, GivesBackFocusCommandSetAndTheViewHoweverTheRunEnds) {
    test::HeadlessApp h;
    TWindow* before = h.app.insertWindow(std::make_unique<TDialog>(TRect(2, 2, 30, 10), "Before"));
    TView::disableCommand(cmDuringRun);
    TView::enableCommand(cmBeforeRun);
    const TCommandSet commandsBefore = TView::getCommands();
    auto dialog = std::make_unique<TDialog>(TRect(10, 5, 40, 15), "Modal");
    TDialog* const modal = dialog.get();
    const std::uint16_t optionsBefore = modal->options;
    std::unique_ptr<TView> holder = std::move(dialog);

    h.backend.then([&] {
        EXPECT_EQ(h.app.deskTop->current, modal);
        EXPECT_TRUE(modal->state & sfModal);
        EXPECT_TRUE(modal->state & sfFocused);
        EXPECT_FALSE(before->state & sfFocused);
        TView::enableCommand(cmDuringRun);
        TView::disableCommand(cmBeforeRun);
    });
    if (GetParam() == RunEnd::byItsCommand) {
        h.backend.pushCommand(cmOK);
        EXPECT_EQ(h.app.deskTop->execView(holder), cmOK);
    } else {
        h.backend.then([] { throw std::runtime_error("a step of the run fails"); });
        EXPECT_THROW(h.app.deskTop->execView(holder), std::runtime_error);
    }

    EXPECT_TRUE(TView::getCommands() == commandsBefore);
    EXPECT_FALSE(TView::commandEnabled(cmDuringRun));
    EXPECT_TRUE(TView::commandEnabled(cmBeforeRun));
    EXPECT_EQ(h.app.deskTop->current, before);
    EXPECT_TRUE(before->state & sfFocused);
    EXPECT_TRUE(before->state & sfSelected);
    ASSERT_EQ(holder.get(), modal);
    EXPECT_EQ(modal->owner, nullptr);
    EXPECT_FALSE(modal->state & (sfModal | sfFocused));
    EXPECT_EQ(modal->options, optionsBefore);
    EXPECT_EQ(h.app.deskTop->children().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ends, ExecView,
                         ::testing::Values(RunEnd::byItsCommand, RunEnd::byAnException),
                         test::CaseName());

// A modal run inside another, left by an exception: each level gives back
// what it took, so the outer group's focus ends where it was at the start.
TEST(ExecViewNested, AnExceptionThroughTwoRunsUnwindsBoth) {
    test::HeadlessApp h;
    TWindow* before = h.app.insertWindow(std::make_unique<TDialog>(TRect(2, 2, 30, 10), "Before"));
    const TCommandSet commandsBefore = TView::getCommands();
    std::unique_ptr<TView> inner = std::make_unique<TDialog>(TRect(20, 8, 50, 18), "Inner");
    std::unique_ptr<TView> outer = std::make_unique<TDialog>(TRect(10, 5, 40, 15), "Outer");
    TView* const innerView = inner.get();
    h.backend.then([&] {
        TView::disableCommand(cmOK);
        h.app.deskTop->execView(inner);
    });
    h.backend.then([&] {
        EXPECT_EQ(h.app.deskTop->current, innerView);
        EXPECT_EQ(h.app.deskTop->children().size(), 3u);
        throw std::runtime_error("a step of the inner run fails");
    });
    EXPECT_THROW(h.app.deskTop->execView(outer), std::runtime_error);
    EXPECT_TRUE(inner && outer);
    EXPECT_TRUE(TView::getCommands() == commandsBefore);
    EXPECT_EQ(h.app.deskTop->current, before);
    EXPECT_TRUE(before->state & sfFocused);
    EXPECT_EQ(h.app.deskTop->children().size(), 1u);
}

}  // namespace
