#!/usr/bin/env bash
# Whole-program benchmark: slatefix beside dd bs=512 and cat on the same report, in one run.
#
#   bench/run.sh                        the table: layout 1, 2 million lines (about 60 MB)
#   bench/run.sh --sizes 10M,100M,1G    the linearity check (the 1G files are removed afterwards)
#   bench/run.sh --layout 2             the date-time layout; --layout 1,2 does both in one run
#   bench/run.sh --pairs --layout 1,2   the interleaved ratio to dd: slatefix and dd bs=512 in
#                                       turn, 11 times each (--pairs N, N at least 9), pinned
#   bench/run.sh --pty --layout 1,2     the terminal ratio: slatefix with its screen on a
#                                       pseudo-terminal and on /dev/null in turn (--pty N), pinned
#   bench/run.sh --pairs --cmd /work/slatefix-before    the same measure of another build
#
# options: --runs N (the table's runs, default 5)  --keep (keep generated 1G files)
#          --no-build  --no-blocks (the table without the many-block control file)
#          --core C (the CPU of --pairs and --pty, default 2; everything runs under taskset -c C)
#          --reader-core C (--pty: move the reader of the terminal to CPU C)
#          --args "WORDS" (program arguments before the three file names: --args "--csv")
#          --cmd PATH (time PATH with the same arguments instead of the release build; no build)
#
# The table: per size, the mean time, MB/s of input (MB = 10^6 bytes), the ratio to dd and the
# peak resident set size. Reports of 500 MB and more are timed once, without a warm-up run, and
# without the many-block variant: each run of them takes a minute.
# --pairs and --pty: per layout and size, the median seconds of each command, the median of the
# pairs' ratios with the lowest and highest pair, and the same for user+sys time. slatefix runs
# with standard input and output on /dev/null (--pty: input, output and error on the terminal,
# 80 x 24, its controlling terminal, read as fast as can be; the run is killed after 120 s).
# Both may be given in one run. BUILD_DIR (default build/release) names the release build folder.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
data="$here/data"
build_dir="${BUILD_DIR:-$root/build/release}"
sizes="2000000lines"
layouts=1
runs=5
keep=0
build=1
blocks=1
pairs=0
pty=0
core=2
reader_core=
extra=()
cmd=

count_arg() { # the optional count after --pairs or --pty: its value, else 11
    if [[ "${1:-}" =~ ^[0-9]+$ ]]; then echo "$1"; else echo 11; fi
}

while [ $# -gt 0 ]; do
    case "$1" in
        --sizes) sizes="$2"; shift 2 ;;
        --layout) layouts="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --keep) keep=1; shift ;;
        --no-build) build=0; shift ;;
        --no-blocks) blocks=0; shift ;;
        --pairs|--pty)
            n=$(count_arg "${2:-}")
            if [ "$1" = --pairs ]; then pairs=$n; else pty=$n; fi
            [[ "${2:-}" =~ ^[0-9]+$ ]] && shift
            shift ;;
        --core) core="$2"; shift 2 ;;
        --reader-core) reader_core="$2"; shift 2 ;;
        --args) read -r -a extra <<< "$2"; shift 2 ;;
        --cmd) cmd="$2"; shift 2 ;;
        -h|--help) sed -n '2,27p' "$0"; exit 0 ;;
        *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
for n in "$pairs" "$pty"; do
    if [ "$n" != 0 ] && [ "$n" -lt 9 ]; then
        echo "run.sh: at least 9 pairs, for a median that one slow run does not move" >&2; exit 2
    fi
done

if [ -n "$cmd" ]; then
    slatefix="$(cd "$(dirname "$cmd")" && pwd)/$(basename "$cmd")"
    built="given with --cmd"
else
    slatefix="$build_dir/slatefix"
    if [ "$build" = 1 ]; then
        cmake --preset release -B "$build_dir" >/dev/null
        cmake --build "$build_dir" --target slatefix >/dev/null
    fi
    built="commit $(git -C "$root" rev-parse --short HEAD), sources of $(git -C "$root" log -1 --format=%h -- src CMakeLists.txt CMakePresets.json)"
    if [ -n "$(git -C "$root" status --porcelain -- src CMakeLists.txt)" ]; then built+=" with changes"; fi
fi
[ -x "$slatefix" ] || { echo "run.sh: $slatefix not built" >&2; exit 1; }
prog=("$slatefix" "${extra[@]}") # the program and its arguments before the file names

