#!/usr/bin/env python3
"""Sums up the GoogleTest results of a ctest run.

    test-summary.py <folder of GoogleTest XML reports>

Each test program writes its report there when run with
GTEST_OUTPUT=xml:<folder>/ (scripts/test.sh does so). Prints one line per
program (cases passed, failed, skipped), the failed cases by name, and the
totals. Exit status 1 when a case failed or no report was found.
"""
import pathlib
import sys
import xml.etree.ElementTree as ET


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    reports = sorted(pathlib.Path(sys.argv[1]).glob('*.xml'))
    if not reports:
        print('test-summary: no GoogleTest reports in %s' % sys.argv[1])
        return 1
    totals = [0, 0, 0]
    failed_names = []
    # A program run case by case writes <program>-<case>.xml per case.
    programs = {}
    for report in reports:
        programs.setdefault(report.stem.split('-')[0], []).append(report)
    print('GoogleTest cases per program:')
    for program, program_reports in sorted(programs.items()):
        counts = [0, 0, 0]
        for report in program_reports:
            for case in ET.parse(report).getroot().iter('testcase'):
                name = '%s.%s' % (case.get('classname'), case.get('name'))
                if case.find('failure') is not None:
                    counts[1] += 1
                    failed_names.append('%s: %s' % (program, name))
                elif case.get('result') == 'skipped' or case.find('skipped') is not None:
                    counts[2] += 1
                elif case.get('status', 'run') == 'run':
                    counts[0] += 1
        totals = [t + c for t, c in zip(totals, counts)]
        print('  %-16s %4d passed, %d failed, %d skipped' % (program, *counts))
    for name in failed_names:
        print('  FAILED %s' % name)
    print('GoogleTest total: %d cases passed, %d failed, %d skipped, in %d programs' % (*totals, len(programs)))
    return 1 if totals[1] else 0


if __name__ == '__main__':
    sys.exit(main())
