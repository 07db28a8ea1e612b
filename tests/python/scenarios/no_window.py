"""create_window(None): an empty default window, no Python callback."""
import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish

calls = []


class Unused(pyveltoui.Window):
    def on_initialized(self):
        calls.append('on_initialized')

    def on_timer_tick(self):
        calls.append('on_timer_tick')
        return True


unused = Unused('')
start()
record['density'] = pyveltoui.create_window(None)
record['calls'] = calls
finish()
