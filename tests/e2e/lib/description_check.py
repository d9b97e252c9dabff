#!/usr/bin/env python3
"""Checks a picture's words (its PNG Description) against the program's state that its
keys leave (vorelint-shot --state), worked out here on their own: the parameters as the
panel shows them (the step and the revolution truncated), and how far the figure went
from the angles the state holds, summed in single precision as the sweeps sum them.

    description_check.py PICTURE.png STATE.txt KEYS

Prints nothing and ends with 0 when they agree; else says what differs, status 1."""
import math
import re
import struct
import sys

RAY_POINTS = 238


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def description_of(path):
    data = open(path, "rb").read()
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"tEXt" and body.startswith(b"Description\0"):
            return body[len(b"Description\0"):].decode("ascii")
        at += 12 + length
    return None


def state_of(path):
    state = {}
    for line in open(path):
        name, value = line.rstrip("\n").split(" ", 1)
        state[name] = value.strip('"') if value.startswith('"') else float(value)
    return state


def shown(value):
    """A number as the panel prints it, without its blanks: no 0 before the point."""
    text = "%.7g" % value
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text[1:] if text.startswith("0.") else text


def truncated(value, scale):
    return math.floor(value * scale) / scale


def rays_to(limit, step, inclusive):
    """The angles 0, step, 2 step ... summed in single precision up to the limit."""
    angle, rays = 0.0, 0
    while (angle <= limit) if inclusive else (angle < limit):
        angle, rays = single(angle + step), rays + 1
    return rays, angle


def main():
    words = description_of(sys.argv[1])
    s = state_of(sys.argv[2])
    keys = sys.argv[3]
    if words is None:
        print("no Description chunk")
        return 1
    parameters = ("vorelint's bent rays with Color border %s, Internal color %s, Angle's step %s, "
                  "Focus distance %s, Angle revolution %s, colours %s, endless cycle %s." % (
                      shown(s["border_color"]), shown(s["internal_color"]),
                      shown(truncated(s["angle_step"], 1000)), shown(s["focus_distance"]),
                      shown(truncated(s["angle_revolution"], 100)), s["curve_colors_text"],
                      "on" if s["endless_cycle"] == 1 else "off"))
    if s["last_key"] == "6" and s["menu_row"] == 19:
        progress = "QUIT has shown the closing screen."
    elif s["sweep_step"] == 0 and s["endless_cycle"] == 0 or s["radius"] == 20:
        progress = "The viewport holds no figure."
    elif s["endless_cycle"] == 1:
        # At the prompt of a cycle never stopped before: its rays are the steps to its
        # angle (the first at one step), its points those before the last and its radius.
        rays, _ = rays_to(s["angle"], s["angle_step"], False)
        points = (rays - 1) * RAY_POINTS + int(s["radius"])
        progress = ("The endless cycle waits at the prompt CONTINUA (S/N) after {:,} rays, {:,} points."
                    .format(rays, points))
    else:
        rays, _ = rays_to(s["sweep_limit"], s["sweep_step"], True)
        progress = "The figure is drawn whole: {:,} rays, {:,} points.".format(rays, rays * RAY_POINTS)
    expected = parameters + " " + progress
    if words != expected:
        print("the picture of '%s' says\n  %s\nits state says\n  %s" % (keys, words, expected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
