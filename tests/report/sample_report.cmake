# Writes the run report of the bundled sample file, as the README shows it:
#   cmake -DKORMIL=<kormil> -DSAMPLE=<sample.dat> -DOUT_DIR=<dir> -P sample_report.cmake
# The sample is copied into OUT_DIR first: kormil writes its intermediate
# files beside its input.
file(MAKE_DIRECTORY ${OUT_DIR})
file(COPY_FILE ${SAMPLE} ${OUT_DIR}/sample.dat)
execute_process(
  COMMAND ${KORMIL} -infile=${OUT_DIR}/sample.dat -informat=MS -cw=6.0 -grouper=1.8
          -language=D -report=${OUT_DIR}/sample_report.html
  RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "kormil ended with ${_rc}")
endif()
