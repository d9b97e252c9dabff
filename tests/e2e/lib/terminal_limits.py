#!/usr/bin/env python3
"""What a run wrote to a terminal against what the terminal type says it has:

  terminal_limits.py OUTPUT TERM [FONT.psf.gz]

Every SGR parameter (CSI ... m) must be one that the type's terminfo entry writes (sgr0,
bold, blink, setaf and setab of each of its colours, read with tput), and, where a console
font is given, every character written must be in the font's Unicode table (PSF 1 or 2).
Prints what is wrong, one line each, and exits with 1 if anything is; else prints the
counts checked.
"""
import gzip
import re
import struct
import subprocess
import sys


def tput(term, *capability):
    return subprocess.run(["tput", "-T", term, *capability], capture_output=True).stdout


def sgr_parameters(data):
    found = set()
    for parameters in re.findall(rb"\x1b\[([0-9;]*)m", data):
        found.update(int(p) if p else 0 for p in parameters.split(b";"))
    return found


def allowed_parameters(term):
    colors = int(tput(term, "colors") or b"0")
    allowed = set()
    for capability in ("sgr0", "bold", "blink"):
        allowed |= sgr_parameters(tput(term, capability))
    for index in range(colors):
        allowed |= sgr_parameters(tput(term, "setaf", str(index)))
        allowed |= sgr_parameters(tput(term, "setab", str(index)))
    return allowed


def font_table(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    points = set()
    if data[:2] == b"\x36\x04":  # PSF 1: 256 or 512 glyphs, UCS-2 entries ended by 0xFFFF
        mode, height = data[2], data[3]
        glyphs = 512 if mode & 1 else 256
        table = data[4 + glyphs * height:]
        for (value,) in struct.iter_unpack("<H", table[: len(table) // 2 * 2]):
            if value not in (0xFFFE, 0xFFFF):
                points.add(value)
    elif data[:4] == b"\x72\xb5\x4a\x86":  # PSF 2: UTF-8 entries ended by 0xFF
        header, flags, glyphs, size = struct.unpack("<IIII", data[8:24])
        table = data[header + glyphs * size:]
        for entry in table.split(b"\xff"):
            for sequence in entry.split(b"\xfe"):
                points.update(ord(c) for c in sequence.decode("utf-8", "replace"))
    return points


def written_characters(data):
    text = re.sub(rb"\x1b(\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|[P_^X][^\x1b]*\x1b\\|[()][0-9A-Za-z]|.)", b"", data)
    return set(text.decode("utf-8", "replace")) - set("\r\n\b\t")


def main():
    data = open(sys.argv[1], "rb").read()
    term = sys.argv[2]
    problems = []
    allowed = allowed_parameters(term)
    used = sgr_parameters(data)
    for parameter in sorted(used - allowed):
        problems.append(f"SGR {parameter} is not in the terminfo entry of {term} ({sorted(allowed)})")
    characters = written_characters(data)
    if len(sys.argv) > 3:
        table = font_table(sys.argv[3])
        for character in sorted(characters - {chr(p) for p in table}):
            problems.append(f"U+{ord(character):04X} is not in the font {sys.argv[3]}")
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f"{len(used)} SGR parameters, {len(characters)} characters")


main()
