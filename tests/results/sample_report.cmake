# Writes the report pages of the bundled sample file, as the README shows
# them: the run report of the sample under "6.0", and the comparison page of
# the sample under "5.1" and "6.0".
#   cmake -DKORMIL=<kormil> -DCOMPARE=<kormil-compare> -DSAMPLE=<sample.dat>
#         -DOUT_DIR=<dir> -P sample_report.cmake
# The sample is copied into OUT_DIR first: kormil writes its intermediate
# files beside its input.
file(MAKE_DIRECTORY ${OUT_DIR})
foreach(_cw 5.1 6.0)
  file(COPY_FILE ${SAMPLE} ${OUT_DIR}/sample_${_cw}.dat)
  set(_report)
  if(_cw STREQUAL "6.0")
    set(_report -report=${OUT_DIR}/sample_report.html)
  endif()
  execute_process(
    COMMAND ${KORMIL} -infile=${OUT_DIR}/sample_${_cw}.dat -informat=MS -cw=${_cw}
            -grouper=1.8 -language=D ${_report}
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "kormil -cw=${_cw} ended with ${_rc}")
  endif()
endforeach()
# The run report in French too: its texts are Windows-1252 like the German.
file(COPY_FILE ${SAMPLE} ${OUT_DIR}/sample_fr.dat)
execute_process(
  COMMAND ${KORMIL} -infile=${OUT_DIR}/sample_fr.dat -informat=MS -cw=6.0 -grouper=1.8
          -language=F -report=${OUT_DIR}/sample_report_fr.html
  RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "kormil -language=F ended with ${_rc}")
endif()
execute_process(
  COMMAND ${COMPARE} ${OUT_DIR}/sample_5.1_drg.txt ${OUT_DIR}/sample_6.0_drg.txt
          -report=${OUT_DIR}/sample_compare.html
  OUTPUT_QUIET RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "kormil-compare ended with ${_rc}")
endif()