pty_drain="$build_dir/pty_drain"
if [ "$pty" != 0 ] && { [ ! -x "$pty_drain" ] || [ "$here/pty_drain.cpp" -nt "$pty_drain" ]; }; then
    mkdir -p "$build_dir"
    g++ -std=c++20 -O2 -Wall -Wextra -o "$pty_drain" "$here/pty_drain.cpp" -lutil
fi

table=1
if [ "$pairs" != 0 ] || [ "$pty" != 0 ]; then table=0; fi
if [ "$table" = 1 ] && ! command -v hyperfine >/dev/null 2>&1 && [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y hyperfine >/dev/null 2>&1 || true
fi
[ -x /usr/bin/time ] || { echo "run.sh: /usr/bin/time missing (Debian package time)" >&2; exit 1; }

mkdir -p "$data"
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

words() { printf '%q ' "$@"; } # one shell-quoted string of the command words

prepare() { # $1 layout, $2 size: generates the report if missing; sets base, in, bytes, lines
    base="$data/l$1-$2"
    generated=0
    if [ ! -f "$base.prn" ]; then
        case "$2" in
            *lines) python3 "$here/gen_report.py" --layout "$1" --lines "${2%lines}" --out "$base" >/dev/null ;;
            *) python3 "$here/gen_report.py" --layout "$1" --size "$2" --out "$base" >/dev/null ;;
        esac
        generated=1
    fi
    in="$base.prn"
    bytes=$(stat -c %s "$in")
    lines=$(sed -n '2p' "$base.ctl" | tr -d '\r') # the one block's count
    big=0
    [ "$bytes" -ge 500000000 ] && big=1
    return 0
}

megabytes() { python3 -c "print(f'{$bytes / 1e6:.1f}')"; }

check_rows() { # $1 name, $2 the output file: one row per report line
    local rows
    rows=$(tr -cd '\n' < "$2" | wc -c)
    [ "$rows" = "$lines" ] || { echo "run.sh: $1 wrote $rows rows for $lines lines" >&2; exit 1; }
}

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

table_size() { # the table's rows for one report: $1 layout, $2 size
    local out="$data/out-$1-$2.csv" n warmup name
    local report="l$1-$2"
    declare -A cmds=(
        [slatefix]="$(words "${prog[@]}" "$base.ctl" "$in" "$out") >/dev/null </dev/null"
        [blocks]="$(words "${prog[@]}" "$base-blocks.ctl" "$in" "$out") >/dev/null </dev/null"
        [dd]="dd if=$in of=$out bs=512 status=none"
        [cat]="cat $in > $out"
    )
    local order=(slatefix)
    [ "$blocks" = 1 ] && [ "$big" = 0 ] && order+=(blocks)
    order+=(dd cat)

    # A first run of each, under /usr/bin/time for the peak RSS. slatefix must end normally
    # and write one row per report line.
    declare -A rss=()
    for name in "${order[@]}"; do
        case "$name" in
            slatefix) rss[$name]=$(peak_rss_kib /dev/null "${prog[@]}" "$base.ctl" "$in" "$out") || exit 1 ;;
            blocks) rss[$name]=$(peak_rss_kib /dev/null "${prog[@]}" "$base-blocks.ctl" "$in" "$out") || exit 1 ;;
            dd) rss[$name]=$(peak_rss_kib /dev/null dd "if=$in" "of=$out" bs=512 status=none) || exit 1 ;;
            cat) rss[$name]=$(peak_rss_kib "$out" cat "$in") || exit 1 ;;
        esac
        case "$name" in slatefix|blocks) check_rows "$name" "$out" ;; esac
    done

    n="$runs"; warmup=1
    [ "$big" = 1 ] && { n=1; warmup=0; }
    declare -A secs=()
    if command -v hyperfine >/dev/null 2>&1; then
        local args=()
        for name in "${order[@]}"; do args+=(-n "$name" "${cmds[$name]}"); done
        hyperfine --style none --warmup "$warmup" --runs "$n" --export-json "$results/$report.json" \
            "${args[@]}" >/dev/null 2>"$results/hyperfine.err" ||
            { cat "$results/hyperfine.err" >&2; exit 1; }
        while read -r name mean; do secs[$name]=$mean; done < <(python3 - "$results/$report.json" <<'EOF2'
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print(r["command"], r["mean"])
EOF2
)
    else
        for name in "${order[@]}"; do secs[$name]=$(runs="$n" mean_seconds "${cmds[$name]}"); done
    fi

    for name in "${order[@]}"; do
        python3 - "$report" "$name" "$lines" "${secs[$name]}" "${secs[dd]}" "$bytes" "${rss[$name]}" <<'EOF2'
