# The tests that reconnect a stand-in synthesizer again and again on busy cores keep every core
# busy for minutes, each with a JACK server of its own and a client coming and going. All four
# side by side starve each other's stand-ins on a machine of two cores (the more so under the
# sanitizers) until their patience runs out: ctest runs one of each pair at a time (the two on
# a server of short cycles, the two with a stand-in in a process of its own), other tests
# beside them. Names that a build does not have are passed over.
set_tests_properties(
  "Reconnects.OnBusyCoresAStandInAnsweringInItsCycleIsOnLineAfterEveryQuickReturn"
  "Reconnects.OnBusyCoresEveryReconnectPollsTakesTheAnswersAndShowsOnLine"
  PROPERTIES RESOURCE_LOCK orvane_reconnects_short_cycles)
set_tests_properties(
  "Reconnects.ToAStandInOfAnotherProcessOnACyclingServerItIsOnLineAfterEveryQuickReturn"
  "Reconnects.ToAStandInOfAnotherProcessItIsOnLineAfterEveryQuickReturnBesideALateClient"
  PROPERTIES RESOURCE_LOCK orvane_reconnects_stand_in_process)

# Under the sanitizers every process of a test computes several times as long. A test that keeps
# every core busy then starves the JACK servers of the tests beside it (cycles seconds late,
# a server's requests left unanswered for minutes), and they starve its own: each of these runs
# with no other test beside it, so that the load it makes is the only one.
if(ORVANE_TESTS_SANITIZED)
  set_tests_properties(
    "Reconnects.OnBusyCoresAStandInAnsweringInItsCycleIsOnLineAfterEveryQuickReturn"
    "Reconnects.OnBusyCoresEveryReconnectPollsTakesTheAnswersAndShowsOnLine"
    "Reconnects.ToAStandInOfAnotherProcessOnACyclingServerItIsOnLineAfterEveryQuickReturn"
    "Reconnects.ToAStandInOfAnotherProcessItIsOnLineAfterEveryQuickReturnBesideALateClient"
    "JackClientReuse.PortsOpenedAgainAndAgainBesideALateClientTakeMessagesOnTheirOwnClients"
    "JackServerEnds.AServerDyingAgainAndAgainAtRandomMomentsOfTheTriesNeverCrashesTheEditor"
    "JackGraphQuietTest.TheWaitEndsOnlyOnceTheChangesBeforeWereReportedToEveryClient"
    "OneEditorPerDataFolder.OfTwoStartsAtTheSameInstantOnBusyCoresExactlyOneRuns"
    PROPERTIES RUN_SERIAL TRUE)
endif()
