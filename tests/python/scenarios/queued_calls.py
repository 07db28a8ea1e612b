"""Headless calls made from on_initialized, before the window has drawn a
frame, in the order the arguments name them ("click", "key", "screenshot",
"quit", comma-separated): a later call must not overtake the input of an
earlier one. Both handlers show the layer "second", whose red panel covers
the window's centre, so a screenshot taken after them shows it."""
import sys

import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish, fixture

start()
CALLS = sys.argv[3].split(',')
SHOT = sys.argv[4]
record['handled'] = []


class QueuedWindow(pyveltoui.Window):
    ticks = 0

    def on_initialized(self):
        for call in CALLS:
            if call == 'click':
                pyveltoui_headless.click(200, 150)
            elif call == 'key':
                pyveltoui_headless.press_key('x')
            elif call == 'screenshot':
                pyveltoui_headless.screenshot(SHOT)
            elif call == 'quit':
                pyveltoui_headless.quit()

    def on_timer_tick(self):
        QueuedWindow.ticks += 1
        return True

    def handle_action(self, element, action):
        record['handled'].append(action)
        self.show_layer('second', True)
        return True

    def on_key_down(self, key, command, alt, shift, control, repeat):
        record['handled'].append('key %d' % key)
        self.show_layer('second', True)
        return True


record['density'] = pyveltoui.create_window(QueuedWindow(fixture('ResourcePyButtons.xml'), 'Queued', 800, 600, 'main'))
record['ticks'] = QueuedWindow.ticks
finish()
