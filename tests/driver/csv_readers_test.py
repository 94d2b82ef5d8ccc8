#!/usr/bin/env python3
"""The --csv output of every end-to-end case, read as today's readers read it.

    csv_readers_test.py SLATEFIX CASES_DIR

For each folder of CASES_DIR whose args start with --csv, the output file in its expect/ folder
is read with Python's csv module (strict quoting) and checked against the case's own control
file and report:
  - every row ends with CR LF, and every row of a block has all the fields of its template;
  - blank report lines and lines under a template without fields give no row;
  - each text field is the report's text in its columns (UTF-8 characters, blanks around
    removed), byte for byte;
  - each number field is empty or a plain number; empty when the text holds no digit; and
    float()-equal to the value the default dialect writes for a plain amount (the program is
    run once more without --csv on the same files for that);
  - each date field is empty, ISO 8601 text, or (with --dates=serial) a number.
Exits 1 with a line per failure, 0 when every case holds.
"""

import csv
import io
import os
import re
import subprocess
import sys
import tempfile

DATE_LETTERS = "YMDHUS"


def split_lines(data, lf_ends):
    """The lines read_line gives: Ctrl-Z ends the data, NUL bytes vanish; CR or CR LF ends a
    line, and with lf_ends an LF alone too (else an LF, and a CR right after one, stay)."""
    data = data.split(b"\x1a", 1)[0]
    lines, line, i, after_lf = [], bytearray(), 0, False
    while i < len(data):
        c = data[i:i + 1]
        i += 1
        if c == b"\0":
            after_lf = False
        elif c == b"\n":
            if lf_ends:
                lines.append(bytes(line))
                line = bytearray()
            else:
                line += c
                after_lf = True
        elif c == b"\r":
            if after_lf and not lf_ends:
                line += c
                after_lf = False
            else:
                if data[i:i + 1] == b"\n":
                    i += 1
                lines.append(bytes(line))
                line = bytearray()
        else:
            line += c
            after_lf = False
    if line:
        lines.append(bytes(line))
    return lines


def count_of(line):
    """The number a control line starts with (0 for none), as far as these cases need it."""
    m = re.match(rb"[ \t]*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)", line)
    return float(m.group(1)) if m else 0.0


def parse_template(line):
    """(kind, first column, width) of each field: runs of a/A, n/N, or date letters."""
    fields, i, text = [], 0, line.decode("latin-1")
    while i < len(text):
        c = text[i]
        if c == " ":
            i += 1
            continue
        j = i + 1
        if c.upper() in DATE_LETTERS:
            while j < len(text) and text[j].upper() in DATE_LETTERS:
                j += 1
            kind = "D"
        else:
            while j < len(text) and text[j] == c:
                j += 1
            kind = {"a": "A", "A": "A", "n": "N", "N": "N"}[c]
        fields.append((kind, i + 1, j - i))
        i = j
    return fields


def is_header(line, key):
    return line[:20].strip(b" ").upper() == key


def walk(control, report, names_given):
    """(template fields, report line) for each report line the run consumes, in order."""
    lines = split_lines(control, True)
    p = 0
    if lines and is_header(lines[0], b"INPUT FILE") and len(lines) > 1:
        p = 2  # header lines: passed over, whether they name the files or not
    elif not names_given:
        raise ValueError("a case without names needs header lines")
    inputs = split_lines(report, True)
    n_in = 0
    out = []
    while p < len(lines) - 1:  # the last line is never interpreted
        pending = lines[p]
        if pending.startswith(b"*"):
            p += 1
            continue
        count = count_of(pending)
        if count != 0:
            p += 1
            tmpl = lines[p]
        else:
            count, tmpl = 1.0, pending
        fields = parse_template(tmpl)
        k = 1
        while k <= count:
            if n_in == len(inputs):
                return out
            out.append((fields, inputs[n_in]))
            n_in += 1
            k += 1
        p += 1
    return out


def columns(line, first, width):
    """The field's text: UTF-8 characters (a byte that is none is one column), blanks removed."""
    chars = line.decode("utf-8", "surrogateescape")
    return chars[first - 1:first - 1 + width].strip(" ").encode("utf-8", "surrogateescape")


def classic_items(row, fields, line):
    """The items of a default-dialect row, for an ASCII line: text items are known by their
    text, the others end at the next comma."""
    items, pos = [], 0
    for kind, first, width in fields:
        if kind == "A":
            want = b'"' + line[first - 1:first - 1 + width].strip(b" ") + b'"'
            if row[pos:pos + len(want)] != want:
                return None
            items.append(want)
            pos += len(want)
        else:
            end = row.find(b",", pos)
            end = len(row) if end < 0 else end
            items.append(row[pos:end])
            pos = end
        if pos == len(row):
            break
        pos += 1
    return items


def cleaned(text):
    """The classic cleaning: every comma and the first "$" out."""
    text = text.replace(b",", b"")
    return text.replace(b"$", b"", 1)


PLAIN = re.compile(rb"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$|"
                   rb"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)? +(?!(-|[cC][rR]|[dD][bBrR]|%)( |$))")
