"""Runs the scenario scripts of tests/python/scenarios, one headless
process each: the module initialises once per process and its classes live
in the script's __main__.

A scenario writes what it saw to a JSON file (its first argument) and ends
with exit status 0; the tests assert on that record and on the process's
standard error (the toolkit's log)."""
import json
import os
import pathlib
import subprocess
import sys

import pytest

HERE = pathlib.Path(__file__).resolve().parent
SCENARIOS = HERE / 'scenarios'
FIXTURES = HERE / 'fixtures'
# A run that does not end by itself stops after this many frames.
DEFAULT_FRAME_LIMIT = 600


class ScenarioRun:
    def __init__(self, returncode, record, stdout, stderr):
        self.returncode = returncode
        self.record = record
        self.stdout = stdout
        self.stderr = stderr


@pytest.fixture
def run_scenario(tmp_path):
    def run(name, *args, frame_limit=DEFAULT_FRAME_LIMIT):
        record_path = tmp_path / (name + '.json')
        env = dict(os.environ)
        env['VELTOUI_PLATFORM'] = 'headless'
        env['VELTOUI_HEADLESS_FRAMES'] = str(frame_limit)
        env['VELTOUI_USER_DIR'] = str(tmp_path / 'user')
        env['PYTHONPATH'] = os.pathsep.join(p for p in (str(SCENARIOS), env.get('PYTHONPATH', '')) if p)
        proc = subprocess.run([sys.executable, str(SCENARIOS / (name + '.py')), str(record_path), str(FIXTURES), *map(str, args)],
                              env=env, capture_output=True, text=True, errors='replace', timeout=120)
        record = json.loads(record_path.read_text()) if record_path.exists() else None
        assert proc.returncode == 0 and record is not None, (
            '%s ended with status %d\n--- stdout\n%s\n--- stderr\n%s' % (name, proc.returncode, proc.stdout, proc.stderr))
        return ScenarioRun(proc.returncode, record, proc.stdout, proc.stderr)
    return run
