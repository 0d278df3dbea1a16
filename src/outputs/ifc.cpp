/*
 * Turns a project and its bar schedule into the text of an IFC4 file. ifcFile checks the schedule,
 * then a Writer runs four passes over one buffer: frame, types, members and relations. Entities
 * refer to one another by number, so each pass relies on numbers that earlier passes left in the
 * Writer's fields, and the order of the passes matters. Between the schedule and the file stand
 * sectionOf and memberPlaces, which work out from the solved beam where the bars of a member lie,
 * turning centimetres into millimetres. GlobalIds are hashed from the written project and a path
 * per object, so the same input gives the same ids.
 */
#include "outputs/ifc.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

#include "details/bent/length_query.h"
#include "files/number_text.h"
#include "outputs/ifc_geometry.h"

namespace vek {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where the member gives no depth, its bars are laid as in a section this deep (mm).
constexpr double kPlacementDepth = 500;
// Where it gives no links: the cover to the bars (mm), and their spacing about
// the axis in bar diameters, centre to centre.
constexpr double kCoverWithoutLinks = 30;
// Loose bars use this pitch too, though there it is held to at least 50 mm.
constexpr double kPitchWithoutWidth = 3;
// Between the copies of a member and between members, and before the loose bars (mm).
constexpr double kGapBetweenMembers = 500;
// The last member has already left kGapBetweenMembers behind it, so members() adds only the
// difference: 500 + (1000 - 500) = 1000 mm.
constexpr double kGapBeforeLoose = 1000;

// --- STEP text ----------------------------------------------------------------

// A STEP REAL: to 0.1 micrometre, with its point ("1200.", "0.5", "-3.25").
std::string real(double v)
{
    // STEP wants a decimal point in a REAL but no digits after it, so trailing zeros go and the
    // point stays: "3.2500" becomes "3.25", "1200.0000" becomes "1200.".
    std::string t = fixedText(v, 4);
    const std::size_t point = t.find('.');
    if (point != std::string::npos) {
        std::size_t end = t.size();
        while (end > point + 1 && t[end - 1] == '0') --end;
        t.resize(end);
    } else {
        t += '.';
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0."; it is written
    // as plain zero.
    if (t == "-0.") t = "0.";
    return t;
}

// Expects a number returned by Step::add. 0 stands for "no entity" in this code, so callers test
// for it before they come here.
std::string ref(int id) { return "#" + std::to_string(id); }

// Adds the quotes around the escaped text; the argument must be raw UTF-8, since text already
// escaped would have its backslashes doubled.
std::string text(std::string_view s) { return "'" + stepString(s) + "'"; }

// An empty list would give "()", so callers whose list may be empty check it first and leave the
// whole relation out.
std::string refs(const std::vector<int>& ids)
{
    std::string out = "(";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += '#';
        out += std::to_string(ids[i]);
    }
    return out + ")";
}

// The entities in the order written, numbered from #1.
class Step {
public:
    // The text must already hold the numbers of the entities it refers to, so those are added
    // first. In a nested call the inner add runs before the outer one takes its number.
    int add(std::string_view entity)
    {
        const int id = next_++;
        out_ += '#';
        out_ += std::to_string(id);
        out_ += '=';
        out_ += entity;
        out_ += ";\n";
        return id;
    }
    // The same buffer that add appends to: header, entities and closing lines come out in the
    // order of the calls.
    std::string& out() { return out_; }

private:
    std::string out_;
    // Starting at 1 leaves 0 free to mean "none", as placement() and the beam's shape use it.
    int next_ = 1;
};

// --- GlobalIds ----------------------------------------------------------------

constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

// Takes the running hash `h`, so a hash can start from a key instead of the usual basis. The cast
// keeps bytes over 0x7F from being sign-extended, which would make the result depend on the
// platform's char.
std::uint64_t fnv(std::uint64_t h, std::string_view bytes)
{
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
    return h;
}

// SplitMix64's finish: every bit of the result depends on every bit of `x`.
std::uint64_t mixed(std::uint64_t x)
{
    // Shifts with xor and multiplications by odd numbers can each be undone, so two different
    // inputs cannot end in the same result.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// IFC's own order of the 64 characters, digits first, which is not that of common Base64. A
// character's place is its value, so a reordering would change the ids.
constexpr std::string_view kIfcBase64 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

}  // namespace

// Hashes the project as written out, so an edit that alters the written text in practice gives new
// GlobalIds throughout the file.
std::uint64_t ifcProjectKey(const Project& project) { return fnv(0xcbf29ce484222325ULL, writeProject(project)); }

// The id depends on nothing but the key and the path, so two objects of one file need different
// paths.
std::string ifcGlobalId(std::uint64_t projectKey, std::string_view path)
{
    // Two lanes of FNV-1a over the path from the project's key, each mixed.
    const std::uint64_t hi = mixed(fnv(projectKey ^ 0x9e3779b97f4a7c15ULL, path));
    // The second lane starts from another seed and takes in the first lane's result before the
    // last mixing, so the two halves do not simply repeat each other.
    const std::uint64_t lo = mixed(fnv(mixed(projectKey) ^ 0x632be59bd9b4e019ULL, path) + hi);
    // 128 bits as 2 + 21 x 6, the most significant first.
    std::string id(22, '0');
    // Reads bit by bit because a group may straddle the two words: character 11 takes bits 60 to
    // 65, four from the top of `lo` and two from the bottom of `hi`.
    const auto bits = [&](int from, int count) {  // bits [from, from + count) counted from the least significant
        std::uint64_t v = 0;
        for (int b = from + count - 1; b >= from; --b) {
            const std::uint64_t bit = b >= 64 ? (hi >> (b - 64)) & 1 : (lo >> b) & 1;
            v = (v << 1) | bit;
        }
        return static_cast<std::size_t>(v);
    };
    // 22 characters of 6 bits would hold 132 bits, so the first carries just 2 and is one of 0 to
    // 3. The last, i = 21, starts at bit 126 - 126 = 0.
    id[0] = kIfcBase64[bits(126, 2)];
    for (int i = 1; i < 22; ++i) id[static_cast<std::size_t>(i)] = kIfcBase64[bits(126 - 6 * i, 6)];
    return id;
}

std::string stepString(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // Neighbouring characters share one pair of marks: "ÄÖ" gives \X2\00C400D6\X0\.
    std::string wide;  // \X2\ characters waiting to be closed
    // Must run before anything else is appended to `out`, and once at the end; otherwise the
    // waiting characters would land after later ones or be lost.
    const auto closeWide = [&] {
        if (wide.empty()) return;
        out += "\\X2\\" + wide + "\\X0\\";
        wide.clear();
    };
    const auto hex = [](unsigned long v, int digits) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string t(static_cast<std::size_t>(digits), '0');
        for (int i = digits - 1; i >= 0; --i, v >>= 4) t[static_cast<std::size_t>(i)] = kHex[v & 15];
        return t;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Control characters and 0x7F fall through to the hexadecimal form; a tab becomes 0009.
        if (c >= 0x20 && c < 0x7F) {
            closeWide();
            if (c == '\'')
                out += "''";
            else if (c == '\\')
                out += "\\\\";
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // One character of UTF-8; anything ill-formed is one U+FFFD for its first byte.
        unsigned long cp = 0xFFFD;
        std::size_t n = 1;
        // How many bytes the lead byte announces. 0 marks a byte that cannot start a character: a
        // stray continuation byte, or 0xF8 and over.
        const std::size_t need = c < 0x80             ? 1
                                 : (c & 0xE0) == 0xC0 ? 2
                                 : (c & 0xF0) == 0xE0 ? 3
                                 : (c & 0xF8) == 0xF0 ? 4
                                                      : 0;
        if (need == 1) {
            cp = c;
        } else if (need > 1 && i + need <= utf8.size()) {
            // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for
            // three and 0x07 for four.
            unsigned long v = c & (0x7F >> need);
            bool ok = true;
            for (std::size_t k = 1; k < need; ++k) {
                const auto b = static_cast<unsigned char>(utf8[i + k]);
                ok = ok && (b & 0xC0) == 0x80;
                v = (v << 6) | (b & 0x3F);
            }
            // The least code point that needs this many bytes. It rejects overlong forms: C0 AF
            // decodes to 0x2F, under 0x80, and so becomes U+FFFD. Surrogate halves and values over
            // 0x10FFFF are rejected beside it.
            static constexpr unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= kLeast[need] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                cp = v;
                n = need;
            }
        }
        // `n` is still 1 after an ill-formed sequence, so reading resumes at its second byte. A
        // text cut off after E2 82 gives two U+FFFD, one for each byte.
        i += n;
        if (cp > 0xFFFF) {
            closeWide();
            out += "\\X4\\" + hex(cp, 8) + "\\X0\\";
        } else {
            wide += hex(cp, 4);
        }
    }
    closeWide();
    return out;
}

