# Build settings that a packager may replace without touching the code.

# Key material of the configuration digest and of the obfuscation of stored
# secrets. The defaults keep existing configuration files valid; an
# organisation that makes its own configurations can set its own.
set(NRV_DIGEST_KEY_PART1 "" CACHE STRING "First part of the configuration digest key (empty: built-in default)")
set(NRV_DIGEST_KEY_PART2 "" CACHE STRING "Second part of the configuration digest key (empty: built-in default)")
set(NRV_OBFUSCATION_KEY "" CACHE STRING "Key of the obfuscation of stored secrets (empty: built-in default)")

set(NRV_APP_NAME "Vantrel" CACHE STRING "Application name")
configure_file(${CMAKE_SOURCE_DIR}/cmake/buildsettings.h.in ${CMAKE_BINARY_DIR}/generated/buildsettings.h)
