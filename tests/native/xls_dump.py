#!/usr/bin/python3
"""Prints a workbook as an independent reader sees it: per sheet a line "# name", then one
line per row, cells separated by tabs; numbers by repr, empty cells as <empty>."""
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1])
for sheet in book.sheets():
    print("# " + sheet.name)
    for r in range(sheet.nrows):
        cells = []
        for cell in sheet.row(r):
            if cell.ctype == xlrd.XL_CELL_NUMBER:
                cells.append(repr(cell.value))
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                cells.append(cell.value)
            else:
                cells.append("<empty>")
        print("\t".join(cells))
