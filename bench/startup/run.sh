#!/usr/bin/env bash
# Prints the shell's figures side by side: exec -> first paint and resident
# memory for the program and for a bare GTK + WebKitGTK baseline, Brotli
# decode throughput and the time to serve the largest asset, and the stripped
# program's size with and without the asset table.
#   bench/startup/run.sh [build folder]      (default: build/)
# Needs a display; without one it runs itself under Xvfb. The program must
# not be running already for this user (its single-instance slot).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${KAV_BENCH_RUNS:-5}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build"
fi

cmake --build "$build" -j "${KAV_JOBS:-4}" --target kavelund-desktop kavelund-desktop-without-assets \
  kavelund-desktop-small-page webview_baseline first_paint_probe asset_decode_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Stripped copies, run from a folder with no server files beside them, with
# their own home, so the local server is not started and no user data is used.
cp "$build/kavelund-desktop" "$work/kavelund-desktop"
cp "$build/src/kavelund-desktop-without-assets" "$work/without-assets"
cp "$build/bench/startup/kavelund-desktop-small-page" "$work/small-page"
strip "$work/kavelund-desktop" "$work/without-assets" "$work/small-page"
mkdir -p "$work/home/run" && chmod 700 "$work/home/run"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" \
  XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home/run"

probe="$build/bench/startup/first_paint_probe"
measure() { "$probe" "$1" 2000 "$2" | sed 's/first_paint_ms=//; s/rss_kib=//; s/window_ms=.*//'; }
ours_paint=() ours_rss=() small_paint=() small_rss=() base_paint=() base_rss=()
# Interleaved, so a busy moment of the machine hits all three alike.
for ((i = 0; i < runs; i++)); do
  read -r p r < <(measure "ORVIK AI Rodozererazu" "$work/kavelund-desktop")
  ours_paint+=("$p") ours_rss+=("$r")
  read -r p r < <(measure "ORVIK AI Rodozererazu" "$work/small-page")
  small_paint+=("$p") small_rss+=("$r")
  read -r p r < <(measure "webview baseline" "$build/bench/startup/webview_baseline")
  base_paint+=("$p") base_rss+=("$r")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

op=$(median "${ours_paint[@]}") sp=$(median "${small_paint[@]}") bp=$(median "${base_paint[@]}")
orss=$(median "${ours_rss[@]}") srss=$(median "${small_rss[@]}") brss=$(median "${base_rss[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
size_with=$(stat -c %s "$work/kavelund-desktop") size_without=$(stat -c %s "$work/without-assets")

echo "== start-up (median of $runs runs; exec -> first painted content; load $(cut -d' ' -f1 /proc/loadavg)) =="
printf '  %-34s %10s %12s\n' "" "first paint" "memory"
printf '  %-34s %7s ms %8s KiB\n' "bare GTK + WebKitGTK, small page" "$bp" "$brss"
printf '  %-34s %7s ms %8s KiB   ratio %s / %s (goals <= 1.15 / <= 1.20)\n' "the program, same small page" \
  "$sp" "$srss" "$(ratio "$sp" "$bp")" "$(ratio "$srss" "$brss")"
printf '  %-34s %7s ms %8s KiB   ratio %s / %s\n' "the program, its real interface" \
  "$op" "$orss" "$(ratio "$op" "$bp")" "$(ratio "$orss" "$brss")"
echo "  (memory: the program and its web view processes, 2 s after first paint)"
echo "== embedded assets =="
"$build/bench/assets/asset_decode_bench" | sed 's/^/  /'
echo "  goals: decode >= 150 MB/s, serve largest <= 10 ms"
echo "== stripped program size =="
printf '  with assets    %12d bytes\n  without assets %12d bytes\n  asset table    %12d bytes\n' \
  "$size_with" "$size_without" $((size_with - size_without))