ISO = re.compile(r"(\d{4}(-\d\d(-\d\d)?)?|--\d\d(-\d\d)?|---\d\d)?( ?\d\d(:\d\d(:\d\d)?)?)?")


def check_case(program, case_dir, failures):
    args = open(os.path.join(case_dir, "args")).read().split("\n")
    args = [a for a in args if a.strip()]
    options = [a for a in args if a.startswith("--")]
    names = [a for a in args if not a.startswith("--")]
    serial = "--dates=serial" in options
    files_dir = os.path.join(case_dir, "files")
    expect_dir = os.path.join(case_dir, "expect")
    outputs = os.listdir(expect_dir) if os.path.isdir(expect_dir) else []
    if len(outputs) != 1:
        return
    name = os.path.basename(case_dir)

    def fail(what):
        failures.append(f"{name}: {what}")

    def read(n):
        return open(os.path.join(files_dir, n), "rb").read()

    control = read(names[0])
    if len(names) >= 3:
        report_name = names[1]
    else:
        report_name = split_lines(control, True)[0][20:].strip(b" ").decode()
    consumed = walk(control, read(report_name), len(names) >= 3)

    raw = open(os.path.join(expect_dir, outputs[0]), "rb").read()
    if raw and not raw.endswith(b"\r\n"):
        fail("the output does not end with CR LF")
    if re.search(rb"(?<!\r)\n|\r(?!\n)", raw):
        fail("a line end that is not CR LF")
    try:
        rows = list(csv.reader(io.StringIO(raw.decode("utf-8", "surrogateescape"), newline=""), strict=True))
    except csv.Error as e:
        fail(f"the csv module refuses the output: {e}")
        return

    # The same files through the default dialect, for the values of plain amounts.
    classic_rows = None
    plain_lines = all(b"\n" not in d.replace(b"\r\n", b"") and b"\r" not in d.replace(b"\r\n", b"")
                      for d in (control, read(report_name)))
    if plain_lines:
        with tempfile.TemporaryDirectory() as tmp:
            for f in os.listdir(files_dir):
                with open(os.path.join(tmp, f), "wb") as out:
                    out.write(read(f))
            subprocess.run([program] + names, cwd=tmp, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            produced = [f for f in os.listdir(tmp) if f.upper() == outputs[0].upper() and f not in os.listdir(files_dir)]
            if produced:
                classic_rows = open(os.path.join(tmp, produced[0]), "rb").read().split(b"\r\n")[:-1]

    r = 0
    for index, (fields, line) in enumerate(consumed):
        if not fields or line.strip(b" ") == b"":
            continue  # no row
        if r == len(rows):
            break  # the run ended here (an error the case expects)
        row = [v.encode("utf-8", "surrogateescape") for v in rows[r]]
        r += 1
        where = f"row {r} ({line!r})"
        if len(row) != len(fields):
            fail(f"{where}: {len(row)} fields, the template has {len(fields)}")
            continue
        classic = None
        if classic_rows is not None and index < len(classic_rows) and max(line, default=0) < 0x80:
            classic = classic_items(classic_rows[index], fields, line)
        for i, ((kind, first, width), value) in enumerate(zip(fields, row)):
            text = columns(line, first, width)
            if kind == "A":
                if value != text:
                    fail(f"{where} field {i + 1}: {value!r}, the report has {text!r}")
            elif kind == "N":
                if value == b"":
                    if re.search(rb"\d", cleaned(text)) and PLAIN.match(cleaned(text)):
                        fail(f"{where} field {i + 1}: empty for the amount {text!r}")
                    continue
                if value != value.strip() or b"D" in value or not re.fullmatch(rb"-?[\d.]+(e[+-]\d+)?", value):
                    fail(f"{where} field {i + 1}: {value!r} is no plain number")
                    continue
                if not re.search(rb"\d", text):
                    fail(f"{where} field {i + 1}: {value!r} from a text without a digit")
                if classic is not None and i < len(classic) and classic[i] != b'""' and PLAIN.match(cleaned(text)):
                    want = float(classic[i].strip().replace(b"D", b"E"))
                    if float(value) != want:
                        fail(f"{where} field {i + 1}: {value!r}, the default dialect wrote {classic[i]!r}")
            else:
                if value == b"":
                    continue
                ok = re.fullmatch(rb"-?[\d.]+(e[+-]\d+)?", value) if serial else ISO.fullmatch(value.decode())
                if not ok:
                    fail(f"{where} field {i + 1}: {value!r} is no {'serial' if serial else 'ISO 8601'} date")
    if r != len(rows):
        fail(f"{len(rows)} rows, the report gives {r}")


def main():
    program, cases = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures, checked = [], 0
    for name in sorted(os.listdir(cases)):
        d = os.path.join(cases, name)
        args_file = os.path.join(d, "args")
        if not os.path.isfile(args_file):
            continue
        first = open(args_file).read().split("\n", 1)[0].strip()
        if first != "--csv":
            continue
        check_case(program, d, failures)
        checked += 1
    for f in failures:
        print(f)
    print(f"{checked} --csv cases read with the csv module, {len(failures)} failures")
    if checked == 0:
        print("no --csv case found")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
