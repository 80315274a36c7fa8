#!/usr/bin/env bash
# Builds everything and runs every test suite: the native suites (CTest:
# unit, GUI under Xvfb, fuzz, stand-in server), the Windows core's suites
# (cross-built with mingw-w64, run under Wine) and the web interface's
# suites (Vitest unit tests, browser tests in Chromium against the stand-in).
# Ends with one line "N passed, N failed, N skipped" over all suites.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1
scripts/build.sh || { echo "0 passed, 1 failed, 0 skipped"; exit 1; }

reports=build/test-reports
rm -rf "$reports" && mkdir -p "$reports"
status=0

echo "== native and stand-in suites (ctest)"
# Tests that open windows need a display.
scripts/with-display.sh ctest --test-dir build -j "${KAV_TEST_JOBS:-4}" --output-on-failure \
  --label-exclude stress --output-junit "$PWD/$reports/ctest.xml" || status=1

echo "== Windows core suites (mingw-w64 build, ctest under Wine)"
if scripts/build-windows.sh; then
  ctest --test-dir build/windows -j "${KAV_TEST_JOBS:-4}" --output-on-failure \
    --output-junit "$PWD/$reports/ctest-windows.xml" || status=1
  # Wine's server and its device hosts outlive the last test program: stop them.
  wineserver=$(sed -n 's/^KAV_WINESERVER:FILEPATH=//p' build/windows/CMakeCache.txt)
  [[ -n $wineserver ]] && WINEPREFIX="$PWD/build/windows/wineprefix" "$wineserver" -k 2>/dev/null
else
  echo "the Windows build failed"
  status=1
fi

echo "== web unit suites (vitest)"
(cd web && npx vitest run --reporter=default --reporter=json \
  --outputFile="../$reports/vitest-unit.json") || status=1

echo "== web browser suites (vitest + chromium)"
(cd web && KAV_STANDIN_JAR="$PWD/../build/resources/sidecar/backend.jar" \
  KAV_STANDIN_JAVA="$PWD/../build/resources/sidecar/jre/bin/java" \
  npx vitest run --config vitest.e2e.config.ts --reporter=default --reporter=json \
  --outputFile="../$reports/vitest-e2e.json") || status=1

node scripts/summarize-tests.mjs "$reports" || status=1
exit $status
