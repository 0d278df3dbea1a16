"""vek-schedule --format xlsx read back with openpyxl and compared with --format json.

Usage: check_workbook.py VEK_SCHEDULE WORK_DIR LAPPED_PROJECT

Every number of the schedule, the totals and the stock plan is compared with
the JSON; the formulas are worked out here (a small evaluator for the few
forms the workbook uses) and must give the numbers the workbook stores, and
again after a count is edited, as a spreadsheet would; the warnings (where a
lapped bar's laps lie among them) are the JSON's.
"""
import json
import os
import re
import subprocess
import sys

import openpyxl
from openpyxl.utils import column_index_from_string, get_column_letter

EXE, WORK, LAPPED = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def close(a, b):
    return isinstance(a, (int, float)) and not isinstance(a, bool) and abs(a - b) <= 1e-9 * max(1, abs(b))


# The schedule sheet's headings and the JSON keys they show.
# The mass's heading names the length it weighs: the project's cutAt.
def keys(cut_at):
    mass = "mass at true length (kg)" if cut_at == "trueLength" else "mass at calculator length (kg)"
    return {"member": "member", "mark": "mark", "Ø": "diameter", "members": "members", "bars each": "barsEach",
            "total": "total", "cut length (cm)": "cutLength", "calculator length (cm)": "length", "code": "shapeCode",
            "shape": "shape", "true length (mm)": "trueLength", "kg/m": "massPerMetre", mass: "mass"}


class Book:
    """A workbook's cells with their formulas, worked out on demand."""

    def __init__(self, wb):
        self.cells = {ws.title: {c.coordinate: c.value for row in ws.iter_rows() for c in row} for ws in wb}

    def value(self, sheet, ref):
        v = self.cells[sheet].get(ref.replace("$", ""))
        if isinstance(v, str) and v.startswith("="):
            return Formula(self, sheet, v[1:]).run()
        return 0 if v is None else v

    def range(self, sheet, a, b):
        ca, ra = re.match(r"\$?([A-Z]+)\$?(\d+)", a).groups()
        cb, rb = re.match(r"\$?([A-Z]+)\$?(\d+)", b).groups()
        return [self.value(sheet, f"{get_column_letter(c)}{r}")
                for c in range(column_index_from_string(ca), column_index_from_string(cb) + 1)
                for r in range(int(ra), int(rb) + 1)]


def each(op, a, b):
    if isinstance(a, list) or isinstance(b, list):
        n = len(a) if isinstance(a, list) else len(b)
        a = a if isinstance(a, list) else [a] * n
        b = b if isinstance(b, list) else [b] * n
        return [op(x, y) for x, y in zip(a, b)]
    return op(a, b)


class Formula:
    TOKEN = re.compile(r"\s*(?:(?P<num>\d+(?:\.\d+)?)|(?P<ref>(?:[A-Za-z ]+!)?\$?[A-Z]+\$?\d+(?::\$?[A-Z]+\$?\d+)?)"
                       r"|(?P<fn>[A-Z]+)\(|(?P<op>[-+*/=(),]))")

    def __init__(self, book, sheet, text):
        self.book, self.sheet, self.tokens, pos = book, sheet, [], 0
        while pos < len(text):
            m = self.TOKEN.match(text, pos)
            if not m:
                raise ValueError(f"cannot read formula {text!r} at {pos}")
            self.tokens.append((m.lastgroup, m.group(m.lastgroup)))
            pos = m.end()
        self.i = 0

    def run(self):
        v = self.compare()
        assert self.i == len(self.tokens), self.tokens[self.i:]
        return v

    def peek(self):
        return self.tokens[self.i][1] if self.i < len(self.tokens) else None

    def take(self):
        self.i += 1
        return self.tokens[self.i - 1]

    def compare(self):
        v = self.add()
        if self.peek() == "=":
            self.take()
            v = each(lambda x, y: 1 if x == y else 0, v, self.add())
        return v

    def add(self):
        v = self.mul()
        while self.peek() in ("+", "-"):
            op = self.take()[1]
            v = each((lambda x, y: x + y) if op == "+" else (lambda x, y: x - y), v, self.mul())
        return v

    def mul(self):
        v = self.primary()
        while self.peek() in ("*", "/"):
            op = self.take()[1]
            v = each((lambda x, y: x * y) if op == "*" else (lambda x, y: x / y), v, self.primary())
        return v

    def primary(self):
        kind, text = self.take()
        if kind == "num":
            return float(text)
        if text == "-":
            return each(lambda x, y: x - y, 0, self.primary())
        if text == "(":
            v = self.compare()
            assert self.take()[1] == ")"
            return v
        if kind == "ref":
            sheet, ref = text.split("!") if "!" in text else (self.sheet, text)
            return self.book.range(sheet, *ref.split(":")) if ":" in ref else self.book.value(sheet, ref)
        if kind == "fn":
            args = [self.compare()]
            while self.take()[1] == ",":
                args.append(self.compare())
            if text == "SUM":
                return sum(sum(a) if isinstance(a, list) else a for a in args)
            if text == "SUMPRODUCT":
                return sum(args[0])
            if text == "SUMIF":
                return sum(s for c, s in zip(args[0], args[2]) if c == args[1])
        raise ValueError(f"unexpected {text!r}")


