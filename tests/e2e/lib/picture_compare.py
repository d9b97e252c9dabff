#!/usr/bin/env python3
"""Compares a terminal's picture with the picture tool's, pixel for pixel.

  picture_compare.py EXPECTED.png ACTUAL --scale N [--levels LEVELS] [--find] NAME

EXPECTED is the picture tool's 640 x 480 screen, enlarged N times here (each pixel an
N x N block). LEVELS maps channel levels to what the terminal shows for them, as
"85:84,170:171" (xterm and ImageMagick give sixel colours in whole percents). ACTUAL is
any picture ImageMagick reads (a sixel file, a PNG); with --find it is a screenshot, and
the picture is looked for in it by its first row. Prints the number of pixels that
differ and exits 0 only for none; otherwise writes NAME-actual.png (the region compared,
or the whole screenshot where the picture was not found) and NAME-expected.png.
"""
import argparse
import subprocess
import sys


# Through PNG: ImageMagick 6 gives a sixel picture's colours only when it writes a PNG.
def read_rgb(path):
    png = subprocess.check_output(["convert", path + "[0]", "png:-"])
    size = subprocess.check_output(["identify", "-format", "%w %h", "png:-"], input=png).split()
    raw = subprocess.check_output(["convert", "png:-", "-depth", "8", "rgb:-"], input=png)
    return int(size[0]), int(size[1]), raw


def write_rgb(path, width, height, raw):
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "rgb:-", path],
                   input=raw, check=True)


def enlarged(width, height, raw, scale, levels):
    table = bytes(levels.get(level, level) for level in range(256))
    raw = raw.translate(table)
    rows = []
    for y in range(height):
        row = raw[3 * width * y:3 * width * (y + 1)]
        wide = b"".join(row[3 * x:3 * x + 3] * scale for x in range(width))
        rows.extend([wide] * scale)
    return width * scale, height * scale, b"".join(rows)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("expected")
    parser.add_argument("actual")
    parser.add_argument("name")
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--levels", default="")
    parser.add_argument("--find", action="store_true")
    args = parser.parse_args()
    levels = {int(a): int(b) for a, b in (pair.split(":") for pair in args.levels.split(",") if pair)}
    width, height, expected = enlarged(*read_rgb(args.expected), args.scale, levels)
    shot_width, shot_height, shot = read_rgb(args.actual)
    left = top = 0
    if args.find:
        first_row = expected[:3 * width]
        at = shot.find(first_row)
        while at >= 0 and (at % 3 or (at // 3) % shot_width + width > shot_width):
            at = shot.find(first_row, at + 1)
        if at < 0 or at // 3 // shot_width + height > shot_height:
            write_rgb(args.name + "-actual.png", shot_width, shot_height, shot)
            write_rgb(args.name + "-expected.png", width, height, expected)
            print("the picture's first row is nowhere in the screenshot")
            return 1
        left, top = (at // 3) % shot_width, at // 3 // shot_width
    elif (shot_width, shot_height) != (width, height):
        print("the picture is %dx%d, not %dx%d" % (shot_width, shot_height, width, height))
        write_rgb(args.name + "-expected.png", width, height, expected)
        return 1
    region = b"".join(shot[3 * (shot_width * (top + y) + left):3 * (shot_width * (top + y) + left + width)]
                      for y in range(height))
    differing = sum(1 for i in range(0, len(region), 3) if region[i:i + 3] != expected[i:i + 3]) \
        if region != expected else 0
    print(differing)
    if differing:
        write_rgb(args.name + "-actual.png", width, height, region)
        write_rgb(args.name + "-expected.png", width, height, expected)
        return 1
    return 0


sys.exit(main())
