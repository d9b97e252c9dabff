#!/usr/bin/env python3
"""Compares a terminal's picture shrunk below 640 x 480 with the picture tool's, shrunk the
same way (ImageMagick's -scale, an area average).

  shrunk_compare.py EXPECTED.png ACTUAL.png BOX NAME [--percent] [--panel] [--tolerance T]

ACTUAL is the terminal's pixels (terminal_replay's PNG), BOX the file that says where the
picture stands in it ("LEFT TOP WIDTH HEIGHT"). --percent: the terminal got sixel colours,
whole percents, which it turns into levels as ImageMagick does. --panel: only the panel's
columns (x below 144 of 640), where the text is. Prints the largest difference of a
channel and exits 0 only when it is at most T (default 1); otherwise writes
NAME-actual.png and NAME-expected.png.
"""
import argparse
import subprocess
import sys


def rgb(path, *options):
    return subprocess.check_output(["convert", path, *options, "-depth", "8", "rgb:-"])


def write(path, width, height, raw):
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "rgb:-", path],
                   input=raw, check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("expected")
    parser.add_argument("actual")
    parser.add_argument("box")
    parser.add_argument("name")
    parser.add_argument("--percent", action="store_true")
    parser.add_argument("--panel", action="store_true")
    parser.add_argument("--tolerance", type=int, default=1)
    args = parser.parse_args()
    left, top, width, height = (int(n) for n in open(args.box).read().split())
    expected = rgb(args.expected, "-scale", "%dx%d!" % (width, height))
    if args.percent:
        expected = expected.translate(bytes((round(v * 100 / 255) * 255 + 50) // 100 for v in range(256)))
    whole = rgb(args.actual)
    shot_width = int(subprocess.check_output(["identify", "-format", "%w", args.actual]))
    actual = b"".join(whole[3 * (shot_width * (top + y) + left):3 * (shot_width * (top + y) + left + width)]
                      for y in range(height))
    columns = 144 * width // 640 if args.panel else width
    worst = 0
    for y in range(height):
        row = 3 * width * y
        for i in range(row, row + 3 * columns):
            worst = max(worst, abs(actual[i] - expected[i]))
    print(worst)
    if worst > args.tolerance:
        write(args.name + "-actual.png", width, height, actual)
        write(args.name + "-expected.png", width, height, expected)
        return 1
    return 0


sys.exit(main())
