# The header-only libraries of a cross build come from the build machine's
# Debian packages (libcli11-dev, nlohmann-json3-dev). Only their own folders
# are put on the include path, through links in the build tree: all of
# /usr/include would put the build machine's C library before the target's.
set(PARTYEDIT_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir CLI nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/install-deps windows")
  endif()
  file(MAKE_DIRECTORY ${PARTYEDIT_HOST_HEADERS})
  file(CREATE_LINK /usr/include/${dir} ${PARTYEDIT_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${PARTYEDIT_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${PARTYEDIT_HOST_HEADERS})
