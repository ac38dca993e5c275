#!/usr/bin/env python3
"""Builds the dive catalogue DD.YVT from the table of degrees of difficulty.

Usage: scripts/make_catalogue.py [TABLE.tsv] [OUTPUT]
Defaults: ../shared/data/dd-table.tsv beside the repository, and data/DD.YVT in it.

The catalogue is fixed-column 8-bit text with CR LF line ends: two head lines,
then one dive a line with its code at positions 10-15, the D.D. at 1m, 3m, 10m,
5m and 7.5m at 19, 23, 28, 32 and 36 (three characters each, blank when the dive
is not done from that height) and the dive's name at 44-73 and 75-104.
"""

import argparse
import csv
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_TABLE = REPO.parent / "shared" / "data" / "dd-table.tsv"
DEFAULT_OUTPUT = REPO / "data" / "DD.YVT"

# (1-based position, width) of each column, and the table column it takes.
CODE = (10, 6)
HEIGHTS = [("dd_1m", 19), ("dd_3m", 23), ("dd_10m", 28), ("dd_5m", 32), ("dd_7_5m", 36)]
DD_WIDTH = 3
TEXT1 = (44, 30)
TEXT2 = (75, 30)

DIRECTIONS = {"1": "Forward", "2": "Back", "3": "Reverse", "4": "Inward"}
POSITIONS = {"A": "Straight", "B": "Pike", "C": "Tuck", "D": "Free"}


def turns(half_turns, noun):
    """3 half turns -> '1\xbd <noun>s'; 2 -> '1 <noun>'; 1 -> '\xbd <noun>'."""
    whole, half = divmod(half_turns, 2)
    count = (str(whole) if whole else "") + ("\xbd" if half else "")
    return f"{count} {noun}" + ("s" if half_turns > 2 else "")


def somersaults(half_turns):
    # Half a somersault is what divers call a plain dive.
    return {1: "Dive", 2: "Somersault"}.get(half_turns) or turns(half_turns, "Somersault")


def twists(half_turns):
    return turns(half_turns, "Twist")


def dive_name(code):
    """The dive's name as (what it turns, how it twists and is held), e.g.
    ("Back 2\xbd Somersaults", "1\xbd Twists Pike")."""
    digits, position = code[:-1], code[-1]
    turn, rest = [], []
    if digits[0] in "1234":
        turn.append(DIRECTIONS[digits[0]])
        if digits[1] == "1":
            turn.append("Flying")
        turn.append(somersaults(int(digits[2])))
    elif digits[0] == "5":
        turn += [DIRECTIONS[digits[1]], somersaults(int(digits[2]))]
        rest.append(twists(int(digits[3])))
    elif digits[0] == "6":
        turn.append("Armstand")
        if digits[1] != "0":
            turn.append(DIRECTIONS[digits[1]])
        half_turns = int(digits[2])
        if half_turns == 0:
            turn.append("Dive")
        else:
            turn.append(turns(1, "Somersault") if half_turns == 1 else somersaults(half_turns))
        if len(digits) == 4:
            rest.append(twists(int(digits[3])))
    else:
        raise ValueError(f"unknown dive group in {code}")
    rest.append(POSITIONS[position])
    return " ".join(turn), " ".join(rest)


def name_fields(code, width):
    """The whole name in the first field when it fits; else split between its two
    parts, or at the last blank that fits when the first part is too long."""
    turn, rest = dive_name(code)
    whole = f"{turn} {rest}"
    if len(whole) <= width:
        return whole, ""
    if len(turn) > width:
        cut = whole.rfind(" ", 0, width + 1)
        turn, rest = whole[:cut], whole[cut + 1:]
    if len(rest) > width:
        raise ValueError(f"name too long for the catalogue: {whole}")
    return turn, rest


def put(line, position, width, text):
    if len(text) > width:
        raise ValueError(f"{text!r} is wider than {width}")
    start = position - 1
    line[start:start + width] = text.ljust(width)


def read_table(path):
    rows = []
    with open(path, newline="", encoding="utf-8") as f:
        lines = [l for l in f if not l.startswith("#") and l.strip()]
    for row in csv.DictReader(lines, delimiter="\t"):
        rows.append(row)
    return rows


def entry_line(row):
    line = [" "] * (TEXT2[0] + TEXT2[1] - 1)
    code = row["code"].strip()
    put(line, *CODE, code)
    for column, position in HEIGHTS:
        dd = (row.get(column) or "").strip()
        put(line, position, DD_WIDTH, dd)
    text1, text2 = name_fields(code, TEXT1[1])
    put(line, *TEXT1, text1)
    put(line, *TEXT2, text2)
    return "".join(line).rstrip()


def head_lines():
    legend = [" "] * TEXT1[0]
    for text, position in [("Code", CODE[0]), ("1m", 19), ("3m", 23), ("10m", 28), ("5m", 32),
                           ("7.5", 36), ("Dive", TEXT1[0])]:
        legend[position - 1:position - 1 + len(text)] = text
    return ["Pomtar Didi Vuduvedoze dive catalogue: degree of difficulty by height",
            "".join(legend).rstrip()]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("table", nargs="?", type=Path, default=DEFAULT_TABLE)
    parser.add_argument("output", nargs="?", type=Path, default=DEFAULT_OUTPUT)
    args = parser.parse_args(argv)

    rows = read_table(args.table)
    lines = head_lines() + [entry_line(row) for row in rows]
    args.output.parent.mkdir(parents=True, exist_ok=True)
    with open(args.output, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("latin-1"))
    print(f"{args.output}: {len(rows)} dives")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
