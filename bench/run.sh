#!/usr/bin/env bash
# Builds the benchmarks and prints their figures: the status evaluation on
# sample chapters of 500, 2,000 and 5,000 members over 10 years, and the
# import of 10,000 members and 50,000 volunteer hours rows, and the paged
# reports (1,000, 10,000 and 50,000 rows to PDF), and every member report of
# one member of the 2,000-member chapter, bulk attendance and the people and
# participation screens on a chapter of 5,000 members over 15 years, and the
# carry-over of an older 2,000-member chapter.
#
#   bench/run.sh [BUILD_DIR]          (default: build)
#
# QF_BENCH_MEMBERS="500 2000" picks other sizes. The sample chapters are
# kept in $QF_BENCH_DIR (default /tmp/quillfern-bench), named after the
# sample generator's sources, so a second run skips building them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target quillfern status_bench import_bench report_bench \
  member_reports_bench misc_reports_bench attendance_bench people_bench participation_bench upgrade_bench \
  labels_bench >/dev/null
cache="${QF_BENCH_DIR:-${TMPDIR:-/tmp}/quillfern-bench}"
mkdir -p "$cache"
version="$(cat "$here"/src/demo/*.cpp "$here"/src/demo/*.h | sha1sum | cut -c1-10)"
for n in ${QF_BENCH_MEMBERS:-500 2000 5000}; do
  echo "== $n members, 10 years"
  "$build/bench/status_bench" --members "$n" --years 10 --runs 5 \
    --db "$cache/sample-$n-10-$version.db"
done
echo "== import: 10,000 members, then 50,000 volunteer hours rows"
"$build/bench/import_bench" --members 10000 --hours 50000 --runs 3 | grep -v '^Imported'
echo "== paged reports: member activity list to PDF"
"$build/bench/report_bench" --rows 1000,10000,50000 --runs 3 2>/dev/null
echo "== member reports: every report of one member, 2,000 members over 10 years"
sample="$cache/sample-2000-10-$version.db"
if [ ! -f "$sample" ]; then
  "$build/quillfern" --db "$sample" --today 2026-06-15 demo --members 2000 --years 10 >/dev/null
fi
"$build/bench/member_reports_bench" --db "$sample" --runs 5 2>/dev/null
echo "== bulk attendance: one activity for 500 of 5,000 members, 15 years"
sample="$cache/attendance-5000-15-$version.db"
if [ ! -f "$sample" ]; then
  "$build/quillfern" --db "$sample" --today 2026-12-12 demo --members 5000 --years 15 >/dev/null
fi
"$build/bench/attendance_bench" --db "$sample" --select 500 --runs 5 2>/dev/null
echo "== people screens: opening each on 5,000 members over 15 years"
people="$cache/sample-5000-15-$version.db"
if [ ! -f "$people" ]; then
  "$build/quillfern" --db "$people" --today 2026-06-15 demo --members 5000 --years 15 >/dev/null
fi
"$build/bench/people_bench" --db "$people" --runs 7 2>/dev/null
echo "== participation screens: open, then the next member, 5,000 members over 15 years"
sample="$cache/sample-5000-15-$version.db"
if [ ! -f "$sample" ]; then
  "$build/quillfern" --db "$sample" --today 2026-06-15 demo --members 5000 --years 15 >/dev/null
fi
"$build/bench/participation_bench" --db "$sample" --runs 7 2>/dev/null
echo "== dashboard (and the forecast within it): 5,000 members over 15 years"
"$build/bench/status_bench" --db "$people" --members 5000 --years 15 --runs 3 |
  grep -E '^(members|rows|forecast|dashboard)'
echo "== names and addresses: every member as labels, cards and a list to PDF, 5,000 members"
"$build/bench/labels_bench" --db "$people" --runs 5 2>/dev/null

echo "== state report and miscellaneous reports, 5,000 members over 15 years"
sample="$cache/sample-5000-15-$version.db"
if [ ! -f "$sample" ]; then
  "$build/quillfern" --db "$sample" --today 2026-06-15 demo --members 5000 --years 15 >/dev/null
fi
"$build/bench/misc_reports_bench" --db "$sample" --today 2026-06-15 --runs 5 2>/dev/null
echo "== carry-over of an older database: 2,000 members over 10 years"
"$build/bench/upgrade_bench" --members 2000 --years 10 --runs 3
