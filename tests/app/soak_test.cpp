// A long random session: keys, clicks and commands in any order, with every
// invariant of the editor checked after each event.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/navigation.h"
#include "savegame/change_list.h"
#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "savegame/recording.h"
#include "screens/char_screen.h"
#include "screens/screen_host.h"
#include "tests/support/editor_harness.h"
#include "tests/support/temp_dir.h"
#include "tui/controls/desktop.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

// A longer or different run needs no edit: SOAK_SEED and SOAK_EVENTS in the
// environment replace these.
constexpr unsigned long kDefaultSeed = 20261222;
constexpr unsigned long kDefaultEvents = 100000;
// Where the party data starts in the sample file; the expected copy at the end of the test is
// computed from the same offset.
constexpr std::size_t kBase = 2000;

// Draws from the generator that later makes the events, so one seed fixes both the file and the
// session.
std::vector<std::uint8_t> game(std::mt19937& rng) {
    return EditorHarness::sampleGame(
        kBase + 3329 + 500, kBase,
        [&](std::size_t) { return static_cast<std::uint8_t>(rng() % 64); },
        [&](int, int s, int) {
            // The remainder by maximum + 1 gives 0 up to the maximum itself, so each field starts
            // with a value its screen accepts.
            return static_cast<std::uint8_t>(rng() %
                                             static_cast<unsigned>(savegame::FieldMaximum(s) + 1));
        });
}

// The value of the environment variable NAME (a decimal number), or FALLBACK when unset.
unsigned long FromEnvironment(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    // A variable that is set but empty counts as unset and is no failure.
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    // strtoul reports overflow only through errno and doesn't reset it, so an older error would
    // otherwise be taken for one of this call.
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    // The end pointer rejects "12x". The first character must be a digit because strtoul also
    // takes leading blanks and signs, and would turn "-5" into a huge count.
    if (errno != 0 || *end != '\0' || !std::isdigit(static_cast<unsigned char>(text[0]))) {
        // Fails the test but lets it run on with the fallback, so a mistyped setting can't pass
        // unnoticed.
        ADD_FAILURE() << name << "=" << text << " is not a decimal number";
        return fallback;
    }
    return value;
}

// Out of 100 events about 45 are typed characters, 40 keys, 10 mouse events and 5 commands. Alt-X
// and Ctrl-C are not among the keys; the closing steps of the test send Alt-X themselves.
TEvent randomEvent(std::mt19937& rng) {
    static const std::uint16_t keys[] = {
        kbTab,  kbShiftTab, kbEnter, kbEsc, kbBack,    kbDel,   kbLeft,   kbRight, kbHome,
        kbEnd,  kbF3,       kbF4,    kbF5,  kbF6,      kbAltF3, kbCtrlF5, kbUp,    kbDown,
        kbAltN, kbAltP,     kbAltV,  kbF10, kbShiftF6, kbAltD,  kbF1,     kbCtrlY};
    static const std::uint16_t commands[] = {screens::cmNextChar,
                                             screens::cmPrevChar,
                                             screens::cmNextScr,
                                             screens::cmPrevScr,
                                             cmClose,
                                             cmNext,
                                             cmOK,
                                             cmCancel,
                                             cmZoom};
    const auto kind = rng() % 100;
    if (kind < 45) {
        // Both runs of digits make 20 of the 25 characters digits, so most typing gives numbers,
        // while signs, letters and the blank try what a field refuses.
        static const char typed[] = "0123456789+0123456789-ax ";
        // The size includes the terminating zero, which must not be picked.
        return TEvent::character(static_cast<unsigned char>(typed[rng() % (sizeof typed - 1)]));
    }
    if (kind < 85) return TEvent::key(keys[rng() % std::size(keys)]);
    if (kind < 95) {
        // Inside braces the two draws are made from left to right, so a seed gives the same points
        // with every compiler; as function arguments their order would be open.
        const TPoint p{static_cast<int>(rng() % 80), static_cast<int>(rng() % 25)};
        TEvent e = TEvent::mouseEvent(rng() % 3 ? evMouseDown : evMouseUp, p);
        return e;
    }
    return TEvent::command(commands[rng() % std::size(commands)]);
}

// The position shown by the screen open last: with none open (closed by its
// icon), the navigation commands still belong to it.
struct TPosition {
    int c = 1, s = 1;
};

