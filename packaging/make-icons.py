#!/usr/bin/env python3
"""Draws the program's icon from one list of shapes: the scalable SVG and the PNG sizes.
Run it after changing the shapes:  python3 packaging/make-icons.py packaging/icons"""
import math, os, struct, sys, zlib

# 256 x 256 design: a navy tile holding a photo (sky, sun, two hills) over a second one.
SHAPES = [
    ("roundrect", (8, 8, 248, 248, 44), (31, 58, 95)),
    ("rect", (70, 40, 222, 162), (196, 208, 224)),       # the photo behind
    ("rect", (34, 82, 194, 218), (255, 255, 255)),       # the photo in front, white border
    ("rect", (46, 94, 182, 190), (120, 180, 232)),       # sky
    ("circle", (150, 122, 15), (255, 200, 60)),          # sun
    ("polygon", ((46, 190), (46, 160), (86, 124), (126, 166), (126, 190)), (60, 140, 80)),
    ("polygon", ((96, 190), (134, 148), (182, 180), (182, 190)), (40, 110, 60)),
]


def inside(kind, g, x, y):
    if kind == "rect":
        return g[0] <= x < g[2] and g[1] <= y < g[3]
    if kind == "circle":
        return (x - g[0]) ** 2 + (y - g[1]) ** 2 <= g[2] ** 2
    if kind == "roundrect":
        x0, y0, x1, y1, r = g
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    # polygon: even-odd rule
    hit = False
    for (ax, ay), (bx, by) in zip(g, g[1:] + g[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            hit = not hit
    return hit


def png(size, path, samples=4):
    scale = 256 / size
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    colour = None
                    for kind, g, c in SHAPES:
                        if inside(kind, g, x, y):
                            colour = c
                    if colour:
                        acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 255
            n = samples * samples
            alpha = acc[3] / n
            if alpha:
                row += bytes(round(acc[i] / n * 255 / alpha) for i in range(3)) + bytes([round(alpha)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def svg(path):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for kind, g, c in SHAPES:
        fill = "#%02x%02x%02x" % c
        if kind == "roundrect":
            out.append(f'<rect x="{g[0]}" y="{g[1]}" width="{g[2]-g[0]}" height="{g[3]-g[1]}" rx="{g[4]}" fill="{fill}"/>')
        elif kind == "rect":
            out.append(f'<rect x="{g[0]}" y="{g[1]}" width="{g[2]-g[0]}" height="{g[3]-g[1]}" fill="{fill}"/>')
        elif kind == "circle":
            out.append(f'<circle cx="{g[0]}" cy="{g[1]}" r="{g[2]}" fill="{fill}"/>')
        else:
            points = " ".join(f"{x},{y}" for x, y in g)
            out.append(f'<polygon points="{points}" fill="{fill}"/>')
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "icons"
    os.makedirs(folder, exist_ok=True)
    svg(os.path.join(folder, "marrowbytools.svg"))
    for size in (48, 128, 256):
        png(size, os.path.join(folder, f"marrowbytools-{size}.png"))
