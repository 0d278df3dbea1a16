// Reads an IFC file with web-ifc, a reader none of Vek's own, and says what it
// found as one JSON value, the last line of the standard output (web-ifc's
// own messages come before it): the bar types with their
// values and the length of their centre lines, the bars of each, which bars
// and beams it could mesh, the property sets, the GlobalIds, the assemblies.
// The tests compare that with the schedule the file was written from.
//
//   node read_ifc.mjs FILE.ifc [--png PICTURE.png [--assemblies N] [--up-to M] [--from-side]]
//
// --png draws the meshes' triangles (shaded, depth-buffered) to a picture:
// the whole floor, or its first N assemblies, or what lies within the first
// M metres of its length.
import fs from 'node:fs';
import zlib from 'node:zlib';
import * as WebIFC from 'web-ifc';

const args = process.argv.slice(2);
const file = args[0];
const option = (name) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : undefined;
};
const picture = option('--png');
const firstAssemblies = option('--assemblies') ? Number(option('--assemblies')) : Infinity;
const fromSide = args.includes('--from-side');
const upTo = option('--up-to') ? Number(option('--up-to')) : Infinity;  // metres along the floor

const api = new WebIFC.IfcAPI();
await api.Init();
api.SetLogLevel(WebIFC.LogLevel.LOG_LEVEL_ERROR);
const model = api.OpenModel(new Uint8Array(fs.readFileSync(file)));

const line = (id) => api.GetLine(model, id);
const ids = (type) => {
    const v = api.GetLineIDsWithType(model, type);
    const out = [];
    for (let i = 0; i < v.size(); ++i) out.push(v.get(i));
    return out;
};
const value = (attr) => (attr === null || attr === undefined ? null : attr.value !== undefined ? attr.value : attr._representationValue);
const refOf = (attr) => (attr && attr.type === 5 ? attr.value : null);
const numberOf = (attr) => (attr === null || attr === undefined ? null : Number(attr._representationValue ?? attr.value));

// The length of an indexed poly curve: its lines, and its arcs through three points.
function curveLength(curveId) {
    const curve = line(curveId);
    if (!curve || curve.type !== WebIFC.IFCINDEXEDPOLYCURVE) return null;
    const points = line(refOf(curve.Points)).CoordList.map((p) => p.map(numberOf));
    const at = (i) => points[i - 1];
    const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    let length = 0;
    const segments = curve.Segments ?? [];
    if (segments.length === 0)
        for (let i = 1; i < points.length; ++i) length += dist(points[i - 1], points[i]);
    for (const s of segments) {
        const index = s.value.map(Number);
        if (index.length === 2) {
            length += dist(at(index[0]), at(index[1]));
        } else {
            const [p, q, r] = index.map(at);
            const a = dist(p, q), b = dist(q, r), c = dist(p, r);
            const u = [q[0] - p[0], q[1] - p[1], q[2] - p[2]];
            const v = [r[0] - p[0], r[1] - p[1], r[2] - p[2]];
            const cross = Math.hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
            if (cross < 1e-12) {
                length += c;
                continue;
            }
            const radius = (a * b * c) / (2 * cross);
            length += radius * (2 * Math.asin(Math.min(1, a / (2 * radius))) + 2 * Math.asin(Math.min(1, b / (2 * radius))));
        }
    }
    return length;
}

// The bar types and the body of each: a swept disk along its centre line.
const types = new Map();
for (const id of ids(WebIFC.IFCREINFORCINGBARTYPE)) {
    const t = line(id);
    const type = {
        name: value(t.Name),
        predefined: value(t.PredefinedType),
        diameter: numberOf(t.NominalDiameter),
        area: numberOf(t.CrossSectionArea),
        barLength: numberOf(t.BarLength),
        shapeCode: value(t.BendingShapeCode),
        parameters: (t.BendingParameters ?? []).map(numberOf),
        radius: null,
        centreLine: null,
        bars: 0,
    };
    for (const map of t.RepresentationMaps ?? []) {
        const representation = line(refOf(line(refOf(map)).MappedRepresentation));
        for (const item of representation.Items ?? []) {
            const solid = line(refOf(item));
            if (solid.type !== WebIFC.IFCSWEPTDISKSOLID) continue;
            type.radius = numberOf(solid.Radius);
            type.centreLine = curveLength(refOf(solid.Directrix));
        }
    }
    types.set(id, type);
}

