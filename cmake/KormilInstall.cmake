# Where an install puts the program directory: everything kormil needs side
# by side, found through the directory of the running executable, so it is
# installed and moved as one unit.
#
# - `cmake --install build --prefix DIR` writes it to DIR/lib/kormilan and
#   links the commands (kormil, kormil-index, kormil-compare,
#   kormil-explain) into DIR/bin.
# - The Debian packages (`cpack` in the build directory) install the
#   components "console" (package kormilan) and "window" (package
#   kormilan-window): the program directory in /opt/kormilan, the command
#   links in /usr/bin, the files a site makes its own (settings, auto list,
#   catalogue) in /etc/kormilan, linked from the program directory, the
#   documentation and manual pages; the window with its desktop entry and
#   icon. Their rules are left out of a plain `cmake --install`.
set(KORMIL_INSTALL_DIR lib/kormilan)
set(KORMIL_PACKAGE_DIR opt/kormilan)
set(KORMIL_PACKAGE_SITE_DIR etc/kormilan)
set(KORMIL_LINKED_COMMANDS kormil kormil-index kormil-compare kormil-explain)

# kormil_install_programs(TARGETS t... | FILES f... [COMPONENT c]): into the
# program directory of both layouts; in the package layout as part of
# component c (default "console", the package kormilan).
function(kormil_install_programs)
  cmake_parse_arguments(PARSE_ARGV 0 _arg "" "COMPONENT" "TARGETS;FILES")
  if(NOT _arg_COMPONENT)
    set(_arg_COMPONENT console)
  endif()
  if(_arg_TARGETS)
    install(TARGETS ${_arg_TARGETS} RUNTIME DESTINATION ${KORMIL_INSTALL_DIR}
            LIBRARY DESTINATION ${KORMIL_INSTALL_DIR})
    install(TARGETS ${_arg_TARGETS}
            RUNTIME DESTINATION ${KORMIL_PACKAGE_DIR} COMPONENT ${_arg_COMPONENT} EXCLUDE_FROM_ALL
            LIBRARY DESTINATION ${KORMIL_PACKAGE_DIR} COMPONENT ${_arg_COMPONENT} EXCLUDE_FROM_ALL)
  endif()
  if(_arg_FILES)
    install(FILES ${_arg_FILES} DESTINATION ${KORMIL_INSTALL_DIR})
    install(FILES ${_arg_FILES} DESTINATION ${KORMIL_PACKAGE_DIR} COMPONENT ${_arg_COMPONENT}
            EXCLUDE_FROM_ALL)
  endif()
endfunction()

# kormil_install_site_files(f...): the settings and catalogue files of a
# site: into the program directory of a prefix; into /etc/kormilan of the
# package, with links to them in the program directory.
function(kormil_install_site_files)
  install(FILES ${ARGN} DESTINATION ${KORMIL_INSTALL_DIR})
  install(FILES ${ARGN} DESTINATION ${KORMIL_PACKAGE_SITE_DIR} COMPONENT console EXCLUDE_FROM_ALL)
  set(_names)
  foreach(_file IN LISTS ARGN)
    get_filename_component(_name "${_file}" NAME)
    list(APPEND _names "${_name}")
  endforeach()
  set(_make [=[
    set(_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@PROGRAM_DIR@")
    file(MAKE_DIRECTORY "${_dir}")
    foreach(_name @NAMES@)
      file(REMOVE "${_dir}/${_name}")
      file(CREATE_LINK "/@SITE_DIR@/${_name}" "${_dir}/${_name}" SYMBOLIC)
    endforeach()
  ]=])
  set(PROGRAM_DIR ${KORMIL_PACKAGE_DIR})
  set(SITE_DIR ${KORMIL_PACKAGE_SITE_DIR})
  set(NAMES "${_names}")
  string(CONFIGURE "${_make}" _code @ONLY)
  install(CODE "${_code}" COMPONENT console EXCLUDE_FROM_ALL)
endfunction()

# The command links, made at install time (relative inside a prefix,
# absolute from /usr/bin to /opt in the package).
function(kormil_install_command_links)
  set(_make [=[
    set(_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@LINK_DIR@")
    file(MAKE_DIRECTORY "${_bin}")
    foreach(_cmd @COMMANDS@)
      file(REMOVE "${_bin}/${_cmd}")
      file(CREATE_LINK "@TARGET_DIR@/${_cmd}" "${_bin}/${_cmd}" SYMBOLIC)
    endforeach()
  ]=])
  set(COMMANDS "${KORMIL_LINKED_COMMANDS}")
  set(LINK_DIR bin)
  set(TARGET_DIR ../${KORMIL_INSTALL_DIR})
  string(CONFIGURE "${_make}" _code @ONLY)
  install(CODE "${_code}")
  set(LINK_DIR usr/bin)
  set(TARGET_DIR /${KORMIL_PACKAGE_DIR})
  string(CONFIGURE "${_make}" _code @ONLY)
  install(CODE "${_code}" COMPONENT console EXCLUDE_FROM_ALL)
endfunction()
