#!/usr/bin/env python3
"""Takes the pictures out of what vorelint wrote to its terminal.

  terminal_output.py OUTPUT FOLDER

Writes FOLDER/first.six and FOLDER/last.six (the first and the last sixel image, from DCS
to ST), or FOLDER/first.png and FOLDER/last.png (the first and the last kitty image, its
base64 chunks put together), whichever the output holds, and prints how many images it
found.
"""
import base64
import re
import sys

output = open(sys.argv[1], "rb").read()
folder = sys.argv[2]
sixels = re.findall(rb"\x1bP[0-9;]*q.*?\x1b\\", output, re.S)
kitty = []
for control, payload in re.findall(rb"\x1b_G([^;\x1b]*);(.*?)\x1b\\", output, re.S):
    if b"a=T" in control:
        kitty.append(b"")
    if kitty:
        kitty[-1] += payload
if sixels:
    open(folder + "/first.six", "wb").write(sixels[0])
    open(folder + "/last.six", "wb").write(sixels[-1])
    print(len(sixels))
elif kitty:
    open(folder + "/first.png", "wb").write(base64.b64decode(kitty[0]))
    open(folder + "/last.png", "wb").write(base64.b64decode(kitty[-1]))
    print(len(kitty))
else:
    print(0)
