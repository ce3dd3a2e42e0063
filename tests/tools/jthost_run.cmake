# Helpers of the host-program scripts run by CTest in script mode.

# jthost_run(<output variable> <working folder> <file> [jthost arguments...]):
# the program with --visualization, the arguments and the file, under the
# environment settings in JTHOST_ENV (as for cmake -E env); any exit but 0
# fails the script.
function(jthost_run out folder file)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${JTHOST_ENV} ${JTHOST} --visualization ${ARGN} "${file}"
                  WORKING_DIRECTORY "${folder}" RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${file} (${JTHOST_ENV} ${ARGN}): exit ${rc}\n${text}${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# jthost_expect(<output> <what> <key> <value>): the output holds the line "key: value".
function(jthost_expect text what key value)
  if(NOT text MATCHES "(^|\n)${key}: ${value}\n")
    message(FATAL_ERROR "${what}: expected '${key}: ${value}'\n${text}")
  endif()
endfunction()
