#!/usr/bin/env bash
# The whole-database jobs at two chapter sizes: the sample chapter itself
# (demo), the evaluation, a synchronization with about 5% of the
# participation rows differing, an import of the same 50,000 volunteer hours
# rows in member order and shuffled, and the carry-over of an older chapter.
# Each job runs in its own process; for each it prints the wall time, the
# processor time, the rows per second and the peak memory, and at the end
# the cost per row at the larger size over the cost at the smaller.
#
#   bench/jobs.sh [BUILD_DIR]          (default: build)
#
# QF_BENCH_MEMBERS="2000 10000" picks the two sizes (10 years each). The
# sample chapters are made once and kept in $QF_BENCH_DIR/jobs (default
# /tmp/quillfern-bench/jobs), named after the generator's sources; the
# time of their making is kept beside them and printed again.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
q="$build/quillfern"
cache="${QF_BENCH_DIR:-${TMPDIR:-/tmp}/quillfern-bench}/jobs"
mkdir -p "$cache"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
version="$(cat "$here"/src/demo/*.cpp "$here"/src/demo/*.h | sha1sum | cut -c1-10)"
read -r -a sizes <<<"${QF_BENCH_MEMBERS:-2000 10000}"
today=2026-06-15
sync_tables="AdvancedTrainingParticipation BoardMeetingParticipation ClassParticipation
FieldTripParticipation MonthlyMeetingParticipation VolunteerEventsParticipation"

declare -A per_row

total_rows() { # every row of every table
  local sql="" t
  for t in $(sqlite3 "$1" "select name from sqlite_master where type='table' and name not like 'sqlite_%'"); do
    sql="$sql${sql:+ + }(select count(*) from \"$t\")"
  done
  sqlite3 "$1" "select $sql"
}

participation_rows() {
  local sql="" t
  for t in $sync_tables; do sql="$sql${sql:+ + }(select count(*) from $t)"; done
  sqlite3 "$1" "select $sql"
}

# report SIZE JOB ROWS WALL CPU KB
report() {
  local rate us
  rate=$(awk -v r="$3" -v w="$4" 'BEGIN { printf "%.0f", (w > 0 ? r / w : 0) }')
  us=$(awk -v r="$3" -v c="$5" 'BEGIN { printf "%.2f", (r > 0 ? c * 1e6 / r : 0) }')
  per_row["$2,$1"]="$us"
  printf "%-22s %9s rows %8.2f s  (cpu %7.2f s) %9s rows/s %6s MB  %7s us cpu/row\n" \
    "$2" "$3" "$4" "$5" "$rate" "$(($6 / 1024))" "$us"
}

# timed SIZE JOB ROWS COMMAND...
timed() {
  local size="$1" job="$2" rows="$3"
  shift 3
  if ! /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >"$work/out" 2>"$work/err"; then
    echo "$job failed:" && cat "$work/err" && return 1
  fi
  local wall user sys kb
  read -r wall user sys kb <"$work/time"
  report "$size" "$job" "$rows" "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$kb"
}

