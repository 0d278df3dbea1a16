/*
 * Builds a DXF file as text out of drawing calls made on a Document. Entities are formatted as
 * group pairs the moment they are drawn and appended either to the open block or to model space,
 * while the extent of that same target grows with them. A block is opened, drawn into and ended
 * before it is inserted, because insert reads the extent the block has at that moment. Bytes then
 * wraps the collected text in the header, tables, blocks and objects, whose handles refer to each
 * other and so have to agree across sections.
 */
#include "outputs/dxf_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "files/number_text.h"

namespace vek::dxf {

namespace {

// The handles of the objects every file has; the rest are numbered from 0x100.
constexpr const char* kBlockRecordTable = "1";
// Handles are hexadecimal text, so "A" is 10 and "10" is 16. A new fixed one must differ from
// those in this list and stay below 100 (hexadecimal), where the counted handles begin.
constexpr const char* kLayerTable = "2";
constexpr const char* kStyleTable = "3";
constexpr const char* kLinetypeTable = "5";
constexpr const char* kViewTable = "6";
constexpr const char* kUcsTable = "7";
constexpr const char* kVportTable = "8";
constexpr const char* kAppidTable = "9";
constexpr const char* kDimstyleTable = "A";
constexpr const char* kRootDictionary = "C";
constexpr const char* kGroupDictionary = "D";
constexpr const char* kLayer0 = "10";
constexpr const char* kStandardStyle = "11";
constexpr const char* kBoldStyle = "13";
constexpr const char* kAcadAppid = "12";
constexpr const char* kByBlock = "14";
constexpr const char* kByLayer = "15";
constexpr const char* kContinuous = "16";
constexpr const char* kLayoutDictionary = "1A";
constexpr const char* kPaperRecord = "1B";
constexpr const char* kPaperBlock = "1C";
constexpr const char* kPaperEnd = "1D";
constexpr const char* kPaperLayout = "1E";
constexpr const char* kModelRecord = "1F";
constexpr const char* kActiveVport = "20";
constexpr const char* kModelBlock = "21";
constexpr const char* kModelEnd = "22";
constexpr const char* kModelLayout = "23";
constexpr const char* kStandardDimstyle = "27";

// One group: its code on a line, its value on the next.
void group(std::string& out, int code, std::string_view value)
{
    // The value goes out as it is, so it must hold no line break: one would shift every later code
    // and value by a line. Drawn texts get this from encodedText, which turns control characters
    // into spaces.
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
}

void group(std::string& out, int code, int value) { group(out, code, std::to_string(value)); }

// A coordinate to the micrometre, as few digits as it needs; never "-0".
std::string number(double v)
{
    // Infinity and NaN have no DXF spelling, so they are written as 0 and the file stays readable.
    if (!std::isfinite(v)) v = 0;
    // With four decimals 12.5 is "12.5000" and becomes "12.5"; 100 is "100.0000", loses its zeros
    // up to the point and then the point itself, which keeps the zeros of "100". A tiny negative
    // such as -0.00001 ends as "-0" and is turned into "0" below.
    std::string s = fixedText(v, 4);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" || s.empty() ? "0" : s;
}

void real(std::string& out, int code, double v) { group(out, code, number(v)); }

// The y and z codes follow from the x code: 10 gives 10, 20, 30 and 11 gives 11, 21, 31. The
// drawing is flat, so z is 0.
void point(std::string& out, int code, Point p)
{
    real(out, code, p.x);
    real(out, code + 10, p.y);
    real(out, code + 20, 0);
}

std::string hex(unsigned long v)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    // Digits come out lowest first and are put in front: 256 gives "0", "00", "100". The test
    // stands at the end so that 0 still yields one digit.
    do {
        s.insert(s.begin(), digits[v % 16]);
        v /= 16;
    } while (v);
    return s;
}

// Writes exactly four digits, so v has to be below 0x10000: 0xE9 becomes \U+00E9. Larger code
// points are split into two escapes by encodedText.
void appendHex4(std::string& out, unsigned v)
{
    static const char* digits = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(v >> shift) & 0xF];
}

