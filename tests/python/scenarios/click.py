"""A click on a button reaches the window's handle_action once, with the
button's element object and its action."""
import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish, fixture

start()
record['actions'] = []


class ClickWindow(pyveltoui.Window):
    ticks = 0

    def on_timer_tick(self):
        ClickWindow.ticks += 1
        if ClickWindow.ticks == 5:
            pyveltoui_headless.click(200, 150)
        if ClickWindow.ticks == 40:
            pyveltoui_headless.quit()
        return True

    def handle_action(self, element, action):
        record['actions'].append([type(element).__name__, element.PropertyId, action])
        return True


window = ClickWindow(fixture('ResourcePyButtons.xml'), 'Clicks', 800, 600, 'main')
record['density'] = pyveltoui.create_window(window)
finish()
