#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Feeds arbitrary bytes to the readers of what someone else may have written: the sealed texts and password record
# (fuzz_vault), an imported file (fuzz_import), the draft's row (fuzz_draft) and the personal dictionary's row
# (fuzz_personal_words), a file of the sync folder, read from disk too (fuzz_sync_file), and each reader of another
# diary program's export (fuzz_jrnl, fuzz_dayone, fuzz_minidiary, fuzz_journey, fuzz_rednotebook, fuzz_diaro,
# fuzz_dayfiles) with the file recognised as the import screen does (fuzz_foreign_file). Each runs $1 seconds
# (default 60) from a seed corpus of real exports, the readers' test fixtures and Turkish texts; the
# corpus grows in build-fuzz/corpus between runs. Then the inputs are run once more in a build that measures
# coverage, and the lines reached in each reader's source are reported, the sync folder's reader on its own.
#   tools/fuzz.sh [seconds] [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_vault fuzz_import fuzz_draft fuzz_personal_words fuzz_sync_file
    fuzz_jrnl fuzz_dayone fuzz_minidiary fuzz_journey fuzz_rednotebook fuzz_diaro fuzz_dayfiles fuzz_foreign_file)

"$root/tools/setup-debian.sh"
export CCACHE_BASEDIR=$root
fuzz=$root/build-fuzz
coverage=$root/build-fuzz-coverage

seeds_of() {
    case $1 in
    fuzz_import) echo "$fuzz/seeds/import" ;;
    fuzz_personal_words) echo "$fuzz/seeds/words" ;;
    fuzz_sync_file) echo "$fuzz/seeds/sync" ;;
    # The readers' fixtures; a reader without any starts from its corpus alone.
    fuzz_jrnl | fuzz_dayone | fuzz_minidiary | fuzz_journey | fuzz_rednotebook | fuzz_diaro | fuzz_dayfiles)
        local fixtures=$root/tests/transfer/foreign/data/${1#fuzz_}
        if [ -d "$fixtures" ]; then echo "$fixtures"; else echo "$fuzz/corpus/$1"; fi ;;
    fuzz_foreign_file) echo "$root/tests/transfer/foreign/data" ;;
    *) echo "$fuzz/seeds/draft" ;;
    esac
}

cmake -S "$root" -B "$fuzz" -DDIARY_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$fuzz" -j"$(nproc)" --target make_seeds "${targets[@]}"
"$fuzz/bin/make_seeds" "$fuzz/seeds"
for target in "${targets[@]}"; do
    mkdir -p "$fuzz/corpus/$target"
    echo "== $target: $seconds s"
    log=$fuzz/$target.log
    if ! "$fuzz/bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$fuzz/$target-" "$fuzz/corpus/$target" "$(seeds_of "$target")" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$target found a fault; the input is kept beside $log" >&2
        exit 1
    fi
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units)' "$log"
done

cmake -S "$root" -B "$coverage" -DDIARY_FUZZ=ON -DDIARY_FUZZ_COVERAGE=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
# Without ccache's relative paths, so that the report can name the readers' sources.
CCACHE_BASEDIR= cmake --build "$coverage" -j"$(nproc)" --target "${targets[@]}"
rm -rf "$coverage/profiles"
mkdir -p "$coverage/profiles"
objects=()
for target in "${targets[@]}"; do
    LLVM_PROFILE_FILE="$coverage/profiles/$target-%p.profraw" "$coverage/bin/$target" -runs=0 \
        "$fuzz/corpus/$target" "$(seeds_of "$target")" >/dev/null 2>&1
    objects+=(-object "$coverage/bin/$target")
done
llvm-profdata-14 merge -sparse "$coverage"/profiles/*.profraw -o "$coverage/merged.profdata"
echo "== lines and branches reached in the readers"
llvm-cov-14 report "${objects[@]:1}" -instr-profile="$coverage/merged.profdata" \
    "$root/store/Vault.cpp" "$root/transfer/ExportFormat.cpp" "$root/transfer/DiaryImport.cpp" \
    "$root/draft/DiaryDraft.cpp" "$root/spell/SpellingStore.cpp" "$root/sync/SyncFormat.cpp" \
    "$root/sync/SyncFolderFiles.cpp" "$root"/transfer/foreign/*.cpp
if [[ " ${targets[*]} " == *" fuzz_sync_file "* ]]; then
    echo "== lines reached in the sync folder's reader"
    llvm-cov-14 report "$coverage/bin/fuzz_sync_file" -instr-profile="$coverage/merged.profdata" \
        -show-region-summary=false -show-branch-summary=false \
        "$root/sync/SyncFolderFiles.cpp" "$root/sync/SyncFormat.cpp"
fi
