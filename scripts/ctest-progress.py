#!/usr/bin/env python3
"""Runs ctest and passes its output on, and says what is still running when
it has been quiet for a while.

    ctest-progress.py [--quiet-seconds N] -- <ctest command and arguments>

ctest prints a line only when a test starts or ends; a slow test (the
example's cases run the example program several times) can keep it silent
for minutes on a slow machine. After N seconds (30 by default) without a
line, this prints one naming the tests that are running and for how long,
and again every N seconds while the silence lasts. The exit status is
ctest's.
"""
import os
import re
import select
import subprocess
import sys
import time

START = re.compile(r'^\s*Start\s+(\d+): (\S+)')
END = re.compile(r'^\s*\d+/\d+ Test\s+#(\d+): (\S+) ')


def main():
    args = sys.argv[1:]
    quiet_seconds = 30.0
    if len(args) >= 2 and args[0] == '--quiet-seconds':
        quiet_seconds = float(args[1])
        args = args[2:]
    if args[:1] == ['--']:
        args = args[1:]
    if not args:
        print(__doc__)
        return 2
    child = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    running = {}
    pending = b''
    last_output = time.monotonic()
    started = last_output
    while True:
        ready, _, _ = select.select([child.stdout], [], [], 1.0)
        now = time.monotonic()
        if ready:
            chunk = os.read(child.stdout.fileno(), 65536)
            if not chunk:
                break
            sys.stdout.buffer.write(chunk)
            sys.stdout.flush()
            last_output = now
            pending += chunk
            *lines, pending = pending.split(b'\n')
            for raw in lines:
                line = raw.decode('utf-8', 'replace')
                match = START.match(line)
                if match:
                    running[match.group(2)] = now
                    continue
                match = END.match(line)
                if match:
                    running.pop(match.group(2), None)
        elif now - last_output >= quiet_seconds:
            names = ', '.join('%s (%ds)' % (name, now - since) for name, since in sorted(running.items(), key=lambda item: item[1]))
            print('ctest-progress: %dm%02ds in, still running: %s' % ((now - started) // 60, (now - started) % 60, names or 'nothing named yet'),
                  flush=True)
            last_output = now
    return child.wait()


if __name__ == '__main__':
    sys.exit(main())
