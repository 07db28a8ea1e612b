"""Tables and grids fed by Python element classes: a table provider (rows,
columns, cell texts), a grid provider, a provider whose callbacks raise, and
a plain Python element between a table and the provider above it. The
script selects a row, clicks another, and reads the cells back through
their element objects."""
import pyveltoui
import pyveltoui_headless
from scenario_support import record, start, finish, fixture

start()
# Per table id: the (row, column) places update_cell saw, and the cell ids.
cells = {}
calls = []
selections = []
# Rows and columns the table provider gives each of its tables (-1: the
# table's own PropertyNumColumns).
SHAPES = {'pyTable': (5, 2), 'innerTable': (3, -1)}


def note_cell(cell, text):
    table = cell.parent.PropertyId
    cells.setdefault(table, {})['%d,%d' % (cell.row, cell.column)] = cell.PropertyId
    cell.PropertyText = text


class PyTableHost(pyveltoui.UIElement, pyveltoui.TableCellInfoProvider):
    def get_num_rows(self, table):
        calls.append([self.PropertyId, 'get_num_rows', type(table).__name__, table.PropertyId])
        return SHAPES[table.PropertyId][0]

    def get_num_columns(self, table):
        return SHAPES[table.PropertyId][1]

    def update_cell(self, cell):
        note_cell(cell, '%s row %d col %d' % (self.PropertyId, cell.row, cell.column))

    def on_post_create_rows(self, table):
        calls.append([self.PropertyId, 'on_post_create_rows', type(table).__name__, table.PropertyId])

    def handle_action(self, element, action, data):
        if action == 'uiaTableRowSelected':
            selections.append([type(element).__name__, element.PropertyId, data])
        return False


class PyGridHost(pyveltoui.UIElement, pyveltoui.GridCellInfoProvider, pyveltoui.TableCellInfoProvider):
    def get_num_total_cells(self, grid):
        calls.append([self.PropertyId, 'get_num_total_cells', type(grid).__name__, grid.PropertyId])
        return 7

    def update_cell(self, cell):
        note_cell(cell, 'grid %d,%d' % (cell.row, cell.column))


class PyBrokenHost(pyveltoui.UIElement, pyveltoui.TableCellInfoProvider, pyveltoui.GridCellInfoProvider):
    def get_num_rows(self, table):
        raise ValueError('no rows today')

    def get_num_total_cells(self, grid):
        raise KeyError('no cells today')

    def update_cell(self, cell):
        note_cell(cell, 'never')


class PyPlain(pyveltoui.UIElement):
    def update_cell(self, cell):
        note_cell(cell, 'not a provider')


for name in ('PyTableHost', 'PyGridHost', 'PyBrokenHost', 'PyPlain'):
    pyveltoui.register_uielement(name)


class TablesWindow(pyveltoui.Window):
    ticks = 0

    def on_timer_tick(self):
        TablesWindow.ticks += 1
        if TablesWindow.ticks == 5:
            self.get_element_by_id('pyTable').select_row(1)
            record['selected_by_script'] = list(selections)
            del selections[:]
            # Row 2, column 0 of pyTable.
            pyveltoui_headless.click(180, 175)
        if TablesWindow.ticks == 15:
            record['built'] = {table: sorted(places) for table, places in cells.items()}
            record['calls'] = sorted(set(tuple(c) for c in calls))
            record['selected_by_click'] = list(selections)
            read = {}
            for table, places in cells.items():
                for place, cell_id in places.items():
                    cell = self.get_element_by_id(cell_id)
                    read['%s %s' % (table, place)] = [type(cell).__name__, cell.row, cell.column, cell.PropertyText]
            record['read_back'] = read
            try:
                self.get_element_by_id(cells['pyTable']['0,0']).column = 3
            except RuntimeError as error:
                record['write_column'] = [str(error), isinstance(error, AttributeError)]
            record['docs'] = [pyveltoui.UITableElement.__doc__.strip(), pyveltoui.UITableCellElement.__doc__.strip(),
                              pyveltoui.UITableCellElement.column.__doc__.strip(), pyveltoui.UITableCellElement.row.__doc__.strip()]
            # Objects whose element is gone: no place, and nothing happens.
            record['gone_cell'] = [pyveltoui.UITableCellElement(-1, cell_id, -1).row, pyveltoui.UITableCellElement().column]
            pyveltoui.UITableElement(-1, 'pyTable', -1).select_row(0)
            # Fewer rows: an update rebuilds the table, and the old cells go.
            record['old_cell'] = cells['pyTable']['4,1']
            SHAPES['pyTable'] = (2, 2)
            cells['pyTable'] = {}
            self.get_element_by_id('pyTable').update()
        if TablesWindow.ticks == 20:
            record['rebuilt'] = sorted(cells['pyTable'])
            old = self.get_element_by_id(record['old_cell'])
            record['old_cell_text'] = old if old is None else [old.row, old.column, old.PropertyId]
            # A hostile count: the table builds its limit of rows (no
            # columns, so that no cell is made) and logs once.
            SHAPES['pyTable'] = (2 ** 31 - 1, 0)
            self.get_element_by_id('pyTable').update()
        if TablesWindow.ticks == 25:
            pyveltoui_headless.quit()
        return True


window = TablesWindow(fixture('ResourcePyTables.xml'), 'Tables', 800, 600, 'main')
pyveltoui.create_window(window)
finish()
