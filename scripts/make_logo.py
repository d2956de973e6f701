#!/usr/bin/env python3
"""Draws the welcome picture, data/logo.bmp: a road running to the horizon
under an overpass, with lane markings, in a clean flat style.

The picture is drawn at four times its size and averaged down, which gives
smooth edges without any imaging library. The file is an uncompressed
24-bit BMP (bottom-up rows, each padded to four bytes), the simplest kind
every bitmap reader accepts.

Plain python3, standard library only.
"""

import argparse
import math
import os
import struct
import sys

WIDTH, HEIGHT = 128, 96
SUPERSAMPLE = 4

HORIZON = 0.42          # fraction of the height
VANISH_X = 0.5          # vanishing point, fraction of the width
ROAD_BOTTOM_HALF = 0.40  # half the road width at the bottom edge, fraction of the width

SKY_TOP = (52, 110, 180)
SKY_HORIZON = (176, 212, 238)
HILLS = (96, 142, 104)
GRASS_FAR = (112, 168, 84)
GRASS_NEAR = (72, 130, 60)
ASPHALT_FAR = (104, 108, 116)
ASPHALT_NEAR = (58, 61, 68)
EDGE_LINE = (245, 245, 240)
CENTRE_LINE = (250, 204, 60)
DECK = (214, 216, 222)
DECK_SHADE = (150, 154, 164)
PIER = (188, 190, 198)
RAIL = (70, 82, 110)
SHADOW = (38, 40, 46)
SUN = (255, 236, 150)
FRAME = (28, 52, 92)


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def road_half_width(y):
    """Half the road width at height y (both as fractions), zero at the horizon."""
    return ROAD_BOTTOM_HALF * (y - HORIZON) / (1.0 - HORIZON)


# The overpass: a deck across the picture with two piers beside the road.
DECK_TOP, DECK_BOTTOM = 0.50, 0.57
RAIL_TOP = 0.475
PIER_BOTTOM = 0.66
PIERS = ((0.12, 0.19), (0.81, 0.88))


def colour_at(x, y):
    """Colour of the point (x, y), both as fractions of the picture, y downwards."""
    # Frame.
    if x < 1.0 / WIDTH or x > 1 - 1.0 / WIDTH or y < 1.0 / HEIGHT or y > 1 - 1.0 / HEIGHT:
        return FRAME

    # Overpass, in front of everything behind it.
    if RAIL_TOP <= y < DECK_TOP:
        # Railing: a top bar and posts.
        if y < RAIL_TOP + 0.012 or int(x * WIDTH) % 6 == 0:
            return RAIL
    if DECK_TOP <= y < DECK_BOTTOM:
        return DECK if y < DECK_BOTTOM - 0.02 else DECK_SHADE
    for left, right in PIERS:
        if left <= x < right and DECK_BOTTOM <= y < PIER_BOTTOM:
            return mix(PIER, DECK_SHADE, (x - left) / (right - left))

    if y < HORIZON:
        # Sun and sky, with a low range of hills on the horizon.
        dx, dy = (x - 0.80) * WIDTH, (y - 0.17) * HEIGHT
        if dx * dx + dy * dy < 8.0 ** 2:
            return SUN
        hill = HORIZON - 0.05 - 0.035 * (1 + math.sin(x * 9.0)) * (0.5 + 0.5 * x)
        if y > hill:
            return HILLS
        return mix(SKY_TOP, SKY_HORIZON, y / HORIZON)

    depth = (y - HORIZON) / (1.0 - HORIZON)   # 0 at the horizon, 1 at the bottom
    half = road_half_width(y)
    offset = x - VANISH_X
    if abs(offset) > half:
        return mix(GRASS_FAR, GRASS_NEAR, depth)

    colour = mix(ASPHALT_FAR, ASPHALT_NEAR, depth)
    # Shadow of the overpass on the road just below the deck.
    if DECK_BOTTOM <= y < DECK_BOTTOM + 0.045:
        colour = mix(colour, SHADOW, 0.7)
    # Edge lines, a little inside the road edge.
    line = max(0.006, 0.025 * depth)
    if depth > 0.1 and half - 2.2 * line < abs(offset) < half - line:
        return EDGE_LINE
    # Dashed centre line: dashes evenly spaced in road distance, which
    # grows as 1 / depth towards the horizon.
    if abs(offset) < line * 0.8 and depth > 0.02:
        distance = 1.0 / depth
        if int(distance * 2.2) % 2 == 0:
            return CENTRE_LINE
    return colour


def render():
    """Rows of (r, g, b) bytes, top row first."""
    rows = []
    n = SUPERSAMPLE
    for py in range(HEIGHT):
        row = bytearray()
        for px in range(WIDTH):
            total = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / WIDTH, (py + (sy + 0.5) / n) / HEIGHT)
                    for i in range(3):
                        total[i] += c[i]
            row += bytes(int(round(v / (n * n))) for v in total)
        rows.append(row)
    return rows


def bmp_bytes(rows):
    stride = (WIDTH * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):               # BMP rows run bottom-up
        for px in range(WIDTH):
            r, g, b = row[3 * px:3 * px + 3]
            pixels += bytes((b, g, r))       # and pixels are stored BGR
        pixels += bytes(stride - WIDTH * 3)
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    # 2835 pixels per metre is 72 dpi.
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output", nargs="?", default=os.path.join(here, os.pardir, "data", "logo.bmp"),
                        help="the bitmap file to write (default: data/logo.bmp)")
    path = parser.parse_args().output
    data = bmp_bytes(render())
    # Written beside the target and renamed, so a failed write never leaves
    # half a file behind.
    temporary = path + ".tmp"
    try:
        with open(temporary, "wb") as f:
            f.write(data)
        os.replace(temporary, path)
    except OSError as error:
        if os.path.isfile(temporary):
            os.remove(temporary)
        sys.exit(f"make_logo: cannot write {path}: {error.strerror}")
    print(f"wrote {os.path.normpath(path)}: {WIDTH} x {HEIGHT}, 24-bit, {len(data)} bytes")


if __name__ == "__main__":
    main()