def shown(cell):
    """A cell's text as a spreadsheet shows it: a decimal with its format's places."""
    v = cell.value
    if isinstance(v, float):
        places = len(cell.number_format.split(".")[1]) if "." in cell.number_format else 0
        return f"{v:.{places}f}"
    return str(v or "")


def run(*args):
    return subprocess.run([EXE, *args], capture_output=True, text=True)


def check_project(project, name, cut_at):
    json_out = run(project, "--format", "json")
    check(json_out.returncode == 0, f"{name}: json: {json_out.stderr}")
    want = json.loads(json_out.stdout)
    path = os.path.join(WORK, name + ".xlsx")
    made = run(project, "--format", "xlsx", "--output", path)
    check(made.returncode == 0 and made.stdout == "", f"{name}: xlsx: {made.returncode} {made.stderr}")
    formulas = openpyxl.load_workbook(path)
    stored = openpyxl.load_workbook(path, data_only=True)  # the values as written with the formulas
    check(formulas.sheetnames == ["Schedule", "Totals", "Stock plan", "Warnings", "Members", "Loose bars"], f"{name}: sheets {formulas.sheetnames}")
    book = Book(formulas)
    # A standard other than the default is the workbook's subject; the default sets none.
    subject = formulas.properties.subject
    if "standard" in want:
        check(subject is not None and subject.startswith(f"Standard: {want['standard']} ("), f"{name}: subject {subject!r}")
    else:
        check(not subject, f"{name}: the default standard's workbook has the subject {subject!r}")

    # Schedule: every number as a number, equal to the JSON's; formulas give the stored values.
    ws, values = formulas["Schedule"], stored["Schedule"]
    heads = [c.value for c in ws[1]]
    KEYS = keys(cut_at)
    mass_head = next(h for h, k in KEYS.items() if k == "mass")
    check(set(heads) == set(KEYS), f"{name}: headings {heads}")
    check(ws.freeze_panes == "A2", f"{name}: frozen at {ws.freeze_panes}")
    check(ws.auto_filter.ref == f"A1:{get_column_letter(len(heads))}{len(want['rows']) + 1}",
          f"{name}: autofilter {ws.auto_filter.ref}")
    check(ws.max_row == len(want["rows"]) + 1, f"{name}: {ws.max_row - 1} rows for {len(want['rows'])}")
    col = {h: i + 1 for i, h in enumerate(heads)}
    for i, row in enumerate(want["rows"]):
        r = i + 2
        for head, key in KEYS.items():
            cell, stored_value = ws.cell(r, col[head]), values.cell(r, col[head]).value
            if key == "member":
                check(stored_value == (row["member"] or "-"), f"{name}: row {r} member {stored_value}")
            elif key == "shape":  # "bent 45: 50 + 70 + ...", "straight 510"
                check(stored_value.startswith(row["shape"]), f"{name}: row {r} shape {stored_value}")
            elif isinstance(row[key], str):
                check(stored_value == row[key], f"{name}: row {r} {key}: {stored_value!r} != {row[key]!r}")
            else:
                check(close(stored_value, row[key]), f"{name}: row {r} {key}: {stored_value!r} != {row[key]!r}")
                check(close(book.value("Schedule", cell.coordinate), row[key]),
                      f"{name}: row {r} {key}: the formula {cell.value} gives {book.value('Schedule', cell.coordinate)}")
        check(isinstance(ws.cell(r, col[mass_head]).value, str), f"{name}: row {r}: the mass is not a formula")
        check(ws.cell(r, col[mass_head]).number_format == "0.00", f"{name}: mass format")
        check(ws.cell(r, col["kg/m"]).number_format == "0.000", f"{name}: kg/m format")
    for h, c in col.items():
        longest = max(len(shown(values.cell(r, c))) for r in range(1, ws.max_row + 1))
        width = ws.column_dimensions[get_column_letter(c)].width
        check(width >= longest, f"{name}: column {h} is {width} wide for {longest} characters")

    # Totals: per diameter and the whole mass, stored and worked out.
    ws, values = formulas["Totals"], stored["Totals"]
    check([c.value for c in ws[1]] == ["Ø", "bars", "length (m)", "mass (kg)"], f"{name}: totals headings")
    for i, t in enumerate(want["totals"]):
        r = i + 2
        for c, key in enumerate(["diameter", "count", "metres", "mass"], start=1):
            check(close(values.cell(r, c).value, t[key]), f"{name}: totals {key} {values.cell(r, c).value} != {t[key]}")
            check(close(book.value("Totals", ws.cell(r, c).coordinate), t[key]), f"{name}: totals {key} formula")
    whole = len(want["totals"]) + 2
    check(ws.cell(whole, 1).value == "Whole mass", f"{name}: {ws.cell(whole, 1).value}")
    check(close(values.cell(whole, 4).value, want["mass"]), f"{name}: whole mass")
    check(close(book.value("Totals", f"D{whole}"), want["mass"]), f"{name}: whole mass formula")

    # An edited count updates the totals: one more member of the first row.
    first = want["rows"][0]
    book.cells["Schedule"][f"{get_column_letter(col['members'])}2"] = first["members"] + 1
    d = next(i for i, t in enumerate(want["totals"]) if t["diameter"] == first["diameter"]) + 2
    added = first["barsEach"]
    metres = added * (first["trueLength"] / 1000 if cut_at == "trueLength" else first["length"] / 100)
    for c, key, more in [(2, "count", added), (4, "mass", metres * first["massPerMetre"])]:
        got = book.value("Totals", f"{get_column_letter(c)}{d}")
        check(close(got, want["totals"][d - 2][key] + more), f"{name}: edited count: {key} {got}")
    check(close(book.value("Totals", f"D{whole}"), want["mass"] + metres * first["massPerMetre"]),
          f"{name}: edited count: whole mass")

    # Stock plan: one row per pattern.
    values = stored["Stock plan"]
    def proof(p):
        if p["optimal"]:
            return "optimal"
        bars = p["gap"]["bars"]
        return f"at most {bars} {'bar' if bars == 1 else 'bars'} above the best possible"
    patterns = [(p["diameter"], c["count"], c["stock"], " ".join(map(str, c["pieces"])), c["offcut"], proof(p))
                for p in want["stockPlan"] for c in p["patterns"]]
    rows = list(values.iter_rows(min_row=2, values_only=True))
    check(rows == patterns, f"{name}: stock plan {rows} != {patterns}")

    # Warnings: one row each, as the JSON has them.
    rows = list(stored["Warnings"].iter_rows(min_row=2, values_only=True))
    warnings = [(w["member"] or "-", w["mark"], w["message"]) for w in want["warnings"]]
    check(rows == warnings, f"{name}: warnings {rows} != {warnings}")
    return want


