#!/bin/sh
# Runs fuzz targets for a given time each, two at a time, with their seed
# corpora; what each run learns stays in build/fuzz/work/<target>/corpus, and
# findings (crash-*, leak-*, timeout-*, oom-*) land in build/fuzz/work/<target>/.
#   fuzz/run.sh SECONDS [TARGET...]     e.g. fuzz/run.sh 600 fuzz_entry_list
# Without targets it runs one per fuzz/fuzz_*.cpp. It fails when a target was
# not built, when a run ends with an error, and while any finding is in a
# target's folder; each finding is named (reproduce it with
# build/fuzz/bin/<target> <finding>, and delete it once the fault is mended).
set -eu
cd "$(dirname "$0")/.."
seconds="${1:?usage: fuzz/run.sh SECONDS [TARGET...]}"
shift
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
if [ $# -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do set -- "$@" "$(basename "$source" .cpp)"; done
fi

missing=""
for name in "$@"; do
  [ -x "build/fuzz/bin/$name" ] || missing="$missing $name"
done
if [ -n "$missing" ]; then
  echo "fuzz targets not built:$missing" >&2
  exit 1
fi

findings() {
  ls "build/fuzz/work/$1" | grep -E '^(crash|leak|timeout|oom)-' || true
}

run() {
  name="$1"
  work="build/fuzz/work/$name"
  mkdir -p "$work/corpus"
  corpus="fuzz/corpus/$name"
  # A unit that runs longer than -timeout seconds is a finding too.
  if (cd "$work" && "../../bin/$name" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
       -artifact_prefix=./ corpus $( [ -d "../../../../$corpus" ] && echo "../../../../$corpus" ) >log.txt 2>&1); then
    echo 0 >"$work/exit-code"
  else
    echo $? >"$work/exit-code"
  fi
  echo "$name: $(grep -E '^stat::number_of_executed_units' "$work/log.txt" | awk '{print $2}') executions," \
       "$(findings "$name" | grep -c . || true) findings"
}

targets="$*"
while [ $# -gt 0 ]; do
  run "$1" &
  if [ $# -gt 1 ]; then run "$2" & shift; fi
  shift
  wait
done

failed=0
for name in $targets; do
  work="build/fuzz/work/$name"
  for finding in $(findings "$name"); do
    echo "fuzz finding: $work/$finding (reproduce: build/fuzz/bin/$name $work/$finding)" >&2
    failed=1
  done
  code=$(cat "$work/exit-code")
  if [ "$code" != 0 ]; then
    echo "fuzz target $name ended with exit code $code; its output: $work/log.txt" >&2
    grep -E '^==[0-9]+==ERROR|^SUMMARY|^INFO: libFuzzer: |deadly signal|out-of-memory|timeout' "$work/log.txt" >&2 ||
      tail -n 20 "$work/log.txt" >&2
    failed=1
  fi
done
exit $failed
