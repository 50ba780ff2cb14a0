# The tests that reconnect a stand-in synthesizer again and again keep every core busy for a
# minute and more, each with a JACK server of its own and a client coming and going. Beside
# them, the JACK servers of the other tests of a run are starved (cycles seconds late, a server's
# requests left unanswered past a test's patience), and they starve the busy test's own. Each
# runs with no other test beside it, so that the load it makes is the only one; the highest cost
# starts them first, one after the other, before the rest of the run fills the cores. Names that
# a build does not have are passed over; a parameterized test's discovered name goes on with its
# parameter ("  # GetParam() = ..."), which the names below leave out.
set(orvane_busy_core_tests
    "Reconnects.OnBusyCoresAStandInAnsweringInItsCycleIsOnLineAfterEveryQuickReturn"
    "Reconnects.OnBusyCoresEveryReconnectPollsTakesTheAnswersAndShowsOnLine"
    "Reconnects.ToAStandInOfAnotherProcessOnACyclingServerItIsOnLineAfterEveryQuickReturn"
    "Reconnects.ToAStandInOfAnotherProcessItIsOnLineAfterEveryQuickReturnBesideALateClient"
    "JackClientReuse.PortsOpenedAgainAndAgainBesideALateClientTakeMessagesOnTheirOwnClients"
    "JackServerEnds.AServerDyingAgainAndAgainAtRandomMomentsOfTheTriesNeverCrashesTheEditor"
    "JackGraphQuietTest.TheWaitEndsOnlyOnceTheChangesBeforeWereReportedToEveryClient"
    "OneEditorPerDataFolder.OfTwoStartsAtTheSameInstantOnBusyCoresExactlyOneRuns"
    "Servers/DumpsAtAStall.EachRoundEndsIdleWithTheStoreAndOnlyWhatDidNotArriveIsWrittenAgainAndTold/StoppedCyclesOnTime"
    "Servers/DumpsAtAStall.EachRoundEndsIdleWithTheStoreAndOnlyWhatDidNotArriveIsWrittenAgainAndTold/StoppedCyclesWaitingForEveryClient"
    "Servers/DumpsAtAStall.EachRoundEndsIdleWithTheStoreAndOnlyWhatDidNotArriveIsWrittenAgainAndTold/BusyCyclesOnTime"
    "Servers/DumpsAtAStall.EachRoundEndsIdleWithTheStoreAndOnlyWhatDidNotArriveIsWrittenAgainAndTold/LongCycles"
    "Servers/StandStillsOverJack.WhatDidNotArriveIsToldAndNothingIsToldWithoutACause/CyclesOnTimeStopped"
    "StandStillOverJack.IsToldAtTheFirstLookAfterItThoughNothingLookedWhileItStood"
    "UpdateAtAStall.AnUpdateTheServerMayHaveDroppedIsNeverShownComplete")
get_cmake_property(variables VARIABLES)
list(FILTER variables INCLUDE REGEX "^test_.+_TESTS$")
set(all_tests)
foreach(variable IN LISTS variables)
  list(APPEND all_tests ${${variable}})
endforeach()
set(busy_tests)
set(busy_found)
foreach(test IN LISTS all_tests)
  string(REGEX REPLACE "  # GetParam\\(\\) = .*$" "" name "${test}")
  list(FIND orvane_busy_core_tests "${name}" at)
  if(at GREATER -1)
    list(APPEND busy_tests "${test}")
    list(APPEND busy_found "${name}")
  endif()
endforeach()
if(busy_tests)
  set_tests_properties(${busy_tests} PROPERTIES RUN_SERIAL TRUE COST 2000
                       RESOURCE_GROUPS "jack:1")
endif()

# The tests of the suites that start JACK servers (see tests/CMakeLists.txt) each take a place.
if(orvane_jack_suites)
  string(JOIN "|" jack_alternatives ${orvane_jack_suites})
  set(jack_tests)
  foreach(test IN LISTS all_tests)
    if(test MATCHES "^([A-Za-z0-9_]+/)?(${jack_alternatives})\\.")
      list(APPEND jack_tests "${test}")
    endif()
  endforeach()
  # They start before the others (a run's length is what the places allow it), and the
  # others fill the cores around them.
  if(jack_tests AND busy_tests)
    list(REMOVE_ITEM jack_tests ${busy_tests})
  endif()
  if(jack_tests)
    set_tests_properties(${jack_tests} PROPERTIES RESOURCE_GROUPS "jack:1" COST 500)
  endif()
endif()

