# One place for the compile flags of every target.
function(partyedit_flags target)
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O3 reports std::string concatenation as overlapping copies (a known false positive).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(PARTYEDIT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(PARTYEDIT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(PARTYEDIT_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  endif()
endfunction()

# A library of this project: sources, include root at the top of the tree, flags.
function(partyedit_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(STATUS "${name}: no sources yet")
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  partyedit_flags(${name})
endfunction()

# A program as it is shipped: the C++ run-time linked in (PARTYEDIT_STATIC_RUNTIME;
# not with the sanitizers, which bring their own and want the shared one beside it),
# and the code nothing calls left out, so that fewer pages are read in at start.
function(partyedit_program target)
  if(PARTYEDIT_STATIC_RUNTIME AND NOT PARTYEDIT_SANITIZE AND NOT PARTYEDIT_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  if(PARTYEDIT_DEAD_CODE_LINK_FLAG)
    target_link_options(${target} PRIVATE ${PARTYEDIT_DEAD_CODE_LINK_FLAG})
  endif()
  if(PARTYEDIT_PACKED_RELOCS_LINK_FLAG)
    target_link_options(${target} PRIVATE ${PARTYEDIT_PACKED_RELOCS_LINK_FLAG})
  endif()
endfunction()

# The sources of a folder for the platform being built. A file NAME_win32.cpp
# is the Windows side of NAME.cpp: on Windows it takes that file's place,
# elsewhere it is left out.
function(partyedit_platform_sources var dir)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB win32 CONFIGURE_DEPENDS ${dir}/*_win32.cpp)
  if(win32)
    list(REMOVE_ITEM all ${win32})
  endif()
  if(WIN32)
    foreach(file ${win32})
      string(REGEX REPLACE "_win32\\.cpp$" ".cpp" posix ${file})
      list(REMOVE_ITEM all ${posix})
    endforeach()
    list(APPEND all ${win32})
  endif()
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# Code run once per start, per command or per key, not per byte of a saved
# game: built small rather than fast in a release. A smaller program maps and
# faults in fewer pages at each start, and leaves fewer resident.
function(partyedit_small target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Os>)
endfunction()

# The files of the current folder that go over every byte of a saved game
# (the scans, the copy): -O3 in a release, in a target built small.
function(partyedit_fast_sources)
  foreach(file ${ARGN})
    set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/${file} APPEND PROPERTY COMPILE_OPTIONS
      $<$<CONFIG:Release>:-O3>)
  endforeach()
endfunction()
