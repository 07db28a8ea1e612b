#!/usr/bin/env python3
"""Checks that the guides still say what the code does.

    check-docs.py [--update] [repository root]

- docs/getting-started.md quotes the files of examples/hello, and
  docs/application-code.md those of examples/controls: each code block
  after a line `<!-- file: <path> -->` must be that file's text, and every
  source and collection of the example must be quoted.
- docs/elements.md has a section for each type the application registers
  (registerConstructor in source/App/Application.cpp) and names every
  other entry of the type-name table (source/App/UiElemTypes.cpp).
- docs/properties.md is generated from include/App/PropertyList.inc (the
  group, kind, default and meaning each property carries there); it must be
  what the list gives now. --update writes it.
Exit status 0 when all holds; otherwise each mismatch is printed.
"""
import pathlib
import re
import sys

PROPERTY = re.compile(r'VELTO(?:_CORE)?_PROPERTY\((\w+),\s*(\d+)((?:,\s*"(?:[^"\\]|\\.)*")*)\)')
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
# Groups in the order the page shows them; any other group follows.
GROUP_ORDER = ['Identity', 'Position and size', 'Automatic layout', 'Layers, showing and hiding', 'Colours and images', 'Text',
               'Actions and input', 'Buttons and checkboxes', 'Textures (ResourceAnimations)', 'Fonts (ResourceFonts)',
               'Curves (ResourceCurves)', 'Settings, skins and formats', 'Saved state (written by the toolkit)']
PROPERTIES_HEADER = """# Properties

Every value of an item in a collection is a property, written as an
attribute by its registered name (`PropertyWidth="120"`). This page lists
each property the toolkit registers, grouped by use, with the kind of value
it takes (the forms are in [resource-format.md](resource-format.md)), its
default (what the toolkit uses when the item and its definitions do not set
it; blank where absence simply means "none") and what it does.

A value may always be an expression (`=...`, [expressions.md](expressions.md)).
Lengths are design units: pixels at screen density 1, multiplied by the
density elsewhere. Positions are the centre of an element relative to the
centre of its parent, y down ([getting-started.md](getting-started.md)).

<!-- Generated from include/App/PropertyList.inc by scripts/check-docs.py
     --update; edit the list, not this page. -->
"""


def md_cell(text):
    return text.replace('|', '\\|')


def property_page(root):
    text = (root / 'include/App/PropertyList.inc').read_text()
    groups, undocumented = {}, []
    for name, pid, rest in PROPERTY.findall(text):
        fields = [f.encode().decode('unicode_escape') for f in STRING.findall(rest)]
        if len(fields) == 4:
            groups.setdefault(fields[0], []).append((name, pid, *fields[1:]))
        else:
            undocumented.append((name, pid))
    order = [g for g in GROUP_ORDER if g in groups] + sorted(g for g in groups if g not in GROUP_ORDER)
    lines = [PROPERTIES_HEADER]
    for group in order:
        lines.append('## %s\n' % group)
        lines.append('| property | id | kind | default | meaning |')
        lines.append('|---|---|---|---|---|')
        for name, pid, kind, default, meaning in groups[group]:
            shown = default if default in ('', 'off', 'none', 'black', 'centred', 'unchanged', 'the id', 'whole image', 'normal') \
                or default.startswith('Property') else '`%s`' % default
            lines.append('| `%s` | %s | %s | %s | %s |' % (name, pid, kind, md_cell(shown), md_cell(meaning)))
        lines.append('')
    if undocumented:
        lines.append('## Other registered names\n')
        lines.append('Registered so that collections carrying them load and save them back; no element of this build '
                     'reads them, so they have no description here.\n')
        lines.append(', '.join('`%s` (%s)' % pair for pair in undocumented) + '\n')
    return '\n'.join(lines)


def check_generated(root, page, text, update):
    path = root / page
    if update:
        path.write_text(text)
        return []
    if not path.is_file() or path.read_text() != text:
        return ['%s is out of step with include/App/PropertyList.inc: run python3 scripts/check-docs.py --update' % page]
    return []


def check_elements(root, page):
    text = (root / page).read_text()
    registered = re.findall(r'registerConstructor\("(\w+)"', (root / 'source/App/Application.cpp').read_text())
    table = re.findall(r'^\s*"(\w+)",$', (root / 'source/App/UiElemTypes.cpp').read_text(), re.M)
    problems = ['%s has no section "## `%s`" for a registered type' % (page, name)
                for name in registered if '## `%s`' % name not in text]
    problems += ['%s does not name the type "%s"' % (page, name) for name in table if '`%s`' % name not in text]
    if not registered or not table:
        problems.append('no element types found in the sources: check-docs.py needs updating')
    return problems


QUOTE = re.compile(r'<!-- file: (\S+) -->\n```[a-z]*\n(.*?)```\n', re.S)


def check_quotes(root, guide, quoted_folder):
    problems = []
    text = (root / guide).read_text()
    quoted = set()
    for path, block in QUOTE.findall(text):
        quoted.add(path)
        source = root / path
        if not source.is_file():
            problems.append('%s quotes %s, which does not exist' % (guide, path))
        elif source.read_text() != block:
            problems.append('%s quotes %s, but the file differs: copy it into the guide again' % (guide, path))
    for source in sorted((root / quoted_folder).rglob('*')):
        relative = source.relative_to(root).as_posix()
        if source.suffix in ('.cpp', '.h', '.xml', '.txt') and relative not in quoted:
            problems.append('%s does not quote %s' % (guide, relative))
    return problems


def main():
    args = sys.argv[1:]
    update = '--update' in args
    args = [a for a in args if a != '--update']
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    problems = check_quotes(root, 'docs/getting-started.md', 'examples/hello')
    problems += check_quotes(root, 'docs/application-code.md', 'examples/controls')
    problems += check_elements(root, 'docs/elements.md')
    problems += check_generated(root, 'docs/properties.md', property_page(root), update)
    for problem in problems:
        print('FAILED: ' + problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
