#!/usr/bin/env bash
# Runs the reliability checks of the suite with many rounds each: the suite's run keeps their
# rounds few, since each of them runs alone on the machine and the run waits for every round.
# The reconnections of a stand-in synthesizer (ORVANE_TEST_RETURNS) and the lives of a JACK server
# killed at random moments of the editor's tries (ORVANE_TEST_LIVES), one after the other, as
# ctest runs them in the suite.
# Usage: run_reliability.sh BUILD_FOLDER [ROUNDS] [CORES]
# (BUILD_FOLDER, the test build, build/test by scripts/test; ROUNDS of each test, 100 by default;
# CORES, "0,1" say, to pin the run as a loaded CI machine has it; all the machine's by default).
set -euo pipefail
build="${1:?give the test build folder (build/test), which holds tests/jack-places.json}"
rounds="${2:-100}"
cores="${3:-}"
cd "$build"
export QT_QPA_PLATFORM=offscreen ORVANE_TEST_RETURNS="$rounds" ORVANE_TEST_LIVES="$rounds"
pin=()
if [[ -n "$cores" ]]; then
    pin=(taskset -c "$cores")
fi
"${pin[@]}" ctest --output-on-failure --resource-spec-file tests/jack-places.json \
    -R '^(Reconnects\.(OnBusyCores|ToAStandIn)|JackServerEnds\.AServerDyingAgainAndAgain)'
