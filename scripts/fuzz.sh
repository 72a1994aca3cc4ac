#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (or
# $TESSARUND_FUZZ_BUILD_DIR) and runs each for a bounded time: the settings
# file reader, the label template reader with the catalogue loader (a folder
# with a FIFO in it, chains of equivs, deep nesting), the RDM order file
# reader (endless lines, FIFOs) and the rig file reader and writer for 45 s
# each unless TESSARUND_FUZZ_SECONDS says otherwise; the DIP switch profiles
# file reader for 20 s unless TESSARUND_PROFILE_FUZZ_SECONDS says otherwise
# (its grammar is small; its seeds hold sections that clash by name and type,
# keys given twice and profiles of many modes); the three patch readers (QLC+,
# Vectorworks, MVR; a workspace and a scene read are also saved back unchanged)
# and the fixture definition reader for 20 s each unless
# TESSARUND_PATCH_FUZZ_SECONDS says otherwise. Fails on any
# crash, hang, leak or sanitizer report; the failing input is kept in the
# build directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TESSARUND_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${TESSARUND_FUZZ_SECONDS:-45}
patch_seconds=${TESSARUND_PATCH_FUZZ_SECONDS:-20}
profile_seconds=${TESSARUND_PROFILE_FUZZ_SECONDS:-20}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSARUND_FUZZ=ON -DTESSARUND_WERROR=ON -DBUILD_TESTING=OFF -DTESSARUND_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target settings_file_fuzzer profile_file_fuzzer stock_template_fuzzer \
  order_file_fuzzer qlc_workspace_fuzzer vectorworks_xml_fuzzer mvr_scene_fuzzer rig_file_fuzzer qxf_file_fuzzer

# Each run adds what it finds to a scratch copy of its seed corpus.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TMPDIR="$scratch"  # the folders the targets make go with the scratch

# fuzz <target> <seed corpus> <dictionary> [seconds]
fuzz() {
  local corpus="$scratch/$1"
  mkdir "$corpus"
  cp "$2"/* "$corpus/"
  echo "=== $1 ==="
  "$build_dir/tests/fuzz/$1" -max_total_time="${4:-$seconds}" -timeout=10 -rss_limit_mb=2048 \
    -dict="$3" -artifact_prefix="$build_dir/$1-" -print_final_stats=1 "$corpus"
}

fuzz settings_file_fuzzer "$root/tests/fuzz/corpus" "$root/tests/fuzz/settings.dict"
fuzz profile_file_fuzzer "$root/tests/fuzz/profile_corpus" "$root/tests/fuzz/profiles.dict" "$profile_seconds"
fuzz stock_template_fuzzer "$root/tests/fuzz/stock_corpus" "$root/tests/fuzz/stock_template.dict"
fuzz order_file_fuzzer "$root/tests/fuzz/order_corpus" "$root/tests/fuzz/order_file.dict"
fuzz qlc_workspace_fuzzer "$root/tests/fuzz/qlc_corpus" "$root/tests/fuzz/qlc_workspace.dict" "$patch_seconds"
fuzz vectorworks_xml_fuzzer "$root/tests/fuzz/vectorworks_corpus" "$root/tests/fuzz/vectorworks_xml.dict" "$patch_seconds"
fuzz mvr_scene_fuzzer "$root/tests/fuzz/mvr_corpus" "$root/tests/fuzz/mvr_scene.dict" "$patch_seconds"
fuzz rig_file_fuzzer "$root/tests/fuzz/rig_corpus" "$root/tests/fuzz/rig_file.dict"
fuzz qxf_file_fuzzer "$root/tests/fuzz/qxf_corpus" "$root/tests/fuzz/qxf_file.dict" "$patch_seconds"
