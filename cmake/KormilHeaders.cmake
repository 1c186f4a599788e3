# Which headers a target may include is a fact of the build: a target sees
# the headers of its own folder and of the libraries it links, and nothing
# else, so an include against the direction of the dependencies does not
# compile (tests/include_graph.cmake checks the includes a second time).
#
# Every folder's headers are included as "folder/name.h". Instead of the
# whole source tree, a target's include path holds a directory of its own in
# the build tree with one link named after the folder (or, for a narrow
# library, a folder holding links to just its headers); it reaches its
# dependents through the PUBLIC include directories of the libraries they
# link.

# kormil_folder_headers(FOLDER f TARGETS t... [HEADERS h...])
#   Makes "f/name.h" includable by the targets t and by whatever links them:
#   every header of f, or only the headers h when given.
function(kormil_folder_headers)
  cmake_parse_arguments(PARSE_ARGV 0 _arg "" "FOLDER" "TARGETS;HEADERS")
  if(NOT _arg_FOLDER OR NOT _arg_TARGETS)
    message(FATAL_ERROR "kormil_folder_headers: FOLDER and TARGETS are needed")
  endif()
  set(_folder ${CMAKE_SOURCE_DIR}/${_arg_FOLDER})
  if(_arg_HEADERS)
    list(GET _arg_TARGETS 0 _first)
    set(_root ${CMAKE_BINARY_DIR}/headers/${_first})
    file(MAKE_DIRECTORY ${_root}/${_arg_FOLDER})
    foreach(_header IN LISTS _arg_HEADERS)
      if(NOT EXISTS ${_folder}/${_header})
        message(FATAL_ERROR "kormil_folder_headers: no ${_arg_FOLDER}/${_header}")
      endif()
      file(CREATE_LINK ${_folder}/${_header} ${_root}/${_arg_FOLDER}/${_header} SYMBOLIC)
    endforeach()
  else()
    set(_root ${CMAKE_BINARY_DIR}/headers/${_arg_FOLDER})
    file(MAKE_DIRECTORY ${_root})
    file(CREATE_LINK ${_folder} ${_root}/${_arg_FOLDER} SYMBOLIC)
  endif()
  foreach(_target IN LISTS _arg_TARGETS)
    target_include_directories(${_target} PUBLIC ${_root})
  endforeach()
endfunction()