import sys
report, name, lines, s, dd, nbytes, rss = sys.argv[1:]
s, dd = float(s), float(dd)
print(f"{report:<16} {name:<9} {lines:>9} {s:9.3f} {int(nbytes) / s / 1e6:9.1f} {s / dd:7.2f} {rss:>8}")
EOF2
    done
    rm -f "$out"
}

pairs_size() { # the interleaved ratio to dd for one report: $1 layout, $2 size
    local out="$data/out-$1-$2.csv" dd_out="$data/out-$1-$2.dd"
    "${prog[@]}" "$base.ctl" "$in" "$out" >/dev/null </dev/null ||
        { echo "run.sh: slatefix ended with status $?" >&2; exit 1; }
    check_rows slatefix "$out"
    echo "layout $1, $2 ($(megabytes) MB): slatefix and dd bs=512 in turn, $pairs pairs"
    # Each writes its own output file, so that each run replaces a file of its own size.
    taskset -c "$core" python3 "$here/interleave.py" "$pairs" \
        slatefix spawn "$(words "${prog[@]}" "$base.ctl" "$in" "$out")" \
        dd spawn "$(words dd "if=$in" "of=$dd_out" bs=512 status=none)"
    rm -f "$out" "$dd_out"
}

pty_size() { # the terminal's ratio for one report: $1 layout, $2 size
    local out="$data/out-$1-$2.csv" reader=()
    if [ -n "$reader_core" ]; then reader=(--reader-core "$reader_core"); fi
    # First off the terminal, where an error ends the run at once instead of waiting for a key.
    "${prog[@]}" "$base.ctl" "$in" "$out" >/dev/null </dev/null ||
        { echo "run.sh: slatefix ended with status $?" >&2; exit 1; }
    "$pty_drain" "${prog[@]}" "$base.ctl" "$in" "$out" >/dev/null ||
        { echo "run.sh: slatefix on the terminal ended with status $?" >&2; exit 1; }
    check_rows "slatefix on the terminal" "$out"
    echo "layout $1, $2 ($(megabytes) MB): slatefix on a terminal and on /dev/null in turn, $pty pairs"
    taskset -c "$core" python3 "$here/interleave.py" "$pty" \
        pty drain "$(words "$pty_drain" "${reader[@]}" -- "${prog[@]}" "$base.ctl" "$in" "$out")" \
        null drain "$(words "$pty_drain" --null -- "${prog[@]}" "$base.ctl" "$in" "$out")"
    rm -f "$out"
}

cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
echo "machine: $cpu, $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg); layout $layouts"
echo "program: $(words "${prog[@]}")CONTROL INPUT OUTPUT ($built)"
if [ "$table" = 1 ]; then
    echo "$runs runs each"
    printf '%-16s %-9s %9s %9s %9s %7s %8s\n' report command lines seconds MB/s "x dd" "RSS KiB"
else
    echo "pinned to CPU $core$([ -n "$reader_core" ] && [ "$pty" != 0 ] && echo ", the terminal's reader on CPU $reader_core")"
fi

IFS=',' read -r -a layout_list <<< "$layouts"
IFS=',' read -r -a size_list <<< "$sizes"
for layout in "${layout_list[@]}"; do
    for size in "${size_list[@]}"; do
        prepare "$layout" "$size"
        if [ "$table" = 1 ]; then table_size "$layout" "$size"; fi
        if [ "$pairs" != 0 ]; then pairs_size "$layout" "$size"; fi
        if [ "$pty" != 0 ]; then pty_size "$layout" "$size"; fi
        if [ "$generated" = 1 ] && [ "$keep" = 0 ] && [ "$big" = 1 ]; then
            rm -f "$base.prn" "$base.ctl" "$base-blocks.ctl"
        fi
    done
done
if [ "$table" = 1 ]; then
    echo "slatefix: one block; blocks: the same report in small blocks with comments; x dd: time / time of dd bs=512"
fi
