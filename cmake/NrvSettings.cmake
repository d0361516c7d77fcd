# Build settings that a packager may replace without touching the code.

# Key material of the configuration digest and of the obfuscation of stored
# secrets: four seed texts and the fixed bytes of the two key parts. The
# defaults keep existing configuration files and obfuscated values valid; an
# organisation that makes its own configurations can set its own (and must
# then make its files and values with a tool built with the same settings).
#
# The default key is in this source for anyone to read: a build that keeps it accepts any
# configuration signed with the tool of any other such build.
set(nrv_key_is_default TRUE)
macro(nrv_key_setting name default description)
  set(${name} "${default}" CACHE STRING "${description}")
  if(NOT "${${name}}" STREQUAL "${default}")
    set(nrv_key_is_default FALSE)
  endif()
endmacro()
nrv_key_setting(NRV_KEY_SEED1 "B.SlIrb.UjtV9XGb:FqpGVSboDUk0p" "First seed text of the encoder key")
nrv_key_setting(NRV_KEY_SEED2 "YkAvAkaKUnNyPHj_kavmdc9XdfCowZwNZKl" "Second seed text of the encoder key")
nrv_key_setting(NRV_KEY_SEED3 "K8xm-Ap3mEZ-ptnnIhMW4Lk" "Third seed text of the encoder key")
nrv_key_setting(NRV_KEY_SEED4 "U82wTtn1AE:Py:QMXWrmbFyGy07vyjsP8mK" "Fourth seed text of the encoder key")
nrv_key_setting(NRV_KEY_FIXED_BYTES1 "0a92306195ec169788a1"
  "Fixed bytes of the first encoder key part: 10 bytes as 20 hexadecimal digits")
nrv_key_setting(NRV_KEY_FIXED_BYTES2 "7d7acff4"
  "Fixed bytes of the second encoder key part: 4 bytes as 8 hexadecimal digits")
if(nrv_key_is_default)
  message(WARNING "Building with the default key of the configuration checksum. Every copy of the "
    "program built from this source holds that key, so the checksum only guards against damage and "
    "casual edits: anyone can sign a configuration that this build accepts. An organisation builds "
    "with its own key (-DNRV_KEY_SEED1..4=<texts> -DNRV_KEY_FIXED_BYTES1..2=<hex>) and serves its "
    "configurations over HTTPS only.")
endif()

foreach(n 1 2 3 4)
  if(NRV_KEY_SEED${n} STREQUAL "")
    message(FATAL_ERROR "NRV_KEY_SEED${n} must not be empty")
  endif()
  # The seeds become C string literals.
  string(REPLACE "\\" "\\\\" seed "${NRV_KEY_SEED${n}}")
  string(REPLACE "\"" "\\\"" seed "${seed}")
  set(NRV_KEY_SEED${n}_LITERAL "${seed}")
endforeach()

foreach(part 1 2)
  if(part EQUAL 1)
    set(digits 20)
  else()
    set(digits 8)
  endif()
  string(LENGTH "${NRV_KEY_FIXED_BYTES${part}}" length)
  if(NOT length EQUAL digits OR NOT NRV_KEY_FIXED_BYTES${part} MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "NRV_KEY_FIXED_BYTES${part} must be exactly ${digits} hexadecimal digits")
  endif()
  string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1, " bytes "${NRV_KEY_FIXED_BYTES${part}}")
  set(NRV_KEY_FIXED_BYTES${part}_INITIALIZER "${bytes}")
endforeach()

set(NRV_APP_NAME "Vantrel" CACHE STRING "Application name")
configure_file(${CMAKE_CURRENT_LIST_DIR}/buildsettings.h.in ${CMAKE_BINARY_DIR}/generated/buildsettings.h)
