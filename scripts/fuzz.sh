#!/usr/bin/env bash
# Builds the settings file fuzz target with clang into build-fuzz/ (or
# $TESSARUND_FUZZ_BUILD_DIR) and runs it for a bounded time, 60 s unless
# TESSARUND_FUZZ_SECONDS says otherwise. Fails on any crash, hang, leak or
# sanitizer report; the failing input is kept in the build directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TESSARUND_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${TESSARUND_FUZZ_SECONDS:-60}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSARUND_FUZZ=ON -DTESSARUND_WERROR=ON -DBUILD_TESTING=OFF -DTESSARUND_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target settings_file_fuzzer

# The run adds what it finds to a scratch copy of the seed corpus.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root/tests/fuzz/corpus/"* "$corpus/"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build_dir/tests/fuzz/settings_file_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict="$root/tests/fuzz/settings.dict" -artifact_prefix="$build_dir/" -print_final_stats=1 "$corpus"
