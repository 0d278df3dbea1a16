# Runs vek-cutlist with the arguments of one golden case (one per line) and
# compares its standard output with the expected file.
file(STRINGS "${CASE}.args" args ENCODING UTF-8)
execute_process(COMMAND "${EXE}" ${args} OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vek-cutlist exited with ${status}")
endif()
file(READ "${CASE}.out" expected)
if(NOT actual STREQUAL expected)
    get_filename_component(name "${CASE}" NAME)
    file(WRITE "${WORK}/${name}.actual" "${actual}")
    execute_process(COMMAND diff -u "${CASE}.out" "${WORK}/${name}.actual")
    message(FATAL_ERROR "output differs from ${CASE}.out")
endif()
