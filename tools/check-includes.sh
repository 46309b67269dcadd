#!/usr/bin/env bash
# Fails when an include of src/ points up the program's layers, and names it.
# Each folder may include its own files and those of the folders below it:
#
#   composition   src/*.cpp (main, the window's start, the screen catalogue,
#                 the picture maker): anything
#   window        shell/  -> toolkit/, core
#                 screens/GROUP/ -> its own group, toolkit/, core
#                 toolkit/ -> core
#   command line  cli/ -> core
#   core          demo/, upgrade/, upkeep/ -> reports/, status/, rules/, store/
#                 reports/ -> status/, rules/, store/
#                 status/ -> rules/, store/
#                 rules/ -> store/
#                 store/ -> nothing above it
set -euo pipefail
cd "$(dirname "$0")/../src"

core="store rules status reports"
allowed() { # folder of the including file -> folders it may include
  case "$1" in
    store) echo "store" ;;
    rules) echo "store rules" ;;
    status) echo "store rules status" ;;
    reports) echo "$core" ;;
    upkeep | upgrade | demo) echo "$core $1" ;;
    cli) echo "$core upkeep upgrade demo cli" ;;
    toolkit) echo "$core upkeep upgrade demo toolkit" ;;
    shell) echo "$core upkeep upgrade demo toolkit shell" ;;
    screens/*) echo "$core upkeep upgrade demo toolkit $1" ;;
    *) return 1 ;;
  esac
}

bad=0
while IFS= read -r file; do
  dir="${file%/*}"
  [ "$dir" = "$file" ] && continue # the composition, at the top
  folder="${dir%%/*}"
  if [ "$folder" = screens ]; then
    group="${dir#screens/}"
    folder="screens/${group%%/*}"
  elif [ "$folder" = toolkit ]; then
    folder=toolkit
  fi
  if ! ok="$(allowed "$folder")"; then
    echo "$file: folder $folder has no place in the layers (add it to tools/check-includes.sh)"
    bad=1
    continue
  fi
  while IFS= read -r inc; do
    target="${inc%/*}"
    [ "$target" = "$inc" ] && { echo "$file: includes \"$inc\", which is above every folder"; bad=1; continue; }
    tfolder="${target%%/*}"
    if [ "$tfolder" = screens ]; then
      tgroup="${target#screens/}"
      tfolder="screens/${tgroup%%/*}"
    fi
    case " $ok " in
      *" $tfolder "*) ;;
      *) echo "$file: includes \"$inc\", which points up or across ($folder may include: $ok)"; bad=1 ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sed 's#^\./##' | sort)

if [ "$bad" -ne 0 ]; then
  echo "Includes must point down the layers (doc/architecture.md)."
  exit 1
fi
echo "every include points down"
