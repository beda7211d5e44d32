# Sourced by with-xvfb.sh and with-weston.sh, which start a display server
# for a command and stop it afterwards.
#
# server_folder PREFIX: makes a private temporary folder, in $work, and sets
# the traps that on the way out stop the server whose process id is in
# $server (empty: none) and remove the folder.
# server_wait CHECK...: waits, for at most ten seconds, until CHECK succeeds
# while the server runs; fails when the server ends or time runs out.
# server_failed NAME LOG: reports that NAME did not start, with its log, and
# exits with status 1.
# server_run CMD...: runs CMD and exits with its status.

server_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  server=""
  trap server_cleanup EXIT
  trap 'exit 130' INT TERM
}

server_cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}

server_wait() {
  for _ in $(seq 1 200); do
    kill -0 "$server" 2>/dev/null || return 1
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

server_failed() {
  echo "$0: $1 did not start:" >&2
  cat "$2" >&2 2>/dev/null || true
  exit 1
}

server_run() {
  set +e
  "$@"
  local status=$?
  set -e
  exit "$status"
}
