#!/usr/bin/env python3
"""Draws the example application's images and writes them as PNG files.

Usage: make_images.py <output folder>

Only the standard library is used (zlib and struct write the PNG chunks), so
the build needs nothing beyond Python 3. Every image is drawn from plain
shapes with anti-aliased edges; colours are straight (not premultiplied)
RGBA, as PNG stores them. The output is the same on every run, so the build
rewrites a file only when this script changes.
"""

import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: a list of rows, each a list of (r, g, b, a) tuples of 0..255."""
    # A drawing whose size differs from the header would write a PNG that no
    # reader takes (too little data, or rows of the wrong length): refuse it
    # here, where the name of the image is known.
    if len(pixels) != height or any(len(row) != width for row in pixels):
        widths = sorted({len(row) for row in pixels})
        raise ValueError("%s: drawn as %d rows of %s pixels, but its size is %d x %d"
                         % (os.path.basename(path), len(pixels), widths, width, height))
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None for every row
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    # Written next to the target, then moved, so that a build never reads a
    # half-written image.
    temp = path + ".tmp"
    with open(temp, "wb") as out:
        out.write(data)
    os.replace(temp, path)


def clamp_byte(value):
    return max(0, min(255, int(round(value))))


def mix(c0, c1, t):
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(len(c0)))


def over(top, bottom):
    """Straight-alpha 'top over bottom' with components 0..1."""
    ta = top[3]
    ba = bottom[3]
    a = ta + ba * (1.0 - ta)
    if a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((top[i] * ta + bottom[i] * ba * (1.0 - ta)) / a for i in range(3)) + (a,)


def to_bytes(colour):
    return tuple(clamp_byte(c * 255.0) for c in colour)


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, alpha)


def rounded_box_distance(x, y, width, height, radius):
    """Signed distance from the pixel centre (x + 0.5, y + 0.5) to the edge of
    a rounded rectangle filling the image: negative inside."""
    px = x + 0.5 - width / 2.0
    py = y + 0.5 - height / 2.0
    qx = abs(px) - (width / 2.0 - radius)
    qy = abs(py) - (height / 2.0 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - radius


def coverage(distance):
    """Anti-aliased coverage of a pixel whose centre lies at the signed distance."""
    return max(0.0, min(1.0, 0.5 - distance))


def frame_image(size, radius, border, fill, edge):
    """A nine-slice frame: a rounded box of one fill colour with a border (the
    middle of the image is tiled, so it must be uniform)."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = rounded_box_distance(x, y, size, size, radius)
            outer = coverage(d)
            inner = coverage(d + border)
            colour = over((fill[0], fill[1], fill[2], fill[3] * inner), (edge[0], edge[1], edge[2], edge[3] * outer))
            if outer <= 0.0:
                colour = (0.0, 0.0, 0.0, 0.0)
            row.append(to_bytes(colour))
        rows.append(row)
    return rows


def badge_image(size, inner, outer, ring):
    """A round badge: a radial gradient disc with a light ring and a highlight."""
    rows = []
    centre = size / 2.0
    radius = size / 2.0 - 1.0
    for y in range(size):
        row = []
        for x in range(size):
            dx = x + 0.5 - centre
            dy = y + 0.5 - centre
            r = math.hypot(dx, dy)
            disc = coverage(r - radius)
            body = mix(inner, outer, min(1.0, r / radius))
            ring_cover = coverage(abs(r - (radius - 3.0)) - 1.2)
            colour = over((ring[0], ring[1], ring[2], ring[3] * ring_cover), body)
            # A soft highlight towards the top left.
            hx = dx + radius * 0.35
            hy = dy + radius * 0.35
            glow = max(0.0, 1.0 - math.hypot(hx, hy) / (radius * 0.55)) ** 2 * 0.45
            colour = over((1.0, 1.0, 1.0, glow), colour)
            row.append(to_bytes((colour[0], colour[1], colour[2], colour[3] * disc)))
        rows.append(row)
    return rows


