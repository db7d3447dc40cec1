# What `make install` puts beside the program, and the Debian package CPack
# makes of it (tools/make-package configures with PARTYEDIT_DEB=ON).
#
# The Debian layout follows the policy lintian checks: the documents in
# /usr/share/doc/partyedit compressed, a machine-readable copyright there
# beside the licence file, and a changelog in Debian's own format made from
# CHANGELOG.md. What the README links to stands beside it under the names its
# links give, uncompressed: CHANGELOG.md, LICENSE and doc/.
option(PARTYEDIT_DEB "Install the documents as a Debian package lays them out" OFF)

partyedit_describe_version(PARTYEDIT_FULL_VERSION)
# A Debian version with a hyphen is that of a non-native package; git's
# suffix joins with "+" and "." instead (1.0.0+12.g880546b sorts after 1.0.0).
string(REPLACE "-" "." PARTYEDIT_DEB_SUFFIX "${PARTYEDIT_FULL_VERSION}")
string(REGEX REPLACE "^${PROJECT_VERSION}\\.?" "" PARTYEDIT_DEB_SUFFIX "${PARTYEDIT_DEB_SUFFIX}")
if(PARTYEDIT_DEB_SUFFIX STREQUAL "")
  set(PARTYEDIT_DEB_VERSION "${PROJECT_VERSION}")
else()
  set(PARTYEDIT_DEB_VERSION "${PROJECT_VERSION}+${PARTYEDIT_DEB_SUFFIX}")
endif()
set(PARTYEDIT_MAINTAINER "The partyedit developers <partyedit@example.org>")

if(PARTYEDIT_DEB)
  set(docs ${CMAKE_BINARY_DIR}/package-docs)
  file(MAKE_DIRECTORY ${docs})
  add_custom_command(OUTPUT ${docs}/changelog.gz ${docs}/README.md.gz
    COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/debian-changelog.sh ${PROJECT_SOURCE_DIR}/CHANGELOG.md
            ${PROJECT_VERSION} ${PARTYEDIT_DEB_VERSION} ${PARTYEDIT_MAINTAINER} ${docs}/changelog
    COMMAND ${PARTYEDIT_GZIP} -9nf ${docs}/changelog
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${docs}
    COMMAND ${PARTYEDIT_GZIP} -9nf ${docs}/README.md
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/README.md
            ${PROJECT_SOURCE_DIR}/packaging/debian-changelog.sh
    COMMENT "Package documents"
    VERBATIM)
  add_custom_target(package_docs ALL DEPENDS ${docs}/changelog.gz)
  # CHANGELOG.md and LICENSE as the README's links name them.
  install(FILES ${docs}/changelog.gz ${docs}/README.md.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
                ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT docs)
else()
  install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT docs)
endif()
# What the README links to, where its links lead: the guides, the manual
# page's source and the pictures, in doc/ beside it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc COMPONENT docs
        FILES_MATCHING PATTERN "*.md" PATTERN "partyedit.1" PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME partyedit)
set(CPACK_PACKAGE_VERSION "${PARTYEDIT_DEB_VERSION}")
set(CPACK_PACKAGE_CONTACT "${PARTYEDIT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PARTYEDIT_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the party of a role-playing game's saved game")
# The extended description: CPack puts the summary above it, indents each line
# and writes the empty line as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "partyedit is a full-screen terminal editor for the party of a role-playing
game's saved game. Pick a saved game, type the name of the party's first
character, and edit the items, attributes and skills of all six characters
on validated screens; the editor writes a patched copy, new.dbs, and only
ever reads the saved game itself.

The same program works without a terminal from the command line: it lists
the parties in a saved game, prints their values as text or JSON, changes
values by name and prints the values two saved games differ in.")
# The libraries the binary links, as dpkg-shlibdeps finds them (the C
# library); those the program opens by name, as their packages' shlibs files
# give them: nettle for the receipt's SHA-256, which it opens when it makes
# one, and curses with the terminal description, which the editor opens when
# it takes the terminal; the terminfo entries of today's terminals on top.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The dependency that the shlibs file of FILE's package gives for the library
# NAME ("libnettle 8 libnettle8 (>= 3.8.1)": what follows the soname's
# version), appended with a comma to the variable OUT.
function(partyedit_opened_library_depends file name out)
  # Merged /usr: a package may list the file under /lib.
  string(REGEX REPLACE "^/usr/" "/" other ${file})
  foreach(path ${file} ${other})
    execute_process(COMMAND dpkg-query -S ${path}
      OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE found)
    if(found EQUAL 0)
      break()
    endif()
  endforeach()
  string(REGEX REPLACE ":.*" "" package "${owner}")
  execute_process(COMMAND dpkg-query --control-show ${package} shlibs
    OUTPUT_VARIABLE shlibs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE shown)
  if(NOT found EQUAL 0 OR NOT shown EQUAL 0 OR NOT shlibs MATCHES "(^|\n)${name} [0-9]+ ([^\n]+)")
    message(FATAL_ERROR "no shlibs entry of ${file}'s package")
  endif()
  set(${out} "${${out}}${CMAKE_MATCH_2}, " PARENT_SCOPE)
endfunction()

set(PARTYEDIT_OPENED_DEPENDS "")
if(PARTYEDIT_DEB)
  partyedit_opened_library_depends(${NETTLE_REAL_LIBRARY} libnettle PARTYEDIT_OPENED_DEPENDS)
  if(PARTYEDIT_CURSES_REAL_LIBRARY)
    partyedit_opened_library_depends(${PARTYEDIT_CURSES_REAL_LIBRARY} libncursesw
                                     PARTYEDIT_OPENED_DEPENDS)
    partyedit_opened_library_depends(${PARTYEDIT_TINFO_REAL_LIBRARY} libtinfo
                                     PARTYEDIT_OPENED_DEPENDS)
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${PARTYEDIT_OPENED_DEPENDS}ncurses-term")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