// Each bar's type, and the Reference its property set gives it.
const bars = ids(WebIFC.IFCREINFORCINGBAR);
const typeOfBar = new Map();
for (const id of ids(WebIFC.IFCRELDEFINESBYTYPE)) {
    const rel = line(id);
    for (const bar of rel.RelatedObjects) typeOfBar.set(refOf(bar), refOf(rel.RelatingType));
}
const referenceOf = new Map();
for (const id of ids(WebIFC.IFCRELDEFINESBYPROPERTIES)) {
    const rel = line(id);
    const set = line(refOf(rel.RelatingPropertyDefinition));
    if (value(set.Name) !== 'Pset_ReinforcingBarCommon') continue;
    for (const p of set.HasProperties ?? []) {
        const property = line(refOf(p));
        if (value(property.Name) !== 'Reference') continue;
        for (const bar of rel.RelatedObjects) referenceOf.set(refOf(bar), value(property.NominalValue));
    }
}
let untyped = 0;
let referenceWrong = 0;
const predefinedWrong = [];
for (const bar of bars) {
    const type = types.get(typeOfBar.get(bar));
    if (!type) {
        ++untyped;
        continue;
    }
    ++type.bars;
    if (referenceOf.get(bar) !== type.name) ++referenceWrong;
    const predefined = value(line(bar).PredefinedType);
    if (predefined !== type.predefined) predefinedWrong.push(bar);
}

// The assemblies and their parts, in the order of the file.
const assemblies = [];
const assemblyOf = new Map();
const partsOf = new Map();
for (const id of ids(WebIFC.IFCRELAGGREGATES)) {
    const rel = line(id);
    partsOf.set(refOf(rel.RelatingObject), rel.RelatedObjects.map(refOf));
}
for (const id of ids(WebIFC.IFCELEMENTASSEMBLY)) {
    const a = line(id);
    const parts = partsOf.get(id) ?? [];
    const beams = parts.filter((p) => line(p).type === WebIFC.IFCBEAM).length;
    assemblies.push({ name: value(a.Name), description: value(a.Description), bars: parts.length - beams, beams });
    for (const p of parts) assemblyOf.set(p, assemblies.length - 1);
}

// Every product's meshes: which have vertices; for the picture, twice over
// (the extent of what is drawn, then its triangles), none of them kept.
const vertices = new Map();
const boxes = new Map();  // each product's extent, mm, in web-ifc's world (y up)
const eachTriangle = (use) =>
    api.StreamAllMeshes(model, (mesh) => {
        const drawn = picture && (assemblyOf.get(mesh.expressID) ?? Infinity) < firstAssemblies;
        let count = 0;
        for (let i = 0; i < mesh.geometries.size(); ++i) {
            const placed = mesh.geometries.get(i);
            const geometry = api.GetGeometry(model, placed.geometryExpressID);
            const data = api.GetVertexArray(geometry.GetVertexData(), geometry.GetVertexDataSize());
            const index = api.GetIndexArray(geometry.GetIndexData(), geometry.GetIndexDataSize());
            count += data.length / 6;
            if (!use) {
                const m = placed.flatTransformation;
                const box = boxes.get(mesh.expressID) ?? { lo: [Infinity, Infinity, Infinity], hi: [-Infinity, -Infinity, -Infinity] };
                for (let k = 0; k < data.length; k += 6)
                    for (let a = 0; a < 3; ++a) {
                        const v = 1000 * (m[a] * data[k] + m[4 + a] * data[k + 1] + m[8 + a] * data[k + 2] + m[12 + a]);
                        box.lo[a] = Math.min(box.lo[a], v);
                        box.hi[a] = Math.max(box.hi[a], v);
                    }
                boxes.set(mesh.expressID, box);
            }
            if (use && drawn) {
                const m = placed.flatTransformation;
                const isBeam = line(mesh.expressID).type === WebIFC.IFCBEAM;
                const world = (k) => {
                    const x = data[6 * k], y = data[6 * k + 1], z = data[6 * k + 2];
                    return [m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                            m[2] * x + m[6] * y + m[10] * z + m[14]];
                };
                for (let t = 0; t + 2 < index.length; t += 3) {
                    const p = [world(index[t]), world(index[t + 1]), world(index[t + 2])];
                    if (p.every((v) => v[0] <= upTo)) use(p, isBeam);
                }
            }
            geometry.delete();
        }
        if (!use) vertices.set(mesh.expressID, (vertices.get(mesh.expressID) ?? 0) + count);
    });
