#!/bin/sh
# Runs fuzz targets for a given time each, two at a time, with their seed
# corpora; what each run learns stays in build/fuzz/work/<target>/corpus, and
# findings (crash-*, timeout-*, ...) land in build/fuzz/work/<target>/.
#   fuzz/run.sh SECONDS [TARGET...]     e.g. fuzz/run.sh 600 fuzz_entry_list
set -eu
cd "$(dirname "$0")/.."
seconds="${1:?usage: fuzz/run.sh SECONDS [TARGET...]}"
shift
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
[ $# -gt 0 ] || set -- $(cd build/fuzz/bin && ls fuzz_*)

run() {
  name="$1"
  work="build/fuzz/work/$name"
  mkdir -p "$work/corpus"
  corpus="fuzz/corpus/$name"
  (cd "$work" && "../../bin/$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=./ \
     corpus $( [ -d "../../../../$corpus" ] && echo "../../../../$corpus" ) >log.txt 2>&1) || true
  echo "$name: $(grep -E '^stat::number_of_executed_units' "$work/log.txt" | awk '{print $2}') executions," \
       "$(ls "$work" | grep -c '^crash-\|^leak-\|^timeout-\|^oom-' || true) findings"
}

while [ $# -gt 0 ]; do
  run "$1" &
  if [ $# -gt 1 ]; then run "$2" & shift; fi
  shift
  wait
done