std::string ifcTimeNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // UTC, so the text does not depend on the machine's time zone; the format carries no zone
    // mark.
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    return buf;
}

namespace {

// One bar where it lies in its assembly: the origin of its type's shape, and
// whether it is turned round (half a turn about the vertical).
struct Place {
    // In millimetres from the assembly's origin: x along the beam, y across it, z up from its
    // underside.
    double x = 0, y = 0, z = 0;
    bool turned = false;
};

// A mark's type: its shape once, and the bars of it.
struct MarkType {
    // The numbers here are those of entities in the file; `bars` grows as members() places bars
    // and is read by relations().
    int type = 0;
    int shape = 0;  // the product shape each bar of it shares: the mapped type's body
    int properties = 0;
    std::vector<int> bars;
};

// In square millimetres: a bar of 12 mm gives 113.0973.
double areaOf(int diameter) { return kPi * diameter * diameter / 4; }

bool isMain(const ScheduleRow& row) { return row.role != RowRole::link; }

// Which leg lies along the beam (0 degrees) as the type draws the bar: a
// link's side A (drawn upright below), a bent bar's first top run.
std::size_t levelLeg(const ScheduleRow& row)
{
    if (row.role == RowRole::link) return 1;
    // A bent bar that starts with its hook turns out of it by a right angle;
    // its legs leave the runs at 45 or 60 degrees.
    const std::vector<int>& turns = row.bending.bar.turns;
    return row.role == RowRole::bentBar && !turns.empty() && turns.front() == -90 ? 1 : 0;
}

// The section a member's bars are laid in.
struct Section {
    // With both known members() draws the concrete as well; with either missing the bars are still
    // laid, using the defaults below.
    bool depthKnown = false;
    bool widthKnown = false;
    double depth = kPlacementDepth;  // mm
    double width = 0;                // mm
    double cover = kCoverWithoutLinks;
    double linkDiameter = 0;