// The next code point of UTF-8 at `i`, and how many bytes it takes; 0xFFFD for
// a byte that starts no whole, shortest sequence.
std::pair<char32_t, std::size_t> decode(std::string_view s, std::size_t i)
{
    // The index i must be inside s. Through unsigned char a byte above 0x7F compares as 128 to 255
    // even where char is signed.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return {b, 1};
    const std::size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of the text counts as one bad byte. Failures report a length
    // of 1, so a caller moves on by a single byte and picks up again at the next good character.
    if (n == 0 || i + n > s.size()) return {0xFFFD, 1};
    // The lead byte gives its low bits and each following byte six more: C3 98 gives 3, then 3 *
    // 64 + 0x18 = 0xD8.
    char32_t c = b & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {0xFFFD, 1};
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // A value that would have fitted in fewer bytes is refused, as are surrogates and values past
    // the end of Unicode: E0 80 80 decodes to 0, which is below 0x800.
    const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0xFFFD, 1};
    return {c, n};
}

bool nameCharacter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '$' || c == '~';
}

// Folds ASCII letters only, which is enough for block names: blockName lets nothing else through.
std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A symbol table's head and end.
void tableHead(std::string& out, std::string_view name, const char* handle, int count)
{
    group(out, 0, "TABLE");
    group(out, 2, name);
    group(out, 5, handle);
    group(out, 330, "0");
    group(out, 100, "AcDbSymbolTable");
    group(out, 70, count);
}

void tableEnd(std::string& out) { group(out, 0, "ENDTAB"); }

// The head shared by table records. The record's owner is its table, by handle, and the fields of
// its own kind follow the second subclass marker.
void record(std::string& out, std::string_view kind, const std::string& handle, const char* table,
            std::string_view subclass)
{
    group(out, 0, kind);
    group(out, 5, handle);
    group(out, 330, table);
    group(out, 100, "AcDbSymbolTableRecord");
    group(out, 100, subclass);
}

void linetype(std::string& out, const char* handle, std::string_view name, std::string_view description)
{
    record(out, "LTYPE", handle, kLinetypeTable, "AcDbLinetypeTableRecord");
    group(out, 2, name);
    group(out, 70, 0);
    group(out, 3, description);
    group(out, 72, 65);
    // No dash elements and a pattern length of 0, so the linetypes made here are all unbroken
    // lines.
    group(out, 73, 0);
    real(out, 40, 0);
}

void style(std::string& out, const char* handle, std::string_view name)
{
    record(out, "STYLE", handle, kStyleTable, "AcDbTextStyleTableRecord");
    group(out, 2, name);
    group(out, 70, 0);
    // A style height of 0 leaves the height open, and each text's own group 40 decides it. A fixed
    // height here would override the heights of the drawing.
    real(out, 40, 0);
    real(out, 41, 1);
    real(out, 50, 0);
    group(out, 71, 0);
    real(out, 42, 2.5);
    group(out, 3, "txt");
    group(out, 4, "");
}

// The layout is the handle of the LAYOUT object that shows this block, or "0" for a block that has
// none, as for the drawing's own blocks.
void blockRecord(std::string& out, const std::string& handle, std::string_view name, const char* layout)
{
    record(out, "BLOCK_RECORD", handle, kBlockRecordTable, "AcDbBlockTableRecord");
    group(out, 2, name);
    group(out, 340, layout);
}

// Owner is the handle of the block's record, not of the block itself. BLOCK and its ENDBLK must be
// given the same owner and the same paper flag, and the name must match the record's.
void blockBegin(std::string& out, const std::string& handle, const std::string& owner, std::string_view name,
                bool paper, int flags)
{
    group(out, 0, "BLOCK");
    group(out, 5, handle);
    group(out, 330, owner);
    group(out, 100, "AcDbEntity");
    if (paper) group(out, 67, 1);
    group(out, 8, "0");
    group(out, 100, "AcDbBlockBegin");
    group(out, 2, name);
    group(out, 70, flags);
    point(out, 10, {});
    group(out, 3, name);
    group(out, 1, "");
}

void blockEnd(std::string& out, const std::string& handle, const std::string& owner, bool paper)
{
    group(out, 0, "ENDBLK");
    group(out, 5, handle);
    group(out, 330, owner);
    group(out, 100, "AcDbEntity");
    if (paper) group(out, 67, 1);
    group(out, 8, "0");
    group(out, 100, "AcDbBlockEnd");
}

