# Installing, uninstalling and packaging.
#
#   cmake --install BUILD [--prefix /usr]     (DESTDIR in the environment is honoured)
#   cmake --build BUILD --target uninstall    (removes what BUILD/install_manifest.txt lists;
#                                              the same DESTDIR as the install's)
#   cmake --build BUILD --target package      (a Debian package, BUILD/vurnzem_VERSION_ARCH.deb)
#
# What goes where, under the prefix:
#   bin/vurnzem                                     the program
#   share/man/man1/vurnzem.1.gz                     its manual page (when scdoc is found)
#   share/bash-completion/completions/vurnzem       the completion for bash
#   share/doc/vurnzem/                              README, the command-line formats
#   share/doc/vurnzem/examples/                     the demo library and its data files
#   share/vurnzem/                                  the scripts of the many-files recipe
include(GNUInstallDirs)

# ---------------------------------------------------------------------------
# The manual page: docs/vurnzem.1.scd, turned into roff by scdoc when it is
# there. The version in its heading comes from project(), as everywhere.
find_program(VURNZEM_SCDOC scdoc DOC "scdoc, which turns docs/vurnzem.1.scd into the manual page")
find_program(VURNZEM_GZIP gzip)
set(VURNZEM_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(VURNZEM_MAN_PAGE ${VURNZEM_MAN_DIR}/vurnzem.1)
if(VURNZEM_SCDOC)
  configure_file(${PROJECT_SOURCE_DIR}/docs/vurnzem.1.scd ${VURNZEM_MAN_DIR}/vurnzem.1.scd @ONLY)
  # A fixed date in the page's footer, so that the same sources make the
  # same page (and the same package) whenever they are built.
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(_vurnzem_epoch $ENV{SOURCE_DATE_EPOCH})
  else()
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/docs/vurnzem.1.scd _vurnzem_epoch "%s" UTC)
  endif()
  add_custom_command(
    OUTPUT ${VURNZEM_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${_vurnzem_epoch}
            sh -c "\"$0\" < \"$1\" > \"$2.tmp\" && mv \"$2.tmp\" \"$2\""
            ${VURNZEM_SCDOC} ${VURNZEM_MAN_DIR}/vurnzem.1.scd ${VURNZEM_MAN_PAGE}
    DEPENDS ${VURNZEM_MAN_DIR}/vurnzem.1.scd
    COMMENT "Writing the manual page vurnzem.1"
    VERBATIM)
  set(_vurnzem_man_outputs ${VURNZEM_MAN_PAGE})
  set(_vurnzem_man_install ${VURNZEM_MAN_PAGE})
  if(VURNZEM_GZIP)
    # Compressed as Debian keeps its pages; -n leaves name and time out.
    add_custom_command(
      OUTPUT ${VURNZEM_MAN_PAGE}.gz
      COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$1.gz\"" ${VURNZEM_GZIP} ${VURNZEM_MAN_PAGE}
      DEPENDS ${VURNZEM_MAN_PAGE}
      VERBATIM)
    list(APPEND _vurnzem_man_outputs ${VURNZEM_MAN_PAGE}.gz)
    set(_vurnzem_man_install ${VURNZEM_MAN_PAGE}.gz)
  endif()
  add_custom_target(manpage ALL DEPENDS ${_vurnzem_man_outputs})
  install(FILES ${_vurnzem_man_install} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT vurnzem)
else()
  message(WARNING "scdoc not found (Debian: apt-get install scdoc): "
                  "the manual page is neither built nor installed nor packaged")
endif()

# ---------------------------------------------------------------------------
# The program, its completion, its documents and the demo.
install(TARGETS vurnzem RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT vurnzem)
install(FILES ${PROJECT_SOURCE_DIR}/completion/vurnzem.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME vurnzem
        COMPONENT vurnzem)
install(FILES ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/docs/mapping.md
              ${PROJECT_SOURCE_DIR}/docs/cluster.md
              ${PROJECT_SOURCE_DIR}/docs/verify.schema.json
        DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT vurnzem)
# The demo as it is in examples/, without the settings a run there may have
# left behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        COMPONENT vurnzem
        PATTERN "VURNZEM.INI" EXCLUDE
        PATTERN "*.ini" EXCLUDE)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/verify_many.sh
                 ${PROJECT_SOURCE_DIR}/tools/verify_merge.py
                 ${PROJECT_SOURCE_DIR}/tools/verify_split.sh
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vurnzem
        COMPONENT vurnzem)

