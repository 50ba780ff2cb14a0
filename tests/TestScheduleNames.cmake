# Run by the test TestSchedule.EveryLongAndBusyTestNamedIsInTheBuild (tests/HeavyTests.cmake)
# with the names of tests/HeavyTests.cmake that no test of the build has.
if(UNMATCHED)
  message(FATAL_ERROR "tests/HeavyTests.cmake names tests the build does not have: ${UNMATCHED}")
endif()
