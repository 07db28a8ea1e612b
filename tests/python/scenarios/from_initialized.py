"""The headless helpers called from on_initialized, before the window has
drawn a frame: the click still reaches its button and the screenshot holds
the window's pixels, not a black image."""
import sys

import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish, fixture

start()
record['actions'] = []
SHOT = sys.argv[3]


class InitWindow(pyveltoui.Window):
    ticks = 0

    def on_initialized(self):
        pyveltoui_headless.screenshot(SHOT)
        pyveltoui_headless.click(200, 150)

    def on_timer_tick(self):
        InitWindow.ticks += 1
        if InitWindow.ticks == 30:
            pyveltoui_headless.quit()
        return True

    def handle_action(self, element, action):
        record['actions'].append([element.PropertyId, action])
        return True


record['density'] = pyveltoui.create_window(InitWindow(fixture('ResourcePyButtons.xml'), 'Init', 800, 600, 'main'))
finish()
