"""pyveltoui in headless processes: the window, its hooks and threads, input,
quitting, element objects and elements of Python classes."""
import pathlib

import pytest

from conftest import SCENARIOS

PROPERTY_ERROR = ("Property name '%s' is not defined. Properties for UIElements are pre-defined to a limited set in C++ core. "
                  "Please see documentations for specific values.")


def line_of(scenario, text):
    """The line of the scenario script that holds the text."""
    lines = (SCENARIOS / (scenario + '.py')).read_text().splitlines()
    return next(i + 1 for i, line in enumerate(lines) if text in line)


def test_default_window_calls_nothing(run_scenario):
    run = run_scenario('no_window', frame_limit=10)
    assert run.record == {'density': 1, 'calls': []}


def test_ticks_run_on_the_frame_thread_while_script_threads_run(run_scenario):
    record = run_scenario('tick_thread').record
    assert record['ticks'] == 30 and record['density'] == 1
    assert record['tick_threads'] == 1 and not record['tick_on_main_thread']
    assert record['counter_last'] > record['counter_first'], 'the script thread stood still while the loop ran'


def test_click_reaches_handle_action_once(run_scenario):
    assert run_scenario('click').record['actions'] == [['UIElement', 'actButton', 'pyAction']]


@pytest.mark.parametrize('mode', ['raise', 'none'])
def test_faulty_handlers_give_the_defaults(run_scenario, mode):
    run = run_scenario('faulty_handlers', mode)
    # handle_action did not take "quitApp", so the built-in action ended
    # the run right after the click (the script itself quits at tick 60).
    assert run.record['actions'] == ['quitApp']
    assert run.record['ticks'] < 20
    script = str(SCENARIOS / 'faulty_handlers.py')
    assert ('Python error in on_timer_tick: Error in file %s function on_timer_tick line %d : tick trouble'
            % (script, line_of('faulty_handlers', "raise ValueError('tick trouble')"))) in run.stderr
    action_error = ('Python error in handle_action: Error in file %s function handle_action line %d : action trouble'
                    % (script, line_of('faulty_handlers', "raise RuntimeError('action trouble')")))
    assert (action_error in run.stderr) == (mode == 'raise')


def test_escape_presses_the_cancel_button_and_the_script_goes_on(run_scenario):
    assert run_scenario('escape').record == {'density': 1, 'ticks': 10, 'went_on': True}


def test_element_objects(run_scenario):
    r = run_scenario('element_objects').record
    assert r['class'] == 'UIElement'
    assert r['x'] == [10, 'int']
    assert r['text_from_file'] == 'from the file' and r['missing_registered'] is None
    for key, name in [('read_unknown', 'NoSuchName'), ('write_unknown', 'NoSuchName'), ('delete_unknown', 'NoSuchName'),
                      ('write_read_only', 'children')]:
        assert r[key] == [PROPERTY_ERROR % name, True, True], key
    assert r['hasattr_unknown'] is False and r['hasattr_method'] is True
    assert r['text_changed'] == 'changed' and r['text_after_delete'] == 'from the file'
    assert r['text_key_count'] == 2, 'keys() lists the own value and the definition value'
    assert r['same_object'] is False and r['width_seen_by_first'] == 310
    assert r['children_keys'] == ['infoChild'] and r['children_new_each_time']
    assert r['child_parent'] == 'info' and r['top_parent'] is None
    assert r['window_is_self'] and r['child_by_id'] == 'infoChild'
    assert r['child_by_unknown_id'] is None and r['unknown_element'] is None
    assert r['visible_after_hide'] is False and r['elements_has_info']
    assert r['values'] == {'number_text': '10', 'text': repr('caf\u00e9 \udcff'), 'bytes': "'abc'", 'none': '0',
                           'list': '[1, 2.5]', 'big': '1099511627776.0', 'bool': '1'}
    assert r['gone_reads'] == [None, None, [], {}, None, False]
    assert r['unbound_reads'] == [None, None]
    assert r['second_shown'] is True