eachTriangle(null);
const unmeshed = bars.filter((b) => !(vertices.get(b) > 0));

// How far the bars of an assembly with a beam reach out of its concrete (mm):
// along the beam, and across or up its section.
let outAlong = 0, outAcross = 0, inBeams = 0;
for (const [assembly, parts] of partsOf) {
    const beam = parts.find((p) => line(p).type === WebIFC.IFCBEAM);
    if (!beam || !boxes.has(beam)) continue;
    const concrete = boxes.get(beam);
    for (const p of parts) {
        if (p === beam || !boxes.has(p)) continue;
        ++inBeams;
        const box = boxes.get(p);
        for (let a = 0; a < 3; ++a) {
            const out = Math.max(0, concrete.lo[a] - box.lo[a], box.hi[a] - concrete.hi[a]);
            if (a === 0) outAlong = Math.max(outAlong, out);
            else outAcross = Math.max(outAcross, out);
        }
    }
}
const beams = ids(WebIFC.IFCBEAM);

// The GlobalIds of every rooted entity.
const rooted = [WebIFC.IFCPROJECT, WebIFC.IFCSITE, WebIFC.IFCBUILDING, WebIFC.IFCBUILDINGSTOREY,
                WebIFC.IFCELEMENTASSEMBLY, WebIFC.IFCBEAM, WebIFC.IFCREINFORCINGBAR, WebIFC.IFCREINFORCINGBARTYPE,
                WebIFC.IFCPROPERTYSET, WebIFC.IFCRELAGGREGATES, WebIFC.IFCRELDEFINESBYTYPE,
                WebIFC.IFCRELDEFINESBYPROPERTIES, WebIFC.IFCRELCONTAINEDINSPATIALSTRUCTURE,
                WebIFC.IFCRELDECLARES, WebIFC.IFCRELASSOCIATESDOCUMENT, WebIFC.IFCRELASSOCIATESMATERIAL];
const globalIds = [];
for (const type of rooted) for (const id of ids(type)) globalIds.push(value(line(id).GlobalId));
const alphabet = /^[0-3][0-9A-Za-z_$]{21}$/;

const names = (type) => ids(type).map((id) => value(line(id).Name));
const documents = ids(WebIFC.IFCDOCUMENTREFERENCE).map((id) => value(line(id).Identification));
const unitOf = ids(WebIFC.IFCSIUNIT).map((id) => {
    const u = line(id);
    return `${value(u.UnitType)} ${value(u.Prefix) ?? ''}${value(u.Name)}`;
});

process.stdout.write(JSON.stringify({
    schema: api.GetModelSchema(model),
    units: unitOf,
    project: names(WebIFC.IFCPROJECT),
    sites: names(WebIFC.IFCSITE),
    buildings: names(WebIFC.IFCBUILDING),
    storeys: names(WebIFC.IFCBUILDINGSTOREY),
    documents,
    types: [...types.values()],
    bars: bars.length,
    untyped,
    referenceWrong,
    predefinedWrong: predefinedWrong.length,
    unmeshed: unmeshed.length,
    firstUnmeshed: unmeshed.slice(0, 5),
    beams: beams.length,
    beamsUnmeshed: beams.filter((b) => !(vertices.get(b) > 0)).length,
    assemblies,
    barsInBeams: inBeams,
    outOfBeams: { along: outAlong, across: outAcross },
    globalIds: { count: globalIds.length, distinct: new Set(globalIds).size,
                 wellFormed: globalIds.filter((g) => alphabet.test(g)).length },
    ids: globalIds,
}) + '\n');

if (picture) fs.writeFileSync(picture, draw());
api.CloseModel(model);