def with_cut_at(cut_at, standard=None):
    project = json.loads(run("--new", *(("--standard", standard) if standard else ())).stdout)
    project["cutAt"] = cut_at
    path = os.path.join(WORK, f"workbook_{cut_at}{'_' + standard if standard else ''}.vek")
    with open(path, "w") as f:
        json.dump(project, f)
    return path


os.makedirs(WORK, exist_ok=True)
for cut_at in ("calculator", "trueLength"):
    check_project(with_cut_at(cut_at), f"workbook_{cut_at}", cut_at)
check_project(with_cut_at("trueLength", "EN1992-DE"), "workbook_EN1992-DE", "trueLength")
lapped = check_project(LAPPED, "workbook_laps", "calculator")
check(any("lap 100 cm at 560–660 cm from the left end" in w["message"] for w in lapped["warnings"]),
      f"workbook_laps: no lap among {lapped['warnings']}")

# A text longer than a cell holds (a member's name of 40,000 characters, its
# marks with it) is cut to 32,767 characters ending "…", each such cell named
# in the Warnings sheet, and the workbook is written.
project = json.loads(run("--new").stdout)
long_name = "\u00c4" * 20000 + "B" * 20000
project["members"][0]["name"] = long_name
path = os.path.join(WORK, "workbook_long.vek")
with open(path, "w") as f:
    json.dump(project, f)
want = json.loads(run(path, "--format", "json").stdout)
out = os.path.join(WORK, "workbook_long.xlsx")
made = run(path, "--format", "xlsx", "--output", out)
check(made.returncode == 0, f"long text: {made.returncode} {made.stderr}")
if made.returncode == 0:
    book = openpyxl.load_workbook(out)
    ws = book["Schedule"]
    heads = [c.value for c in ws[1]]
    cut = set()
    for i, row in enumerate(want["rows"]):
        for key in ("member", "mark"):
            ref = f"{get_column_letter(heads.index(key) + 1)}{i + 2}"
            text = row[key] or "-"
            if len(text) > 32767:
                cut.add((ref, len(text)))
                check(ws[ref].value == text[:32766] + "\u2026", f"long text: {ref} is {len(ws[ref].value)} characters")
            else:
                check(ws[ref].value == text, f"long text: {ref} {ws[ref].value!r}")
    check(len(cut) >= 2, f"long text: only {cut} cut")
    notes = [r[2] for r in book["Warnings"].iter_rows(min_row=2, values_only=True)]
    check(notes == [f"'Schedule'!{ref}: its text of {n} characters is cut to 32767, the most a cell holds; "
                    "the CSV and JSON hold it whole" for ref, n in sorted(cut, key=lambda c: (int(c[0][1:]), c[0]))],
          f"long text: notes {notes}")

# Nothing is written where it cannot be.
missing = os.path.join(WORK, "no", "such", "floor.xlsx")
refused = run(with_cut_at("calculator"), "--format", "xlsx", "--output", missing)
check(refused.returncode == 2 and f"cannot write {missing}" in refused.stderr, f"missing folder: {refused.stderr}")
check(not os.path.exists(os.path.dirname(missing)), "missing folder made")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
