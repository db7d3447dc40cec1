#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testing_support {

// Bytes of a file of `size` zeros with texts written at the given offsets.
std::vector<std::uint8_t> BytesWith(std::size_t size,
                                    const std::vector<std::pair<std::size_t, std::string>>& placed);

// Starts every test with the saved-game globals empty and SaveFile closed,
// and gives it a temporary folder for its files.
class SaveGameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the bytes as the saved game and opens SaveFile on them for reading.
    void OpenSave(const std::vector<std::uint8_t>& bytes);

    TTempDir dir;
};

}  // namespace testing_support
