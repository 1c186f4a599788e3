# Installs the build into a fresh directory and runs the installed kormil
# there: the program directory must work as one unit.
set(prefix "${WORK_DIR}/installed")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f kormil liblookup.so kormil-index kormil-grouper drg.inx dom.inx kormil.ini auto.txt)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "installed program directory lacks ${f}")
  endif()
endforeach()
file(READ "${prefix}/kormil.ini" ini)
if(NOT ini MATCHES "Path=${prefix}/")
  message(FATAL_ERROR "installed kormil.ini does not name the installed directory: ${ini}")
endif()
execute_process(COMMAND "${prefix}/kormil" -hide=0 -infile=x.dat -informat=NONE -grouper=1.8
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "Kormilan 6.0/1.8/10 19.12.2007\nKormilan terminated.\n")
  message(FATAL_ERROR "installed kormil failed: ${rc} ${out}")
endif()
file(REMOVE_RECURSE "${prefix}")