for n in "${sizes[@]}"; do
  echo "== $n members, 10 years (machine load: $(cut -d' ' -f1-3 /proc/loadavg))"
  sample="$cache/sample-$n-10-$version.db"
  if [ ! -f "$sample" ]; then
    rm -f "$work/new.db"
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" \
      "$q" --db "$work/new.db" --today "$today" demo --members "$n" --years 10 >/dev/null
    read -r wall user sys kb <"$work/time"
    echo "$(total_rows "$work/new.db") $wall $(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') $kb" \
      >"$sample.time"
    mv "$work/new.db" "$sample"
  fi
  read -r rows wall cpu kb <"$sample.time"
  report "$n" "demo (when made)" "$rows" "$wall" "$cpu" "$kb"

  cp "$sample" "$work/eval.db"
  timed "$n" "evaluate" "$(participation_rows "$sample")" \
    "$q" --db "$work/eval.db" --today "$today" evaluate

  # Synchronization: the other file lacks a sixtieth of the rows, has a
  # sixtieth that this one lacks and a sixtieth with other hours.
  cp "$sample" "$work/here.db"
  cp "$sample" "$work/other.db"
  for t in $sync_tables; do
    sqlite3 "$work/other.db" "delete from $t where rowid % 60 = 1"
    sqlite3 "$work/here.db" "delete from $t where rowid % 60 = 2"
  done
  sqlite3 "$work/other.db" "update VolunteerEventsParticipation set EventHours = EventHours + 1
    where rowid % 60 = 3; update AdvancedTrainingParticipation set Recommend = 'Y'
    where rowid % 60 = 3 and Recommend is null"
  timed "$n" "sync" "$(participation_rows "$work/here.db")" \
    "$q" --db "$work/here.db" --today "$today" sync "$work/other.db"
  diff=0
  for t in $sync_tables; do
    cols=$(sqlite3 "$work/here.db" "select group_concat(name, ', ') from pragma_table_info('$t')")
    d=$(sqlite3 "$work/here.db" "attach '$work/other.db' as o;
      select (select count(*) from (select $cols from main.$t except select $cols from o.$t))
           + (select count(*) from (select $cols from o.$t except select $cols from main.$t))")
    diff=$((diff + d))
  done
  echo "  sync result: $diff row(s) differ from the other file"

  # Import: the same 50,000 volunteer hours rows into the chapter without
  # its volunteer hours, in member order and shuffled.
  # The whole export first: cut short in a pipe, it would end with a broken
  # pipe, which stops this script.
  "$q" --db "$sample" export VolunteerEventsParticipation >"$work/all.csv"
  head -n 50001 "$work/all.csv" >"$work/ordered.csv"
  { head -n 1 "$work/ordered.csv"
    tail -n +2 "$work/ordered.csv" | shuf --random-source=<(yes); } >"$work/shuffled.csv"
  lines=$(($(wc -l <"$work/ordered.csv") - 1))
  for kind in ordered shuffled; do
    cp "$sample" "$work/import.db"
    sqlite3 "$work/import.db" "delete from VolunteerEventsParticipation"
    timed "$n" "import ($kind)" "$lines" \
      "$q" --db "$work/import.db" --today "$today" import VolunteerEventsParticipation \
      "$work/$kind.csv"
  done

  if [ -x "$build/bench/upgrade_bench" ]; then
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" \
      "$build/bench/upgrade_bench" --members "$n" --years 10 --runs 1 >"$work/out" 2>&1
    read -r _ _ _ kb <"$work/time"
    line=$(grep -m1 '^best' "$work/out" || true)
    rows=$(sed -n 's/.* \([0-9]*\) rows.*/\1/p' <<<"$(grep -m1 'rows' "$work/out")")
    secs=$(awk '/^best/ { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9.]+$/) { print $i; exit } }' "$work/out")
    # The carry-over's own processor time, where the benchmark prints it.
    cpu=$(awk '/^processor/ { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9.]+$/) { print $i; exit } }' "$work/out")
    if [ -n "$rows" ] && [ -n "$secs" ]; then
      report "$n" "upgrade" "$rows" "$secs" "${cpu:-$secs}" "$kb"
    else
      echo "upgrade: $line"
    fi
  fi
done

if [ "${#sizes[@]}" -ge 2 ]; then
  a="${sizes[0]}" b="${sizes[1]}"
  echo "== processor time per row at $b members over the same at $a"
  for job in "demo (when made)" evaluate sync "import (ordered)" "import (shuffled)" upgrade; do
    x="${per_row["$job,$a"]:-}" y="${per_row["$job,$b"]:-}"
    [ -n "$x" ] && [ -n "$y" ] &&
      printf "%-22s %s\n" "$job" "$(awk -v x="$x" -v y="$y" 'BEGIN { printf "%.2f", (x > 0 ? y / x : 0) }')"
  done
fi
