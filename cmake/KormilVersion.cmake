# The version of the packages: the program's version "6.0/1.8/10" (cost
# weights, grouper, release), as common/program_version.h states it, with
# "." for "/": KORMIL_PACKAGE_VERSION "6.0.1.8.10". It versions the Debian
# packages and the Windows release. The build writes it to
# package-version.txt in the build folder, where tools/build-windows.sh and
# .ci/windows-check read it; a header without the version stops the
# configuration.
file(STRINGS ${CMAKE_SOURCE_DIR}/common/program_version.h _program_version_line
     REGEX "kProgramVersion = \"[^\"]+\"")
string(REGEX REPLACE ".*kProgramVersion = \"([^\"]+)\".*" "\\1" _program_version
                     "${_program_version_line}")
string(REPLACE "/" "." KORMIL_PACKAGE_VERSION "${_program_version}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/common/program_version.h)
if(NOT KORMIL_PACKAGE_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
  message(FATAL_ERROR "no program version in common/program_version.h")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package-version.txt CONTENT "@KORMIL_PACKAGE_VERSION@\n"
     @ONLY)
