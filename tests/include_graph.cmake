# Checks that the folders of the product include each other's headers one
# way only. Run as: cmake -DSOURCE_DIR=<tree> -P include_graph.cmake
# A folder may include its own headers and those of the folders listed for
# it; an include of any other folder of the product fails the check.
cmake_minimum_required(VERSION 3.25)

set(_allowed_common "common")
set(_allowed_lookup "lookup")
set(_allowed_casedata "casedata;common")
set(_allowed_spg "spg;casedata;common;lookup")
set(_allowed_results "results;spg;casedata;common;lookup")
set(_allowed_batch "batch;results;spg;casedata;common;lookup")
set(_allowed_compare "compare;results;spg;casedata;common;lookup")
set(_allowed_explain "explain;results;spg;casedata;common;lookup")
set(_allowed_grouper "grouper;common")
set(_allowed_frontend "frontend;common")
set(_allowed_bench "bench;common;grouper;lookup;casedata;compare")
set(_folders common lookup casedata spg results batch compare explain grouper frontend bench)
# The page builder of the reports serves programs that group nothing (the
# comparison program too): it may include common/ only.
set(_narrow_files "results/html_page.h;results/html_page.cpp")
set(_allowed_narrow "results;common")
# The index tool is a program: it may use common/ (it links kormil_common);
# the libraries beside it may not.
set(_tool_files "lookup/index_tool.cpp")
set(_allowed_tool "lookup;common")
# Single headers a folder may include beyond its folders: the windows offer
# the versions of the profile table, a library of its own without the index
# files (kormil_versions).
set(_headers_frontend "spg/version_profiles.h")

set(_faults "")
foreach(_folder IN LISTS _folders)
  file(GLOB _files "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.cpp")
  foreach(_file IN LISTS _files)
    file(RELATIVE_PATH _name "${SOURCE_DIR}" "${_file}")
    set(_allowed "${_allowed_${_folder}}")
    if(_name IN_LIST _narrow_files)
      set(_allowed "${_allowed_narrow}")
    endif()
    if(_name IN_LIST _tool_files)
      set(_allowed "${_allowed_tool}")
    endif()
    file(STRINGS "${_file}" _lines REGEX "^#include \"[a-z]+/")
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" _target "${_line}")
      if(NOT _target IN_LIST _folders)
        continue()  # tests/ and the like: not a folder of the product
      endif()
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" _header "${_line}")
      if(NOT _target IN_LIST _allowed AND NOT _header IN_LIST _headers_${_folder})
        string(APPEND _faults "  ${_name}: ${_line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_faults)
  message(FATAL_ERROR "includes against the direction of the dependencies:\n${_faults}")
endif()
message(STATUS "every include follows the dependencies")
