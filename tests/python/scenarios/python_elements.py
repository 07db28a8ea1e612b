"""Elements whose types are Python classes: the class's first recognised
direct base chooses the bridge, a registered name wins over a built-in
type, ticks reach the Python objects, and a class that fails makes no
element."""
import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish, fixture

start()
ticks_seen = {}


class PyCounter(pyveltoui.UIElement):
    def on_timer_tick(self, tick):
        key = self.PropertyId
        ticks_seen[key] = ticks_seen.get(key, 0) + 1
        self.PropertyText = 'ticks %d' % ticks_seen[key]


class PyCounterChild(PyCounter):
    pass


class PySplit(pyveltoui.UISplitterElement):
    pass


class button(pyveltoui.UIElement):
    def on_timer_tick(self, tick):
        ticks_seen['button'] = ticks_seen.get('button', 0) + 1


class PyBroken(pyveltoui.UIElement):
    def __init__(self):
        raise ValueError('cannot make this one')


for name in ('PyCounter', 'PyCounterChild', 'PySplit', 'button', 'PyBroken', 'PyCounter'):
    pyveltoui.register_uielement(name)


class ElementsWindow(pyveltoui.Window):
    ticks = 0

    def on_timer_tick(self):
        ElementsWindow.ticks += 1
        if ElementsWindow.ticks == 20:
            r = record
            r['classes'] = {i: type(self.get_element_by_id(i)).__name__ for i in ('counterA', 'counterB', 'split', 'plainButton')}
            r['texts'] = [self.get_element_by_id('counterA').PropertyText, self.get_element_by_id('counterB').PropertyText]
            r['broken'] = self.get_element_by_id('broken')
            r['ticks_seen'] = ticks_seen
            pyveltoui_headless.quit()
        return True


window = ElementsWindow(fixture('ResourcePyElements.xml'), 'Elements', 800, 600, 'main')
pyveltoui.create_window(window)
finish()