void checkInvariants(EditorHarness& h, TPosition& position) {
    int screens = 0;
    const screens::TCharScreen* onDesktop = nullptr;
    for (const auto& v : h.editor->deskTop->children())
        if (auto* s = dynamic_cast<screens::TCharScreen*>(v.get())) {
            ++screens;
            onDesktop = s;
        }
    ASSERT_LE(screens, 1);
    ASSERT_EQ(h.editor->ScreenOpen(), screens == 1);
    ASSERT_EQ(h.editor->CharScreen(), onDesktop);
    if (onDesktop != nullptr) position = {onDesktop->CharNo, onDesktop->ScreenNo};
    const int c = position.c, s = position.s;
    ASSERT_TRUE(c >= 1 && c <= 6 && s >= 1 && s <= 6);
    ASSERT_EQ(TView::commandEnabled(screens::cmPrevChar), c > 1);
    ASSERT_EQ(TView::commandEnabled(screens::cmNextChar), c < 6);
    ASSERT_EQ(TView::commandEnabled(screens::cmPrevScr), s > 1);
    ASSERT_EQ(TView::commandEnabled(screens::cmNextScr), s < 6);
    // The list is sorted and holds each offset once; walking it leaves the cursor at the head.
    h.session.Changes.Rewind();
    long last = -1;
    while (!h.session.Changes.AtEnd()) {
        const auto& ch = h.session.Changes.Next();
        ASSERT_GT(ch.Offset, last);
        last = ch.Offset;
    }
    h.session.Changes.Rewind();
}

TEST(Soak, RandomEventsKeepEveryInvariantAndTheCopyExact) {
    const unsigned long seed = FromEnvironment("SOAK_SEED", kDefaultSeed);
    const unsigned long events = FromEnvironment("SOAK_EVENTS", kDefaultEvents);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    testing_support::TTempDir dir;
    const std::vector<std::uint8_t> input = game(rng);
    dir.WriteFile("party.dbs", input);
    const testing_support::TWorkingDir inDir(dir.Path());

    EditorHarness h;
    h.type("party.dbs");
    h.key(kbEnter);
    h.type("aldric");
    h.key(kbAltD);
    TPosition position;
    for (unsigned long i = 0; i < events; ++i) {
        h.backend.push(randomEvent(rng));
        h.check([&] {
            if (!::testing::Test::HasFatalFailure()) checkInvariants(h, position);
        });
    }
    // Then out: answer boxes, bring an invalid field into range, and Alt-X
    // (Esc first ends a keyboard move), until the run is over.
    int steps = 0;
    std::function<void()> finish = [&] {
        if (++steps > 5000) return;  // the run did not end: the script runs dry
        const std::string title = h.boxTitle();
        if (title == "Error") {
            h.key(kbEnter);
            h.retype("1");
        } else if (!title.empty()) {
            h.key(kbEnter);
        } else {
            h.key(kbEsc);
            h.key(kbAltX);
        }
        h.check(finish);
    };
    h.check(finish);
    // The finishing steps run until the flow is over; the last of them is left.
    const bool ended = h.runFlow(EditorHarness::Leftover::allowed);
    ASSERT_TRUE(ended) << "the run did not end (seed " << seed << "):\n" << h.screen();

    std::vector<std::uint8_t> expected = input;
    for (int c = 1; c <= 6; ++c)
        for (int s = 1; s <= 6; ++s) {
            const auto group = savegame::GroupOf(h.session.PartyText[c], s);
            for (int k = 1; k <= static_cast<int>(group.size()); ++k)
                expected[kBase + 584 * static_cast<std::size_t>(c - 1) +
                         static_cast<std::size_t>(savegame::FieldOffset(s, k))] =
                    savegame::TextToByte(group[static_cast<std::size_t>(k - 1)]);
        }
    std::ifstream out(dir.PathOf("new.dbs"), std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(out),
                                            std::istreambuf_iterator<char>()};
    if (written.empty()) {
        // So many random edits always change something; a short run may change nothing.
        EXPECT_LT(events, kDefaultEvents) << "no copy written (seed " << seed << ")";
        EXPECT_EQ(expected, input) << "values changed but no copy written (seed " << seed << ")";
        return;
    }
    EXPECT_NE(written, input);
    EXPECT_EQ(written, expected) << "seed " << seed;
}

}  // namespace
