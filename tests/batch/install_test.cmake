# Installs the build into a fresh prefix, moves the installed prefix
# elsewhere and runs the moved kormil there, by its link in bin/ and in its
# program directory lib/kormilan/: the program directory must work as one
# unit, wherever it lies, and through the links.
set(prefix "${WORK_DIR}/installed")
set(moved "${WORK_DIR}/moved program dir")
file(REMOVE_RECURSE "${prefix}" "${moved}" "${WORK_DIR}/install-run")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
set(programs "${prefix}/lib/kormilan")
foreach(f kormil liblookup.so kormil-index kormil-grouper kormil-compare kormil-explain drg.inx dom.inx kormil.ini auto.txt
          swissin.dic swissout.dic)
  if(NOT EXISTS "${programs}/${f}")
    message(FATAL_ERROR "installed program directory lacks ${f}")
  endif()
endforeach()
# Nothing but the program directory and the command links.
file(GLOB top RELATIVE "${prefix}" "${prefix}/*")
file(GLOB links RELATIVE "${prefix}/bin" "${prefix}/bin/*")
if(NOT top STREQUAL "bin;lib" OR NOT links STREQUAL "kormil;kormil-compare;kormil-explain;kormil-index")
  message(FATAL_ERROR "install wrote more than the program directory and the links: ${top} ${links}")
endif()
file(STRINGS "${programs}/kormil.ini" path REGEX "^Path=")
string(STRIP "${path}" path)
if(NOT path STREQUAL "Path=.")
  message(FATAL_ERROR "installed kormil.ini does not name the grouper beside kormil: ${path}")
endif()
file(RENAME "${prefix}" "${moved}")
execute_process(COMMAND "${moved}/bin/kormil" --version
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "Kormilan 6.0/1.8/10 19.12.2007\n")
  message(FATAL_ERROR "installed kormil failed: ${rc} ${out}")
endif()
# A run through the grouper starts the grouper beside the moved kormil.
file(COPY "${SOURCE_DIR}/data/examples/sample.spi" DESTINATION "${WORK_DIR}/install-run")
execute_process(COMMAND "${moved}/bin/kormil" -hide=0 "-infile=${WORK_DIR}/install-run/sample.spi"
                        -informat=DRG -cw=6.0 -grouper=1.8
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(size 0)
if(EXISTS "${WORK_DIR}/install-run/sample_drg.txt")
  file(SIZE "${WORK_DIR}/install-run/sample_drg.txt" size)
endif()
string(FIND "${out}" "calling: \"${moved}/lib/kormilan/kormil-grouper\" " at)
if(NOT rc EQUAL 0 OR at EQUAL -1 OR size LESS 128)
  message(FATAL_ERROR "moved installed kormil failed: ${rc} ${out} ${err}")
endif()
# The explanation beside it reads the same catalogue through its link.
execute_process(COMMAND "${moved}/bin/kormil-explain" "${WORK_DIR}/install-run/sample_drg.txt" C03
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "C03" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "moved installed kormil-explain failed: ${rc} ${err}")
endif()
file(REMOVE_RECURSE "${moved}" "${WORK_DIR}/install-run")
