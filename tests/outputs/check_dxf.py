#!/usr/bin/python3
"""Reads back every DXF in a folder with readers none of us wrote.

Each NAME.dxf is opened by ezdxf's strict reader (ezdxf.readfile, which
refuses a file it cannot read whole) and audited: no error and nothing the
auditor had to fix. What ezdxf finds its model space covers (ezdxf.bbox,
every block as inserted) must lie within $EXTMIN/$EXTMAX. Then LibreCAD
draws every file (librecad dxf2pdf on Qt's offscreen platform) and each page
must hold ink. Where NAME.expect.json stands beside it, the file is compared
with what Vek drew:

- "model": the model space's entities in order, each a line (its end points
  within 0.01 mm) or a text (its alignment point within 0.01 mm, its height,
  its text as CAD reads it), on its layer ("A|B": either);
- "blocks": for each, an INSERT whose attribute NAME is the real name, of a
  block whose name is valid, unique, and made from the real name by the
  rule of docs/dxf.md; its lines and texts as above, its labels among its
  texts, or for a shape a line for each leg and its dimensions;
- "sheet": every text among the model space's texts;
- "units": $INSUNITS.

Usage: check_dxf.py FOLDER
"""

import glob
import json
import os
import re
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import bbox

TOLERANCE = 0.01
INVALID = set('<>/\\":;?*|,=`')
failures = []


def fail(where, what):
    failures.append(f"{where}: {what}")


def plain(raw):
    """The text as CAD reads it: \\U+XXXX (and UTF-16 pairs of them), %%c, %%%."""
    units = []
    i = 0
    out = ""
    while i < len(raw):
        m = re.match(r"\\U\+([0-9A-Fa-f]{4})", raw[i:])
        if m:
            units.append(int(m.group(1), 16))
            i += 7
            continue
        if units:
            out += bytes(b for u in units for b in u.to_bytes(2, "big")).decode("utf-16-be")
            units = []
        if raw.startswith("%%c", i) or raw.startswith("%%C", i):
            out += "\u00d8"
            i += 3
        elif raw.startswith("%%%", i):
            out += "%"
            i += 3
        else:
            out += raw[i]
            i += 1
    if units:
        out += bytes(b for u in units for b in u.to_bytes(2, "big")).decode("utf-16-be")
    return out


def block_name(real):
    out = "".join(c if (c.isascii() and (c.isalnum() or c in "-_$~")) else "_" for c in real)[:250]
    return out or "_"


def near(a, b):
    return abs(a[0] - b[0]) <= TOLERANCE and abs(a[1] - b[1]) <= TOLERANCE


def on_layer(where, entity, layer):
    if layer and entity.dxf.layer not in layer.split("|"):
        fail(where, f"on layer {entity.dxf.layer}, not {layer}")


def same_line(where, entity, want):
    if entity.dxftype() != "LINE":
        return fail(where, f"a {entity.dxftype()}, not a line")
    a, b = entity.dxf.start, entity.dxf.end
    if not (near(a, want["from"]) and near(b, want["to"])):
        fail(where, f"line {tuple(a)[:2]}-{tuple(b)[:2]}, not {want['from']}-{want['to']}")
    on_layer(where, entity, want.get("layer"))


def same_text(where, entity, want):
    if entity.dxftype() != "TEXT":
        return fail(where, f"a {entity.dxftype()}, not a text")
    if plain(entity.dxf.text) != want["text"]:
        fail(where, f"text {plain(entity.dxf.text)!r}, not {want['text']!r}")
    if (entity.dxf.halign, entity.dxf.valign) != (0, 3):
        fail(where, "not placed by its top-left corner")
    if not near(entity.dxf.align_point, want["at"]):
        fail(where, f"text at {tuple(entity.dxf.align_point)[:2]}, not {want['at']}")
    if abs(entity.dxf.height - want["height"]) > TOLERANCE:
        fail(where, f"text {entity.dxf.height} high, not {want['height']}")
    on_layer(where, entity, want.get("layer"))


def compare(where, entities, lines, texts):
    got_lines = [e for e in entities if e.dxftype() == "LINE"]
    got_texts = [e for e in entities if e.dxftype() == "TEXT"]
    if len(got_lines) < len(lines):
        fail(where, f"{len(got_lines)} lines, not {len(lines)}")
    for k, (e, w) in enumerate(zip(got_lines, lines)):
        same_line(f"{where} line {k}", e, w)
    if len(got_texts) < len(texts):
        fail(where, f"{len(got_texts)} texts, not {len(texts)}")
    for k, (e, w) in enumerate(zip(got_texts, texts)):
        same_text(f"{where} text {k}", e, w)
    return got_lines, got_texts


