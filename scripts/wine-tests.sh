#!/usr/bin/env bash
# Builds the core and its tests for 64-bit Windows with mingw-w64 and runs every
# test program under Wine twice: under the Western ANSI code page (1252) and
# under the Japanese one (932), in a Wine prefix of its own that is thrown
# away afterwards. Installs nothing; scripts/setup.sh lists what it needs.
#
#   bash scripts/wine-tests.sh            # build folder build/win
#   SORVEL_WIN_BUILD=/path bash scripts/wine-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${SORVEL_WIN_BUILD:-$root/build/win}
gtest=$build-gtest
jobs=$(nproc)

for tool in x86_64-w64-mingw32-g++-posix wine wineboot wineserver localedef; do
  command -v "$tool" >/dev/null || { echo "wine-tests: $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done

# GoogleTest from Debian's sources, built once with the same toolchain.
if [ ! -f "$gtest/prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "== GoogleTest for Windows"
  cmake -S /usr/src/googletest -B "$gtest" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$gtest/prefix" \
    -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$gtest" >/dev/null
  cmake --install "$gtest" >/dev/null
fi

echo "== the core and its tests for Windows"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DSORVEL_BUILD_QT=OFF -DSORVEL_BUILD_BENCHMARKS=OFF \
  -DGTest_DIR="$gtest/prefix/lib/cmake/GTest" >/dev/null
cmake --build "$build"

work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: the tests need neither, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck disable=SC2317 # run by the trap below
cleanup() {
  exec 9>&- 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Wine takes its code page, and the encoding of Unix file names, from the
# locale; the Japanese one is compiled here, into the temporary folder.
mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" >/dev/null 2>&1 || {
  echo "wine-tests: cannot compile the ja_JP.UTF-8 locale (package locales)" >&2
  exit 1
}

echo "== a Wine prefix in $work"
LC_ALL=C.UTF-8 timeout 600 wineboot -i >"$work/prefix.log" 2>&1 || {
  echo "wine-tests: wineboot could not make the prefix; what it reported:" >&2
  tail -40 "$work/prefix.log" >&2
  exit 1
}
wineserver -w

# Every start of the Wine server boots Wine again, and the programs started
# meanwhile wait for that boot for up to two minutes. On a fresh machine the
# boot behind the first parallel run once took longer than that and every test
# timed out. So one session serves both runs: a command prompt reading from a
# pipe we hold keeps the server and its boot alive, and one program waits for
# the boot before the parallel runs start.
mkfifo "$work/hold"
LC_ALL=C.UTF-8 WINEDEBUG=err+all wine cmd.exe <"$work/hold" >"$work/hold.log" 2>&1 &
exec 9>"$work/hold"
started=$SECONDS
if ! LC_ALL=C.UTF-8 WINEDEBUG=err+all timeout 300 wine cmd.exe /c exit >"$work/boot.log" 2>&1 \
  || [ $((SECONDS - started)) -ge 30 ]; then
  echo "wine-tests: Wine took $((SECONDS - started)) s to start; what it reported:" >&2
  grep -v -e '^it looks like wine32' -e '^multiarch' -e '^execute "dpkg' -e '^apt-get install' \
    "$work/hold.log" "$work/boot.log" | tail -40 >&2 || true
fi
echo "== Wine is up ($((SECONDS - started)) s)"

run() {
  local label=$1 acp=$2
  shift 2
  echo "== tests under Wine, code page $acp ($label)"
  env "$@" SORVEL_EXPECTED_ACP="$acp" \
    ctest --test-dir "$build" -j "$jobs" --timeout 300 --output-on-failure
}

status=0
run Western 1252 LC_ALL=C.UTF-8 || status=1
run Japanese 932 LOCPATH="$work/locale" LC_ALL=ja_JP.UTF-8 || status=1
exit $status
