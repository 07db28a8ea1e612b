#!/usr/bin/env python3
"""Runs examples/hello without a display and checks what it drew.

    check-hello.py <hello executable>

The program draws its opening frames, saves a screenshot and clicks its own
Quit button (examples/hello/HelloHeadless.cpp). This checks that it said so,
ended with status 0, and that the screenshot shows the panel, the label's
text and the button with its caption where ResourceUIElements.xml puts them.
Exit status 0 when all holds; otherwise each failure is printed.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    """Width, height and rows of (r, g, b, a) tuples of an 8-bit RGBA PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s is not a PNG file' % path)
    pos, idat, width, height = 8, b'', 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise ValueError('%s: expected 8-bit RGBA, not interlaced' % path)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return width, height, rows


def near(pixel, rgb, tolerance):
    return all(abs(pixel[i] - rgb[i]) <= tolerance for i in range(3))


def count(rows, x0, y0, x1, y1, test):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(rows[y][x]))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix='veltoui-hello-') as folder:
        shot = os.path.join(folder, 'hello.png')
        env = dict(os.environ, VELTOUI_PLATFORM='headless', VELTOUI_USER_DIR=os.path.join(folder, 'user'))
        env.setdefault('LIBGL_ALWAYS_SOFTWARE', '1')
        run = subprocess.run([program, shot], env=env, capture_output=True, text=True, timeout=120)
        output = run.stdout + run.stderr
        if run.returncode != 0:
            failures.append('hello ended with status %d' % run.returncode)
        for line in ('hello: screenshot saved to', 'hello: the Quit button ended the program'):
            if line not in output:
                failures.append('hello did not print "%s"' % line)
        if os.path.exists(shot):
            width, height, rows = read_png(shot)
            panel, button = (242, 245, 250), (0x25, 0x63, 0xEB)
            if (width, height) != (400, 200):
                failures.append('screenshot is %d x %d, expected 400 x 200' % (width, height))
            else:
                checks = [
                    ('panel at the top-left corner', near(rows[5][5], panel, 2)),
                    ('panel below the button', count(rows, 0, 165, 400, 200, lambda p: not near(p, panel, 2)) == 0),
                    ('button fill left of its caption', near(rows[140][150], button, 3)),
                    ('button fill right of its caption', near(rows[140][250], button, 3)),
                    ('label text (dark pixels)', count(rows, 20, 50, 380, 90, lambda p: max(p[:3]) < 100) > 150),
                    ('button caption (white pixels)', count(rows, 170, 128, 230, 152, lambda p: min(p[:3]) > 200) > 40),
                ]
                failures += ['screenshot: ' + what for what, ok in checks if not ok]
        if failures:
            print(output, end='')
    for failure in failures:
        print('FAILED: %s (%s)' % (failure, program))
    if not failures:
        print('hello passed: window, label, button and Quit (%s)' % program)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
