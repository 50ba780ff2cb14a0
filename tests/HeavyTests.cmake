# The tests that reconnect a stand-in synthesizer again and again keep every core busy for a
# minute and more, each with a JACK server of its own and a client coming and going. Beside
# them, the JACK servers of the other tests of a run are starved (cycles seconds late, a server's
# requests left unanswered past a test's patience), and they starve the busy test's own. Each
# runs with no other test beside it, so that the load it makes is the only one; the highest cost
# starts them first, one after the other, before the rest of the run fills the cores. Names that
# a build does not have are passed over.
set(orvane_busy_core_tests
    "Reconnects.OnBusyCoresAStandInAnsweringInItsCycleIsOnLineAfterEveryQuickReturn"
    "Reconnects.OnBusyCoresEveryReconnectPollsTakesTheAnswersAndShowsOnLine"
    "Reconnects.ToAStandInOfAnotherProcessOnACyclingServerItIsOnLineAfterEveryQuickReturn"
    "Reconnects.ToAStandInOfAnotherProcessItIsOnLineAfterEveryQuickReturnBesideALateClient"
    "JackClientReuse.PortsOpenedAgainAndAgainBesideALateClientTakeMessagesOnTheirOwnClients"
    "JackServerEnds.AServerDyingAgainAndAgainAtRandomMomentsOfTheTriesNeverCrashesTheEditor"
    "JackGraphQuietTest.TheWaitEndsOnlyOnceTheChangesBeforeWereReportedToEveryClient"
    "OneEditorPerDataFolder.OfTwoStartsAtTheSameInstantOnBusyCoresExactlyOneRuns"
    "Servers/DumpsAtAStall.WhatTheServerMayHaveDroppedIsWrittenAgainAndTheStandInHoldsTheStore/CyclesOnTime"
    "Servers/DumpsAtAStall.WhatTheServerMayHaveDroppedIsWrittenAgainAndTheStandInHoldsTheStore/CyclesWaitingForEveryClient")
set_tests_properties(${orvane_busy_core_tests} PROPERTIES RUN_SERIAL TRUE COST 2000
                     RESOURCE_GROUPS "jack:1")

# The tests of the suites that start JACK servers (see tests/CMakeLists.txt) each take a place.
if(orvane_jack_suites)
  string(JOIN "|" jack_alternatives ${orvane_jack_suites})
  get_cmake_property(variables VARIABLES)
  list(FILTER variables INCLUDE REGEX "^test_.+_TESTS$")
  set(jack_tests)
  foreach(variable IN LISTS variables)
    foreach(test IN LISTS ${variable})
      if(test MATCHES "^([A-Za-z0-9_]+/)?(${jack_alternatives})\\.")
        list(APPEND jack_tests "${test}")
      endif()
    endforeach()
  endforeach()
  # They start before the others (a run's length is what the places allow it), and the
  # others fill the cores around them.
  list(REMOVE_ITEM jack_tests ${orvane_busy_core_tests})
  if(jack_tests)
    set_tests_properties(${jack_tests} PROPERTIES RESOURCE_GROUPS "jack:1" COST 500)
  endif()
endif()

# A test that waits more than a minute in all starts early too, so that a run never ends on it.
set(orvane_long_tests "DamagedFiles.EveryReaderGivesAClearResultAndLosesNothing")
set_tests_properties(${orvane_long_tests} PROPERTIES COST 1000)
