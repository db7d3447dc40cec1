/*
 * Builds save file contents in memory and opens them in the test's session, in the state that
 * loading a party starts from.
 */
#include "tests/savegame/save_file_fixture.h"

#include <algorithm>

namespace testing_support {

std::vector<std::uint8_t> BytesWith(
    std::size_t size, const std::vector<std::pair<std::size_t, std::string>>& placed) {
    std::vector<std::uint8_t> bytes(size, 0);
    for (const auto& [offset, text] : placed) {
        // Nothing is checked here: each text must end within size. Where texts overlap, the later
        // one wins.
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return bytes;
}

void SaveGameTest::OpenSaveFile(const std::string& path) {
    session.SaveFileName = path;
    // With the system's calls: file operations a test set before end with it.
    session.SaveFile.SetFileOps(rt::SystemFileOps());
    session.SaveFile.Assign(path);
    session.SaveFile.Reset();
    session.LoadedParty.Clear();
}

void SaveGameTest::OpenSave(const std::vector<std::uint8_t>& bytes) {
    OpenSaveFile(dir.WriteFile("game.sav", bytes));
}

}  // namespace testing_support