    // From a face of the concrete to the centre of a bar inside the links: cover 30, links of 8
    // and a bar of 16 give 30 + 8 + 8 = 46 mm.
    double inset(int diameter) const { return cover + linkDiameter + diameter / 2.0; }
    // Slot k of n bars of `diameter` side by side, across the section; `inner`
    // keeps them within the middle half of the width (the bent bars, between the straight ones).
    double across(int n, int k, int diameter, bool inner) const
    {
        // A single bar lies on the axis; this also keeps n - 1 from being zero in the division
        // below.
        if (n <= 1) return 0;
        // Without a width the bars spread about the axis by diameter: three of 16 mm lie at -48, 0
        // and 48, or at half of that as inner bars.
        if (!widthKnown) return (k - (n - 1) / 2.0) * kPitchWithoutWidth * diameter * (inner ? 0.5 : 1);
        // A width too small for the cover gives 0 here, which puts the bars on the axis instead of
        // swapping their sides.
        const double half = std::max(0.0, width / 2 - inset(diameter)) * (inner ? 0.5 : 1);
        // From one side to the other in equal steps: width 300 and inset 46 make half 104, so four
        // bars lie at -104, -34.7, 34.7 and 104.
        return -half + 2 * half * k / (n - 1);
    }
};

// The member's dimensions are in centimetres and become millimetres here, except the link
// diameter, which already is in them.
Section sectionOf(const Member& m)
{
    Section s;
    const double depth = textValue(m.texts.depth);
    // A depth that is not a finite positive number leaves the default depth in place and
    // depthKnown false.
    if (std::isfinite(depth) && depth > 0) {
        s.depthKnown = true;
        s.depth = depth * 10;
    }
    if (m.links) {
        // Links without a width still give their cover and diameter, so the inset is right even
        // where the spacing across falls back to bar diameters.
        s.widthKnown = m.links->width > 0;
        s.width = m.links->width * 10;
        s.cover = m.links->cover * 10;
        s.linkDiameter = m.links->diameter;
    }
    return s;
}

// Whatever is neither a support nor a span top bar counts as a bottom bar, so links and bent bars
// must be sorted out before the call, as memberPlaces does.
BarKind barKindOf(RowRole r)
{
    return r == RowRole::supportBar   ? BarKind::supportBar
           : r == RowRole::spanTopBar ? BarKind::spanTopBar
                                      : BarKind::bottomBar;
}

// A bent bar's segments (cm) in the bay, as the schedule reads them from the solve.
std::vector<int> bentSegments(const Solution& s, int bay)
{
    // Bays count from 1. No bent bars, or a bay out of range, gives an empty list.
    std::vector<int> out;
    if (!s.bent || bay < 1 || bay > static_cast<int>(s.bent->bays.size())) return out;
    const BayBentBar& r = s.bent->bays[static_cast<std::size_t>(bay - 1)];
    const int hook = static_cast<int>(hookLength(s.bent->beamDepth));
    const int n = static_cast<int>(s.bent->bays.size());
    // Hooks stand at the outer ends of the beam alone: over three bays the lists have 6, 5 and 6
    // segments, and a single bay has both hooks and 7.
    if (bay == 1) out.push_back(hook);
    out.insert(out.end(),
               {r.leftTopRounded, s.bent->inclinedLeg, r.bottomRounded, s.bent->inclinedLeg, r.rightTopRounded});
    if (bay == n) out.push_back(hook);
    return out;
}

// Where each bar of a member's rows lies in one copy of it (the same in every copy).
std::vector<std::vector<Place>> memberPlaces(const Member& m, const Solution& s, const Section& section,
                                             const std::vector<const ScheduleRow*>& rows)
{
    // One list per row even where nothing can be placed, so that places[k] goes with rows[k] in
    // members().
    std::vector<std::vector<Place>> places(rows.size());
    // By role and position: the first slot still free across the section, and the first slot of
    // the group being laid. They live across rows because several rows can share one set of bars.
    std::map<std::pair<RowRole, int>, int> nextSlot, groupSlot;
    const Faces faces(s.beam);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ScheduleRow& row = *rows[r];
        std::vector<Place>& out = places[r];
        if (row.role == RowRole::link) {
            if (!m.links) continue;
            for (int bay = 1; bay <= s.beam.spanCount; ++bay) {
                const double face = faces.rightFace(bay);
                // Link positions count from the face of the support at the bay's left. The link's
                // shape is centred on its own middle, hence half the depth as its height.
                for (const double at : linksInBay(s.beam.L(bay), *m.links).positions())
                    out.push_back({(face + at) * 10, 0, section.depth / 2, false});
            }
            continue;
        }
        const int atCount = static_cast<int>(row.at.size());
        if (atCount == 0) continue;
        // barsEach covers one member over all the row's positions: 8 bars at 2 supports are 4 at
        // each.
        const int perPosition = row.barsEach / atCount;
        const std::optional<BarSet>& set = m.barsOf(row.role == RowRole::bottomBar    ? Role::bottom
                                                    : row.role == RowRole::supportBar ? Role::support
                                                    : row.role == RowRole::spanTopBar ? Role::spanTop
                                                                                      : Role::bent);
        // The spread goes by the whole set, not by this row's share, so that rows with parts of
        // one set fill its slots side by side.
        const int n = set ? set->count : perPosition;
        const bool bottom = row.role == RowRole::bottomBar;
        // Bottom bars are measured from the underside, the others from the top: depth 500 and
        // inset 46 give 46 and 454 mm.
        double z = bottom ? section.inset(row.diameter) : section.depth - section.inset(row.diameter);
        if (row.role == RowRole::bentBar) {  // its centre line's height about the middle of the depth
            const CentreLine line = centreLine(row.bending, row.diameter, levelLeg(row));
            // The shape's origin is the top of its centre line, as types() sets it, so half its
            // height above mid-depth centres the bar: 400 high in a depth of 500 puts the top at
            // 450 and the bottom at 50.
            z = section.depth / 2 + (line.most[1] - line.least[1]) / 2;
        }
        for (const int at : row.at) {
            // The pieces of a lapped bar share its slots across the section; the
            // bars side by side whose laps are staggered take the next ones.
            const std::pair<RowRole, int> key{row.role, at};
            if (!row.lap || row.lap->piece == 1) {
                // The first piece of a lapped bar opens a group, so it must come before its other
                // pieces in the rows. With 2 bars a group in a set of 4, the first group takes
                // slots 0 and 1, the staggered one 2 and 3.
                groupSlot[key] = nextSlot[key];
                nextSlot[key] += perPosition;
            }
            const int first = groupSlot[key];
            double x = 0;
            bool turned = false;
            if (row.role == RowRole::bentBar) {
                // A position without a drawn path is left out; the same goes for an empty drawing
                // and, for straight bars, one missing from the solution.
                if (at < 1 || at > static_cast<int>(s.bentPaths.size())) continue;
                const Drawing& lines = s.bentPaths[static_cast<std::size_t>(at - 1)].lines;
                if (lines.empty()) continue;
                // The bar's extent along the beam, over both ends of its lines, whichever way they
                // were drawn.
                double least = lines.front().x1, most = least;
                for (const Primitive& p : lines) {
                    least = std::min({least, p.x1, p.x2});
                    most = std::max({most, p.x1, p.x2});
                }
                // The drawing's x of the beam's zero; taking it off leaves a length along the beam
                // in centimetres.
                const double margin = canvasX(s.elevationScale, 0);
                // A bay whose segments do not read as the row's has the bar the other way round.
                // Turned about the vertical the shape runs back from its origin, so the origin
                // goes to the right end: a bar from 120 to 620 cm is placed at 1200, or at 6200
                // when turned.
                turned = bentSegments(s, at) != row.segments;
                x = ((turned ? most : least) - margin) * 10;
            } else {
                const auto bar = std::find_if(s.bars.begin(), s.bars.end(), [&](const Bar& b) {
                    return b.kind == barKindOf(row.role) && b.index == at;
                });
                if (bar == s.bars.end()) continue;
                // A lapped piece starts at its own offset from the start of the whole bar.
                x = (bar->from + (row.lap ? row.lap->from : 0)) * 10;
            }
            for (int k = 0; k < perPosition; ++k)
                out.push_back({x, section.across(n, first + k, row.diameter, row.role == RowRole::bentBar), z, turned});
        }
    }
    return places;
}

