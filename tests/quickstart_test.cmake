# quickstart.sh as a user without root on a machine where every package is
# installed: it installs nothing (apt-get and sudo fail if called), builds
# the sample's programs into the given build directory (already built: no
# compile) and groups the sample into the bytes of the sample's fixture.
# Run as: cmake -DSOURCE_DIR=<tree> -DBUILD_DIR=<build> -DWORK_DIR=<dir> -P quickstart_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/stubs")
foreach(_tool sudo apt-get apt)
  file(WRITE "${WORK_DIR}/stubs/${_tool}" "#!/bin/sh\necho \"${_tool} was called: $*\" >&2\nexit 1\n")
endforeach()
# Not root: id -u answers a user's id.
file(WRITE "${WORK_DIR}/stubs/id" "#!/bin/sh\necho 1000\n")
file(GLOB _stubs "${WORK_DIR}/stubs/*")
file(CHMOD ${_stubs} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)

file(REMOVE_RECURSE "${BUILD_DIR}/sample")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK_DIR}/stubs:$ENV{PATH}"
          bash "${SOURCE_DIR}/quickstart.sh" "${BUILD_DIR}"
  RESULT_VARIABLE _code OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _code EQUAL 0)
  message(FATAL_ERROR "quickstart.sh ended with ${_code}:\n${_out}\n${_err}")
endif()
foreach(_expected "install-deps: every package is installed."
                  "Result file: ${BUILD_DIR}/sample/sample_drg.txt (65 lines).")
  string(FIND "${_out}" "${_expected}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "quickstart.sh did not say \"${_expected}\":\n${_out}")
  endif()
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files "${BUILD_DIR}/sample/sample_drg.txt"
          "${SOURCE_DIR}/tests/data/fixtures/bfs_6.0_1.8_drg.txt"
  RESULT_VARIABLE _differ)
if(NOT _differ EQUAL 0)
  message(FATAL_ERROR "the sample's result file differs from tests/data/fixtures/bfs_6.0_1.8_drg.txt")
endif()
foreach(_file sample_quality.csv sample_report.html)
  if(NOT EXISTS "${BUILD_DIR}/sample/${_file}")
    message(FATAL_ERROR "quickstart.sh left no ${_file}")
  endif()
endforeach()
