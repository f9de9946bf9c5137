#!/usr/bin/env python3
"""Draws zonewright's icon and map cursors as .ico/.cur files (32 x 32, 32-bit with an AND mask).

Usage: tools/draw_cursors.py <output folder>   (the results live in resources/zonewright/)
"""
import struct
import sys
from pathlib import Path

SIZE = 32
CLEAR = None
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GOLD = (230, 190, 40)
NAVY = (20, 30, 90)
RED = (200, 30, 30)
BROWN = (140, 80, 30)
BLUE = (40, 120, 230)


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def inside(poly, x, y):
    """Even-odd test of the pixel centre (x + 0.5, y + 0.5)."""
    px, py = x + 0.5, y + 0.5
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def fill_outlined(img, poly, colour):
    mask = [[inside(poly, x, y) for x in range(SIZE)] for y in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if not mask[y][x]:
                continue
            edge = any(not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE and mask[y + dy][x + dx])
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            img[y][x] = BLACK if edge else colour


def rect(img, left, top, right, bottom, colour, outline=BLACK):
    for y in range(top, bottom):
        for x in range(left, right):
            edge = x in (left, right - 1) or y in (top, bottom - 1)
            img[y][x] = outline if edge else colour


ARROW = [(0, 0), (0, 22), (5, 17), (9, 25), (13, 23), (9, 16), (16, 16)]


def arrow_with(badge):
    img = blank()
    fill_outlined(img, ARROW, WHITE)
    if badge:
        badge(img)
    return img


def event_badge(img):  # a red "!" in a white box
    rect(img, 18, 14, 30, 30, WHITE)
    rect(img, 23, 16, 25, 24, RED, RED)
    rect(img, 23, 25, 25, 28, RED, RED)


def chest_badge(img):  # a brown box with a gold lock
    rect(img, 16, 18, 31, 30, BROWN)
    rect(img, 16, 18, 31, 22, BROWN)
    rect(img, 22, 21, 26, 25, GOLD)


def special_badge(img):  # a blue diamond
    fill_outlined(img, [(24, 14), (31, 22), (24, 30), (17, 22)], BLUE)


def icon():
    img = blank()
    rect(img, 0, 0, SIZE, SIZE, NAVY, NAVY)
    fill_outlined(img, [(4, 4), (11, 4), (16, 20), (21, 4), (28, 4), (19, 28), (13, 28)], GOLD)
    return img


def image_bytes(img):
    """BITMAPINFOHEADER, bottom-up BGRA pixels, bottom-up 1-bit AND mask (1 = transparent)."""
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    for row in reversed(img):
        for c in row:
            pixels += bytes((0, 0, 0, 0)) if c is None else bytes((c[2], c[1], c[0], 255))
        bits = 0
        for x, c in enumerate(row):
            if c is None:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    return header + bytes(pixels) + bytes(mask)


def write(path, img, kind, hotspot=(0, 0)):
    data = image_bytes(img)
    planes_or_x, bits_or_y = (1, 32) if kind == 1 else hotspot
    directory = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, planes_or_x, bits_or_y, len(data), 6 + 16)
    path.write_bytes(directory + entry + data)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    write(out / "velmora.ico", icon(), 1)
    write(out / "map_default.cur", arrow_with(None), 2)
    write(out / "map_event.cur", arrow_with(event_badge), 2)
    write(out / "map_chest.cur", arrow_with(chest_badge), 2)
    write(out / "map_special.cur", arrow_with(special_badge), 2)


if __name__ == "__main__":
    main()
