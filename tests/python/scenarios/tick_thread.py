"""on_timer_tick runs once per step on the frame thread while a thread of
the script keeps running; create_window then returns."""
import threading
import time

import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish

TICKS = 30
counter = [0]
stop = threading.Event()


def count():
    while not stop.is_set():
        counter[0] += 1
        time.sleep(0.0005)


class TickWindow(pyveltoui.Window):
    ticks = 0
    threads = set()
    counter_seen = []

    def on_timer_tick(self):
        TickWindow.ticks += 1
        TickWindow.threads.add(threading.get_ident())
        TickWindow.counter_seen.append(counter[0])
        if TickWindow.ticks == TICKS // 2:
            # Let the script thread show that it runs while the loop does: a
            # busy machine may not have scheduled it yet. Sleeping lets go
            # of the interpreter lock.
            deadline = time.monotonic() + 20
            while counter[0] == TickWindow.counter_seen[0] and time.monotonic() < deadline:
                time.sleep(0.001)
        if TickWindow.ticks == TICKS:
            pyveltoui_headless.quit()
        return True


start()
worker = threading.Thread(target=count)
worker.start()
window = TickWindow('')
record['density'] = pyveltoui.create_window(window)
stop.set()
worker.join()
record['ticks'] = TickWindow.ticks
record['tick_threads'] = len(TickWindow.threads)
record['tick_on_main_thread'] = threading.main_thread().ident in TickWindow.threads
record['counter_first'] = TickWindow.counter_seen[0]
record['counter_last'] = TickWindow.counter_seen[-1]
finish()
