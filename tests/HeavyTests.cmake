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