def check_expected(name, doc, expected):
    msp = doc.modelspace()
    if "units" in expected and doc.header.get("$INSUNITS") != expected["units"]:
        fail(name, f"$INSUNITS {doc.header.get('$INSUNITS')}")
    if "model" in expected:
        got = list(msp)
        if len(got) != len(expected["model"]):
            fail(name, f"{len(got)} entities in model space, not {len(expected['model'])}")
        for k, (e, w) in enumerate(zip(got, expected["model"])):
            (same_line if "from" in w else same_text)(f"{name} entity {k}", e, w)
        if doc.blocks and any(not b.name.startswith("*") for b in doc.blocks):
            fail(name, "a beam's drawing holds blocks")
    if "sheet" in expected:
        texts = {plain(e.dxf.text) for e in msp.query("TEXT")}
        for t in expected["sheet"]:
            if t not in texts:
                fail(name, f"the sheet has no text {t!r}")
    if "blocks" in expected:
        inserts = {}
        for e in msp.query("INSERT"):
            real = [plain(a.dxf.text) for a in e.attribs if a.dxf.tag == "NAME"]
            if len(real) != 1:
                fail(name, f"insert of {e.dxf.name} without one NAME")
                continue
            inserts.setdefault(real[0], []).append(e.dxf.name)
        names = [b.name for b in doc.blocks if not b.name.startswith("*")]
        if len({n.lower() for n in names}) != len(names):
            fail(name, "two blocks of one name")
        for n in names:
            if INVALID & set(n) or not n.isascii() or len(n) > 255:
                fail(name, f"block name {n!r} is not valid")
        for want in expected["blocks"]:
            real = want["name"]
            where = f"{name} block of {real[:40]!r}"
            if not inserts.get(real):
                fail(where, "not inserted, or its real name lost")
                continue
            block = inserts[real].pop(0)
            stem = block_name(real)
            made = re.fullmatch(r"(.*)~(\d+)", block)
            if not (block == stem or (made and stem.startswith(made.group(1)) and int(made.group(2)) >= 2)):
                fail(where, f"named {block!r}, not from {stem!r}")
            entities = list(doc.blocks.get(block))
            if "legs" in want:
                got = [e for e in entities if e.dxftype() == "LINE"]
                if len(got) != want["legs"]:
                    fail(where, f"{len(got)} legs drawn, not {want['legs']}")
                if want["dims"] not in {plain(e.dxf.text) for e in entities if e.dxftype() == "TEXT"}:
                    fail(where, f"no dimensions {want['dims']!r}")
                continue
            _, got_texts = compare(where, entities, want["lines"], want["texts"])
            texts = [plain(e.dxf.text) for e in got_texts]
            for label in want["labels"]:
                if label not in texts:
                    fail(where, f"no label {label!r}")


def check_extents(name, doc):
    """What ezdxf draws of the model space lies within the extents the header says."""
    box = bbox.extents(doc.modelspace())
    if not box.has_data:
        return
    lo, hi = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    if lo is None or hi is None:
        return fail(name, "no $EXTMIN/$EXTMAX")
    for axis in (0, 1):
        if box.extmin[axis] < lo[axis] - TOLERANCE or box.extmax[axis] > hi[axis] + TOLERANCE:
            return fail(
                name,
                f"drawn over {tuple(box.extmin)[:2]}-{tuple(box.extmax)[:2]}, "
                f"beyond $EXTMIN/$EXTMAX {tuple(lo)[:2]}-{tuple(hi)[:2]}",
            )


def has_ink(pdf):
    """Whether LibreCAD's page holds anything but white."""
    with tempfile.TemporaryDirectory() as d:
        subprocess.run(["pdftoppm", "-r", "30", "-gray", pdf, os.path.join(d, "p")], check=True)
        for page in glob.glob(os.path.join(d, "p*.pgm")):
            with open(page, "rb") as f:
                data = f.read()
            header_end = 0
            for _ in range(4):  # P5, width, height, maximum
                while data[header_end : header_end + 1].isspace():
                    header_end += 1
                while not data[header_end : header_end + 1].isspace():
                    header_end += 1
            if min(data[header_end + 1 :]) < 200:
                return True
    return False


def main():
    folder = sys.argv[1]
    files = sorted(glob.glob(os.path.join(folder, "*.dxf")))
    if not files:
        fail(folder, "no DXF files")
    for path in files:
        name = os.path.basename(path)
        try:
            doc = ezdxf.readfile(path)
        except Exception as e:  # the strict reader refuses it
            fail(name, f"ezdxf cannot read it: {e}")
            continue
        if doc.dxfversion != "AC1015":
            fail(name, f"version {doc.dxfversion}")
        auditor = doc.audit()
        for e in auditor.errors:
            fail(name, f"audit error: {e.message}")
        for f in auditor.fixes:
            fail(name, f"audit fixed: {f.message}")
        check_extents(name, doc)
        expect = path[: -len(".dxf")] + ".expect.json"
        if os.path.exists(expect):
            with open(expect, encoding="utf-8") as f:
                check_expected(name, ezdxf.readfile(path), json.load(f))

    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.run(["librecad", "dxf2pdf", "-a", "-t", out] + files, env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        for path in files:
            pdf = os.path.join(out, os.path.basename(path)[: -len(".dxf")] + ".pdf")
            if not os.path.exists(pdf):
                fail(os.path.basename(path), "LibreCAD drew no page")
            elif not has_ink(pdf):
                fail(os.path.basename(path), "LibreCAD's page is blank")

    for f in failures[:60]:
        print(f)
    if len(failures) > 60:
        print(f"... and {len(failures) - 60} more")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
