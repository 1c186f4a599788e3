# Compiles one include with the include path a target's own sources get and
# checks that it compiles (ALLOWED=1) or fails for want of the header
# (ALLOWED=0). Run as:
#   cmake -DCOMPILER=<c++> -DINCLUDES=<dir;dir> -DHEADER=<folder/name.h>
#         -DALLOWED=<0|1> -DWORK_DIR=<dir> -P include_direction.cmake
cmake_minimum_required(VERSION 3.25)

string(MAKE_C_IDENTIFIER "${HEADER}" _stem)
set(_probe "${WORK_DIR}/${_stem}.cpp")
file(WRITE "${_probe}" "#include \"${HEADER}\"\n")
set(_flags -std=c++20 -fsyntax-only)
foreach(_dir IN LISTS INCLUDES)
  list(APPEND _flags "-I${_dir}")
endforeach()
execute_process(COMMAND "${COMPILER}" ${_flags} "${_probe}" RESULT_VARIABLE _code
                ERROR_VARIABLE _errors OUTPUT_QUIET)
if(ALLOWED)
  if(NOT _code EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" should compile here:\n${_errors}")
  endif()
  message(STATUS "\"${HEADER}\" compiles")
else()
  if(_code EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" compiled, against the direction of the dependencies")
  endif()
  if(NOT _errors MATCHES "${HEADER}: No such file or directory")
    message(FATAL_ERROR "\"${HEADER}\" failed for another reason than a missing header:\n${_errors}")
  endif()
  message(STATUS "\"${HEADER}\" is not found, as it should not be")
endif()
