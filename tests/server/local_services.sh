#!/usr/bin/env bash
# A throw-away PostgreSQL and Redis for the duel server's tests, in a folder of their own on loopback ports.
#   local_services.sh start DIR PG_PORT REDIS_PORT [PID]   prints "postgres=<conninfo>" and "redis=127.0.0.1:<port>";
#                                                          with PID, stops them by itself once that process is gone
#   local_services.sh stop DIR                             stops what start left running in DIR
# Exits 3 with the reason on standard output when a package is missing or a service cannot start.
# PostgreSQL refuses to run as root: as root the cluster belongs to the "postgres" user (or "nobody").
set -uo pipefail
command=${1:-}
dir=${2:-}
[ -n "$command" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR [PG_PORT REDIS_PORT]"; exit 2; }

skip() { echo "skip: $*"; exit 3; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$owner" -- "$@"; else "$@"; fi
}

owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  owner=nobody
  id postgres >/dev/null 2>&1 && owner=postgres
fi

pgbin=$(pg_config --bindir 2>/dev/null || true)
[ -x "$pgbin/initdb" ] || pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

case "$command" in
  start)
    pg_port=${3:?PG_PORT}
    redis_port=${4:?REDIS_PORT}
    [ -x "$pgbin/initdb" ] && [ -x "$pgbin/pg_ctl" ] || skip "PostgreSQL is not installed (package postgresql)"
    command -v redis-server >/dev/null || skip "Redis is not installed (package redis-server)"
    mkdir -p "$dir/pg" "$dir/redis"
    chmod 755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir/pg"
    # A test cluster on loopback only, trusting its one local user; it lives as long as the test.
    as_owner "$pgbin/initdb" -D "$dir/pg/data" -U duel --auth=trust -E UTF8 >"$dir/initdb.log" 2>&1 \
      || skip "initdb failed: $(tail -n 3 "$dir/initdb.log" | tr '\n' ' ')"
    as_owner "$pgbin/pg_ctl" -D "$dir/pg/data" -l "$dir/pg/log" -w -t 30 \
      -o "-p $pg_port -k $dir/pg -c listen_addresses=127.0.0.1 -c fsync=off" start >"$dir/pg_ctl.log" 2>&1 \
      || skip "PostgreSQL did not start: $(tail -n 3 "$dir/pg/log" 2>/dev/null | tr '\n' ' ')"
    redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no --daemonize yes \
      --dir "$dir/redis" --pidfile "$dir/redis/redis.pid" --logfile "$dir/redis/log" >/dev/null 2>&1 \
      || skip "Redis did not start"
    for _ in $(seq 100); do
      redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
      sleep 0.05
    done
    redis-cli -p "$redis_port" ping >/dev/null 2>&1 || skip "Redis does not answer on port $redis_port"
    watched=${5:-}
    if [ -n "$watched" ]; then
      # Also after a crashed or killed test, nothing is left running.
      setsid bash -c "while kill -0 $watched 2>/dev/null && [ -d '$dir' ]; do sleep 1; done; '$0' stop '$dir'" \
        </dev/null >/dev/null 2>&1 &
    fi
    echo "postgres=host=127.0.0.1 port=$pg_port user=duel dbname=postgres"
    echo "redis=127.0.0.1:$redis_port"
    ;;
  stop)
    if [ -f "$dir/pg/data/postmaster.pid" ]; then
      as_owner "$pgbin/pg_ctl" -D "$dir/pg/data" -m immediate -w stop >/dev/null 2>&1
    fi
    if [ -f "$dir/redis/redis.pid" ]; then
      kill "$(cat "$dir/redis/redis.pid")" 2>/dev/null
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop DIR [PG_PORT REDIS_PORT]"; exit 2
    ;;
esac
