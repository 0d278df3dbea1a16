# Runs a command line with the arguments of one golden case (one per line; a
# project file NAME.vek beside them comes first) and compares its standard
# output with NAME.out. With the environment variable VEK_UPDATE_GOLDEN set it
# writes NAME.out instead: regenerate, then review the diff.
file(STRINGS "${CASE}.args" args ENCODING UTF-8)
if(EXISTS "${CASE}.vek")
    list(PREPEND args "${CASE}.vek")
endif()
execute_process(COMMAND "${EXE}" ${args} OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXE} exited with ${status}")
endif()
if(DEFINED ENV{VEK_UPDATE_GOLDEN})
    file(WRITE "${CASE}.out" "${actual}")
    return()
endif()
file(READ "${CASE}.out" expected)
if(NOT actual STREQUAL expected)
    get_filename_component(name "${CASE}" NAME)
    file(WRITE "${WORK}/${name}.actual" "${actual}")
    execute_process(COMMAND diff -u "${CASE}.out" "${WORK}/${name}.actual")
    message(FATAL_ERROR "output differs from ${CASE}.out")
endif()
