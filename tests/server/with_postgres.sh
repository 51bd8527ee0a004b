#!/usr/bin/env bash
# Runs a command against a PostgreSQL of its own: a throw-away cluster in a temporary folder,
# reachable only through a unix socket there, stopped and removed afterwards. The command gets
# its address in COUNTERSTEER_TEST_PG (and COUNTERSTEER_BENCH_PG). As root the cluster runs as the
# "postgres" user (or "nobody"), since PostgreSQL refuses to run as root.
# Exits 77 (a skip for ctest) with a clear line where PostgreSQL cannot start.
set -uo pipefail

skip() {
  echo "with_postgres: SKIPPED: PostgreSQL cannot start here: $*" >&2
  exit 77
}

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bindir="$d"; break; fi
done
[ -n "$bindir" ] || skip "no initdb/pg_ctl (scripts/install-deps installs postgresql)"

as=()
owner="$(id -un)"
if [ "$(id -u)" -eq 0 ]; then
  for u in postgres nobody; do
    if id "$u" >/dev/null 2>&1; then owner="$u"; break; fi
  done
  [ "$owner" != root ] || skip "running as root and no postgres or nobody user"
  if command -v runuser >/dev/null; then as=(runuser -u "$owner" --); else as=(su -s /bin/sh "$owner" -c); fi
fi

dir="$(mktemp -d /tmp/cs-pg.XXXXXX)" || skip "no temporary folder"
chmod 755 "$dir"
mkdir -p "$dir/data" "$dir/sock"
[ "$owner" = "$(id -un)" ] || chown -R "$owner" "$dir"

cleanup() {
  "${as[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$dir"
}
trap cleanup EXIT

run_as() {
  if [ "${as[0]:-}" = su ]; then "${as[@]}" "$(printf '%q ' "$@")"; else "${as[@]}" "$@"; fi
}

run_as "$bindir/initdb" -D "$dir/data" -U cs --auth=trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 \
  || skip "initdb failed: $(tail -n 3 "$dir/initdb.log" | tr '\n' ' ')"
run_as "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
  -o "-c listen_addresses='' -k $dir/sock -p 5432 -c fsync=off -c max_connections=200" start >/dev/null 2>&1 \
  || skip "the server did not start: $(tail -n 3 "$dir/server.log" 2>/dev/null | tr '\n' ' ')"

export COUNTERSTEER_TEST_PG="postgresql:///postgres?host=$dir/sock&port=5432&user=cs"
export COUNTERSTEER_BENCH_PG="$COUNTERSTEER_TEST_PG"
echo "with_postgres: PostgreSQL from $bindir on $dir/sock" >&2
"$@"
