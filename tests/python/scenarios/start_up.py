"""The module functions around start-up: create_window before initialize,
with something that is not a window, a second initialize, a name
registered twice, a collection path that cannot be used and texts that
hold a zero byte."""
import pyveltoui
from scenario_support import record, start, finish


def error_of(fn):
    try:
        fn()
    except Exception as e:
        return [type(e).__name__, str(e)]
    return None


record['before_initialize'] = error_of(lambda: pyveltoui.create_window(None))
start()
start()
record['not_a_window'] = error_of(lambda: pyveltoui.create_window(5))
record['register_twice'] = [pyveltoui.register_uielement('Twice'), pyveltoui.register_uielement('Twice')]
record['bad_collection'] = pyveltoui.add_collection_internal('/nonexistent/ResourceNothing.xml', pyveltoui.CollectionRole.UI, None)
record['zero_byte'] = [error_of(lambda: pyveltoui.Window('a\0b')), error_of(lambda: pyveltoui.Window('', 'x\0y', 10, 10, 'main')),
                       error_of(lambda: pyveltoui.register_uielement('Zero\0Name'))]
record['none_texts'] = error_of(lambda: pyveltoui.Window(None, None, 10, 10, None))
record['roles'] = [int(pyveltoui.CollectionRole.Graphics), int(pyveltoui.CollectionRole.UI), int(pyveltoui.CollectionRole.Generic)]
record['docs'] = [pyveltoui.Window.__doc__.strip(), pyveltoui.UIElement.children.__doc__.strip(), pyveltoui.UIProgressElement.__doc__.strip()]
record['density'] = pyveltoui.create_window(None)
finish()
