// trivial: the smallest C++ program with the standard library linked, the
// memory anchor for the editor's peak resident size.

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const std::string name = argc > 0 ? argv[0] : "trivial";
    std::cout << name.size() << '\n';
    return 0;
}
