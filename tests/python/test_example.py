"""The Python example (examples/python) run without a display: its
screenshot shows the layers, the text its Python element wrote and the
table another Python element provides."""
import importlib.util
import os
import pathlib
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / 'examples' / 'python' / 'veltoui_example.py'
DATA = os.environ.get('VELTO_EXAMPLE_DATA')


def read_png(path):
    spec = importlib.util.spec_from_file_location('check_hello', ROOT / 'scripts' / 'check-hello.py')
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.read_png(path)


@pytest.mark.skipif(not DATA, reason='the example application is not built (VELTO_EXAMPLE_DATA unset)')
def test_headless_example_screenshot(tmp_path):
    shot = tmp_path / 'python-example.png'
    env = dict(os.environ, VELTOUI_PLATFORM='headless', VELTOUI_USER_DIR=str(tmp_path / 'user'))
    proc = subprocess.run([sys.executable, str(EXAMPLE), '--data', DATA, '--frames', '90', '--screenshot', str(shot)], env=env,
                          capture_output=True, text=True, timeout=120)
    assert proc.returncode == 0, proc.stderr
    assert 'Screenshot saved to %s' % shot in proc.stdout and 'after 90 ticks' in proc.stdout
    width, height, rows = read_png(shot)
    assert (width, height) == (800, 600)

    def near(pixel, rgb, tolerance=12):
        return all(abs(pixel[i] - rgb[i]) <= tolerance for i in range(3))

    assert near(rows[580][20], (26, 31, 41)), 'the backdrop layer'
    assert near(rows[330][400], (243, 245, 248), 20), 'the panel of the main layer'
    note = rows[535][300]
    assert note[1] > note[0] + 40, 'the note layer (a green toast)'
    # The Python element's text, blue, from x 165: "Python element: 90
    # ticks" reaches much further right than the text in the file.
    blue = [x for y in range(186, 218) for x in range(160, 640)
            if rows[y][x][2] > rows[y][x][0] + 60 and rows[y][x][2] > 120]
    assert blue, 'no text in the Python element'
    assert min(blue) < 175 and max(blue) > 380, (min(blue), max(blue))
    # The table that PyFactsTable provides: two rows of two light cells from
    # (165, 308) to (385, 356), with dark text in every cell.
    assert near(rows[312][380], (219, 230, 245)) and near(rows[352][168], (219, 230, 245)), 'the facts table cells'
    for x0, x1, y0, y1 in [(165, 275, 308, 332), (275, 385, 308, 332), (165, 275, 332, 356), (275, 385, 332, 356)]:
        assert any(max(rows[y][x][:3]) < 90 for y in range(y0, y1) for x in range(x0, x1)), ('no text in the cell', x0, y0)
