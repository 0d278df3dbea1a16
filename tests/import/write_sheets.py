#!/usr/bin/python3
"""Writes the sheets of a floor as tools none of Vek's own write them.

Usage: write_sheets.py ROWS.json FOLDER

ROWS.json holds {"members": [[cell, ...], ...], "looseBars": [...]}, each cell
a number, a text or null (empty), the headings first. Writes into FOLDER:
openpyxl.xlsx (sheets Members and Loose bars, by openpyxl), and with Python's
csv module members-comma.csv and loose-comma.csv (commas, decimal points) and
members-semicolon.csv and loose-semicolon.csv (semicolons, decimal commas, as
a spreadsheet in a decimal-comma locale saves them)."""
import csv
import json
import sys

import openpyxl

rows = json.load(open(sys.argv[1], encoding="utf-8"))
folder = sys.argv[2]

book = openpyxl.Workbook()
book.active.title = "Members"
book.create_sheet("Loose bars")
for name, key in (("Members", "members"), ("Loose bars", "looseBars")):
    sheet = book[name]
    for r, row in enumerate(rows[key], start=1):
        for c, value in enumerate(row, start=1):
            if value is None:
                continue
            cell = sheet.cell(row=r, column=c, value=value)
            if isinstance(value, str):
                cell.data_type = "s"  # a text beginning with "=" stays a text
book.save(f"{folder}/openpyxl.xlsx")


def number(value, comma):
    text = repr(float(value))
    if text.endswith(".0"):
        text = text[:-2]
    return text.replace(".", ",") if comma else text


for key, stem in (("members", "members"), ("looseBars", "loose")):
    for dialect, separator in (("comma", ","), ("semicolon", ";")):
        with open(f"{folder}/{stem}-{dialect}.csv", "w", newline="", encoding="utf-8") as f:
            out = csv.writer(f, delimiter=separator)
            for row in rows[key]:
                out.writerow(
                    ["" if v is None else number(v, separator == ";") if not isinstance(v, str) else v for v in row]
                )
