// A small writer of AutoCAD R2000 (AC1015) ASCII DXF: model space only, in
// millimetres, with layers, two text styles, lines, single-line texts and
// blocks, each inserted once with an attribute. It writes what the drawings of
// Vek need and nothing else: the tables, blocks, entities and objects that a
// strict reader asks of an R2000 file, every object with its handle and owner.
// Texts are written in the file's code page as CAD writes them: every
// character outside ASCII as \U+XXXX, the diameter sign as %%c.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vek::dxf {

struct Point {
    double x = 0, y = 0;
};

// A layer: its name and its colour, an AutoCAD colour index 1..255.
struct Layer {
    std::string name;
    int colour = 7;
};

// Where a text stands on its point.
enum class Anchor { topLeft, baselineLeft, middleLeft, middleCentre, middleRight };

struct Text {
    Point at;
    std::string text;  // UTF-8
    double height = 2.5;
    bool bold = false;
    Anchor anchor = Anchor::topLeft;
};

// The text as the file holds it: control characters as blanks (a group's
// value is one line), the diameter sign as %%c, a percent sign as %%%, every
// other character outside ASCII as \U+XXXX (beyond the first plane, as its
// two UTF-16 halves), bytes that are not UTF-8 as U+FFFD; at most
// kTextLength bytes (the longest value CAD reads), ending before the first
// character that would not fit whole.
inline constexpr std::size_t kTextLength = 2049;
std::string encodedText(std::string_view utf8);

// About how wide a text of `height` is drawn: each character 0.6 of the
// font's size (the height is that of a capital, 0.7 of the size).
double textWidth(std::string_view utf8, double height);

// The most a text of `height` can cover in any font a reader draws it in, by
// which the drawing's extents hold every text whole: each character at most
// kWidestCharacter × the height wide (the widest of LibreCAD's text fonts, an
// italic m, is 2.03 of its capital; its standard font, which draws `txt`,
// 1.56; Arial's W 1.31; a full-width character, a whole em, 1.43), from
// kBelowBaseline × the height under the baseline (descenders) to
// kAboveBaseline × the height over it (accents over capitals).
inline constexpr double kWidestCharacter = 2.1;
inline constexpr double kBelowBaseline = 0.6;
inline constexpr double kAboveBaseline = 1.6;
double widestTextWidth(std::string_view utf8, double height);

// A block name of `real`: each character a name may not hold (anything but
// ASCII letters, digits and - _ $ ~) as `_`, cut to kNameLength characters;
// empty as `_`.
inline constexpr std::size_t kNameLength = 250;
std::string blockName(std::string_view real);

// The nearest AutoCAD colour index (1..255, white 7 left out) of a colour.
int nearestColourIndex(int r, int g, int b);
// The red, green and blue of a colour index.
struct Rgb8 {
    int r, g, b;
};
Rgb8 colourOfIndex(int index);

// One drawing being written: the layers first, then blocks and the model
// space's entities in any order, then `bytes()`.
class Document {
public:
    Document();

    void addLayer(const Layer& layer);

    // Entities of the model space, or of the block begun last until it ends.
    // `colour`: a colour index, or 256 for the layer's own (BYLAYER).
    void line(const std::string& layer, Point a, Point b, int colour = 256);
    void text(const std::string& layer, const Text& t, int colour = 256);

    // A block named from `realName` (blockName, made unique in this drawing
    // with ~2, ~3, ...), holding an attribute NAME that keeps the real name.
    // Returns the name it was given.
    std::string beginBlock(std::string_view realName);
    void endBlock();
    // The block inserted into model space at `at`, its attribute NAME set to
    // its real name (an invisible attribute, at the block's origin).
    void insert(const std::string& layer, const std::string& block, Point at);

    // What the entities of a block cover, from its origin: the lower left and
    // upper right corners (both the origin for an empty block or none). A
    // line covers its end points, a text the box widestTextWidth and
    // kBelowBaseline / kAboveBaseline give it on its anchor.
    std::pair<Point, Point> extentOf(const std::string& block) const;

    // The whole file; the drawing's extents ($EXTMIN, $EXTMAX) what the
    // model space's entities cover, each block's as inserted.
    std::string bytes() const;

private:
    struct BlockDef {
        std::string name, realName;
        std::string handle, recordHandle, endHandle, attdefHandle;
        std::string entities;
        Point lo{1e300, 1e300}, hi{-1e300, -1e300};  // what its entities cover
    };
    std::string nextHandle();
    std::string& out();         // the entities being written: the open block's, or model space's
    std::string owner() const;  // the record that owns them
    void grow(Point p);

    unsigned long handle_ = 0x100;  // the first handles are the fixed objects'
    std::vector<Layer> layers_;
    std::vector<BlockDef> blocks_;
    std::unordered_set<std::string> lowerNames_;           // the blocks' names, in lower case
    std::unordered_map<std::string, std::size_t> byName_;  // each block's place in blocks_
    int open_ = -1;                                        // the block being written
    std::string model_;
    Point lo_{1e300, 1e300}, hi_{-1e300, -1e300};
};

}  // namespace vek::dxf
