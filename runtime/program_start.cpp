/*
 * Copies argv[0] through argv[argc - 1] into strings, byte for byte.
 */
#include "runtime/program_start.h"

namespace rt {

std::vector<std::string> StartProgram(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace rt
