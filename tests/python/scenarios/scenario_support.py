"""What every scenario script shares: its arguments and its record."""
import json
import sys

import pyveltoui

RECORD_PATH = sys.argv[1]
FIXTURES = sys.argv[2]
record = {}


def fixture(name):
    return FIXTURES + '/' + name


def finish():
    with open(RECORD_PATH, 'w') as f:
        json.dump(record, f)


def start():
    pyveltoui.initialize(FIXTURES)
