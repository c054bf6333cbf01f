# The window build end to end on a virtual display: a screenshot run exits cleanly, compiles its
# shaders and writes a picture with something in it (a flat colour compresses to a few hundred
# bytes; the market is far larger).
# Inputs: MARKET (the binary), XVFB_RUN, WORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(picture "${WORK_DIR}/shot.png")
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${MARKET} --screenshot ${picture}
          --frames 30 --size 270x480 --data-dir ${WORK_DIR}/data
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "screenshot run failed (${status}):\n${out}${err}")
endif()
if(err MATCHES "Shader [a-z]+ .*not")
  message(FATAL_ERROR "a shader did not build:\n${err}")
endif()
if(NOT EXISTS ${picture})
  message(FATAL_ERROR "no picture written:\n${out}${err}")
endif()
file(SIZE ${picture} size)
if(size LESS 4000)
  message(FATAL_ERROR "the picture is nearly empty (${size} bytes)")
endif()