def hue_colour(h):
    """Fully saturated colour of hue h (0..1), components 0..1."""
    h = (h % 1.0) * 6.0
    i = int(h)
    f = h - i
    table = [(1, f, 0), (1 - f, 1, 0), (0, 1, f), (0, 1 - f, 1), (f, 0, 1), (1, 0, 1 - f)]
    return table[i % 6]


def gradient_image(width, height):
    """A hue bar, stretched over its box by the example (scale mode)."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b = hue_colour(x / width * 0.8)
            row.append(to_bytes((0.25 + r * 0.7, 0.25 + g * 0.7, 0.25 + b * 0.7, 1.0)))
        rows.append(row)
    return rows


def stripes_image(size, light, dark):
    """Diagonal stripes that tile without seams (the pattern repeats every
    size pixels along both axes)."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            band = ((x + y) % size) < size // 2
            row.append(to_bytes(light if band else dark))
        rows.append(row)
    return rows


def arrow_image(width, height, colour):
    """A right-pointing triangle (a submenu arrow), edges anti-aliased by
    their distance."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            # Inside while |py - h/2| <= (w - px) * h / (2 w).
            half = (width - px) * height / (2.0 * width)
            inside = coverage(abs(py - height / 2.0) - half)
            row.append(to_bytes((colour[0], colour[1], colour[2], colour[3] * inside)))
        rows.append(row)
    return rows


def line_image(width, height, colour):
    """A plain horizontal line (a menu separator)."""
    return [[to_bytes(colour) for _ in range(width)] for _ in range(height)]


def icon_image(size, shape, colour):
    """Small line icons on a transparent ground: 'layers' (three stacked
    sheets), 'frame' (a corner-marked square) or 'text' (a letter T)."""
    rows = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def cover_rect(x0, y0, x1, y1, px, py):
        cx = min(px + 1.0, x1) - max(px, x0)
        cy = min(py + 1.0, y1) - max(py, y0)
        return max(0.0, cx) * max(0.0, cy)

    rects = []
    s = size
    if shape == "layers":
        for k in range(3):
            top = s * (0.18 + 0.22 * k)
            rects.append((s * 0.15 + k * s * 0.08, top, s * 0.85 - (2 - k) * s * 0.08, top + s * 0.14))
    elif shape == "frame":
        w = s * 0.12
        rects += [(s * 0.15, s * 0.15, s * 0.85, s * 0.15 + w), (s * 0.15, s * 0.85 - w, s * 0.85, s * 0.85),
                  (s * 0.15, s * 0.15, s * 0.15 + w, s * 0.85), (s * 0.85 - w, s * 0.15, s * 0.85, s * 0.85)]
        rects.append((s * 0.38, s * 0.38, s * 0.62, s * 0.62))
    else:
        rects += [(s * 0.15, s * 0.15, s * 0.85, s * 0.30), (s * 0.42, s * 0.15, s * 0.58, s * 0.85)]
    for y in range(size):
        for x in range(size):
            a = min(1.0, sum(cover_rect(r[0], r[1], r[2], r[3], x, y) for r in rects))
            if a > 0.0:
                rows[y][x] = to_bytes((colour[0], colour[1], colour[2], colour[3] * a))
    return rows


def glow_image(size, colour, squash=1.0):
    """A soft round glow fading to transparent at its edge; squash < 1 makes
    it an ellipse as wide as the image and squash times as high."""
    rows = []
    height = max(1, int(size * squash))
    for y in range(height):
        row = []
        for x in range(size):
            dx = (x + 0.5) / size * 2.0 - 1.0
            dy = (y + 0.5) / height * 2.0 - 1.0
            fall = max(0.0, 1.0 - math.hypot(dx, dy)) ** 1.5
            row.append(to_bytes((colour[0], colour[1], colour[2], colour[3] * fall)))
        rows.append(row)
    return rows


def band_image(width, height, core, edge):
    """A horizontal band that tiles along x: the core colour along its
    middle fading to the edge colour and transparent at the top and bottom,
    with a faint braid every quarter of its width."""
    rows = []
    for y in range(height):
        row = []
        across = abs((y + 0.5) / height * 2.0 - 1.0)
        for x in range(width):
            braid = 0.15 * math.sin((x + y) / width * 8.0 * math.pi)
            colour = mix(core, edge, min(1.0, across + braid * across))
            alpha = coverage((across - 0.85) * height / 2.0)
            row.append(to_bytes((colour[0], colour[1], colour[2], colour[3] * alpha)))
        rows.append(row)
    return rows


def rounded_bar(width, height, radius, fill):
    """A rounded rectangle of one colour filling the image (tracks, fills)."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            a = coverage(rounded_box_distance(x, y, width, height, radius))
            row.append(to_bytes((fill[0], fill[1], fill[2], fill[3] * a)))
        rows.append(row)
    return rows


