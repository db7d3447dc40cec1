#include "tests/savegame/save_file_fixture.h"

#include <algorithm>

#include "savegame/change_list.h"
#include "savegame/party_table.h"

namespace testing_support {

std::vector<std::uint8_t> BytesWith(
    std::size_t size, const std::vector<std::pair<std::size_t, std::string>>& placed) {
    std::vector<std::uint8_t> bytes(size, 0);
    for (const auto& [offset, text] : placed) {
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return bytes;
}

namespace {

void ResetGlobals() {
    using namespace savegame;
    if (SaveFile.IsOpen()) {
        SaveFile.Close();
    }
    Changes.Init();
    PartyText = {};
    ScratchText = {};
    CharOffset = {};
    PartyBase = 0;
    FirstName.clear();
    SaveFileName.clear();
}

}  // namespace

void SaveGameTest::SetUp() { ResetGlobals(); }

void SaveGameTest::TearDown() { ResetGlobals(); }

void SaveGameTest::OpenSave(const std::vector<std::uint8_t>& bytes) {
    using namespace savegame;
    if (SaveFile.IsOpen()) {
        SaveFile.Close();
    }
    SaveFileName = dir.WriteFile("game.sav", bytes);
    SaveFile.Assign(SaveFileName);
    SaveFile.Reset();
}

}  // namespace testing_support
