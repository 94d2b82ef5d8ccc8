#!/usr/bin/env python3
"""Deterministic fixed-column reports for the benchmark, with their control files.

Layout 1 (about 31 bytes a line): a name with a comma, an amount with "$", thousands
separators and some negatives, a date MM/DD/YY, under the template
    aaaaaaaaaa nnnnnnnnn MMMDDDYY
Layout 2 (79 bytes a line): an account name, a date-time YYYYMMDDHHUU and four numbers.

About 2 % of the lines are blank. Lines end with CR LF. For each report two control files
are written: NAME.ctl with one block whose count covers the whole report, and NAME-blocks.ctl
with many small blocks, each after a comment line.

    gen_report.py --layout 1 --lines 2000000 --out bench/data/l1-2m
    gen_report.py --layout 2 --size 100M --out bench/data/l2-100m

writes OUT.prn, OUT.ctl and OUT-blocks.ctl. The same arguments and seed give the same bytes.
"""

import argparse
import random
import sys

CHUNK = 50_000
BLANK_SHARE = 0.02

SURNAMES = [
    "Smith", "Jones", "Brown", "Green", "White", "Black", "Adams", "Baker", "Clark", "Davis",
    "Evans", "Ford", "Gray", "Hall", "King", "Lee", "Moore", "Nash", "Owen", "Price",
    "Quinn", "Reed", "Scott", "Todd", "Young", "Ward", "Vance", "Hill", "Cole", "Dunn",
    "Lopez", "Kim", "Patel", "Nguyen", "Chen", "Meyer", "Rossi", "Silva", "Novak", "Olsen",
]
FIRMS = [
    "Acme", "Globex", "Initech", "Umbrella", "Stark", "Wayne", "Wonka", "Tyrell", "Cyberdyne",
    "Soylent", "Hooli", "Vandelay", "Pied Piper", "Gringotts", "Oceanic", "Monarch",
]
FIRM_KINDS = ["Inc.", "Ltd.", "Co.", "LLC", "Corp.", "GmbH", "AG"]

LAYOUT1_TEMPLATE = "aaaaaaaaaa nnnnnnnnn MMMDDDYY"
LAYOUT2_TEMPLATE = ("aaaaaaaaaaaaaaaaaaaaaaaa YYYYMMDDHHUU nnnnnnnnnnnn nnnnnnnn "
                    "nnnnnnnnnn nnnnnn")

DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def parse_size(text):
    units = {"K": 10**3, "M": 10**6, "G": 10**9}
    text = text.strip().upper()
    if text and text[-1] in units:
        return int(float(text[:-1]) * units[text[-1]])
    return int(text)


def days_of(year, month):
    leap = year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)
    return 29 if month == 2 and leap else DAYS_IN_MONTH[month - 1]


def all_dates(first_year, last_year):
    out = []
    for y in range(first_year, last_year + 1):
        for m in range(1, 13):
            for d in range(1, days_of(y, m) + 1):
                out.append((y, m, d))
    return out


def amount_text(rng, width, decimals=2):
    """A money amount as a report prints it, at most width characters, right-aligned."""
    while True:
        value = round(10 ** rng.uniform(-1, 5.3), decimals)
        negative = rng.random() < 0.12
        dollar = rng.random() < 0.5
        grouped = rng.random() < 0.8
        body = f"{value:,.{decimals}f}" if grouped else f"{value:.{decimals}f}"
        if dollar:
            body = "$" + body
        if negative:
            body = "-" + body
        if len(body) <= width:
            return body.rjust(width)


def name_pool(rng, width, firms):
    pool = []
    for _ in range(4000):
        if firms and rng.random() < 0.6:
            name = f"{rng.choice(FIRMS)}, {rng.choice(FIRM_KINDS)}"
            if rng.random() < 0.5:
                name = f"{rng.choice(SURNAMES)} & {name}"
        else:
            name = f"{rng.choice(SURNAMES)}, {chr(rng.randrange(65, 91))}."
        pool.append(name[:width].ljust(width))
    return pool


def layout1_pools(rng):
    names = name_pool(rng, 10, firms=False)
    amounts = [amount_text(rng, 9) for _ in range(50_000)]
    dates = [f"{m:02d}/{d:02d}/{y % 100:02d}" for y, m, d in all_dates(1990, 2030)]
    return names, amounts, dates


