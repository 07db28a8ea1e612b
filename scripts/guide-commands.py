#!/usr/bin/env python3
"""Prints the shell commands of a guide, as a reader would type them.

    guide-commands.py <page.md>

Every fenced block marked `sh` (```sh ... ```) of the page, in the order of
the page, each preceded by a comment naming its line. The page's other
blocks (C++, XML, file trees) are not commands and are left out. Exit
status 1, with a message, when the page has no such block: a guide whose
commands were reformatted must not silently run nothing.
"""
import pathlib
import re
import sys

BLOCK = re.compile(r'^```sh\n(.*?)^```$', re.S | re.M)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    page = pathlib.Path(sys.argv[1])
    text = page.read_text()
    blocks = [(text.count('\n', 0, m.start()) + 2, m.group(1)) for m in BLOCK.finditer(text)]
    if not blocks:
        print('guide-commands.py: %s has no ```sh block' % page, file=sys.stderr)
        return 1
    for line, body in blocks:
        sys.stdout.write('# %s:%d\n%s' % (page, line, body))
    return 0


if __name__ == '__main__':
    sys.exit(main())