def test_python_element_classes(run_scenario):
    run = run_scenario('python_elements')
    r = run.record
    # The first recognised direct base chooses the bridge; a class derived
    # from another script class gets the plain element bridge.
    assert r['classes'] == {'counterA': 'UIElement', 'counterB': 'UIElement', 'split': 'UISplitterElement', 'plainButton': 'UIElement'}
    assert r['texts'] == ['ticks 20', 'ticks 20']
    # A registered name wins over the built-in type of the same name.
    assert r['ticks_seen']['button'] == 20
    assert r['broken'] is None
    assert "Python error in making an element of the Python class 'PyBroken'" in run.stderr
    assert 'function __init__ line %d : cannot make this one' % line_of('python_elements', "raise ValueError('cannot make") in run.stderr


def test_start_up_functions(run_scenario):
    r = run_scenario('start_up', frame_limit=5).record
    assert r['before_initialize'] == ['RuntimeError', 'pyveltoui.create_window: call pyveltoui.initialize() first']
    assert r['not_a_window'] == ['TypeError', 'pyveltoui.create_window takes a pyveltoui.Window object or None']
    assert r['register_twice'] == [None, None] and r['bad_collection'] is None
    assert r['roles'] == [0, 1, 2]
    zero_byte = ("pyveltoui: the text %s holds a zero byte; texts passed to the toolkit end at the first zero byte")
    assert r['zero_byte'] == [['ValueError', zero_byte % repr(text)] for text in ['a\0b', 'x\0y', 'Zero\0Name']]
    assert r['none_texts'] is None, 'None keeps the defaults, as an empty text does'
    assert r['docs'] == ['Represents a native window.', 'Get child elements of this element', 'Represents a progress bar element.']
    assert r['density'] == 1, 'a second initialize changed nothing: the window still opened'


def test_tables_and_grids_fed_by_python_classes(run_scenario):
    run = run_scenario('tables')
    r = run.record
    # pyTable: 5 rows of the provider's 2 columns; innerTable: 3 rows of its
    # own single column, fed past the plain Python element around it; the
    # grid: 7 cells, three to a row. The broken provider's table and grid
    # stay empty (update_cell never ran for them).
    assert r['built'] == {
        'pyTable': ['%d,%d' % (row, col) for row in range(5) for col in range(2)],
        'innerTable': ['0,0', '1,0', '2,0'],
        'pyGrid': ['0,0', '0,1', '0,2', '1,0', '1,1', '1,2', '2,0'],
    }
    assert [tuple(c) for c in r['calls']] == [
        ('gridHost', 'get_num_total_cells', 'UIElement', 'pyGrid'),
        ('outerHost', 'get_num_rows', 'UITableElement', 'innerTable'),
        ('outerHost', 'on_post_create_rows', 'UITableElement', 'innerTable'),
        ('tableHost', 'get_num_rows', 'UITableElement', 'pyTable'),
        ('tableHost', 'on_post_create_rows', 'UITableElement', 'pyTable'),
    ]
    # Every cell object found again by its id names its own cell.
    read = r['read_back']
    assert len(read) == 10 + 3 + 7
    for key, (cls, row, col, text) in read.items():
        table, place = key.split()
        assert cls == 'UITableCellElement' and place == '%d,%d' % (row, col), key
        expected = {'pyTable': 'tableHost row %d col %d' % (row, col), 'innerTable': 'outerHost row %d col %d' % (row, col),
                    'pyGrid': 'grid %d,%d' % (row, col)}[table]
        assert text == expected, key
    # select_row and a click on row 2 reach the provider's handle_action.
    assert r['selected_by_script'] == [['UITableElement', 'pyTable', {'PropertyRow': 1, 'PropertyIsComingFromUI': True}]]
    assert r['selected_by_click'] == [['UITableElement', 'pyTable', {'PropertyRow': 2, 'PropertyIsComingFromUI': True}]]
    assert r['write_column'] == [PROPERTY_ERROR % 'column', True]
    assert r['docs'] == ['Represents a table element.', 'Represents a table cell element.', 'Get the column of this cell in its table',
                         'Get the row of this cell in its table']
    assert r['gone_cell'] == [-1, -1]
    assert r['rebuilt'] == ['0,0', '0,1', '1,0', '1,1'] and r['old_cell_text'] is None
    assert run.stderr.count("UITableElement 'pyTable': 2147483647 rows asked for; only the first 100000 are built.") == 1
    script = str(SCENARIOS / 'tables.py')
    for method, message, text in [('get_num_rows', 'no rows today', "raise ValueError('no rows today')"),
                                  ('get_num_total_cells', "'no cells today'", "raise KeyError('no cells today')")]:
        assert ('Python error in %s: Error in file %s function %s line %d : %s'
                % (method, script, method, line_of('tables', text), message)) in run.stderr



