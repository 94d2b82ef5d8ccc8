#!/usr/bin/env bash
# Whole-program benchmark: slatefix beside dd bs=512 and cat on the same report, in one run.
#
#   bench/run.sh                        layout 1, 2 million lines (about 60 MB)
#   bench/run.sh --sizes 10M,100M,1G    the linearity check (the 1G files are removed afterwards)
#   bench/run.sh --layout 2             the date-time layout
#   options: --runs N (default 5)  --keep (keep generated 1G files)  --no-build
#            --no-blocks (skip the many-block control file)
# Reports of 500 MB and more are timed once, without a warm-up run, and without the many-block
# variant: each run of them takes a minute.
#
# Prints, per size, the mean time, MB/s of input (MB = 10^6 bytes), the ratio to dd and the peak
# resident set size. BUILD_DIR (default build/release) names the release build folder.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
data="$here/data"
build_dir="${BUILD_DIR:-$root/build/release}"
sizes="2000000lines"
layout=1
runs=5
keep=0
build=1
blocks=1

while [ $# -gt 0 ]; do
    case "$1" in
        --sizes) sizes="$2"; shift 2 ;;
        --layout) layout="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --keep) keep=1; shift ;;
        --no-build) build=0; shift ;;
        --no-blocks) blocks=0; shift ;;
        -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
        *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done

if [ "$build" = 1 ]; then
    cmake --preset release -B "$build_dir" >/dev/null
    cmake --build "$build_dir" --target slatefix >/dev/null
fi
slatefix="$build_dir/slatefix"
[ -x "$slatefix" ] || { echo "run.sh: $slatefix not built" >&2; exit 1; }

if ! command -v hyperfine >/dev/null 2>&1 && [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y hyperfine >/dev/null 2>&1 || true
fi
[ -x /usr/bin/time ] || { echo "run.sh: /usr/bin/time missing (Debian package time)" >&2; exit 1; }

mkdir -p "$data"
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

peak_rss_kib() { # peak RSS of one run: $1 where standard output goes, then the command words
    local to="$1"; shift
    /usr/bin/time -v -o "$results/rss" "$@" >"$to" </dev/null ||
        { echo "run.sh: $* ended with status $?" >&2; return 1; }
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$results/rss"
}

mean_seconds() { # without hyperfine: the mean wall time of $runs runs
    python3 - "$1" "$runs" <<'EOF2'
import subprocess, sys, time
cmd, runs = sys.argv[1], int(sys.argv[2])
total = 0.0
for _ in range(runs):
    t0 = time.perf_counter()
    subprocess.run(["bash", "-c", cmd], stdin=subprocess.DEVNULL, check=True)
    total += time.perf_counter() - t0
print(total / runs)
EOF2
}

cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
echo "machine: $cpu, $(nproc) cores; layout $layout; $runs runs each"
printf '%-13s %-9s %9s %9s %9s %7s %8s\n' report command lines seconds MB/s "x dd" "RSS KiB"

IFS=',' read -r -a size_list <<< "$sizes"
for size in "${size_list[@]}"; do
    base="$data/l$layout-$size"
    generated=0
    if [ ! -f "$base.prn" ]; then
        case "$size" in
            *lines) python3 "$here/gen_report.py" --layout "$layout" --lines "${size%lines}" --out "$base" >/dev/null ;;
            *) python3 "$here/gen_report.py" --layout "$layout" --size "$size" --out "$base" >/dev/null ;;
        esac
        generated=1
    fi
    in="$base.prn"
    out="$data/out-$layout-$size.csv"
    bytes=$(stat -c %s "$in")
    lines=$(sed -n '2p' "$base.ctl" | tr -d '\r') # the one block's count

    big=0
    [ "$bytes" -ge 500000000 ] && big=1
    declare -A cmds=(
        [slatefix]="$slatefix $base.ctl $in $out >/dev/null </dev/null"
        [blocks]="$slatefix $base-blocks.ctl $in $out >/dev/null </dev/null"
        [dd]="dd if=$in of=$out bs=512 status=none"
        [cat]="cat $in > $out"
    )
    order=(slatefix)
    [ "$blocks" = 1 ] && [ "$big" = 0 ] && order+=(blocks)
    order+=(dd cat)

    # A first run of each, under /usr/bin/time for the peak RSS. slatefix must end normally
    # and write one row per report line.
    declare -A rss=()
    for name in "${order[@]}"; do
        case "$name" in
            slatefix) rss[$name]=$(peak_rss_kib /dev/null "$slatefix" "$base.ctl" "$in" "$out") || exit 1 ;;
            blocks) rss[$name]=$(peak_rss_kib /dev/null "$slatefix" "$base-blocks.ctl" "$in" "$out") || exit 1 ;;
            dd) rss[$name]=$(peak_rss_kib /dev/null dd "if=$in" "of=$out" bs=512 status=none) || exit 1 ;;
            cat) rss[$name]=$(peak_rss_kib "$out" cat "$in") || exit 1 ;;
        esac
        case "$name" in slatefix|blocks)
            rows=$(tr -cd '\n' < "$out" | wc -c)
            [ "$rows" = "$lines" ] || { echo "run.sh: $name wrote $rows rows for $lines lines" >&2; exit 1; } ;;
        esac
    done

    n="$runs"; warmup=1
    [ "$big" = 1 ] && { n=1; warmup=0; }
    declare -A secs=()
    if command -v hyperfine >/dev/null 2>&1; then
        args=()
        for name in "${order[@]}"; do args+=(-n "$name" "${cmds[$name]}"); done
        hyperfine --style none --warmup "$warmup" --runs "$n" --export-json "$results/$size.json" \
            "${args[@]}" >/dev/null 2>"$results/hyperfine.err" ||
            { cat "$results/hyperfine.err" >&2; exit 1; }
        while read -r name mean; do secs[$name]=$mean; done < <(python3 - "$results/$size.json" <<'EOF2'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print(r["command"], r["mean"])
EOF2
)
    else
        for name in "${order[@]}"; do secs[$name]=$(runs="$n" mean_seconds "${cmds[$name]}"); done
    fi

    for name in "${order[@]}"; do
        python3 - "$size" "$name" "$lines" "${secs[$name]}" "${secs[dd]}" "$bytes" "${rss[$name]}" <<'EOF2'
import sys
size, name, lines, s, dd, nbytes, rss = sys.argv[1:]
s, dd = float(s), float(dd)
print(f"{size:<13} {name:<9} {lines:>9} {s:9.3f} {int(nbytes) / s / 1e6:9.1f} {s / dd:7.2f} {rss:>8}")
EOF2
    done
    rm -f "$out"
    if [ "$generated" = 1 ] && [ "$keep" = 0 ] && [ "$big" = 1 ]; then
        rm -f "$base.prn" "$base.ctl" "$base-blocks.ctl"
    fi
    unset cmds secs rss
done
echo "slatefix: one block; blocks: the same report in small blocks with comments; x dd: time / time of dd bs=512"
