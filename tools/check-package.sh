#!/usr/bin/env bash
# Makes the Debian package from the build folder given and checks it as a
# desktop and a distribution would: the desktop entry, the AppStream data,
# lintian, then the unpacked program run headless.
# Usage: tools/check-package.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

cd "$build"
cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/out/quillfern_*.deb | head -1)"
[ -f "$deb" ] || fail "no package was made"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
grep -q "libqt6core6" <<<"$depends" || fail "the library dependencies were not found"
grep -q "libqt6sql6-sqlite" <<<"$depends" || fail "the SQLite driver is not a dependency"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/quillfern \
         usr/share/applications/org.quillfern.Records.desktop \
         usr/share/metainfo/org.quillfern.Records.metainfo.xml \
         usr/share/mime/packages/org.quillfern.Records.xml \
         usr/share/icons/hicolor/48x48/apps/org.quillfern.Records.png \
         usr/share/icons/hicolor/256x256/apps/org.quillfern.Records.png \
         usr/share/man/man1/quillfern.1.gz \
         usr/share/doc/quillfern/copyright \
         usr/share/doc/quillfern/changelog.gz \
         usr/share/quillfern/help/help.htm; do
  [ -e "$root/$f" ] || fail "$f is missing from the package"
done

desktop-file-validate "$root/usr/share/applications/org.quillfern.Records.desktop" \
  || fail "desktop-file-validate found errors"
appstreamcli validate --no-net --pedantic --explain "$root/usr/share/metainfo/org.quillfern.Records.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || appstreamcli validate --no-net "$root/usr/share/metainfo/org.quillfern.Records.metainfo.xml" \
  || { cat "$work/appstream.log"; fail "appstreamcli found errors"; }

lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q "^E:" "$work/lintian.log"; then fail "lintian reports errors"; fi

# The unpacked program, run headless with its own settings and data folders.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
mkdir -p "$HOME"
bin="$root/usr/bin/quillfern"
# (The output is taken whole first: grep -q would close the pipe early.)
version="$("$bin" --version)"
grep -q "^quillfern " <<<"$version" || fail "--version printed: $version"
help="$("$bin" --help)"
grep -q "Usage: quillfern" <<<"$help" || fail "--help printed: $help"
man="$(zcat "$root/usr/share/man/man1/quillfern.1.gz")"
grep -q "evaluate" <<<"$man" || fail "the manual page lacks the commands"
"$bin" --db "$work/sample.db" --today 2026-06-15 demo --members 20 --years 2 >/dev/null \
  || fail "the unpacked program could not make a sample chapter"
id="$(sqlite3 "$work/sample.db" "PRAGMA application_id")"
[ "$id" = "1363563086" ] || fail "the chapter file carries application id $id"
"$bin" --db "$work/sample.db" --today 2026-06-15 report member-hours --format pdf --out "$work/hours.pdf" \
  >/dev/null || fail "the unpacked program could not make a report"
text="$(pdftotext "$work/hours.pdf" -)"
grep -q "Hours" <<<"$text" || fail "the report has no text"
echo "check-package: the package is sound ($deb)"
