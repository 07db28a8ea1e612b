"""Element and window objects on a live window: properties by name, the
property name error, the tree, and objects that name no element."""
import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish, fixture

start()


def error_text(fn):
    try:
        fn()
    except pyveltoui.PropertyNameError as e:
        return [str(e), isinstance(e, RuntimeError), isinstance(e, AttributeError)]
    return None


class ObjectsWindow(pyveltoui.Window):
    def on_initialized(self):
        info = self.get_element_by_id('info')
        r = record
        r['class'] = type(info).__name__
        r['text_from_file'] = info.PropertyText
        info.PropertyX = 10
        r['x'] = [info.PropertyX, type(info.PropertyX).__name__]
        r['missing_registered'] = info.PropertyAction
        r['read_unknown'] = error_text(lambda: info.NoSuchName)
        r['write_unknown'] = error_text(lambda: setattr(info, 'NoSuchName', 1))
        r['delete_unknown'] = error_text(lambda: delattr(info, 'NoSuchName'))
        r['write_read_only'] = error_text(lambda: setattr(info, 'children', 1))
        r['hasattr_unknown'] = hasattr(info, 'NoSuchName')
        r['hasattr_method'] = hasattr(info, 'get_child_by_id')
        r['text_key_count'] = info.keys().count('PropertyText')
        info.PropertyText = 'changed'
        r['text_changed'] = info['PropertyText']
        del info.PropertyText
        r['text_after_delete'] = info.PropertyText
        other = self.get_element_by_id('info')
        r['same_object'] = other is info
        other.PropertyWidth = 310
        r['width_seen_by_first'] = info.PropertyWidth
        first, second = info.children, info.children
        r['children_keys'] = sorted(first.keys())
        r['children_new_each_time'] = first is not second and first['infoChild'] is not second['infoChild']
        r['child_parent'] = first['infoChild'].parent.PropertyId
        r['top_parent'] = self.get_element_by_id('panel').parent
        r['window_is_self'] = info.window is self
        r['child_by_id'] = info.get_child_by_id('infoChild').PropertyId
        r['child_by_unknown_id'] = info.get_child_by_id('nope')
        r['unknown_element'] = self.get_element_by_id('nope')
        info.set_is_visible(False)
        r['visible_after_hide'] = info.get_is_visible()
        info.set_is_visible(True)
        r['elements_has_info'] = 'info' in self.elements
        # Values through the conversions.
        values = {}
        for name, value in [('number_text', '10'), ('text', 'caf\u00e9 \udcff'), ('bytes', b'abc'), ('none', None),
                            ('list', [1, 2.5]), ('big', 2 ** 40), ('bool', True)]:
            info.PropertyText = value
            values[name] = repr(info.PropertyText)
        r['values'] = values
        # Objects that name no element.
        gone = pyveltoui.UIElement(2, 'nope', -1)
        r['gone_reads'] = [gone.PropertyX, gone.NoSuchName, gone.keys(), gone.children, gone.parent, gone.get_is_visible()]
        unbound = pyveltoui.UIElement()
        r['unbound_reads'] = [unbound.PropertyX, unbound.window]
        # The layer methods with and without their second argument.
        self.show_layer('second')
        r['second_shown'] = self.get_element_by_id('secondPanel').get_is_visible()
        self.hide_layer('second', True)
        self.show_layer('second', False)
        self.update_element('info')
        info.update()
        self.set_is_visible_for_all_with_tag('none', True)
        pyveltoui_headless.quit()


window = ObjectsWindow(fixture('ResourcePyButtons.xml'), 'Objects', 800, 600, 'main')
pyveltoui.create_window(window)
finish()
