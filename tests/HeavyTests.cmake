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
    "Servers/DumpsAtAStall.WhatTheServerMayHaveDroppedIsWrittenAgainAndTheStandInHoldsTheStore/CyclesWaitingForEveryClient"
    "UpdateAtAStall.AnUpdateTheServerMayHaveDroppedIsNeverShownComplete")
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

# The longest tests start early too, so that a run never ends on one of them, and the longest
# over JACK take the places first: the places bound a run on two cores, and a long test that
# gets its place last lengthens the run by all its time. ctest orders a run by what it measured
# in the build's runs before, and a fresh build has none: these took 40 s and more in a run on a
# loaded machine (15 s and more alone), a parameter's name matching for every case.
set(orvane_long_tests
    "DamagedFiles\\.EveryReaderGivesAClearResultAndLosesNothing"
    "BankManagerByKeys\\.TabAndShiftTabGoRoundEveryControlUnderAWindowManager"
    "ClickReach\\.EveryControlOfEveryWindowTakesAClickAtItsCentre"
    "WindowsOnScreen\\.EveryWindowOpensInsideTheScreenWithItsTextsWhole"
    "MenuCommands\\.EveryEnabledItemOfEveryMenuBarDoesSomethingVisible"
    "ArrangementScreenshots\\.EveryViewAndBothLayoutsAtEachFarEdge"
    "MainWindowScreenshot\\.IsTakenOnA2560x1440Screen"
    "WithoutASession\\.AProgramTheEditorStartedKeepsItsRuntimeFolderAfterTheEditorEnds"
    "SlotsToWriteAgainFile\\.TheLargestListTheEditorWritesIsReadBack"
    "Reconnects\\.AReturnLeftOffLineFailsOnlyWhereTheStandInsAnswersLeftIt"
    "QuitDuringTransferOverJack\\.WithTheServerStoppedTheFilesAreSavedAtOnceAndTheEditorEnds"
    "JackServerEnds\\.AServerKilledAgainAndAgainKeepsLittleOfEachOfItsLives"
    "AServerEndingWhileTheEditorOpensIt\\.NeverCrashesTheEditorWhichConnectsOnceAServerStays/InATry"
    "GeneratorsOverJack\\."
    "GlobalSettingsView\\.PageIsFilledFromTheSynthesizerOverJack"
    "KeyboardAndWriteOverJack\\."
    "PhantomBanksOverJack\\.APhantomBankIsDumpedIntoASynthesizerBankAtTheWritersPace"
    "BankManagerOverJack\\.ABankIsReceivedAndAnEditedCopyTransmittedAtTheWritersPace"
    "JackTestServer\\.ARunLeavesNoLockFileOfItsTurnsBehind"
    "DumpsHeldAtALossOverJack\\.ATransmitOverAStoppedThenKilledServerCountsOnlyWhatReachedIt"
    "EditorOverJack\\.ShowsTheEditBufferSendsKnobsAndFollowsProgramChanges")
string(JOIN "|" long_alternatives ${orvane_long_tests})
get_cmake_property(variables VARIABLES)
list(FILTER variables INCLUDE REGEX "^test_.+_TESTS$")
set(long_tests)
foreach(variable IN LISTS variables)
  foreach(test IN LISTS ${variable})
    if(test MATCHES "^([A-Za-z0-9_]+/)?(${long_alternatives})")
      list(APPEND long_tests "${test}")
    endif()
  endforeach()
endforeach()
list(REMOVE_ITEM long_tests ${orvane_busy_core_tests})
if(long_tests)
  set_tests_properties(${long_tests} PROPERTIES COST 1000)
endif()