// Group 330 appears three times with different meanings by position: inside the braces it is the
// reactor, then the owning dictionary, and at the very end the block record shown by this layout.
// That last one has to mirror the layout handle which blockRecord wrote, so the two point at each
// other.
void layout(std::string& out, const char* handle, std::string_view name, int order, const char* record)
{
    group(out, 0, "LAYOUT");
    group(out, 5, handle);
    group(out, 102, "{ACAD_REACTORS");
    group(out, 330, kLayoutDictionary);
    group(out, 102, "}");
    group(out, 330, kLayoutDictionary);
    group(out, 100, "AcDbPlotSettings");
    group(out, 1, "");
    group(out, 2, "none_device");
    group(out, 4, "");
    group(out, 6, "");
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) real(out, code, 0);
    real(out, 142, 1);
    real(out, 143, 1);
    group(out, 70, 688);
    group(out, 72, 1);  // millimetres
    group(out, 73, 0);
    group(out, 74, 5);
    group(out, 7, "");
    group(out, 75, 16);
    real(out, 147, 1);
    real(out, 148, 0);
    real(out, 149, 0);
    group(out, 100, "AcDbLayout");
    group(out, 1, name);
    group(out, 70, 1);
    group(out, 71, order);
    point(out, 10, {});
    // The limits are two-dimensional, an x and a y without z, so they are written one by one and
    // not through point.
    real(out, 11, 420);
    real(out, 21, 297);
    point(out, 12, {});
    point(out, 14, {});
    point(out, 15, {});
    real(out, 146, 0);
    point(out, 13, {});
    point(out, 16, {1, 0});
    point(out, 17, {0, 1});
    group(out, 76, 0);
    group(out, 330, record);
}

// Only the head: the entries, a name in group 3 and a handle in group 350 for each, are written by
// the caller straight after it. With none written the dictionary is empty.
void dictionaryHead(std::string& out, const char* handle, const char* owner)
{
    group(out, 0, "DICTIONARY");
    group(out, 5, handle);
    group(out, 330, owner);
    group(out, 100, "AcDbDictionary");
    group(out, 281, 1);
}

}  // namespace

