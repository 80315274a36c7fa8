#!/usr/bin/env bash
# Whole-program quit stress (not on the CI path: each cycle starts a JVM).
# Starts the program with the stand-in server from <build folder>, waits until
# the desktop log says the boot turned ready, asks the program to quit
# (SIGTERM, handled like Quit), and checks that it ends with exit code 0 and
# that no server process outlives it. Repeats for [cycles] (default 20).
#
# As root it runs inside its own network namespace, so the program's fixed
# port 8000 is free there whatever else runs on the machine.
set -euo pipefail

build=$(realpath "${1:?usage: quit_stress.sh <build folder> [cycles]}")
cycles=${2:-20}
program=$build/kavelund-desktop
[[ -x $program ]] || { echo "no program at $program"; exit 2; }
[[ -e $build/resources/sidecar/backend.jar ]] || { echo "no stand-in in $build/resources/sidecar"; exit 2; }

if [[ -z ${KAV_QUIT_STRESS_NETNS:-} && $(id -u) == 0 ]]; then
  exec unshare --net env KAV_QUIT_STRESS_NETNS=1 bash -c 'ip link set lo up && exec bash "$@"' bash "$0" "$@"
fi

if (exec 3<>/dev/tcp/127.0.0.1/8000) 2>/dev/null; then
  echo "port 8000 is busy: a server there would be adopted, not started"; exit 2
fi

work=$(mktemp -d)
# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

failures=0
for ((cycle = 1; cycle <= cycles; cycle++)); do
  run=$work/run$cycle
  mkdir -p "$run/home"
  log=$run/local/Kavelund/logs/desktop-backend.log
  started=$(date +%s%N)
  LOCALAPPDATA=$run/local HOME=$run/home STANDIN_PID_FILE=$run/server.pid \
    "$program" >"$run/out.log" 2>&1 &
  app=$!
  for ((i = 0; i < 600; i++)); do
    grep -q "Backend boot marked READY" "$log" 2>/dev/null && break
    sleep 0.1
  done
  if ! grep -q "Backend boot marked READY" "$log" 2>/dev/null; then
    echo "cycle $cycle: the boot did not turn ready"; failures=$((failures + 1)); kill -9 $app; continue
  fi
  server=$(cat "$run/server.pid")
  ready=$(date +%s%N)
  kill -TERM $app
  code=0
  wait $app || code=$?
  ended=$(date +%s%N)
  if [[ $code != 0 ]]; then
    echo "cycle $cycle: exit code $code"; failures=$((failures + 1))
  fi
  if kill -0 "$server" 2>/dev/null && [[ $(awk '{print $3}' "/proc/$server/stat" 2>/dev/null) != Z ]]; then
    echo "cycle $cycle: server $server outlived the program"; failures=$((failures + 1)); kill -9 "$server"
  fi
  printf 'cycle %d: ready after %d ms, quit took %d ms\n' "$cycle" \
    $(((ready - started) / 1000000)) $(((ended - ready) / 1000000))
done
echo "$((cycles - failures)) passed, $failures failed"
[[ $failures == 0 ]]