def test_headless_helpers_work_from_on_initialized(run_scenario, tmp_path):
    """Called before the first frame, the helpers wait for it: the click
    lands on its button and the screenshot shows the light grey panel, not
    a black image."""
    from test_example import read_png
    shot = tmp_path / 'initialized.png'
    run = run_scenario('from_initialized', shot)
    assert run.record['actions'] == [['actButton', 'pyAction']]
    width, height, rows = read_png(shot)
    assert (width, height) == (800, 600)
    assert all(value > 200 for value in rows[20][20][:3]), rows[20][20]


@pytest.mark.parametrize('calls, handled', [
    ('click,quit', ['pyAction']),
    ('click,screenshot,quit', ['pyAction']),
    ('key,quit', ['key %d' % ord('x')]),
    ('key,screenshot,quit', ['key %d' % ord('x')]),
])
def test_headless_calls_from_on_initialized_wait_for_the_input_before_them(run_scenario, tmp_path, calls, handled):
    """Each queued call runs only once the input of the calls before it has
    reached the window and a frame has been drawn after it: the handler
    runs before the quit ends the loop, and a screenshot shows what the
    handler did (the red panel of the layer "second" at the centre)."""
    from test_example import read_png
    shot = tmp_path / 'queued.png'
    run = run_scenario('queued_calls', calls, shot)
    assert run.record['handled'] == handled, run.stderr
    assert run.record['ticks'] < 100, 'the loop ended at the frame limit, not at the quit'
    if 'screenshot' in calls:
        width, height, rows = read_png(shot)
        assert (width, height) == (800, 600)
        red, green, blue = rows[280][400][:3]
        assert red > 200 and green < 60 and blue < 60, rows[280][400]
        assert all(value > 200 for value in rows[20][20][:3]), rows[20][20]


def test_initialize_without_a_data_folder_looks_for_no_collections(tmp_path):
    """initialize(None): the interpreter's folder is not the script's data
    folder, so no collection is looked for there and none is reported
    missing; the window still opens."""
    import os
    import subprocess
    import sys
    env = dict(os.environ, VELTOUI_PLATFORM='headless', VELTOUI_HEADLESS_FRAMES='3', VELTOUI_USER_DIR=str(tmp_path / 'user'))
    script = 'import pyveltoui\npyveltoui.initialize(None)\nprint("density", pyveltoui.create_window(None))\n'
    proc = subprocess.run([sys.executable, '-c', script], env=env, capture_output=True, text=True, timeout=120)
    assert proc.returncode == 0 and 'density 1' in proc.stdout, proc.stderr
    assert 'no file for collection' not in proc.stderr, proc.stderr
    interpreter_folder = os.path.dirname(os.path.realpath(sys.executable))
    assert '%s/Resource' % interpreter_folder not in proc.stderr, proc.stderr
    # Nor is the missing font declaration a warning: DejaVu Sans is what a
    # script without a data folder asked for.
    assert '[VeltoUI warning]' not in proc.stderr and '[VeltoUI error]' not in proc.stderr, proc.stderr


