#!/usr/bin/env bash
# Runs file_stress as the reliability run does: the reader, its writer processes and two busy
# processes all pinned to the same two cores, so that the reader and the writer are taken off
# their cores at any moment. The writers pause at most 0.4 ms between rewrites; with QUIET=1 every
# third pause is up to 100 ms, so that reads find the file holding still now and then.
# Usage: run_file_stress.sh BUILD_BIN_FOLDER [ROUNDS] [CORES] [PROGRAM]
# (ROUNDS per file and way, 600 by default: 3,600 loads; CORES "0,1" by default; PROGRAM, a copy
# of file_stress in that folder, built from other code to compare with, file_stress by default).
# The files live in a new folder under TMPDIR (/tmp by default): TMPDIR=/dev/shm puts them in a
# file system kept in memory.
set -euo pipefail
bin="${1:?give the bin folder of the build, which holds file_stress and resources}"
rounds="${2:-600}"
cores="${3:-0,1}"
program="${4:-file_stress}"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cd "$bin"
taskset -c "$cores" "./$program" "$folder" "$rounds" 2 "$([[ "${QUIET:-0}" == 1 ]] && echo quiet || echo steady)"
