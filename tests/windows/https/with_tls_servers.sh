#!/usr/bin/env bash
# Runs a command beside the host's HTTPS test servers (one per test
# certificate) and hands it their ports in KAV_TLS_PORTS, in the order
# self-signed, other name, localhost. The servers end with the command.
# Usage: with_tls_servers.sh SERVERS CERTIFICATE_DIR COMMAND...
set -uo pipefail
servers=$1 dir=$2
shift 2
coproc TLS { exec "$servers" "$dir/server.key" "$dir/self-signed.pem" "$dir/other-name.pem" "$dir/localhost.pem"; }
servers_pid=$TLS_PID from_servers=${TLS[0]} to_servers=${TLS[1]}
if ! read -r -t 60 -u "$from_servers" ports; then
  echo "the TLS test servers did not start" >&2
  exit 1
fi
# The command (and a Wine server it may leave behind) gets none of the pipes:
# they are closed in a subshell, so the servers keep their input until the end.
(
  exec {from_servers}<&- {to_servers}>&-
  KAV_TLS_PORTS=$ports exec "$@"
)
status=$?
kill "$servers_pid" 2>/dev/null
wait "$servers_pid" 2>/dev/null
exit $status