// The triangles seen from the front and above (or from the side), shaded by
// their facing, nearest first, as a PNG.
function draw() {
    const width = 1600, height = 1000;
    // web-ifc's world has y up; the floor's length is x, its width -z. An
    // oblique view keeps the beams' elevations true: the width goes up and
    // to the right at half its length.
    const view = fromSide ? (p) => [p[0], p[1], p[2]]
                          : (p) => [p[0] - p[2] * 0.35, p[1] - p[2] * 0.35, p[2]];
    const lo = [Infinity, Infinity], hi = [-Infinity, -Infinity];
    eachTriangle((p) => {
        for (const v of p.map(view)) for (let k = 0; k < 2; ++k) {
            lo[k] = Math.min(lo[k], v[k]);
            hi[k] = Math.max(hi[k], v[k]);
        }
    });
    const scale = Math.min((width - 20) / Math.max(1e-9, hi[0] - lo[0]), (height - 20) / Math.max(1e-9, hi[1] - lo[1]));
    const rgb = Buffer.alloc(width * height * 3, 255);
    const depth = new Float32Array(width * height).fill(-Infinity);
    eachTriangle((p, beam) => {
        const s = p.map(view).map((v) => [10 + (v[0] - lo[0]) * scale, height - 10 - (v[1] - lo[1]) * scale, v[2]]);
        const [a, b, c] = p;
        const u = [b[0] - a[0], b[1] - a[1], b[2] - a[2]], w = [c[0] - a[0], c[1] - a[1], c[2] - a[2]];
        const n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]];
        const len = Math.hypot(...n) || 1;
        const light = Math.abs((n[0] * 0.3 + n[1] * 0.8 + n[2] * 0.5) / len) * 0.7 + 0.3;
        const base = beam ? [200, 200, 205] : [170, 60, 40];
        const colour = base.map((v) => Math.min(255, Math.round(v * light)));
        const x0 = Math.max(0, Math.floor(Math.min(s[0][0], s[1][0], s[2][0])));
        const x1 = Math.min(width - 1, Math.ceil(Math.max(s[0][0], s[1][0], s[2][0])));
        const y0 = Math.max(0, Math.floor(Math.min(s[0][1], s[1][1], s[2][1])));
        const y1 = Math.min(height - 1, Math.ceil(Math.max(s[0][1], s[1][1], s[2][1])));
        const area = (s[1][0] - s[0][0]) * (s[2][1] - s[0][1]) - (s[2][0] - s[0][0]) * (s[1][1] - s[0][1]);
        if (Math.abs(area) < 1e-12) return;
        for (let y = y0; y <= y1; ++y)
            for (let x = x0; x <= x1; ++x) {
                const px = x + 0.5, py = y + 0.5;
                const l1 = ((s[1][0] - px) * (s[2][1] - py) - (s[2][0] - px) * (s[1][1] - py)) / area;
                const l2 = ((s[2][0] - px) * (s[0][1] - py) - (s[0][0] - px) * (s[2][1] - py)) / area;
                const l3 = 1 - l1 - l2;
                if (l1 < 0 || l2 < 0 || l3 < 0) continue;
                const z = l1 * s[0][2] + l2 * s[1][2] + l3 * s[2][2];
                const at = y * width + x;
                if (beam) {  // the concrete drawn faintly over what it holds
                    for (let k = 0; k < 3; ++k) rgb[3 * at + k] = Math.round(rgb[3 * at + k] * 0.9 + colour[k] * 0.1);
                    continue;
                }
                if (z <= depth[at]) continue;
                depth[at] = z;
                for (let k = 0; k < 3; ++k) rgb[3 * at + k] = colour[k];
            }
    });
    return png(width, height, rgb);
}

function png(width, height, rgb) {
    const rows = Buffer.alloc((width * 3 + 1) * height);
    for (let y = 0; y < height; ++y) rgb.copy(rows, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
    const crcTable = Array.from({ length: 256 }, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc = (buf) => {
        let c = 0xffffffff;
        for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    };
    const chunk = (type, data) => {
        const head = Buffer.alloc(8);
        head.writeUInt32BE(data.length, 0);
        head.write(type, 4, 'ascii');
        const tail = Buffer.alloc(4);
        tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
        return Buffer.concat([head, data, tail]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;
    header[9] = 2;
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                          chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}
