# Fails when code outside src/app includes a header of src/app. The windows of the domain
# folders stand below the application shell and reach it through platform/gui (AppShell,
# MainWindowHooks, the menu builder), so the shell can change without them.
# Run as: cmake -DSOURCE_DIR=<repo>/src -P DomainIncludes.cmake
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR must name the src folder (got '${SOURCE_DIR}')")
endif()
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
set(offenders "")
foreach(source IN LISTS sources)
  if(source MATCHES "^app/")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" lines
       REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*app/")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND offenders "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "Code outside src/app includes app/ headers; reach the shell through "
                      "platform/gui/AppShell.h instead:${offenders}")
endif()
message(STATUS "${count} files read; none outside src/app includes app/")