def layout1_lines(rng, pools, n):
    names, amounts, dates = pools
    ns = rng.choices(names, k=n)
    am = rng.choices(amounts, k=n)
    ds = rng.choices(dates, k=n)
    return [f"{a} {b} {c}" for a, b, c in zip(ns, am, ds)]


def layout2_pools(rng):
    names = name_pool(rng, 24, firms=True)
    amounts = [amount_text(rng, 12) for _ in range(50_000)]
    quantities = [f"{rng.randrange(-500, 100_000):,}".rjust(8) for _ in range(20_000)]
    prices = [amount_text(rng, 10, decimals=3) for _ in range(20_000)]
    shares = [f"{rng.uniform(-99, 999):.1f}".rjust(6) for _ in range(5_000)]
    stamps = []
    for y, m, d in all_dates(1990, 2030):
        stamps.append(f"{y:04d}{m:02d}{d:02d}")
    return names, stamps, amounts, quantities, prices, shares


def layout2_lines(rng, pools, n):
    names, stamps, amounts, quantities, prices, shares = pools
    cols = [rng.choices(p, k=n) for p in (names, stamps, amounts, quantities, prices, shares)]
    hours = rng.choices(range(24), k=n)
    minutes = rng.choices(range(60), k=n)
    return [f"{a} {s}{h:02d}{u:02d} {b} {c} {d} {e}"
            for a, s, h, u, b, c, d, e in zip(cols[0], cols[1], hours, minutes, *cols[2:])]


LAYOUTS = {
    1: (LAYOUT1_TEMPLATE, layout1_pools, layout1_lines, 31),
    2: (LAYOUT2_TEMPLATE, layout2_pools, layout2_lines, 79),
}


def write_report(path, layout, line_count, seed):
    _, make_pools, make_lines, _ = LAYOUTS[layout]
    rng = random.Random(seed)
    pools = make_pools(rng)
    written = 0
    with open(path, "wb") as out:
        while written < line_count:
            n = min(CHUNK, line_count - written)
            lines = make_lines(rng, pools, n)
            for i in range(n):
                if rng.random() < BLANK_SHARE:
                    lines[i] = ""
            out.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
            written += n


def write_one_block(path, layout, line_count):
    template = LAYOUTS[layout][0]
    rows = [f"* benchmark report, layout {layout}, {line_count} lines in one block",
            str(line_count), template, "* end of the control file"]
    with open(path, "wb") as out:
        out.write(("\r\n".join(rows) + "\r\n").encode("ascii"))


def write_many_blocks(path, layout, line_count, seed):
    template = LAYOUTS[layout][0]
    rng = random.Random(seed + 1)
    rows = [f"* benchmark report, layout {layout}, {line_count} lines in small blocks"]
    left = line_count
    block = 0
    while left > 0:
        block += 1
        n = min(left, rng.randrange(1, 120))
        rows.append(f"* block {block}: {n} lines")
        if rng.random() < 0.1:
            rows.append("* a second comment line")
        if n == 1 and rng.random() < 0.5:
            rows.append(template)  # no count line: the template covers one line
        else:
            rows.append(str(n))
            rows.append(template)
        left -= n
    rows.append("* end of the control file")
    with open(path, "wb") as out:
        out.write(("\r\n".join(rows) + "\r\n").encode("ascii"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--layout", type=int, choices=(1, 2), default=1)
    group = ap.add_mutually_exclusive_group()
    group.add_argument("--lines", type=int, help="number of report lines")
    group.add_argument("--size", help="approximate report size: 10M, 100M, 1G, ...")
    ap.add_argument("--seed", type=int, default=1992)
    ap.add_argument("--out", required=True, help="path without extension")
    args = ap.parse_args()

    if args.lines is not None:
        line_count = args.lines
    else:
        size = parse_size(args.size or "60M")
        line_count = size // LAYOUTS[args.layout][3]
        # the count line is read into a 4-byte float: keep it exact beyond 2^24
        line_count -= line_count % 8
    if line_count <= 0:
        sys.exit("gen_report.py: no lines to write")

    write_report(args.out + ".prn", args.layout, line_count, args.seed)
    write_one_block(args.out + ".ctl", args.layout, line_count)
    write_many_blocks(args.out + "-blocks.ctl", args.layout, line_count, args.seed)
    print(f"{args.out}.prn: layout {args.layout}, {line_count} lines")


if __name__ == "__main__":
    main()
