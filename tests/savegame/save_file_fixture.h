#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "savegame/session.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// Bytes of a file of `size` zeros with texts written at the given offsets.
std::vector<std::uint8_t> BytesWith(std::size_t size,
                                    const std::vector<std::pair<std::size_t, std::string>>& placed);

// Gives every test a fresh session and a temporary folder for its files.
class SaveGameTest : public ::testing::Test {
  protected:
    // Opens PATH as the editor opens the saved game before loading: the
    // session's SaveFile, named by SaveFileName, with nothing of a party noted yet.
    void OpenSaveFile(const std::string& path);
    // Writes the bytes as the saved game in the folder and opens it so.
    void OpenSave(const std::vector<std::uint8_t>& bytes);

    TTempDir dir;
    savegame::TSession session;
};

}  // namespace testing_support