// Turns UTF-8 into plain ASCII with DXF escapes, so the result does not depend on the code page
// named in the header. The percent sign is escaped because a pair of them starts a control code,
// and both diameter signs share the code %%c.
std::string encodedText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [c, n] = decode(utf8, i);
        // The longest output for one character is a surrogate pair, two escapes of 7 = 14
        // characters. Room for that is asked for before every character, even a plain one, so no
        // escape is ever cut in half, and a long text may end up to 13 characters short of the
        // limit.
        i += n;
        // A character's whole escape fits, or the text ends before it.
        if (out.size() + 14 > kTextLength) break;
        if (c < 0x20 || c == 0x7F)
            out += ' ';
        else if (c == '%')
            out += "%%%";
        else if (c == 0x00D8 || c == 0x2300)
            out += "%%c";
        else if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x10000)
            appendHex4(out, c);
        else {
            // Example: U+1F600 leaves 0xF600; its upper bits 0x3D give D83D and its lower ten bits
            // 0x200 give DE00.
            const char32_t v = c - 0x10000;
            appendHex4(out, 0xD800 + (v >> 10));
            appendHex4(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

namespace {

double characters(std::string_view utf8)
{
    std::size_t n = 0;
    // Counts the bytes that are not continuation bytes, which is the number of code points in
    // valid UTF-8: the diameter text "Ø12" has 4 bytes and counts 3.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return static_cast<double>(n);
}

}  // namespace

// An estimate with no font at hand: a capital is 0.7 of the text's size and a character is taken
// as 0.6 of it. Three characters at height 7 give 0.6 / 0.7 * 7 * 3 = 18.
double textWidth(std::string_view utf8, double height) { return 0.6 / 0.7 * height * characters(utf8); }

// The width used for extents, where an estimate that is too small would leave text outside the
// box; textWidth is used for placing.
double widestTextWidth(std::string_view utf8, double height) { return kWidestCharacter * height * characters(utf8); }

// Each decoded character becomes exactly one ASCII character, so the limit counts characters and
// bytes alike: "B 1/2" becomes "B_1_2". Different real names can meet in one result, which
// beginBlock sorts out. An empty name becomes "_".
std::string blockName(std::string_view real)
{
    std::string out;
    for (std::size_t i = 0; i < real.size() && out.size() < kNameLength;) {
        const auto [c, n] = decode(real, i);
        i += n;
        out += nameCharacter(c) ? static_cast<char>(c) : '_';
    }
    return out.empty() ? "_" : out;
}

Rgb8 colourOfIndex(int index)
{
    static constexpr Rgb8 first[10] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                                       {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    static constexpr Rgb8 greys[6] = {{51, 51, 51},    {80, 80, 80},    {105, 105, 105},
                                      {130, 130, 130}, {190, 190, 190}, {255, 255, 255}};
    // An index outside 0 to 255 gives black, so the tables below are never read out of range.
    if (index < 0 || index > 255) return {0, 0, 0};
    if (index < 10) return first[index];
    if (index >= 250) return greys[index - 250];
    // 24 hues 15 degrees apart, each at five values, full and half saturation.
    static constexpr double values[5] = {255, 165, 127, 76, 38};
    // The division must come before the multiplication, as it drops the last digit: index 31 has
    // (21 / 10) * 15 = 30 degrees and variant 1, which is the first value at half saturation.
    const int hue = (index - 10) / 10 * 15, variant = index % 10;
    const double v = values[variant / 2], s = variant % 2 ? 0.5 : 1;
    // Hue to RGB by sixths of the circle. For index 30, v and c are 255, m is 0, h is 0.5 and x is
    // 127.5, so the first case gives (255, 127, 0) after the fraction is cut. The largest h is 345
    // / 60 = 5.75, which the default case takes.
    const double c = v * s, m = v - c;
    const double h = hue / 60.0;
    const double x = c * (1 - std::fabs(std::fmod(h, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return {static_cast<int>(r + m), static_cast<int>(g + m), static_cast<int>(b + m)};
}

// Searches the palette for the smallest squared distance in RGB. On a tie the lower index wins
// because the comparison is strict: pure red is both index 1 and index 10, and 1 is returned.
// White still has a match, index 255, although 7 is passed over.
int nearestColourIndex(int r, int g, int b)
{
    int best = 1;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 1; i <= 255; ++i) {
        if (i == 7) continue;  // white on a white ground, black on a black one
        const Rgb8 c = colourOfIndex(i);
        const long d = long(c.r - r) * (c.r - r) + long(c.g - g) * (c.g - g) + long(c.b - b) * (c.b - b);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

Document::Document() = default;

// Every call uses up a handle, and bytes starts the layers' handles from the same counter, so
// handles for entities have to come from here to remain unique.
std::string Document::nextHandle() { return hex(handle_++); }

// The text that entities are appended to: the open block's, or model space when none is open. The
// reference into a block lasts only until another block is added, since that can move the vector's
// elements.
std::string& Document::out() { return open_ >= 0 ? blocks_[static_cast<std::size_t>(open_)].entities : model_; }

// Must pick the same target as out, so that an entity names as its owner the record of the block
// it is written in.
std::string Document::owner() const
{
    return open_ >= 0 ? blocks_[static_cast<std::size_t>(open_)].recordHandle : std::string(kModelRecord);
}

// Each block keeps an extent in its own coordinates, apart from that of model space. An extent
// that has had no point yet is recognised elsewhere by its low x lying above its high x.
void Document::grow(Point p)
{
    Point& lo = open_ >= 0 ? blocks_[static_cast<std::size_t>(open_)].lo : lo_;
    Point& hi = open_ >= 0 ? blocks_[static_cast<std::size_t>(open_)].hi : hi_;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
}

void Document::addLayer(const Layer& layer) { layers_.push_back(layer); }

namespace {

void entityHead(std::string& out, std::string_view kind, const std::string& handle, const std::string& owner,
                const std::string& layer, int colour)
{
    group(out, 0, kind);
    group(out, 5, handle);
    group(out, 330, owner);
    group(out, 100, "AcDbEntity");
    group(out, 8, layer);
    // 256 stands for the layer's own colour; leaving the group out means the same to a reader.
    if (colour != 256) group(out, 62, colour);
}

// A text's alignment groups: the first point is the baseline's left end
// (estimated for an aligned text, which a reader places by its second point).
struct Alignment {
    // The values of groups 72 and 73: horizontally 0 left, 1 centre, 2 right; vertically 0
    // baseline, 2 middle, 3 top.
    int horizontal, vertical;
};
Alignment alignmentOf(Anchor a)
{
    switch (a) {
    case Anchor::topLeft: return {0, 3};
    case Anchor::baselineLeft: return {0, 0};
    case Anchor::middleLeft: return {0, 2};
    case Anchor::middleCentre: return {1, 2};
    case Anchor::middleRight: return {2, 2};
    }
    return {0, 0};
}

double widthOf(const Text& t) { return textWidth(t.text, t.height); }

// With y up, the baseline lies below the anchor by the height, or by half of it for the middle
// anchors. "Ø12" at height 7, centred on (100, 50), is 18 wide and starts at (91, 46.5).
Point baselineOf(const Text& t)
{
    const double w = widthOf(t);
    switch (t.anchor) {
    case Anchor::topLeft: return {t.at.x, t.at.y - t.height};
    case Anchor::baselineLeft: return t.at;
    case Anchor::middleLeft: return {t.at.x, t.at.y - t.height / 2};
    case Anchor::middleCentre: return {t.at.x - w / 2, t.at.y - t.height / 2};
    case Anchor::middleRight: return {t.at.x - w, t.at.y - t.height / 2};
    }
    return t.at;
}

// The box a text can cover in any font: its baseline is where the anchor
// puts it whatever the font, its width runs from the anchor as the text is
// aligned.
std::pair<Point, Point> boxOf(const Text& t)
{
    // Takes the widest width but the usual baseline, whose y does not depend on the width. The
    // left edge is therefore worked out again from the anchor and not taken from baselineOf.
    const double w = widestTextWidth(t.text, t.height), y = baselineOf(t).y;
    double left = t.at.x;
    if (t.anchor == Anchor::middleCentre) left -= w / 2;
    if (t.anchor == Anchor::middleRight) left -= w;
    return {{left, y - kBelowBaseline * t.height}, {left + w, y + kAboveBaseline * t.height}};
}

}  // namespace

void Document::line(const std::string& layer, Point a, Point b, int colour)
{
    std::string& o = out();
    entityHead(o, "LINE", nextHandle(), owner(), layer, colour);
    group(o, 100, "AcDbLine");
    point(o, 10, a);
    point(o, 11, b);
    grow(a);
    grow(b);
}

// The order of the groups matters: the subclass marker is written twice, and the vertical
// alignment belongs after the second one. The second point is written only for an aligned text,
// and it is the true anchor, so the estimated width does not shift the text in a reader that
// honours it.
void Document::text(const std::string& layer, const Text& t, int colour)
{
    std::string& o = out();
    const Alignment align = alignmentOf(t.anchor);
    entityHead(o, "TEXT", nextHandle(), owner(), layer, colour);
    group(o, 100, "AcDbText");
    point(o, 10, baselineOf(t));
    real(o, 40, t.height);
    group(o, 1, encodedText(t.text));
    group(o, 7, t.bold ? "VEK_BOLD" : "Standard");
    if (align.horizontal != 0) group(o, 72, align.horizontal);
    if (align.horizontal != 0 || align.vertical != 0) point(o, 11, t.at);
    group(o, 100, "AcDbText");
    if (align.vertical != 0) group(o, 73, align.vertical);
    const auto [lo, hi] = boxOf(t);
    grow(lo);
    grow(hi);
}

// Opens a block and returns the name it was given, which is the one to pass to insert and
// extentOf. Until endBlock, lines and texts go into this block. End one block before beginning the
// next, or the earlier one is left without the handle for its ENDBLK.
std::string Document::beginBlock(std::string_view realName)
{
    std::string name = blockName(realName);
    // Names are compared without regard to case, as CAD programs treat them: after "B1", a block
    // "b1" is stored as "b1~2", and the next one as "b1~3".
    const auto taken = [&](const std::string& n) { return lowerNames_.count(lower(n)) > 0; };
    if (taken(name)) {
        const std::string stem = name;
        for (int k = 2;; ++k) {
            const std::string tail = "~" + std::to_string(k);
            // The stem is shortened to make room for the tail, so the name keeps within the limit
            // even when the stem already fills it. It is cut from the original stem each time, so
            // tails do not pile up.
            name = stem.substr(0, std::min(stem.size(), kNameLength - tail.size())) + tail;
            if (!taken(name)) break;
        }
    }
    lowerNames_.insert(lower(name));
    // The size before the push is the index the new block will have, so this has to come before
    // push_back.
    byName_.emplace(name, blocks_.size());
    BlockDef b;
    b.name = name;
    b.realName = std::string(realName);
    b.recordHandle = nextHandle();
    b.handle = nextHandle();
    b.attdefHandle = nextHandle();
    blocks_.push_back(std::move(b));
    open_ = static_cast<int>(blocks_.size()) - 1;
    return name;
}

// Safe to call with no block open: it then uses no handle. Afterwards drawing goes to model space
// again.
void Document::endBlock()
{
    if (open_ >= 0) blocks_[static_cast<std::size_t>(open_)].endHandle = nextHandle();
    open_ = -1;
}

// Places a block in model space, whatever block is open. The name is looked up exactly, case
// included, and an unknown one draws nothing and uses no handle.
void Document::insert(const std::string& layer, const std::string& block, Point at)
{
    const auto found = byName_.find(block);
    if (found == byName_.end()) return;
    const BlockDef* b = &blocks_[found->second];
    // Kept in a variable because the attribute and the closing SEQEND name the insert as their
    // owner.
    const std::string handle = nextHandle();
    entityHead(model_, "INSERT", handle, kModelRecord, layer, 256);
    group(model_, 100, "AcDbBlockReference");
    // Announces that attributes follow, so the ATTRIB and the SEQEND after it are required parts
    // of this insert.
    group(model_, 66, 1);
    group(model_, 2, block);
    point(model_, 10, at);
    // The real name, invisible, at the block's origin.
    entityHead(model_, "ATTRIB", nextHandle(), handle, layer, 256);
    group(model_, 100, "AcDbText");
    point(model_, 10, at);
    real(model_, 40, 2.5);
    group(model_, 1, encodedText(b->realName));
    group(model_, 100, "AcDbAttribute");
    group(model_, 2, "NAME");
    group(model_, 70, 1);
    entityHead(model_, "SEQEND", nextHandle(), handle, layer, 256);
    // The block's entities where they are inserted, and the attribute: a
    // reader may count it in though it is not shown.
    const int was = open_;
    // Closes the open block for a moment so that grow widens the extent of model space, then puts
    // it back.
    open_ = -1;
    // A block with nothing drawn in it has no box to add. Otherwise the box is only shifted, as
    // the insert has no scale or rotation: (0, 0) to (600, 40) placed at (1000, 500) covers (1000,
    // 500) to (1600, 540).
    if (b->lo.x <= b->hi.x) {
        grow({at.x + b->lo.x, at.y + b->lo.y});
        grow({at.x + b->hi.x, at.y + b->hi.y});
    }
    Text attribute;
    attribute.at = at;
    attribute.text = b->realName;
    attribute.height = 2.5;
    attribute.anchor = Anchor::baselineLeft;
    const auto [lo, hi] = boxOf(attribute);
    grow(lo);
    grow(hi);
    open_ = was;
}

// The box is in the block's own coordinates and covers what was drawn in it, not the hidden name
// attribute. An unknown or empty block gives two default points, so a caller cannot tell these two
// cases apart.
std::pair<Point, Point> Document::extentOf(const std::string& block) const
{
    const auto found = byName_.find(block);
    if (found == byName_.end()) return {};
    const BlockDef& b = blocks_[found->second];
    if (b.lo.x > b.hi.x) return {};
    return {b.lo, b.hi};
}

// Assembles the whole file without changing the document, so calling it twice gives the same
// bytes. Blocks should be ended by now, as their end handles are written here.
std::string Document::bytes() const
{
    // Handles of the layers beyond 0 and of the drawing's blocks are numbered
    // after every entity's, so that they never meet.
    unsigned long next = handle_;
    std::vector<std::string> layerHandles;
    for (std::size_t i = 0; i < layers_.size(); ++i) layerHandles.push_back(hex(next++));
    // The first handle nobody has used, where a CAD program goes on numbering. With the counter at
    // 120 (hexadecimal) and nine layers, the layers take 120 to 128 and the seed is 129.
    const std::string seed = hex(next);

    // A drawing without entities has no valid extent and gets a square of 100 so that the header
    // and the view still have a sensible area.
    const Point lo = lo_.x <= hi_.x ? lo_ : Point{0, 0};
    const Point hi = lo_.x <= hi_.x ? hi_ : Point{100, 100};
    std::string out;
    // Made once at its size: grown by doubling, the file would be held two
    // and a half times over for a moment.
    std::size_t size = model_.size() + 8192 + 400 * layers_.size();
    // An escape makes at most 7 characters out of one byte, hence the factor for the real name.
    // This is only an estimate: if it falls short, the string grows and the result is the same.
    for (const BlockDef& b : blocks_) size += b.entities.size() + 2 * b.realName.size() * 7 + 1024;
    out.reserve(size);

    group(out, 0, "SECTION");
    group(out, 2, "HEADER");
    group(out, 9, "$ACADVER");
    group(out, 1, "AC1015");
    group(out, 9, "$DWGCODEPAGE");
    group(out, 3, "ANSI_1252");
    group(out, 9, "$HANDSEED");
    group(out, 5, seed);
    group(out, 9, "$INSBASE");
    point(out, 10, {});
    group(out, 9, "$EXTMIN");
    point(out, 10, lo);
    group(out, 9, "$EXTMAX");
    point(out, 10, hi);
    group(out, 9, "$LIMMIN");
    real(out, 10, lo.x);
    real(out, 20, lo.y);
    group(out, 9, "$LIMMAX");
    real(out, 10, hi.x);
    real(out, 20, hi.y);
    group(out, 9, "$INSUNITS");
    group(out, 70, 4);  // millimetres
    group(out, 9, "$MEASUREMENT");
    group(out, 70, 1);  // metric
    group(out, 9, "$LUNITS");
    group(out, 70, 2);  // decimal
    group(out, 9, "$CLAYER");
    group(out, 8, "0");
    group(out, 9, "$TEXTSTYLE");
    group(out, 7, "Standard");
    group(out, 9, "$TEXTSIZE");
    real(out, 40, 2.5);
    group(out, 0, "ENDSEC");

    group(out, 0, "SECTION");
    group(out, 2, "CLASSES");
    group(out, 0, "ENDSEC");

    group(out, 0, "SECTION");
    group(out, 2, "TABLES");

    tableHead(out, "VPORT", kVportTable, 1);
    record(out, "VPORT", kActiveVport, kVportTable, "AcDbViewportTableRecord");
    group(out, 2, "*Active");
    group(out, 70, 0);
    point(out, 10, {0, 0});
    point(out, 11, {1, 1});
    // At least 1 each way, so that a drawing which is a single point or a flat line still gets a
    // view of some height.
    const double width = std::max(hi.x - lo.x, 1.0), height = std::max(hi.y - lo.y, 1.0);
    real(out, 12, (lo.x + hi.x) / 2);
    real(out, 22, (lo.y + hi.y) / 2);
    real(out, 13, 0);
    real(out, 23, 0);
    real(out, 14, 10);
    real(out, 24, 10);
    real(out, 15, 10);
    real(out, 25, 10);
    point(out, 16, {0, 0});
    real(out, 36, 1);
    point(out, 17, {0, 0});
    // The view's height, with a margin of 5 percent, such that both directions fit at a width to
    // height ratio of 1.6. A drawing of 3200 by 500 needs 3200 / 1.6 = 2000, so the height is 2100
    // and the width 3360.
    real(out, 40, std::max(height, width / 1.6) * 1.05);
    real(out, 41, 1.6);
    real(out, 42, 50);
    real(out, 43, 0);
    real(out, 44, 0);
    real(out, 50, 0);
    real(out, 51, 0);
    group(out, 71, 0);
    group(out, 72, 1000);
    group(out, 73, 1);
    group(out, 74, 3);
    group(out, 75, 0);
    group(out, 76, 0);
    group(out, 77, 0);
    group(out, 78, 0);
    tableEnd(out);

    tableHead(out, "LTYPE", kLinetypeTable, 3);
    linetype(out, kByBlock, "ByBlock", "");
    linetype(out, kByLayer, "ByLayer", "");
    linetype(out, kContinuous, "Continuous", "Solid line");
    tableEnd(out);

    // One more than the added layers, for layer 0, which is written first and is also the layer of
    // the block heads and attribute definitions.
    tableHead(out, "LAYER", kLayerTable, static_cast<int>(layers_.size()) + 1);
    const auto layer = [&](const std::string& handle, const std::string& name, int colour) {
        record(out, "LAYER", handle, kLayerTable, "AcDbLayerTableRecord");
        group(out, 2, name);
        group(out, 70, 0);
        group(out, 62, colour);
        group(out, 6, "Continuous");
        group(out, 370, -3);
    };
    layer(kLayer0, "0", 7);
    for (std::size_t i = 0; i < layers_.size(); ++i) layer(layerHandles[i], layers_[i].name, layers_[i].colour);
    tableEnd(out);

    tableHead(out, "STYLE", kStyleTable, 2);
    // These names must match the ones that Document::text writes in group 7.
    style(out, kStandardStyle, "Standard");
    style(out, kBoldStyle, "VEK_BOLD");
    tableEnd(out);

    tableHead(out, "VIEW", kViewTable, 0);
    tableEnd(out);
    tableHead(out, "UCS", kUcsTable, 0);
    tableEnd(out);

    tableHead(out, "APPID", kAppidTable, 1);
    record(out, "APPID", kAcadAppid, kAppidTable, "AcDbRegAppTableRecord");
    group(out, 2, "ACAD");
    group(out, 70, 0);
    tableEnd(out);

    tableHead(out, "DIMSTYLE", kDimstyleTable, 1);
    // This table has a subclass marker of its own after the head, and its record carries the
    // handle in group 105 instead of 5, which is why record is not used for it.
    group(out, 100, "AcDbDimStyleTable");
    group(out, 0, "DIMSTYLE");
    group(out, 105, kStandardDimstyle);
    group(out, 330, kDimstyleTable);
    group(out, 100, "AcDbSymbolTableRecord");
    group(out, 100, "AcDbDimStyleTableRecord");
    group(out, 2, "Standard");
    group(out, 70, 0);
    tableEnd(out);

    // Two more than the drawing's blocks, for model and paper space. Each record here needs its
    // BLOCK and ENDBLK in the next section, under the same handle as owner.
    tableHead(out, "BLOCK_RECORD", kBlockRecordTable, static_cast<int>(blocks_.size()) + 2);
    blockRecord(out, kModelRecord, "*Model_Space", kModelLayout);
    blockRecord(out, kPaperRecord, "*Paper_Space", kPaperLayout);
    for (const BlockDef& b : blocks_) blockRecord(out, b.recordHandle, b.name, "0");
    tableEnd(out);
    group(out, 0, "ENDSEC");

    group(out, 0, "SECTION");
    group(out, 2, "BLOCKS");
    // Left empty between begin and end: the entities of model space go into the ENTITIES section
    // instead.
    blockBegin(out, kModelBlock, kModelRecord, "*Model_Space", false, 0);
    blockEnd(out, kModelEnd, kModelRecord, false);
    blockBegin(out, kPaperBlock, kPaperRecord, "*Paper_Space", true, 0);
    blockEnd(out, kPaperEnd, kPaperRecord, true);
    for (const BlockDef& b : blocks_) {
        blockBegin(out, b.handle, b.recordHandle, b.name, false, 2);  // 2: it has attributes
        // The attribute that keeps the real name: invisible, at the origin.
        entityHead(out, "ATTDEF", b.attdefHandle, b.recordHandle, "0", 256);
        group(out, 100, "AcDbText");
        point(out, 10, {});
        real(out, 40, 2.5);
        group(out, 1, encodedText(b.realName));
        group(out, 100, "AcDbAttributeDefinition");
        group(out, 3, "Name");
        group(out, 2, "NAME");
        group(out, 70, 1);
        out += b.entities;
        blockEnd(out, b.endHandle, b.recordHandle, false);
    }
    group(out, 0, "ENDSEC");

    group(out, 0, "SECTION");
    group(out, 2, "ENTITIES");
    // Already formatted, handles and owners included, so it is copied as it stands.
    out += model_;
    group(out, 0, "ENDSEC");

    group(out, 0, "SECTION");
    group(out, 2, "OBJECTS");
    // The root dictionary comes first and leads by handle to the group and layout dictionaries.
    // The names listed for the layouts have to equal those in the LAYOUT objects below.
    dictionaryHead(out, kRootDictionary, "0");
    group(out, 3, "ACAD_GROUP");
    group(out, 350, kGroupDictionary);
    group(out, 3, "ACAD_LAYOUT");
    group(out, 350, kLayoutDictionary);
    dictionaryHead(out, kGroupDictionary, kRootDictionary);
    dictionaryHead(out, kLayoutDictionary, kRootDictionary);
    group(out, 3, "Model");
    group(out, 350, kModelLayout);
    group(out, 3, "Layout1");
    group(out, 350, kPaperLayout);
    layout(out, kModelLayout, "Model", 0, kModelRecord);
    layout(out, kPaperLayout, "Layout1", 1, kPaperRecord);
    group(out, 0, "ENDSEC");
    group(out, 0, "EOF");
    return out;
}

}  // namespace vek::dxf