// How wide a copy of the member stands on the floor (mm).
double footprint(const Section& section, const std::vector<std::vector<Place>>& places)
{
    // Without a known width the outermost bar decides, with 100 mm beyond it and no less than 300
    // mm in all: a bar 250 off the axis gives 700.
    if (section.widthKnown) return section.width;
    double most = 150;
    for (const auto& row : places)
        for (const Place& p : row) most = std::max(most, std::abs(p.y) + 100);
    return 2 * most;
}

// Writes one file and is then spent, since file() moves the buffer out. It keeps references to the
// project and the schedule, so both must outlive it.
class Writer {
public:
    Writer(const Project& project, const Schedule& schedule) : project_(project), schedule_(schedule)
    {
        key_ = ifcProjectKey(project);
    }

    std::string file(std::string_view timeStamp)
    {
        std::string& out = step_.out();
        out.reserve(4096 + schedule_.rows.size() * 1024);
        out += "ISO-10303-21;\nHEADER;\n";
        out += "FILE_DESCRIPTION(('ViewDefinition [ReferenceView_V1.2]'),'2;1');\n";
        out += "FILE_NAME(" + text(project_.name + ".ifc") + "," + text(timeStamp) + ",(''),(''),'Vek','Vek','');\n";
        out += "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
        // frame() sets the shared numbers the other passes refer to, types() makes the shapes the
        // bars point at, and members() fills the lists of bars and assemblies that relations()
        // ties together.
        frame();
        types();
        members();
        relations();
        out += "ENDSEC;\nEND-ISO-10303-21;\n";
        return std::move(out);
    }

private:
    std::string id(std::string_view path) const { return text(ifcGlobalId(key_, path)); }

