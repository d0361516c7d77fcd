# Configures a small project that takes the build settings, once with the default key of the
# configuration checksum and once with a key of its own: the first must warn, in one warning,
# the second not at all.
#   cmake -DSOURCE_DIR=<checkout> -DWORK_DIR=<scratch directory> -P defaultkeywarning_test.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.16)\nproject(keycheck NONE)\ninclude(\"${SOURCE_DIR}/cmake/NrvSettings.cmake\")\n")

# Sets <prefix>_WARNINGS to the number of warnings and <prefix>_OUTPUT to what cmake printed.
function(configure prefix)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK_DIR}/src" -B "${WORK_DIR}/${prefix}" ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Configuring ${prefix} failed:\n${output}${errors}")
  endif()
  string(REGEX MATCHALL "CMake Warning" warnings "${output}${errors}")
  list(LENGTH warnings count)
  set(${prefix}_WARNINGS ${count} PARENT_SCOPE)
  set(${prefix}_OUTPUT "${output}${errors}" PARENT_SCOPE)
endfunction()

configure(default)
if(NOT default_WARNINGS EQUAL 1 OR NOT default_OUTPUT MATCHES "default key"
   OR NOT default_OUTPUT MATCHES "HTTPS")
  message(FATAL_ERROR "The default key must give one warning that names it, got ${default_WARNINGS}:\n"
    "${default_OUTPUT}")
endif()

configure(own -DNRV_KEY_SEED1=an-organisations-own-seed-text -DNRV_KEY_FIXED_BYTES2=0badc0de)
if(NOT own_WARNINGS EQUAL 0)
  message(FATAL_ERROR "An own key must give no warning, got ${own_WARNINGS}:\n${own_OUTPUT}")
endif()