def test_create_window_without_a_display_raises(tmp_path):
    """With no display the platform cannot start: create_window raises, so
    a script ends with a non-zero status instead of going on as if its
    window had run."""
    import os
    import subprocess
    import sys
    env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY')}
    env.update(VELTOUI_PLATFORM='sdl2', SDL_VIDEODRIVER='x11', VELTOUI_USER_DIR=str(tmp_path / 'user'))
    script = 'import pyveltoui\npyveltoui.initialize(None)\npyveltoui.create_window(None)\nprint("went on")\n'
    proc = subprocess.run([sys.executable, '-c', script], env=env, capture_output=True, text=True, timeout=120)
    assert proc.returncode != 0 and 'went on' not in proc.stdout
    assert 'RuntimeError: pyveltoui.create_window: the window could not be opened' in proc.stderr, proc.stderr



# A window given a collection by its path (the command line's), after
# initialize(None): a relative path is looked for in the current folder.
COLLECTION_WINDOW_SCRIPT = '''import sys
import pyveltoui
pyveltoui.initialize(None)
print('density', pyveltoui.create_window(pyveltoui.Window(sys.argv[1], 'Collection', 800, 600, 'main')))
'''


@pytest.mark.parametrize('case', ['missing', 'misspelt', 'empty', 'no main layer', 'present'])
def test_window_collection_that_cannot_give_the_window_anything_is_reported(tmp_path, case):
    """A window's own collection is what it shows: a file that is missing
    (the script run from another folder, or the name misspelt) or empty is
    an error naming the path it was looked for at, as for a C++ window. A
    layer no element carries is reported once, though the window shows
    "main" before on_initialized as well. A window whose file is there logs
    nothing at warning level or above. The window opens in every case."""
    import os
    import shutil
    import subprocess
    import sys
    from conftest import FIXTURES
    (tmp_path / 'elsewhere').mkdir()
    shutil.copy(FIXTURES / 'ResourcePyButtons.xml', tmp_path / 'MyUI.xml')
    (tmp_path / 'Empty.xml').write_text('')
    (tmp_path / 'Panel.xml').write_text('<resources>\n  <static id="a" PropertyElemType="static" PropertyLayer="panel"/>\n</resources>\n')
    folder = pathlib.Path(os.path.realpath(tmp_path))
    fixtures = pathlib.Path(os.path.realpath(FIXTURES))
    missing = ('[VeltoUI error] ResourceManager: the file of collection ', "('%s') is missing: %s")
    # The current folder, the collection's path, and the lines at warning
    # level or above: each one the text it starts with and the text it ends
    # with (the collection's id lies between).
    cases = {
        'missing': (folder / 'elsewhere', 'MyUI.xml', [(missing[0], missing[1] % ('MyUI.xml', folder / 'elsewhere' / 'MyUI.xml'))]),
        'misspelt': (fixtures, 'ResourcePyButton.xml',
                     [(missing[0], missing[1] % ('ResourcePyButton.xml', fixtures / 'ResourcePyButton.xml'))]),
        'empty': (folder, 'Empty.xml', [
            ('[VeltoUI error] %s: collection ' % (folder / 'Empty.xml'),
             "('Empty.xml') holds no items (the file is empty, or has nothing inside <resources>); a window built from it shows nothing"),
        ]),
        'no main layer': (folder, 'Panel.xml', [
            ('[VeltoUI warning] %s: no top-level element has PropertyLayer="main"; ' % (folder / 'Panel.xml'),
             'showing it shows nothing (layers: panel)'),
        ]),
        'present': (fixtures, 'ResourcePyButtons.xml', []),
    }
    cwd, collection, expected = cases[case]
    env = dict(os.environ, VELTOUI_PLATFORM='headless', VELTOUI_HEADLESS_FRAMES='3', VELTOUI_USER_DIR=str(tmp_path / 'user'),
               VELTOUI_LOG_LEVEL='warning')
    proc = subprocess.run([sys.executable, '-c', COLLECTION_WINDOW_SCRIPT, collection], cwd=str(cwd), env=env, capture_output=True,
                          text=True, timeout=120)
    assert proc.returncode == 0 and 'density 1' in proc.stdout, proc.stderr
    logged = [line for line in proc.stderr.splitlines() if line.startswith('[VeltoUI ')]
    assert len(logged) == len(expected), proc.stderr
    for line, (start, end) in zip(logged, expected):
        assert line.startswith(start) and line.endswith(end), (line, start, end)
