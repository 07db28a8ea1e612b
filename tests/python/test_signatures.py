"""help() of the modules' functions and methods names their arguments (the
names docs/python.md uses), so that a script can see what to pass and pass
it by keyword."""
import pathlib
import re

import pyveltoui
import pyveltoui_headless

DOCS = pathlib.Path(__file__).resolve().parents[2] / 'docs' / 'python.md'
# A signature line of a Boost.Python docstring, "name( (type)arg, ... [, (type)arg]) -> result",
# and each of its arguments.
SIGNATURE = re.compile(r'^(\w+)\((.*)\) -> ', re.M)
ARGUMENT = re.compile(r'\(([\w.]+)\)(\w+)')


def is_native_function(obj):
    return type(obj).__name__ == 'function' and type(obj).__module__ == 'Boost.Python'


def native_functions(module):
    """(name, function) for every function the module defines and every
    method its classes define."""
    for name, obj in sorted(vars(module).items()):
        if is_native_function(obj):
            yield name, obj
        elif isinstance(obj, type) and obj.__module__ == module.__name__:
            for member_name, member in sorted(vars(obj).items()):
                if is_native_function(member):
                    yield '%s.%s' % (name, member_name), member


def signatures(function):
    """The argument names of each of the function's signatures."""
    return [[argument for _, argument in ARGUMENT.findall(match.group(2))] for match in SIGNATURE.finditer(function.__doc__ or '')]


def test_every_function_and_method_names_its_arguments():
    walked = {}
    for module in (pyveltoui, pyveltoui_headless):
        walked.update(native_functions(module))
    # The walk reaches the module functions, every class and the headless helpers.
    for name in ['add_collection_internal', 'Window.__init__', 'Window.show_layer', 'UIElement.__getattr__', 'UITableElement.select_row',
                 'UIProgressElement.set_progress', 'TableCellInfoProvider.update_cell', 'GridCellInfoProvider.get_num_total_cells',
                 'click', 'press_key']:
        assert name in walked and signatures(walked[name]), name
    unnamed = ['%s: %s' % (name, ' | '.join(', '.join(s) for s in signatures(function))) for name, function in walked.items()
               if any(re.fullmatch(r'arg\d+', argument) for signature in signatures(function) for argument in signature)]
    assert unnamed == [], '\n'.join(unnamed)


def test_argument_names_are_the_ones_the_guide_gives():
    text = DOCS.read_text()
    # The table of module functions: "| `name(arguments)` | ... |".
    documented = {name: [a.strip() for a in arguments.split(',') if a.strip()]
                  for name, arguments in re.findall(r'^\| `(\w+)\(([\w, ]*)\)` \|', text, re.M)}
    assert set(documented) == {'initialize', 'create_window', 'register_uielement', 'add_collection_internal', 'enable_debugging'}
    for name, arguments in documented.items():
        assert signatures(getattr(pyveltoui, name)) == [arguments], name
    # The window's two constructors: "`Window(collection, ...)` or `Window(collection)`".
    constructors = [[a.strip() for a in arguments.split(',')] for arguments in re.findall(r'`Window\(([\w, ]+)\)`', text)]
    assert len(constructors) == 2
    assert sorted(signatures(pyveltoui.Window.__init__)) == sorted([['self'] + c for c in constructors])
