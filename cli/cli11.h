#pragma once
// The command-line parser, without the stream object that <iostream> puts
// into every file including it (GCC's library before 13, MinGW's too). Its
// constructor builds the standard streams, and with them the whole classic
// locale, before main: a quarter of a millisecond and two thirds of a MiB of
// pages at every start, for streams the program never writes to (its output
// goes through TStandardOutput and the runtime). The parser's header names
// std::cout and std::cerr only as default arguments the program does not
// use, so their declarations are all it needs of <iostream>.

#include <version>

#if defined(__GLIBCXX__) && defined(_GLIBCXX_RELEASE) && !defined(_GLIBCXX_IOSTREAM)
#if _GLIBCXX_RELEASE < 13
#include <istream>
#include <ostream>
#define _GLIBCXX_IOSTREAM 1
namespace std {
extern istream cin;
extern ostream cout;
extern ostream cerr;
extern ostream clog;
}  // namespace std
#endif
#endif

#include <CLI/CLI.hpp>