# The longest tests start early too, longest first, so that a run never ends on one of them, and
# the longest over JACK take the places first: the places bound a run on two cores, and a long
# test that gets its place last lengthens the run by all its time. ctest orders a run by what it
# measured in the build's runs before, and a fresh build (as CI's) has none: each name below
# comes with the seconds its tests took in a run of the suite on two loaded cores, a parameter's
# name matching for every case, and the cost ctest orders by grows with them.
set(orvane_long_tests
    105 "DamagedFiles\\.EveryReaderGivesAClearResultAndLosesNothing"
    85 "SharedLockFileTest\\.ProcessesRacingForTheTurnNeverHoldItTogetherAndLeaveNoFile"
    80 "Reconnects\\.AReturnLeftOffLineFailsOnlyWhereTheStandInsAnswersLeftIt"
    75 "JackServerEnds\\.AServerKilledAgainAndAgainKeepsLittleOfEachOfItsLives"
    70 "WithoutASession\\.ASecondStartBringsTheRunningEditorToTheFront"
    64 "DialogsOverTheirWindow\\.OpenCentredOverTheMainWindowTheUserMoved/"
    45 "VirtualScreens\\.TwoOverlappingLeaveTheTemporaryFolderAsTheyFoundIt"
    40 "AServerEndingWhileTheEditorOpensIt\\.NeverCrashesTheEditorWhichConnectsOnceAServerStays/AtStartUp"
    40 "BankManagerByKeys\\.TabAndShiftTabGoRoundEveryControlUnderAWindowManager"
    40 "ClickReach\\.EveryControlOfEveryWindowTakesAClickAtItsCentre"
    40 "MenuCommands\\.EveryEnabledItemOfEveryMenuBarDoesSomethingVisible"
    40 "EditorOverJack\\.ShowsTheEditBufferSendsKnobsAndFollowsProgramChanges"
    36 "QuitDuringTransferOverJack\\.WithTheServerStoppedTheFilesAreSavedAtOnceAndTheEditorEnds"
    35 "JackTestServer\\.ARunLeavesNoLockFileOfItsTurnsBehind"
    30 "QuitOverAStoppedServer\\.TheEditorEndsWithinSecondsAndNamesWhatItCouldNotSave/"
    30 "ServerEndsWhileTheEditorOpensIt\\.TheEditorSaysSoKeepsTryingAndConnectsOnceAServerStays/"
    30 "JackServerEnds\\."
    30 "AServerEndingWhileTheEditorOpensIt\\.NeverCrashesTheEditorWhichConnectsOnceAServerStays/InATry"
    28 "KeyboardAndWriteOverJack\\."
    28 "SynthesizerBack\\.UnderTheSameNameItIsConnectedAgainGetsTheEditAndADeadWriteStoresNothing/Jack"
    27 "DumpsHeldAtALossOverJack\\.ATransmitOverAStoppedThenKilledServerCountsOnlyWhatReachedIt"
    25 "QuitDuringTheFirstOpening\\."
    25 "QuitDuringTheFirstOpeningAgainAndAgain\\."
    25 "ServerBack\\.TheEditorShowsItOffLineKeepsTheEditAndConnectsAgainWhenItAnswers/"
    25 "QuitDuringALaterOpening\\."
    23 "GlobalSettingsView\\.PageIsFilledFromTheSynthesizerOverJack"
    20 "GeneratorsOverJack\\."
    20 "KeyboardBack\\."
    20 "WindowsOnScreen\\.EveryWindowOpensInsideTheScreenWithItsTextsWhole"
    20 "ArrangementScreenshots\\.EveryViewAndBothLayoutsAtEachFarEdge"
    20 "MainWindowScreenshot\\.IsTakenOnA2560x1440Screen"
    19 "BankManagerOverJack\\.ABankIsReceivedAndAnEditedCopyTransmittedAtTheWritersPace"
    18 "PhantomBanksOverJack\\.APhantomBankIsDumpedIntoASynthesizerBankAtTheWritersPace"
    18 "WithoutASession\\.AProgramTheEditorStartedKeepsItsRuntimeFolderAfterTheEditorEnds"
    18 "UpdateOverJack\\.A300KBFileOf256ByteMessagesArrivesByteForByte"
    18 "QuitDuringTheStartUpSearch\\."
    18 "ExchangeCutByAQuit\\."
    17 "LastWordsOverAStoppedServer\\."
    17 "JackTestServer\\.AProcessHeldIn"
    17 "WritesInDoubtOverJack\\."
    16 "TwoUnitsOverJack\\."
    15 "SlotsToWriteAgainFile\\.TheLargestListTheEditorWritesIsReadBack")
set(long_names ${orvane_long_tests})
list(FILTER long_names EXCLUDE REGEX "^[0-9]+$")
string(JOIN "|" long_alternatives ${long_names})
set(long_tests)
foreach(test IN LISTS all_tests)
  if(test MATCHES "^([A-Za-z0-9_]+/)?(${long_alternatives})")
    list(APPEND long_tests "${test}")
  endif()
endforeach()
if(long_tests AND busy_tests)
  list(REMOVE_ITEM long_tests ${busy_tests})
endif()
# The first name a test matches gives its cost: above the other tests over JACK (500), below the
# busy ones (2000).
set(costed_tests)
set(unmatched)
list(LENGTH orvane_long_tests long_count)
math(EXPR last "${long_count} - 1")
foreach(at RANGE 0 ${last} 2)
  math(EXPR name_at "${at} + 1")
  list(GET orvane_long_tests ${at} seconds)
  list(GET orvane_long_tests ${name_at} name)
  set(matching)
  foreach(test IN LISTS long_tests)
    if(test MATCHES "^([A-Za-z0-9_]+/)?${name}")
      list(APPEND matching "${test}")
    endif()
  endforeach()
  if(NOT matching)
    list(APPEND unmatched "${name}")
  endif()
  if(matching AND costed_tests)
    list(REMOVE_ITEM matching ${costed_tests})
  endif()
  if(matching)
    math(EXPR cost "1000 + 5 * ${seconds}")
    set_tests_properties(${matching} PROPERTIES COST ${cost})
    list(APPEND costed_tests ${matching})
  endif()
endforeach()

# A name above that no test of the build has any more (renamed, or a parameterized test named
# without its parameter) leaves its tests without their place in the run, and says nothing:
# this test names them.
foreach(name IN LISTS orvane_busy_core_tests)
  list(FIND busy_found "${name}" at)
  if(at EQUAL -1)
    list(APPEND unmatched "${name}")
  endif()
endforeach()
string(JOIN ", " unmatched_text ${unmatched})
add_test(TestSchedule.EveryLongAndBusyTestNamedIsInTheBuild "${orvane_cmake}"
         "-DUNMATCHED=${unmatched_text}" -P "${orvane_tests_source}/TestScheduleNames.cmake")
