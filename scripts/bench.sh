#!/usr/bin/env bash
# Runs every benchmark and prints its figures (no pass/fail): start-up and
# memory against a bare WebKitGTK window, asset decoding, program size, the
# command bridge and authority, the supervisor's boot and stop times, the web
# interface's bundle and conversation write, chat streaming, the
# conversation export and import, the model palette and the dashboard's polls
# in Chromium.
# Needs a build from scripts/build.sh (or scripts/test.sh) first.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KAV_JOBS:-$(nproc)}
cmake --build build -j "$jobs" --target dispatch_benches kav_supervisor_bench >/dev/null

echo "== start-up, memory, asset decoding, program size"
bench/startup/run.sh build
echo "== the desktop window: first paint of the interface against a bare window"
scripts/with-display.sh node web/bench/desktop/start.mjs build
echo "== command authority"
build/bench/dispatch/authority_bench
echo "== command bridge round trip"
scripts/with-display.sh build/bench/dispatch/bridge_round_trip_bench
echo "== supervisor: healthy to ready, exit to gone"
build/bench/supervisor/kav_supervisor_bench
echo "== Windows core under Wine: program size, supervisor boot and stop"
if [[ -d build/windows ]]; then
  bench/windows/run.sh
else
  echo "no Windows build (scripts/build-windows.sh)"
fi
echo "== web: start-up scripts and conversation write"
(cd web && npm run --silent bench)
echo "== web: chat streaming into a long conversation"
(cd web && node bench/chat-stream/run.mjs)
echo "== web: export and import of 5 MB of conversations"
(cd web && node bench/conversation-transfer/run.mjs)
echo "== web: model palette opening and filtering"
(cd web && node bench/palette/run.mjs)
echo "== web: dashboard open 10 minutes with 5 s polls"
(cd web && node bench/dashboard-poll/run.mjs)