    int point(double x, double y, double z)
    {
        return step_.add("IFCCARTESIANPOINT((" + real(x) + "," + real(y) + "," + real(z) + "))");
    }

    // `location` is the number of a point. A `relativeTo` of 0 makes the placement absolute.
    // Turned, the local x axis points to -x with z still up, which is half a turn about the
    // vertical; it needs up_ and back_ from frame().
    int placement(int relativeTo, int location, bool turned = false)
    {
        const int axes = step_.add("IFCAXIS2PLACEMENT3D(" + ref(location) +
                                   (turned ? "," + ref(up_) + "," + ref(back_) + ")" : ",$,$)"));
        return step_.add("IFCLOCALPLACEMENT(" + (relativeTo ? ref(relativeTo) : std::string("$")) + "," + ref(axes) +
                         ")");
    }

    void frame()
    {
        const std::string name = project_.name.empty() ? std::string("Vek project") : project_.name;
        origin_ = point(0, 0, 0);
        up_ = step_.add("IFCDIRECTION((0.,0.,1.))");
        along_ = step_.add("IFCDIRECTION((1.,0.,0.))");
        across_ = step_.add("IFCDIRECTION((0.,1.,0.))");
        back_ = step_.add("IFCDIRECTION((-1.,0.,0.))");
        world_ = step_.add("IFCAXIS2PLACEMENT3D(" + ref(origin_) + ",$,$)");
        const int context = step_.add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05," + ref(world_) + ",$)");
        body_ = step_.add("IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Body','Model',*,*,*,*," + ref(context) +
                          ",$,.MODEL_VIEW.,$)");
        // One at a time: the operands of one expression have no order of their own.
        const int length = step_.add("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)");
        const int area = step_.add("IFCSIUNIT(*,.AREAUNIT.,.MILLI.,.SQUARE_METRE.)");
        // No prefix here: volumes are in cubic metres, while lengths and areas are in millimetres
        // and square millimetres.
        const int volume = step_.add("IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.)");
        const int angle = step_.add("IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.)");
        const int units = step_.add("IFCUNITASSIGNMENT(" + refs({length, area, volume, angle}) + ")");
        project_id_ = step_.add("IFCPROJECT(" + id("project") + ",$," + text(name) + ",$,$,$,$,(" + ref(context) +
                                ")," + ref(units) + ")");
        // Site, building and storey stand in one another at the same origin, so the storey's
        // coordinates are also the world's.
        const int sitePlace = placement(0, origin_);
        const int site = step_.add("IFCSITE(" + id("site") + ",$," + text(name) + ",$,$," + ref(sitePlace) +
                                   ",$,$,.ELEMENT.,$,$,$,$,$)");
        const int buildingPlace = placement(sitePlace, origin_);
        const int building = step_.add("IFCBUILDING(" + id("building") + ",$," + text(name) + ",$,$," +
                                       ref(buildingPlace) + ",$,$,.ELEMENT.,$,$,$)");
        storeyPlace_ = placement(buildingPlace, origin_);
        storey_ = step_.add("IFCBUILDINGSTOREY(" + id("storey") + ",$," + text(name) + ",$,$," + ref(storeyPlace_) +
                            ",$,$,.ELEMENT.,0.)");
        step_.add("IFCRELAGGREGATES(" + id("aggregates/project") + ",$,$,$," + ref(project_id_) + ",(" + ref(site) +
                  "))");
        step_.add("IFCRELAGGREGATES(" + id("aggregates/site") + ",$,$,$," + ref(site) + ",(" + ref(building) + "))");
        step_.add("IFCRELAGGREGATES(" + id("aggregates/building") + ",$,$,$," + ref(building) + ",(" + ref(storey_) +
                  "))");
        // The standard of the shape codes, on the project: the project's standard's.
        const std::string_view codes = schedule_.standard ? schedule_.standard->shapeCodeSource : kShapeCodeStandard;
        const int standard = step_.add("IFCDOCUMENTREFERENCE($," + text(codes) +
                                       ",'Bending shape codes of the bar types',$,$)");
        step_.add("IFCRELASSOCIATESDOCUMENT(" + id("document/shape codes") + ",$,$,$,(" + ref(project_id_) + ")," +
                  ref(standard) + ")");
        // Scale 1 at the origin: mapped items show a type's shape exactly as it was modelled.
        identity_ = step_.add("IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$," + ref(origin_) + ",1.,$)");
    }

    // A type per mark: its shape once, along the plane its bar lies in.
    void types()
    {
        // Adds one MarkType per row without skipping, because bar() and relations() find a type by
        // its row's index.
        for (const ScheduleRow& row : schedule_.rows) {
            // memberPlaces builds the centre line with the same arguments; the heights there hold
            // only while both calls agree.
            const CentreLine line = centreLine(row.bending, row.diameter, levelLeg(row));
            const bool link = row.role == RowRole::link;
            // A longitudinal bar lies in the plane along and up the beam, from
            // its left end at the top of its centre line; a link in the section,
            // about its middle.
            const double u0 = link ? (line.least[0] + line.most[0]) / 2 : line.least[0];
            const double v0 = link ? (line.least[1] + line.most[1]) / 2 : line.most[1];
            std::string points = "IFCCARTESIANPOINTLIST3D((";
            for (std::size_t i = 0; i < line.points.size(); ++i) {
                const double u = line.points[i][0] - u0;
                const double v = line.points[i][1] - v0;
                // A longitudinal bar goes to (u, 0, v), in the plane y = 0. A link goes to (0, v,
                // u), in the plane x = 0, with its first coordinate upward.
                points += (i ? ",(" : "(") + (link ? "0.," + real(v) + "," + real(u) : real(u) + ",0.," + real(v)) +
                          ")";
            }
            points += "))";
            std::string segments = "(";
            for (std::size_t i = 0; i < line.segments.size(); ++i) {
                // STEP lists count from 1. An arc takes three points in a row and a line two: an
                // arc whose first is 1 becomes (2,3,4).
                const int f = line.segments[i].first + 1;
                segments += (i ? "," : "");
                segments += line.segments[i].arc
                                ? "IFCARCINDEX((" + std::to_string(f) + "," + std::to_string(f + 1) + "," +
                                      std::to_string(f + 2) + "))"
                                : "IFCLINEINDEX((" + std::to_string(f) + "," + std::to_string(f + 1) + "))";
            }
            segments += ")";
            const int curve = step_.add("IFCINDEXEDPOLYCURVE(" + ref(step_.add(points)) + "," + segments + ",.F.)");
            const int solid = step_.add("IFCSWEPTDISKSOLID(" + ref(curve) + "," + real(row.diameter / 2.0) + ",$,$,$)");
            const int body = step_.add("IFCSHAPEREPRESENTATION(" + ref(body_) + ",'Body','AdvancedSweptSolid',(" +
                                       ref(solid) + "))");
            const int map = step_.add("IFCREPRESENTATIONMAP(" + ref(world_) + "," + ref(body) + ")");
            // A shape without dimensions gets "$", as an empty list is not written; otherwise the
            // values follow in the order of `dims`.
            std::string parameters = "$";
            if (!row.bending.dims.empty()) {
                parameters = "(";
                for (std::size_t i = 0; i < row.bending.dims.size(); ++i)
                    parameters += (i ? "," : "") + std::string("IFCLENGTHMEASURE(") + real(row.bending.dims[i].second) +
                                  ")";
                parameters += ")";
            }
            MarkType t;
            // The id's path is built from the mark, so marks must differ between rows or two types
            // would share one GlobalId.
            t.type = step_.add("IFCREINFORCINGBARTYPE(" + id("type/" + row.mark) + ",$," + text(row.mark) + ",$,$,$,(" +
                               ref(map) + "),$," + text(rowRoleName(row.role)) + "," +
                               (isMain(row) ? ".MAIN." : ".LIGATURE.") + "," + real(row.diameter) + "," +
                               real(areaOf(row.diameter)) + "," + real(row.bending.trueLength) + ",.TEXTURED.," +
                               text(row.bending.code) + "," + parameters + ")");
            const int mapped = step_.add("IFCMAPPEDITEM(" + ref(map) + "," + ref(identity_) + ")");
            const int shown = step_.add("IFCSHAPEREPRESENTATION(" + ref(body_) + ",'Body','MappedRepresentation',(" +
                                        ref(mapped) + "))");
            // Shared by the bars of the mark, so a further bar costs four small entities: a point,
            // its axes, a placement and the bar itself.
            t.shape = step_.add("IFCPRODUCTDEFINITIONSHAPE($,$,(" + ref(shown) + "))");
            types_.push_back(std::move(t));
        }
    }

    // One bar of the row `r` at `p` in the assembly placed at `within`.
    void bar(std::size_t r, const Place& p, int within, const std::string& path)
    {
        // Appends the new bar to its type's list, where members() reads it back with bars.back()
        // straight after the call.
        const ScheduleRow& row = schedule_.rows[r];
        const int at = placement(within, point(p.x, p.y, p.z), p.turned);
        types_[r].bars.push_back(step_.add("IFCREINFORCINGBAR(" + id(path) + ",$," + text(row.mark) + ",$,$," +
                                           ref(at) + "," + ref(types_[r].shape) + ",$,$,$,$,$," +
                                           (isMain(row) ? ".MAIN." : ".LIGATURE.") + ",$)"));
    }

    // A member's copy (a beam with its bars, of a kind the enumeration has
    // no word for) or the loose bars (a unit of reinforcement), placed `y` across the floor.
    int assembly(const std::string& path, const std::string& name, const std::string& description, double y, bool beam,
                 int& place)
    {
        // Handed back through `place` so that the caller can set the parts relative to the
        // assembly.
        place = placement(storeyPlace_, point(0, y, 0));
        const int a = step_.add("IFCELEMENTASSEMBLY(" + id(path) + ",$," + text(name) + "," +
                                (description.empty() ? std::string("$") : text(description)) + "," +
                                (beam ? "'reinforced beam'" : "$") + "," + ref(place) + ",$,$,.FACTORY.," +
                                (beam ? ".USERDEFINED." : ".REINFORCEMENT_UNIT.") + ")");
        assemblies_.push_back(a);
        return a;
    }

    void members()
    {
        // The rows of each member, in the schedule's order.
        std::map<std::string, std::vector<std::size_t>> rowsOf;
        std::vector<std::size_t> loose;
        for (std::size_t r = 0; r < schedule_.rows.size(); ++r) {
            const ScheduleRow& row = schedule_.rows[r];
            if (row.member)
                rowsOf[*row.member].push_back(r);
            else
                loose.push_back(r);
        }
        // The edge where the next member begins. The axis lies half a width further on: with
        // widths of 300 the axes stand at 150 and 950, leaving 500 clear between the sides.
        double y = 0;
        for (std::size_t i = 0; i < project_.members.size(); ++i) {
            const Member& m = project_.members[i];
            const auto found = rowsOf.find(m.name);
            // Members without rows or without a solution take no room on the floor. The solved
            // list is read by the member's place in the project.
            if (found == rowsOf.end() || !schedule_.solved || i >= schedule_.solved->size()) continue;
            const std::optional<Solution>& solution = (*schedule_.solved)[i].solution;
            if (!solution) continue;
            // Taken out of the map before the entry is erased below, which would destroy the list.
            const std::vector<std::size_t> indices = std::move(found->second);
            rowsOf.erase(found);  // a name given twice is scheduled once
            std::vector<const ScheduleRow*> rows;
            for (const std::size_t r : indices) rows.push_back(&schedule_.rows[r]);
            const Section section = sectionOf(m);
            const std::vector<std::vector<Place>> places = memberPlaces(m, *solution, section, rows);
            const double width = footprint(section, places);
            // The number of copies is read from the first row and holds for the whole member, with
            // one as the least.
            const int copies = std::max(1, rows.front()->members);
            int beamShape = 0;
            // Made once, before the copies, which then share it; 0 means the section is not fully
            // known and no beam is written.
            if (section.depthKnown && section.widthKnown) beamShape = beamShapeOf(section, solution->totalLength * 10);
            for (int c = 1; c <= copies; ++c) {
                y += width / 2;
                // The path goes by the member's place in the project, not its name, so equal names
                // cannot make equal ids.
                const std::string where = "member/" + std::to_string(i) + "/" + std::to_string(c);
                int place = 0;
                const int a = assembly(where, m.name,
                                       copies > 1 ? std::to_string(c) + " of " + std::to_string(copies) : "", y, true,
                                       place);
                std::vector<int> parts;
                if (beamShape)
                    parts.push_back(step_.add("IFCBEAM(" + id(where + "/beam") + ",$," + text(m.name) + ",$,$," +
                                              ref(placement(place, origin_)) + "," + ref(beamShape) + ",$,.BEAM.)"));
                for (std::size_t k = 0; k < rows.size(); ++k) {
                    // `k` counts within the member's rows, `r` within the whole schedule, which is
                    // how types_ is indexed.
                    const std::size_t r = indices[k];
                    for (std::size_t b = 0; b < places[k].size(); ++b) {
                        bar(r, places[k][b], place, where + "/" + rows[k]->mark + "/" + std::to_string(b));
                        parts.push_back(types_[r].bars.back());
                    }
                }
                // An aggregate needs at least one part, so an assembly without parts gets no
                // relation.
                if (!parts.empty())
                    step_.add("IFCRELAGGREGATES(" + id(where + "/parts") + ",$,$,$," + ref(a) + "," + refs(parts) +
                              ")");
                y += width / 2 + kGapBetweenMembers;
            }
        }
        if (loose.empty()) return;
        // Beside the floor, each bar once, side by side from the floor's left end.
        y += kGapBeforeLoose - kGapBetweenMembers;
        int place = 0;
        const int a = assembly("loose", "loose bars", "", y, false, place);
        std::vector<int> parts;
        double across = 0;
        for (const std::size_t r : loose) {
            const ScheduleRow& row = schedule_.rows[r];
            // Thin bars are kept 50 mm apart, centre to centre: 12 mm would give 36 and gets 50,
            // while 20 mm gets 60.
            const double pitch = std::max(50.0, kPitchWithoutWidth * row.diameter);
            for (long long b = 0; b < row.total; ++b) {
                bar(r, {0, across, 0, false}, place, "loose/" + row.mark + "/" + std::to_string(b));
                parts.push_back(types_[r].bars.back());
                across += pitch;
            }
        }
        if (!parts.empty())
            step_.add("IFCRELAGGREGATES(" + id("loose/parts") + ",$,$,$," + ref(a) + "," + refs(parts) + ")");
    }

    // The concrete of a member: its section along its whole length, from the outer face of support 1.
    int beamShapeOf(const Section& section, double length)
    {
        // The rectangle is centred on the profile's origin, so the sides lie half a width either
        // way of the axis, as Section::across counts them.
        const int profilePlace = step_.add("IFCAXIS2PLACEMENT2D(" + ref(step_.add("IFCCARTESIANPOINT((0.,0.))")) +
                                           ",$)");
        const int profile = step_.add("IFCRECTANGLEPROFILEDEF(.AREA.,$," + ref(profilePlace) + "," +
                                      real(section.width) + "," + real(section.depth) + ")");
        // The local z axis points along the beam and the local x axis across it, which leaves
        // local y upward. Raised by half the depth, the concrete runs from 0 to the full depth,
        // the heights the bars are laid by.
        const int position = step_.add("IFCAXIS2PLACEMENT3D(" + ref(point(0, 0, section.depth / 2)) + "," +
                                       ref(along_) + "," + ref(across_) + ")");
        // The direction is read in the axes of `position`, so up_ here means along the beam. The
        // length is held to at least 1 mm because an extrusion needs a positive one.
        const int solid = step_.add("IFCEXTRUDEDAREASOLID(" + ref(profile) + "," + ref(position) + "," + ref(up_) +
                                    "," + real(std::max(1.0, length)) + ")");
        const int body = step_.add("IFCSHAPEREPRESENTATION(" + ref(body_) + ",'Body','SweptSolid',(" + ref(solid) +
                                   "))");
        return step_.add("IFCPRODUCTDEFINITIONSHAPE($,$,(" + ref(body) + "))");
    }

    // Runs last, since the relations list all the bars and assemblies and an entity is not changed
    // once written.
    void relations()
    {
        std::vector<int> typeIds;
        for (std::size_t r = 0; r < types_.size(); ++r) {
            const MarkType& t = types_[r];
            const std::string& mark = schedule_.rows[r].mark;
            typeIds.push_back(t.type);
            // A type with no placed bars is still declared and given its material, but gets no
            // relation to bars and no property set.
            if (t.bars.empty()) continue;
            step_.add("IFCRELDEFINESBYTYPE(" + id("type/" + mark + "/bars") + ",$,$,$," + refs(t.bars) + "," +
                      ref(t.type) + ")");
            const int reference = step_.add("IFCPROPERTYSINGLEVALUE('Reference',$,IFCIDENTIFIER(" + text(mark) +
                                            "),$)");
            const int set = step_.add("IFCPROPERTYSET(" + id("pset/" + mark) + ",$,'Pset_ReinforcingBarCommon',$,(" +
                                      ref(reference) + "))");
            step_.add("IFCRELDEFINESBYPROPERTIES(" + id("pset/" + mark + "/bars") + ",$,$,$," + refs(t.bars) + "," +
                      ref(set) + ")");
        }
        if (!typeIds.empty()) {
            step_.add("IFCRELDECLARES(" + id("declares") + ",$,$,$," + ref(project_id_) + "," + refs(typeIds) + ")");
            // The material is tied to the types, not to the single bars.
            const int steel = step_.add("IFCMATERIAL(" + text(project_.grade) + ",$,'steel')");
            step_.add("IFCRELASSOCIATESMATERIAL(" + id("material") + ",$,$,$," + refs(typeIds) + "," + ref(steel) +
                      ")");
        }
        // Only the assemblies are placed in the storey; bars and beams belong to it through the
        // assembly they are parts of.
        if (!assemblies_.empty())
            step_.add("IFCRELCONTAINEDINSPATIALSTRUCTURE(" + id("contains") + ",$,$,$," + refs(assemblies_) + "," +
                      ref(storey_) + ")");
    }

    const Project& project_;
    const Schedule& schedule_;
    std::uint64_t key_ = 0;
    Step step_;
    // Numbers of entities many others refer to, 0 until frame() has written them.
    int origin_ = 0, up_ = 0, along_ = 0, across_ = 0, back_ = 0, world_ = 0, body_ = 0, identity_ = 0;
    int project_id_ = 0, storey_ = 0, storeyPlace_ = 0;
    std::vector<MarkType> types_;  // by the schedule's rows
    std::vector<int> assemblies_;
};

}  // namespace

IfcMade ifcFile(const Project& project, const Schedule& schedule, std::string_view timeStamp)
{
    // A clash of marks is refused before anything is written, because the marks go into the paths
    // of the GlobalIds.
    if (const std::string clash = markClashText(schedule); !clash.empty()) return {{}, clash};
    long long bars = 0;
    for (const ScheduleRow& row : schedule.rows) bars += row.total;
    // Counted from the schedule's totals before the text is built; exactly kMostIfcBars still
    // passes.
    if (bars > kMostIfcBars)
        return {{},
                "the floor has " + std::to_string(bars) + " bars; an IFC file of it holds at most " +
                    std::to_string(kMostIfcBars)};
    return {Writer(project, schedule).file(timeStamp), {}};
}

}  // namespace vek
