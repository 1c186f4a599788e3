# Writes the manual page of one program, gzipped, from what the program says
# about itself: help2man reads its --help, and its --version names the
# program and version in the page's header ("kormil-index Kormilan
# 6.0/1.8/10"; kormil's line, which starts with "Kormilan", gets the
# program's name in front).
# Run as: cmake -DHELP2MAN=<help2man> -DPROGRAM=<built program> -DNAME=<what it does>
#               -DOUT=<page.1.gz> -P manual_page.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(_program "${PROGRAM}" NAME)
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE _version RESULT_VARIABLE _code
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _code EQUAL 0 OR _version STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --version ended with ${_code}")
endif()
if(NOT _version MATCHES "^${_program} ")
  set(_version "${_program} ${_version}")
endif()
get_filename_component(_dir "${OUT}" DIRECTORY)
get_filename_component(_page "${OUT}" NAME_WLE)
file(MAKE_DIRECTORY "${_dir}")
execute_process(COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${NAME}"
                        "--version-string=${_version}" "--output=${_dir}/${_page}" "${PROGRAM}"
                RESULT_VARIABLE _code)
if(NOT _code EQUAL 0)
  message(FATAL_ERROR "help2man ended with ${_code} for ${PROGRAM}")
endif()
# No name and no time stamp in the compressed page.
execute_process(COMMAND gzip -9nf "${_dir}/${_page}" COMMAND_ERROR_IS_FATAL ANY)
