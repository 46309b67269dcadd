#!/usr/bin/env bash
# Runs a command with a throw-away PostgreSQL server beside it: a new cluster
# in a temporary folder, listening on 127.0.0.1 only, stopped and removed
# when the command ends. The command finds the server in QF_TEST_PG
# (postgresql://postgres@127.0.0.1:PORT/postgres; tests make databases of
# their own in it). When the server cannot start, the run fails.
# Usage: tools/pgtest.sh COMMAND [ARGS...]
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

bin=""
for v in 17 16 15 14 13; do
  if [ -x "/usr/lib/postgresql/$v/bin/initdb" ]; then bin="/usr/lib/postgresql/$v/bin"; break; fi
done
if [ -z "$bin" ]; then
  echo "pgtest: PostgreSQL is not installed (apt-get install postgresql); the tests on a shared database cannot run." >&2
  exit 1
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  # The server refuses to run as root: the cluster belongs to postgres.
  as_owner=(runuser -u postgres --)
fi

dir="$(mktemp -d /tmp/qf-pgtest.XXXXXXXX)"
chmod 755 "$dir"
[ ${#as_owner[@]} -eq 0 ] || chown postgres "$dir"
data="$dir/data"
started=0
cleanup() {
  if [ "$started" -eq 1 ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

if ! "${as_owner[@]}" "$bin/initdb" -D "$data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
     >"$dir/initdb.log" 2>&1; then
  echo "pgtest: initdb failed:" >&2
  cat "$dir/initdb.log" >&2
  exit 1
fi

port=""
for try in 1 2 3 4 5; do
  p=$(( 20000 + (RANDOM % 20000) ))
  if "${as_owner[@]}" "$bin/pg_ctl" -D "$data" -l "$dir/server.log" \
       -o "-c listen_addresses=127.0.0.1 -p $p -k $dir -c fsync=off -c max_connections=60" \
       -w -t 60 start >/dev/null 2>&1; then
    port=$p
    started=1
    break
  fi
done
if [ -z "$port" ]; then
  echo "pgtest: the PostgreSQL server did not start:" >&2
  tail -n 20 "$dir/server.log" >&2 || true
  exit 1
fi

export QF_TEST_PG="postgresql://postgres@127.0.0.1:$port/postgres"
echo "pgtest: PostgreSQL on 127.0.0.1:$port for this run"
set +e
"$@"
rc=$?
set -e
exit $rc
