"""Escape presses the default cancel button, whose action "quitApp" ends
the loop; create_window returns and the script goes on."""
import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish, fixture

start()


class EscapeWindow(pyveltoui.Window):
    ticks = 0

    def on_timer_tick(self):
        EscapeWindow.ticks += 1
        if EscapeWindow.ticks == 10:
            pyveltoui_headless.press_key('escape')
        return True


window = EscapeWindow(fixture('ResourcePyButtons.xml'), 'Escape', 800, 600, 'main')
record['density'] = pyveltoui.create_window(window)
record['ticks'] = EscapeWindow.ticks
record['went_on'] = True
finish()
