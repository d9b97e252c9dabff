#!/usr/bin/env python3
"""How much of the figure a terminal's symbols show: of the cells whose part of the screen
holds pixels of the figure (inside the viewport, another colour than its fill), the share
that shows one of those pixels' colours (as a cell's ground or in its quadrants; a blank
shows only its background, a full block only its foreground).

  symbols_figure.py EXPECTED.png CELLS FILL

EXPECTED is the picture tool's screen, CELLS terminal_replay's cells (each cell's symbol
and colours), FILL the viewport's fill colour as RRGGBB. The figure's cells are the
picture's cells right of the panel's 18 columns; cell (row, column) of R x C covers x from
144 + column * 496 / C and y from row * 480 / R. Prints the share, and the cells counted.
"""
import subprocess
import sys

expected, cells_file, fill = sys.argv[1], sys.argv[2], int(sys.argv[3], 16)
raw = subprocess.check_output(["convert", expected, "-depth", "8", "rgb:-"])
pixel = lambda x, y: int.from_bytes(raw[3 * (640 * y + x):3 * (640 * y + x) + 3], "big")
cells = [[word.split(":") for word in line.split()] for line in open(cells_file)]
shown = [[(c, word) for c, word in enumerate(row) if word[2] != "-"] for row in cells]
panel_left = min(row[0][0] for row in shown if row)
figure_left = panel_left + 18
figure_rows = [r for r, row in enumerate(shown) if any(c >= figure_left for c, _ in row)]
top, bottom = figure_rows[0], figure_rows[-1] + 1
right = max(c for r in figure_rows for c, _ in shown[r]) + 1
rows, columns = bottom - top, right - figure_left
held = kept = 0
for r in range(rows):
    y0, y1 = r * 480 // rows, (r + 1) * 480 // rows
    for c in range(columns):
        x0, x1 = 144 + c * 496 // columns, 144 + (c + 1) * 496 // columns
        colors = {pixel(x, y) for y in range(max(y0, 1), min(y1, 479)) for x in range(max(x0, 150), min(x1, 639))}
        colors.discard(fill)
        if not colors:
            continue
        held += 1
        symbol, fg, bg = cells[top + r][figure_left + c]
        # A blank shows only its background, a full block only its foreground.
        shows = [bg] if symbol == "20" else [fg] if symbol == "2588" else [fg, bg]
        visible = {int(color, 16) for color in shows if color != "-"}
        kept += bool(visible & colors)
print("%.3f %d" % (kept / held, held))
