#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace test {

// A case name as gtest takes it: letters and digits, anything else as one "_".
std::string CaseNameOf(std::string_view text);
// The name of a key code ("F3", "AltX", "Enter"), or its code in hex.
std::string KeyName(std::uint16_t keyCode);
// Bytes as a case name: runs of letters and digits as they are, ESC as
// "Esc", every other byte in hex ("\x1b[A" is "Esc_x5B_A").
std::string BytesName(std::string_view bytes);

// The name generator for INSTANTIATE_TEST_SUITE_P: each case is named by
// NameOf(param), declared next to the case's type, so that ctest's lines stay
// short and a failure names its case.
struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return CaseNameOf(NameOf(info.param));
    }
};

}  // namespace test