def disc_image(size, fill, ring=None):
    """A disc of one colour, with an optional ring of another at its rim."""
    rows = []
    centre = size / 2.0
    radius = size / 2.0 - 0.5
    for y in range(size):
        row = []
        for x in range(size):
            r = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
            colour = fill
            if ring is not None:
                colour = over((ring[0], ring[1], ring[2], ring[3] * coverage(abs(r - (radius - 1.5)) - 1.0)), fill)
            row.append(to_bytes((colour[0], colour[1], colour[2], colour[3] * coverage(r - radius))))
        rows.append(row)
    return rows


def solid_image(width, height, colour):
    """One colour all over (bars stretched along their length)."""
    return [[to_bytes(colour)] * width for _ in range(height)]


def cross_image(size, colour):
    """A small anti-aliased cross: a close box."""
    rows = []
    centre = (size - 1) / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            dx = x - centre
            dy = y - centre
            distance = min(abs(dx - dy), abs(dx + dy)) / 1.4142 - 0.9
            inside = max(abs(dx), abs(dy)) <= centre - 1.0
            a = coverage(distance) if inside else 0.0
            row.append(to_bytes((colour[0], colour[1], colour[2], colour[3] * a)))
        rows.append(row)
    return rows


def slider_arrow_image(size, pointing, colour):
    """A small triangle on a transparent ground pointing 'up' or 'down' (the
    vertical slider's arrows)."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            fy = (y + 0.5) / size
            if pointing == "down":
                fy = 1.0 - fy
            half = (fy - 0.25) * 0.6 * size
            inside = 0.25 <= fy <= 0.75 and abs(x + 0.5 - size / 2.0) <= half
            row.append(to_bytes(colour) if inside else (0, 0, 0, 0))
        rows.append(row)
    return rows


def notch_frames(colour):
    """The tick marks: four 8 x 8 frames side by side, 1 a long and 2 a short
    mark across a horizontal track, 3 a short and 4 a long mark across a
    vertical one."""
    frame = 8
    marks = [(3, 0, 5, 8), (3, 2, 5, 6), (2, 3, 6, 5), (0, 3, 8, 5)]
    rows = [[(0, 0, 0, 0)] * (frame * 4) for _ in range(frame)]
    for k, (x0, y0, x1, y1) in enumerate(marks):
        for y in range(y0, y1):
            for x in range(x0, x1):
                rows[y][k * frame + x] = to_bytes(colour)
    return rows


def tiny_elems_image(colour):
    """The sheet of tiny elements: 28 frames of 9 x 9 in rows of 7. Frames 25
    to 28 are the splitter's snap arrows (right, left, down, up); the others
    stay empty, but 5 and 8: a curve handle, hollow (5) and filled when
    selected (8)."""
    size, columns, rows_count = 9, 7, 4
    rows = [[to_bytes((0.0, 0.0, 0.0, 0.0))] * (size * columns) for _ in range(size * rows_count)]
    directions = {25: (1, 0), 26: (-1, 0), 27: (0, 1), 28: (0, -1)}
    for frame, (dx, dy) in directions.items():
        index = frame - 1
        left, top = (index % columns) * size, (index // columns) * size
        for y in range(size):
            for x in range(size):
                # Along the arrow (0 at its back, 1 at its tip) and across it.
                u = (x - 4.0) * dx + (y - 4.0) * dy
                v = (x - 4.0) * dy - (y - 4.0) * dx
                along = (u + 3.0) / 6.0
                inside = 0.0 <= along <= 1.0 and abs(v) <= 3.0 * (1.0 - along) + 0.5
                if inside:
                    rows[top + y][left + x] = to_bytes(colour)
    for frame, filled in ((5, False), (8, True)):
        index = frame - 1
        left, top = (index % columns) * size, (index // columns) * size
        for y in range(1, size - 1):
            for x in range(1, size - 1):
                if filled or x in (1, size - 2) or y in (1, size - 2):
                    rows[top + y][left + x] = to_bytes(colour)
    return rows


def smooth_line_image(width, height, colour):
    """A line texture: the colour across the middle, fading out to the top
    and bottom edges (a curve drawn with it keeps soft edges)."""
    rows = []
    for y in range(height):
        across = abs((y + 0.5) / height * 2.0 - 1.0)
        alpha = min(1.0, (1.0 - across) * 2.0)
        rows.append([to_bytes((colour[0], colour[1], colour[2], colour[3] * alpha))] * width)
    return rows


def drag_drop_frames(fill, hover, mark):
    """The docking markers: ten frames of 50 x 50 in one row. Frames 1 to 5
    are left, top, right, bottom and centre; 6 to 10 the same under the
    pointer. Each is a rounded square with a bar on its side (a dot in the
    middle for the centre)."""
    size, count = 50, 10
    rows = [[to_bytes((0.0, 0.0, 0.0, 0.0))] * (size * count) for _ in range(size)]
    box = frame_image(size, 10, 2.0, fill, mark)
    box_hover = frame_image(size, 10, 2.0, hover, mark)
    # Per side: the bar's rectangle (left, top, right, bottom) in the frame.
    bars = [(8, 12, 18, 38), (12, 8, 38, 18), (32, 12, 42, 38), (12, 32, 38, 42), (18, 18, 32, 32)]
    for frame in range(count):
        source = box_hover if frame >= 5 else box
        x0, y0, x1, y1 = bars[frame % 5]
        for y in range(size):
            for x in range(size):
                pixel = source[y][x]
                if x0 <= x < x1 and y0 <= y < y1:
                    pixel = to_bytes(mark)
                rows[y][frame * size + x] = pixel
    return rows



# --- The Colours page -------------------------------------------------------

def colour_marker_frames(sheet, colour, outline):
    """Draws into the tiny elements sheet the colour palette's markers:
    frame 19, a small triangle pointing left (the strip's markers; the
    palette turns the left one over), and frame 20, a ring (the field's
    marker)."""
    size = 9
    for frame in (19, 20):
        index = frame - 1
        left, top = (index % 7) * size, (index // 7) * size
        for y in range(size):
            for x in range(size):
                dx, dy = x - 4, y - 4
                if frame == 19:
                    inside = x >= 2 and abs(dy) <= (x - 2) * 0.7
                    pixel = colour if inside else (0.0, 0.0, 0.0, 0.0)
                else:
                    d = math.hypot(dx, dy)
                    pixel = outline if 3.0 <= d <= 4.4 else (colour if 2.0 <= d < 3.0 else (0.0, 0.0, 0.0, 0.0))
                sheet[top + y][left + x] = to_bytes(pixel)
    return sheet


def gradient_stop_frames(normal, selected, inner):
    """The gradient editor's stop markers: four frames of 32 x 20 in a row.
    Frames 1 and 2 (a colour stop, below the strip) point up, frames 3 and 4
    (an opacity stop, above it) point down; 2 and 4 are the selected ones.
    A dark window in the middle takes the stop's colour (a colour stop, 16
    wide) or its opacity as text ("100%" at 8 pixels: an opacity stop is as
    wide as the frame)."""
    width, height = 32, 20
    rows = [[to_bytes((0.0, 0.0, 0.0, 0.0))] * (width * 4) for _ in range(height)]
    for frame in range(4):
        fill = selected if frame % 2 == 1 else normal
        points_up = frame < 2
        half = 8 if points_up else 16
        middle = (width - 1) / 2
        for y in range(height):
            for x in range(width):
                ty = y if points_up else height - 1 - y
                dx = abs(x - middle)
                tip = ty < 6 and dx <= ty * 1.2
                body = 5 <= ty and dx <= half - 0.5
                window = 7 <= ty <= height - 2 and dx <= half - 2.5
                if window:
                    pixel = inner
                elif tip or body:
                    pixel = fill
                else:
                    pixel = (0.0, 0.0, 0.0, 0.0)
                rows[y][frame * width + x] = to_bytes(pixel)
    return rows


def checker_image(size, light, dark):
    """A checkerboard of two greys, under transparent colours."""
    half = size // 2
    return [[to_bytes(light if (x // half + y // half) % 2 == 0 else dark) for x in range(size)] for y in range(size)]


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_images.py <output folder>\n")
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)

    images = {
        # Nine-slice frames (corner sizes in ResourceAnimations.xml).
        "panelFrame": (48, 48, frame_image(48, 14, 2.0, hex_colour("F4F6FA"), hex_colour("3B82F6"))),
        "cardFrame": (48, 48, frame_image(48, 12, 2.0, hex_colour("1F2633"), hex_colour("5B6B85"))),
        "tabFrame": (24, 24, frame_image(24, 8, 1.5, hex_colour("242E40"), hex_colour("4A5A75"))),
        "tabFramePushed": (24, 24, frame_image(24, 8, 1.5, hex_colour("2563EB"), hex_colour("93C5FD"))),
        "menuArrow": (6, 8, arrow_image(6, 8, hex_colour("5B6B85"))),
        "menuSeparator": (16, 1, line_image(16, 1, hex_colour("C5CCD8"))),
        "menuHi": (16, 16, frame_image(16, 5, 1.0, hex_colour("BFDBFE"), hex_colour("3B82F6"))),
        "layoutTabActive": (28, 28, frame_image(28, 8, 1.5, hex_colour("2563EB"), hex_colour("93C5FD"))),
        "textBox": (24, 24, frame_image(24, 5, 1.0, hex_colour("1E2633"), hex_colour("4A5A75"))),
        "exprTextBox": (24, 24, frame_image(24, 5, 1.0, hex_colour("3B2F0B"), hex_colour("D97706"))),
        "toastFrame": (32, 32, frame_image(32, 14, 1.5, hex_colour("2F855A"), hex_colour("9AE6B4"))),
        "progressBack": (24, 24, frame_image(24, 8, 1.5, hex_colour("111827"), hex_colour("4A5A75"))),
        "progressFill": (24, 24, frame_image(24, 8, 1.0, hex_colour("22C55E"), hex_colour("86EFAC"))),
        # Images.
        "badge": (64, 64, badge_image(64, hex_colour("FDBA74"), hex_colour("EA580C"), hex_colour("FFF7ED", 0.9))),
        "hueBar": (128, 8, gradient_image(128, 8)),
        "stripes": (16, 16, stripes_image(16, hex_colour("283142"), hex_colour("222A38"))),
        "iconLayers": (24, 24, icon_image(24, "layers", hex_colour("93C5FD"))),
        "iconFrame": (24, 24, icon_image(24, "frame", hex_colour("FCD34D"))),
        "iconText": (24, 24, icon_image(24, "text", hex_colour("86EFAC"))),
        # The Layout page: the splitter's bar, grip and snap arrows, the tabs'
        # close box.
        "tinyElems": (63, 36, tiny_elems_image(hex_colour("CBD5E1"))),
        "splitBar": (4, 32, solid_image(4, 32, hex_colour("3B4A63"))),
        "splitGrip": (6, 40, solid_image(6, 40, hex_colour("93C5FD"))),
        "splitBarH": (32, 4, solid_image(32, 4, hex_colour("3B4A63"))),
        "splitGripH": (40, 6, solid_image(40, 6, hex_colour("93C5FD"))),
        "layoutTabClose": (10, 10, cross_image(10, hex_colour("CBD5E1"))),
        "layoutTabCloseHi": (10, 10, cross_image(10, hex_colour("F87171"))),
        # The line under the tab row.
        "tabHorLine": (4, 2, line_image(4, 2, hex_colour("93C5FD"))),
        # Trails, textured paths and the lightning.
        "spark": (16, 16, glow_image(16, hex_colour("FDE047"))),
        "largePickupShadow": (64, 32, glow_image(64, hex_colour("000000", 0.8), 0.5)),
        "rope": (32, 16, band_image(32, 16, hex_colour("F472B6"), hex_colour("9D174D"))),
        "bolt": (32, 16, band_image(32, 16, hex_colour("FFFFFF"), hex_colour("60A5FA"))),
        # The value controls of the Values page.
        "sliderTrack": (240, 8, rounded_bar(240, 8, 4, hex_colour("CBD5E1"))),
        "sliderFill": (240, 8, rounded_bar(240, 8, 4, hex_colour("3B82F6"))),
        "sliderKnob": (18, 18, disc_image(18, hex_colour("1E40AF"), hex_colour("FFFFFF", 0.9))),
        "sliderBubble": (44, 26, rounded_bar(44, 26, 8, hex_colour("1F2633"))),
        "notches": (32, 8, notch_frames(hex_colour("64748B"))),
        "verticalTrack": (8, 160, rounded_bar(8, 160, 4, hex_colour("CBD5E1"))),
        "verticalFill": (8, 160, rounded_bar(8, 160, 4, hex_colour("0EA5E9"))),
        "arrowUp": (16, 16, slider_arrow_image(16, "up", hex_colour("334155"))),
        "arrowDown": (16, 16, slider_arrow_image(16, "down", hex_colour("334155"))),
        "barTrack": (240, 16, rounded_bar(240, 16, 6, hex_colour("E2E8F0"))),
        "barFill": (240, 16, rounded_bar(240, 16, 6, hex_colour("22C55E"))),
        "dialBack": (100, 100, disc_image(100, hex_colour("E2E8F0"))),
        "dialPie": (100, 100, disc_image(100, hex_colour("F59E0B"))),
        "dialMarker": (12, 12, disc_image(12, hex_colour("1F2633"))),
        "dialCap": (20, 20, disc_image(20, hex_colour("1F2633"), hex_colour("FFFFFF", 0.9))),
        "pieBack": (80, 80, disc_image(80, hex_colour("E2E8F0"))),
        "pieFill": (80, 80, disc_image(80, hex_colour("8B5CF6"))),
        # The Graphs page: the curve editor's line.
        "selLineSmooth": (8, 8, smooth_line_image(8, 8, hex_colour("FBBF24"))),
        # The Docking page: dialog title bars, the drop markers and the
        # frame over the tab window under a dragged tab.
        "dialogBar": (8, 26, solid_image(8, 26, hex_colour("1E40AF"))),
        "dragDropAnims": (500, 50, drag_drop_frames(hex_colour("1F2633", 0.85), hex_colour("2563EB", 0.95), hex_colour("E2E8F0"))),
        "layerDragSelThin": (24, 24, frame_image(24, 8, 2.0, hex_colour("0F9CFF", 0.0), hex_colour("0F9CFF"))),
        # The Colours page.
        "gradControlsPage": (128, 20, gradient_stop_frames(hex_colour("94A3B8"), hex_colour("F8FAFC"), hex_colour("111827"))),
        "emptyBack": (16, 16, checker_image(16, hex_colour("D1D5DB"), hex_colour("9CA3AF"))),
    }
    # The colour palette's markers in the tiny elements sheet.
    colour_marker_frames(images["tinyElems"][2], hex_colour("F8FAFC"), hex_colour("111827"))
    for name, (width, height, pixels) in images.items():
        write_png(os.path.join(folder, name + ".png"), width, height, pixels)
    return 0


if __name__ == "__main__":
    sys.exit(main())
