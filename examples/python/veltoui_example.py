#!/usr/bin/env python3
"""The VeltoUI Python example: a window described by
ResourcePythonExample.xml (next to this script), drawn with the example
application's fonts and images, and driven from Python.

- ExampleWindow, a pyveltoui.Window, shows its layers when the window is
  built, fills a progress bar and toggles the note on a timer and on Space,
  and answers the "Say hello" button.
- PyTickLabel, a class registered as an element type, writes how many ticks
  it has seen into its PropertyText.
- PyFactsTable, an element type that is also a TableCellInfoProvider,
  fills the table inside it with two rows read from the window: whether the
  note shows and how many hellos were said. The window asks the table to
  rebuild when they change.
- The Quit button fires "quitApp" and is the default cancel button, so
  Escape quits as well. create_window then returns and the script ends.

    PYTHONPATH=build/python python3 examples/python/veltoui_example.py [--data <folder>]
        [--frames <n>] [--screenshot <file.png>]

--data names the example application's data folder (default: the one in
the build folder that holds pyveltoui). Without a display
(VELTOUI_PLATFORM=headless) the script runs --frames frames (90 by default),
saves the --screenshot and ends; with a display it runs until Quit, and
with --frames it takes the screenshot at that frame and quits.
"""
import argparse
import os
import sys

import pyveltoui
import pyveltoui_headless

HERE = os.path.dirname(os.path.abspath(__file__))
# The note comes and goes every two seconds (ticks are 1/60 s).
NOTE_PERIOD_TICKS = 120
SPACE_KEY = 32


class PyTickLabel(pyveltoui.UIElement):
    """An element type made in Python. Element objects keep no attributes
    of their own (every attribute is a property), so the counts live on the
    class, by element id."""
    ticks_by_id = {}

    def on_timer_tick(self, tick):
        key = self.PropertyId
        count = PyTickLabel.ticks_by_id.get(key, 0) + 1
        PyTickLabel.ticks_by_id[key] = count
        self.PropertyText = 'Python element: %d ticks' % count


class PyFactsTable(pyveltoui.UIElement, pyveltoui.TableCellInfoProvider):
    """Provides the rows of the table inside it, from the window's state
    (its window property is the ExampleWindow object)."""

    def facts(self):
        window = self.window
        # A text that looks like a number would be stored as one (in pixels).
        return [('Note', 'shown' if window.note_shown else 'hidden'), ('Hellos', '%d so far' % window.hellos)]

    def get_num_rows(self, table):
        return len(self.facts())

    def update_cell(self, cell):
        cell.PropertyText = self.facts()[cell.row][cell.column]


class ExampleWindow(pyveltoui.Window):
    def __init__(self, collection, frames, screenshot):
        super().__init__(collection, 'VeltoUI Python Example', 800, 600, 'main')
        self.frames = frames
        self.screenshot = screenshot
        self.ticks = 0
        self.note_shown = False
        self.hellos = 0

    def on_initialized(self):
        self.show_layer('backdrop', True)
        self.toggle_note()

    def toggle_note(self):
        self.note_shown = not self.note_shown
        if self.note_shown:
            self.show_layer('note')
        else:
            self.hide_layer('note')
        self.refresh_facts()

    def refresh_facts(self):
        table = self.get_element_by_id('factsTable')
        if table is not None:
            table.update()

    def on_timer_tick(self):
        self.ticks += 1
        if self.ticks % NOTE_PERIOD_TICKS == 0:
            self.toggle_note()
        bar = self.get_element_by_id('tickBar')
        if bar is not None:
            bar.set_progress((self.ticks % 300) / 300.0)
        if self.frames and self.ticks == self.frames:
            if self.screenshot:
                pyveltoui_headless.screenshot(self.screenshot)
            pyveltoui_headless.quit()
        return True

    def on_key_down(self, key, command, alt, shift, control, repeat):
        if key == SPACE_KEY and not (command or alt or control or repeat):
            self.toggle_note()
            return True
        return False

    def handle_action(self, element, action):
        if action != 'sayHello':
            return False
        self.hellos += 1
        self.get_element_by_id('greeting').PropertyText = 'Hello from Python (%d)' % self.hellos
        self.refresh_facts()
        return True


def default_data_folder():
    build = os.path.dirname(os.path.dirname(os.path.abspath(pyveltoui.__file__)))
    return os.path.join(build, 'examples', 'data')


def main():
    parser = argparse.ArgumentParser(description='The VeltoUI Python example.')
    parser.add_argument('--data', default=default_data_folder(), help="the example application's data folder")
    parser.add_argument('--frames', type=int, default=0, help='frames to run before quitting (90 without a display)')
    parser.add_argument('--screenshot', help='a PNG file for the window at the last frame')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.data, 'ResourceFonts.xml')):
        sys.exit("veltoui_example.py: no example data in '%s' (build the example, or give --data)" % args.data)
    frames = args.frames
    if frames <= 0 and os.environ.get('VELTOUI_PLATFORM') == 'headless':
        frames = 90
    screenshot = os.path.abspath(args.screenshot) if args.screenshot else None

    # ExampleWindow keeps plain attributes: a Window object is not an element.
    pyveltoui.initialize(args.data)
    pyveltoui.register_uielement('PyTickLabel')
    pyveltoui.register_uielement('PyFactsTable')
    window = ExampleWindow(os.path.join(HERE, 'ResourcePythonExample.xml'), frames, screenshot)
    try:
        pyveltoui.create_window(window)
    except RuntimeError as error:
        sys.exit('veltoui_example.py: %s' % error)
    if screenshot:
        if not os.path.isfile(screenshot):
            sys.exit('veltoui_example.py: no screenshot was written to %s' % screenshot)
        print('Screenshot saved to %s' % screenshot)
    print('The window closed after %d ticks' % window.ticks)


if __name__ == '__main__':
    main()
