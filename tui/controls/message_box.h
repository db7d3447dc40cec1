#pragma once

#include <cstdint>
#include <string>

namespace tui {

enum : std::uint16_t {
    mfWarning = 0x0000,
    mfError = 0x0001,
    mfInformation = 0x0002,
    mfConfirmation = 0x0003,
    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,
    // The No button is the default and holds the focus: for a question whose
    // Yes throws work away, so that a reflexive Enter keeps it.
    mfDefaultNo = 0x1000,
    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

// A modal box of 40 by 9 centred on the desktop, titled by its kind, with the
// message and the buttons the options ask for. Returns the ending command.
std::uint16_t MessageBox(const std::string& message, std::uint16_t options);

}  // namespace tui
