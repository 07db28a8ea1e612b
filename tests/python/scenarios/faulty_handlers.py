"""Handlers that raise or answer None give the hooks' defaults: the loop
goes on, the error is logged, and an action the handler did not take runs
the built-in action ("quitApp" ends the run long before the script would).

    faulty_handlers.py <record> <fixtures> raise|none"""
import sys

import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish, fixture

MODE = sys.argv[3]
start()


class FaultyWindow(pyveltoui.Window):
    ticks = 0

    def on_timer_tick(self):
        FaultyWindow.ticks += 1
        if FaultyWindow.ticks == 3:
            raise ValueError('tick trouble')
        if FaultyWindow.ticks == 5:
            pyveltoui_headless.click(600, 450)
        if FaultyWindow.ticks == 60:
            pyveltoui_headless.quit()
        return True

    def handle_action(self, element, action):
        record.setdefault('actions', []).append(action)
        if MODE == 'raise':
            raise RuntimeError('action trouble')
        return None


window = FaultyWindow(fixture('ResourcePyButtons.xml'), 'Faults', 800, 600, 'main')
pyveltoui.create_window(window)
record['ticks'] = FaultyWindow.ticks
finish()
