# Runs the market binary the way a user or a script does and checks what they rely on.
# Inputs: MARKET (the binary), WORK_DIR (scratch folder), HAS_WINDOW (window build or not).
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(fail message)
  message(SEND_ERROR "${message}")
endfunction()

# Runs the binary; sets run_status, run_out and run_err in the caller.
function(run_market)
  execute_process(COMMAND "${MARKET}" ${ARGN}
                  WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  set(run_status "${status}" PARENT_SCOPE)
  set(run_out "${out}" PARENT_SCOPE)
  set(run_err "${err}" PARENT_SCOPE)
endfunction()

# Bad arguments and input are refused before the game starts: exit 2 and exactly one line on
# stderr. Sets run_err in the caller.
function(expect_refusal)
  run_market(${ARGN})
  set(run_err "${run_err}" PARENT_SCOPE)
  if(NOT run_status EQUAL 2)
    fail("market ${ARGN}: expected exit 2, got ${run_status}")
  endif()
  string(REGEX MATCHALL "\n" newlines "${run_err}")
  list(LENGTH newlines lines)
  if(NOT lines EQUAL 1 OR NOT run_err MATCHES "^market: ")
    fail("market ${ARGN}: expected one 'market: ...' line on stderr, got:\n${run_err}")
  endif()
endfunction()

# A clean five-second run writes a dump with every top-level field.
run_market(--headless --seed 3 --seconds 5 --data-dir data --dump out.json)
if(NOT run_status EQUAL 0)
  fail("clean run exited ${run_status}:\n${run_err}")
else()
  file(READ "${WORK_DIR}/out.json" dump)
  string(JSON frame ERROR_VARIABLE json_error GET "${dump}" frame)
  if(json_error)
    fail("dump is not valid JSON: ${json_error}")
  elseif(NOT frame EQUAL 300)
    fail("five seconds at 60 fps should be 300 frames, dump says ${frame}")
  endif()
  foreach(key time realTime prefs log objects)
    string(JSON type ERROR_VARIABLE json_error TYPE "${dump}" ${key})
    if(json_error)
      fail("dump lacks '${key}'")
    endif()
  endforeach()
endif()

expect_refusal(--headless --input missing.jsonl)
expect_refusal(--headless --dt 0)
expect_refusal(--headless --frames 3 --seconds 1)
expect_refusal(--headless --what)
file(WRITE "${WORK_DIR}/bad.jsonl" "{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":1}\n{oops}\n")
expect_refusal(--headless --input bad.jsonl)
if(NOT run_err MATCHES "bad.jsonl:2: ")
  fail("malformed input should name line 2, got: ${run_err}")
endif()
# A run that cannot write its dump fails with status 1; its last stderr line says why (the game's
# log lines come before it).
if(EXISTS /dev/full)
  run_market(--headless --frames 1 --data-dir data --dump /dev/full)
  if(NOT run_status EQUAL 1 OR NOT run_err MATCHES "market: cannot write dump /dev/full: [^\n]+\n$")
    fail("a full disk should end the run with status 1 and say so, got ${run_status}:\n${run_err}")
  endif()
endif()

if(NOT HAS_WINDOW)
  run_market(--frames 2 --data-dir data)
  if(NOT run_status EQUAL 0 OR NOT run_out MATCHES "no window")
    fail("a windowed start without a window build should say so and run headless:\n${run_out}")
  endif()
endif()
