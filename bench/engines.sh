#!/usr/bin/env bash
# Times the same work on a chapter file and on a PostgreSQL database: the
# copy of the 2,000-member sample onto the server, the status evaluation
# (every member written, then again with nothing to change), two member
# reports to HTML, a synchronization with a chapter file (about 5% of the
# participation rows differing) and the import of 2,000 members into a new
# chapter. Each
# figure is the wall time of the whole command (start-up included), the
# median of three runs ($QF_BENCH_RUNS of them). Then the standing the
# evaluation wrote on each engine (every member's status columns, the
# certification and milestone rows) is compared row for row: "agree: N rows"
# or the differing rows, and the script fails.
#
#   bench/engines.sh [BUILD_DIR]          (default: build)
#
# Without QF_TEST_PG the script runs itself beside a throw-away server
# (tools/pgtest.sh). The sample is kept in $QF_BENCH_DIR as bench/run.sh
# keeps it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
if [ -z "${QF_TEST_PG:-}" ]; then
  exec "$here/tools/pgtest.sh" "$0" "$build"
fi
[ -n "${QF_BENCH_NO_BUILD:-}" ] || cmake --build "$build" --target quillfern >/dev/null
bin="$build/quillfern"
cache="${QF_BENCH_DIR:-${TMPDIR:-/tmp}/quillfern-bench}"
mkdir -p "$cache"
version="$(cat "$here"/src/demo/*.cpp "$here"/src/demo/*.h | sha1sum | cut -c1-10)"
sample="$cache/sample-2000-10-$version.db"
if [ ! -f "$sample" ]; then
  "$bin" --db "$sample" --today 2026-06-15 demo --members 2000 --years 10 >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A server chapter's safety copies go into the data folder: this run's own.
export XDG_DATA_HOME="$work/data"
sync_tables="AdvancedTrainingParticipation BoardMeetingParticipation ClassParticipation
  FieldTripParticipation MonthlyMeetingParticipation VolunteerEventsParticipation"
# The other copy of a synchronization: the sample lacking a sixtieth of the
# rows, with a sixtieth of the hours and recommendations changed.
cp "$sample" "$work/other.db"
for t in $sync_tables; do sqlite3 "$work/other.db" "delete from $t where rowid % 60 = 1"; done
sqlite3 "$work/other.db" "update VolunteerEventsParticipation set EventHours = EventHours + 1
  where rowid % 60 = 3; update AdvancedTrainingParticipation set Recommend = 'Y'
  where rowid % 60 = 3 and Recommend is null"
server_base="${QF_TEST_PG%/*}"
newdb() { # a new, empty database on the server; prints its address
  local name="qfbench_$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')"
  psql -q "$QF_TEST_PG" -c "CREATE DATABASE $name" >/dev/null
  echo "$server_base/$name"
}
seconds() { # the wall time of a command, in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

awk 'BEGIN { print "MemberID,FirstName,LastName,City,DateJoined";
             for (i = 1; i <= 2000; i++) printf "%d,First%d,Last%d,Salem,3/1/2020\n", i, i, i }' \
  >"$work/members.csv"

printf '%-44s %10s %12s\n' "2,000 members over 10 years" "file" "PostgreSQL"
declare -A t last
for engine in file server; do
  copy=() eval1=() eval2=() summary=() activities=() sync=() import=()
  for run in $(seq "${QF_BENCH_RUNS:-3}"); do
    if [ "$engine" = file ]; then
      db="$work/chapter-$run.db"
      copy+=("$(seconds "$bin" copy "$sample" "$db")")
      fresh="$work/import-$run.db"
      "$bin" init "$fresh" >/dev/null
    else
      db="$(newdb)"
      copy+=("$(seconds "$bin" copy "$sample" "$db")")
      fresh="$(newdb)"
      "$bin" init "$fresh" >/dev/null
    fi
    eval1+=("$(seconds "$bin" --db "$db" --today 2026-06-15 evaluate)")
    eval2+=("$(seconds "$bin" --db "$db" --today 2026-06-15 evaluate)")
    summary+=("$(seconds "$bin" --db "$db" --today 2026-06-15 report summary --member 1000 \
      --format html --out "$work/summary.html")")
    activities+=("$(seconds "$bin" --db "$db" --today 2026-06-15 report all-activities --activities training,classes,trips,transfer,volunteer \
      --member 1000 --format html --out "$work/activities.html")")
    # This chapter lacks another sixtieth of the rows.
    for t in $sync_tables; do
      if [ "$engine" = file ]; then
        sqlite3 "$db" "delete from $t where rowid % 60 = 2"
      else
        psql -q "$db" -c "delete from $t where rowid % 60 = 2" >/dev/null
      fi
    done
    sync+=("$(seconds "$bin" --db "$db" --today 2026-06-15 sync "$work/other.db")")
    "$bin" --db "$db" sync "$work/other.db" | grep -q "Nothing to change" ||
      { echo "the sync left differences in $db" >&2; exit 1; }
    import+=("$(seconds "$bin" --db "$fresh" import Members "$work/members.csv")")
    last[$engine]="$db"
  done
  t[$engine,copy]=$(median "${copy[@]}")
  t[$engine,eval1]=$(median "${eval1[@]}")
  t[$engine,eval2]=$(median "${eval2[@]}")
  t[$engine,summary]=$(median "${summary[@]}")
  t[$engine,activities]=$(median "${activities[@]}")
  t[$engine,sync]=$(median "${sync[@]}")
  t[$engine,import]=$(median "${import[@]}")
done
for k in "copy:copy of the sample (quillfern copy)" "eval1:evaluation, every member written" \
         "eval2:evaluation again, nothing changed" "summary:member report: summary" \
         "activities:member report: all activities" "sync:sync with a file, 5% differing" \
         "import:import of 2,000 members"; do
  key="${k%%:*}"
  printf '%-44s %9.2fs %11.2fs\n' "${k#*:}" "${t[file,$key]}" "${t[server,$key]}"
done

# What the evaluation wrote, in one order on both engines (the heading of
# each table in small letters: the server names columns so).
standing() {
  local db="$1" q
  for q in "SELECT MemberID, LastActive, Active, Graduated, GraduationDate, Certified, \
MilestoneLevel, DateMilestoneReached FROM Members ORDER BY MemberID" \
           "SELECT MemberID, Year, CertificationDate FROM MemberCertifications \
ORDER BY MemberID, Year, CertificationDate" \
           "SELECT MemberID, MileStoneLevel, MilestoneDate FROM MemberMilestones \
ORDER BY MemberID, MilestoneDate, MileStoneLevel"; do
    "$bin" --db "$db" query "$q" >"$work/query.csv" || { echo "failed: query on $db" >&2; exit 1; }
    awk 'NR == 1 { print tolower($0); next } { print }' "$work/query.csv"
  done
}
standing "${last[file]}" >"$work/standing-file.csv"
standing "${last[server]}" >"$work/standing-server.csv"
rows=$(grep -cv '^memberid,' "$work/standing-file.csv" || true)
if cmp -s "$work/standing-file.csv" "$work/standing-server.csv"; then
  echo "evaluation on both engines: agree: $rows rows"
else
  echo "evaluation on both engines: the rows differ (< file, > PostgreSQL):"
  diff "$work/standing-file.csv" "$work/standing-server.csv" | head -n 40
  exit 1
fi