# ---------------------------------------------------------------------------
# Uninstall: every file the last install listed in install_manifest.txt
# (under the DESTDIR of the environment, as the install was), and then the
# folders of the program's own ("vurnzem" in their names, and those inside
# them) that are left empty. The folders every program shares (bin, man1, ...) stay.
set(_vurnzem_uninstall ${PROJECT_BINARY_DIR}/cmake_uninstall.cmake)
file(WRITE ${_vurnzem_uninstall} [=[
if(NOT DEFINED MANIFEST)
  set(MANIFEST "${CMAKE_CURRENT_LIST_DIR}/install_manifest.txt")
endif()
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (install first)")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders "")
foreach(f IN LISTS files)
  if(f STREQUAL "")
    continue()
  endif()
  # The manifest names the files without DESTDIR: the same DESTDIR as the
  # install's goes before them.
  set(f "$ENV{DESTDIR}${f}")
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  else()
    message(STATUS "Already gone: ${f}")
  endif()
  get_filename_component(d "${f}" DIRECTORY)
  list(APPEND folders "${d}")
endforeach()
list(REMOVE_DUPLICATES folders)
# Deepest first, so that a folder emptied by its subfolder's going goes too.
set(again TRUE)
while(again)
  set(again FALSE)
  set(next "")
  foreach(d IN LISTS folders)
    # The program's own: a folder named for it, or inside one.
    string(REGEX MATCH "/[^/]*vurnzem[^/]*(/|$)" own "${d}")
    if(own STREQUAL "" OR NOT IS_DIRECTORY "${d}")
      continue()
    endif()
    file(GLOB left LIST_DIRECTORIES true "${d}/*")
    if(left STREQUAL "")
      message(STATUS "Removing the empty folder ${d}")
      file(REMOVE_RECURSE "${d}")
      get_filename_component(up "${d}" DIRECTORY)
      list(APPEND next "${up}")
      set(again TRUE)
    endif()
  endforeach()
  set(folders ${next})
  list(REMOVE_DUPLICATES folders)
endwhile()
]=])
if(NOT TARGET uninstall)
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt -P ${_vurnzem_uninstall}
    COMMENT "Uninstalling what install_manifest.txt lists"
    VERBATIM)
endif()

# ---------------------------------------------------------------------------
# The Debian package. dpkg-shlibdeps, where it is found, works the Depends out
# of the libraries the program links (libncursesw6, libtinfo6, libstdc++6,
# libc6, ...); without it the same list is given by hand.
set(VURNZEM_PACKAGE_CONTACT "VURN-ZEM maintainers <vurnzem@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vurnzem")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VURNZEM_PACKAGE_CONTACT})
set(CPACK_PACKAGE_VENDOR "VURN-ZEM")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode editor and checker for VURN-ZEM fixed-layout data exchange files")
set(CPACK_PACKAGE_DESCRIPTION
    "VURN-ZEM keeps record layouts (definitions of record types and their
fields, the acronyms, with FORTRAN formats, null values and units) in
libraries, edits them in three linked full-screen tables, and writes and
reads the .DFN definition files that travel with the data.

It displays and verifies data files against a definition, and exports and
imports them: on the screen, or without one as vurnzem verify, export,
import and extract, for scripts and batch jobs.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "parallel, man-db")
set(CPACK_DEBIAN_PACKAGE_ENHANCES "bash-completion")
find_program(VURNZEM_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VURNZEM_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libncursesw6, libtinfo6")
endif()
# The package holds the component "vurnzem", all of the above: installed
# for the package under its own name, it leaves the install_manifest.txt of
# a "make install" as it was, for "make uninstall".
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};vurnzem;vurnzem;/")
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/;/\\\\.git/")
include(CPack)
