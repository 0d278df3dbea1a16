// The rules of members and loose bars, as any face that edits a project
// follows them: names, what a changed beam keeps, and typed loose-bar values.
#include <gtest/gtest.h>

#include "project/member_rules.h"
#include "schedule/schedule.h"

using namespace vek;

namespace {

Project projectOf(std::initializer_list<const char*> names)
{
    Project p;
    for (const char* name : names) p.members.push_back(newMember(BeamTexts::defaults(2), 1, name));
    return p;
}

}  // namespace

TEST(MemberRules, NewNamesAndCopiesAreNeverInUse)
{
    EXPECT_EQ(unusedName(projectOf({})), "B1");
    // The count plus one, unless taken: then the next free number after it.
    EXPECT_EQ(unusedName(projectOf({"B1", "B2"})), "B3");
    EXPECT_EQ(unusedName(projectOf({"B3", "B4"})), "B5");
    EXPECT_EQ(copyName(projectOf({"B3"}), "B3"), "B3 copy");
    EXPECT_EQ(copyName(projectOf({"B3", "B3 copy", "B3 copy 2"}), "B3"), "B3 copy 3");
    // Nor a name whose marks a loose bar has taken ("B1-07").
    Project loose = projectOf({});
    loose.looseBars = {{"B1-07", 12, 1, 300}, {"B2", 12, 1, 300}, {"B3 copy-01", 12, 1, 300}};
    EXPECT_EQ(unusedName(loose), "B2");
    EXPECT_EQ(copyName(loose, "B3"), "B3 copy 2");
}

// With the schedule as it stands, a member's rename or a loose bar's mark that
// would give a loose bar the mark of a member's bar is refused, naming the other.
TEST(MemberRules, ARenameThatWouldPutTwoBarsUnderOneMarkIsRefused)
{
    Project p = exampleProject();  // B1-01 to B1-04 (links), B2-01 to B2-05 (span top bars 04 and 05), loose L1
    p.looseBars.push_back({"X-04", 12, 1, 300});
    const ScheduleResult r = makeSchedule(p);
    ASSERT_TRUE(r.schedule) << r.error;
    const std::vector<MemberMark> given = memberMarks(*r.schedule);
    const std::vector<MemberMark>* s = &given;
    EXPECT_EQ(memberNameFault(p, 0, "X", s), "The loose bar X-04 would share its mark with a link of this member.");
    EXPECT_EQ(memberNameFault(p, 1, "X", s),
              "The loose bar X-04 would share its mark with a span top bar of this member.");
    EXPECT_EQ(memberNameFault(p, 0, "X", nullptr), "") << "no schedule, no marks to compare";
    EXPECT_EQ(memberNameFault(p, 0, "X-0", s), "");
    EXPECT_EQ(memberNameFault(p, 0, "L1", s), "");  // a member's marks are never its name

    const struct {
        std::string typed;
        std::string why;
    } marks[] = {
        {"B1-01", "B1-01 is the mark of a bottom bar of member B1."},
        {" B2-05 ", "B2-05 is the mark of a span top bar of member B2."},
        {"B2-06", ""},
        {"B1", ""},
    };
    for (const auto& m : marks) {
        const LooseEdit e = editLooseBar(p, 0, LooseField::mark, m.typed, s);
        EXPECT_EQ(e.why, m.why) << m.typed;
        EXPECT_EQ(e.bar.has_value(), m.why.empty()) << m.typed;
        EXPECT_TRUE(editLooseBar(p, 0, LooseField::mark, m.typed).bar) << "without the schedule";
    }
}

TEST(MemberRules, ANameIsRefusedWithTheReason)
{
    const Project p = projectOf({"B1", "B2"});
    struct Case {
        int member;
        std::string name;
        std::string why;
    };
    for (const Case& c : std::vector<Case>{
             {1, "B2", ""},  // its own name
             {1, "B7", ""},
             {-1, "B2", "There is already a member named B2."},
             {0, "B2", "There is already a member named B2."},
             {0, "", "A member needs a name."},
             {0, "B\t1", "The name holds the control character U+0009; names and marks are plain text."},
             {0, "B\xff", "The name is not UTF-8 text (byte 0xFF at byte 2); names and marks are plain text."},
         })
        EXPECT_EQ(memberNameFault(p, c.member, c.name), c.why) << c.name;
}

TEST(MemberRules, ANewBeamKeepsTheBarsOfRolesItStillHasAndTheLinksDepth)
{
    // A bent member (detail 4) with its own bars and links, given a straight beam (detail 1).
    Member bent = newMember(BeamTexts::defaults(3), 4, "B1");
    ASSERT_FALSE(bent.texts.depth.empty());
    ASSERT_FALSE(bent.barsOf(Role::support)) << "a bent detail has no support bars";
    bent.barsOf(Role::bottom) = BarSet{4, 20};
    bent.links = Links{};
    const Member straight = withBeam(bent, BeamTexts::defaults(2), 1);
    EXPECT_EQ(straight.detail, 1);
    EXPECT_EQ(straight.name, "B1");
    EXPECT_EQ(straight.barsOf(Role::bottom), (BarSet{4, 20})) << "kept: the straight detail has bottom bars too";
    EXPECT_FALSE(straight.barsOf(Role::bent));
    EXPECT_EQ(straight.barsOf(Role::support), startingBars(Role::support)) << "new to the detail: starts as usual";
    EXPECT_EQ(straight.texts.depth, bent.texts.depth) << "the links keep the depth they are bent to";
    EXPECT_EQ(straight.texts.spans.size(), 2u);

    // Without links a straight beam reads no depth.
    bent.links.reset();
    EXPECT_TRUE(withBeam(bent, BeamTexts::defaults(2), 1).texts.depth.empty());
}

TEST(MemberRules, LinksStartBendableAndFourLegsStartWithAnInnerLink)
{
    // A straight-bar member reads no depth: its links are bent to the calculator's default.
    const Member straight = withLinks(newMember(BeamTexts::defaults(2), 1, "B1"));
    ASSERT_TRUE(straight.links);
    EXPECT_EQ(straight.texts.depth, BeamTexts::defaults(1).depth);
    EXPECT_FALSE(linkFault(straight, defaultStandard()));
    Member bent = newMember(BeamTexts::defaults(2), 4, "B2");
    bent.texts.depth = "75";
    EXPECT_EQ(withLinks(bent).texts.depth, "75");

    Links l = *straight.links;
    l.width = 30;
    l.cover = 3;
    setLinkLegs(l, 4);
    EXPECT_EQ(l.innerWidth, 12);  // half of 30 - 2 x 3
    l.innerWidth = 15;
    setLinkLegs(l, 4);
    EXPECT_EQ(l.innerWidth, 15) << "an inner width given is kept";
    setLinkLegs(l, 2);
    EXPECT_EQ(l.innerWidth, 0);
    l.spacing = 25;
    EXPECT_EQ(startingEndZone(l), (LinkZone{100, 10}));
    l.spacing = 7.5;
    EXPECT_EQ(startingEndZone(l), (LinkZone{100, 7.5}));
}

TEST(MemberRules, TypedLooseBarValuesAreTakenOrRefusedWithTheReason)
{
    Project p;
    p.looseBars = {{"L1", 12, 4, 300}, {"L2", 16, 2, 600}};
    struct Case {
        int row;
        LooseField field;
        std::string typed;
        std::optional<LooseBar> bar;
        std::string why;
    };
    const LooseBar l1 = p.looseBars[0];
    const auto with = [&l1](auto set) {
        LooseBar b = l1;
        set(b);
        return b;
    };
    for (const Case& c : std::vector<Case>{
             {0, LooseField::mark, " L9 ", with([](LooseBar& b) { b.mark = "L9"; }), ""},
             {0, LooseField::mark, "L1", l1, ""},
             {0, LooseField::mark, "L2", std::nullopt, "There is already a loose bar marked L2."},
             {0, LooseField::mark, " ", std::nullopt, "A loose bar needs a mark."},
             {0, LooseField::diameter, "\u00d825", with([](LooseBar& b) { b.diameter = 25; }), ""},
             {0, LooseField::diameter, "20", with([](LooseBar& b) { b.diameter = 20; }), ""},
             {0, LooseField::diameter, "13", std::nullopt, "13 is not a bar diameter."},
             {0, LooseField::diameter, "1e1", std::nullopt, "1e1 is not a bar diameter."},
             {0, LooseField::count, "99999", with([](LooseBar& b) { b.count = 99999; }), ""},
             {0, LooseField::count, "0", std::nullopt, "A count is a whole number from 1 to 99999."},
             {0, LooseField::count, "2.5", std::nullopt, "A count is a whole number from 1 to 99999."},
             {0, LooseField::length, "100001", std::nullopt, "A length is whole centimetres from 1 to 100000."},
             {0, LooseField::length, "1200", with([](LooseBar& b) { b.length = 1200; }), ""},
             {5, LooseField::length, "1200", std::nullopt, "There is no such loose bar."},
         }) {
        const LooseEdit e = editLooseBar(p, c.row, c.field, c.typed);
        EXPECT_EQ(e.bar, c.bar) << c.typed;
        EXPECT_EQ(e.why, c.why) << c.typed;
    }
}

// Each property typed into Properties and the same value in a project file:
// the dialog's rule and the reader take the same values, and refuse the same
// ones for the same reason, a text in the very same words. So a project that
// opens is never one whose Properties refuse OK (a control character in the
// drawing once did), and what OK takes is written and read back alike.
TEST(MemberRules, ThePropertiesDialogAndTheProjectReaderTakeTheSameValues)
{
    const std::string empty = R"({"format": "vek-project", "version": 1, "members": [])";
    const Project start = *readProject(empty + "}").project;
    const struct {
        Property property;
        std::string typed;  // into its box
        std::string json;   // the value in the file
        std::string fault;  // in both refusals; empty: both take it
    } cases[] = {
        {Property::name, "Level 2", R"("Level 2")", ""},
        {Property::name, " Level 2 ", R"("Level 2")", ""},  // typed, the spaces around it go
        {Property::name, "", R"("")", ""},                  // a project of no name opens, so it may be so named
        {Property::name, "Floor\t1", R"("Floor\t1")",
         "holds the control character U+0009; names and marks are plain text"},
        {Property::name, "Floor\x1b[31m", R"("Floor\u001b[31m")",
         "holds the control character U+001B; names and marks are plain text"},
        {Property::name, "Floor\x7f", R"("Floor\u007f")",
         "holds the control character U+007F; names and marks are plain text"},
        {Property::drawing, "S-201", R"("S-201")", ""},
        {Property::drawing, "S-201\t2", R"("S-201\t2")", ""},
        {Property::revision, std::string("C\0", 2), R"("C\u0000")", ""},
        {Property::revision, "", R"("")", ""},
        {Property::grade, "B500B\r\n", R"("B500B\r\n")", ""},
        {Property::grade, "\u00d8 B500C", R"("\u00d8 B500C")", ""},
        {Property::stock, "1200, 600, 600", "[1200, 600, 600]", ""},
        {Property::stock, "100000", "[100000]", ""},
        {Property::stock, "600, 0", "[600, 0]", "a whole number of cm from 1 to 100000"},
        {Property::stock, "100001", "[100001]", "a whole number of cm from 1 to 100000"},
        {Property::stock, "", "[]", "stock length"},
        {Property::keepOffcut, "0", "0", ""},
        {Property::keepOffcut, "100000", "100000", ""},
        {Property::keepOffcut, "100001", "100001", "must be a whole number of cm from 0 to 100000"},
        {Property::keepOffcut, "-1", "-1", "must be a whole number of cm from 0 to 100000"},
        {Property::kerf, "50", "50", ""},
        {Property::kerf, "3", "3", ""},
        {Property::kerf, "51", "51", "must be a whole number of mm from 0 to 50"},
        {Property::kerf, "2.5", "2.5", "must be a whole number of mm from 0 to 50"},
    };
    for (const auto& c : cases) {
        const PropertyRule& rule = propertyRule(c.property);
        SCOPED_TRACE(std::string(rule.key) + " " + c.json);
        PropertyTexts typed = propertyTexts(start);
        typed[c.property] = c.typed;
        const PropertiesEdit edit = editProperties(start, typed);
        const ProjectRead read = readProject(empty + ", \"" + std::string(rule.key) + "\": " + c.json + "}");
        if (c.fault.empty()) {
            ASSERT_TRUE(edit.settings) << edit.why;
            ASSERT_TRUE(read.project) << read.error;
            EXPECT_EQ(propertyTexts(*edit.settings)[c.property], propertyTexts(*read.project)[c.property]);
            EXPECT_EQ(propertyTexts(*edit.settings).texts, propertyTexts(*read.project).texts) << "the rest as it was";
            const ProjectRead back = readProject(writeProject(*edit.settings));
            ASSERT_TRUE(back.project) << back.error;
            EXPECT_EQ(*back.project, *edit.settings);
            continue;
        }
        EXPECT_FALSE(edit.settings);
        EXPECT_FALSE(read.project);
        EXPECT_EQ(edit.why.rfind(rule.caption, 0), 0u) << edit.why << ": the sentence names the property";
        EXPECT_NE(edit.why.find(c.fault), std::string::npos) << edit.why;
        EXPECT_EQ(read.error.rfind(rule.key, 0), 0u) << read.error;
        EXPECT_NE(read.error.find(c.fault), std::string::npos) << read.error;
        if (c.property == Property::name) {
            EXPECT_EQ(edit.why, "The name " + c.fault + ".");
            EXPECT_EQ(read.error, "name: " + c.fault);
        }
    }
}

// What Properties shows of a project is taken back as the project holds it,
// so OK over a project as it was read changes nothing; a text typed anew is
// taken without the spaces around it.
TEST(MemberRules, PropertiesLeftAsShownAreKeptAsHeld)
{
    Project p = exampleProject();
    p.name = " Level 2 ";
    p.drawing = "\tS-201 ";
    p.stock = {600, 1200, 600};
    const PropertyTexts shown = propertyTexts(p);
    const PropertiesEdit same = editProperties(p, shown);
    ASSERT_TRUE(same.settings) << same.why;
    EXPECT_EQ(propertyTexts(*same.settings).texts, shown.texts);
    EXPECT_TRUE(same.settings->members.empty() && same.settings->looseBars.empty()) << "the settings alone";

    PropertyTexts typed = shown;
    typed[Property::name] = " Level 3 ";
    typed[Property::kerf] = " 4 ";
    const PropertiesEdit edit = editProperties(p, typed);
    ASSERT_TRUE(edit.settings) << edit.why;
    EXPECT_EQ(edit.settings->name, "Level 3");
    EXPECT_EQ(edit.settings->kerf, 4);
    EXPECT_EQ(edit.settings->drawing, p.drawing);
    EXPECT_EQ(edit.settings->stock, p.stock);

    // Bytes that are not UTF-8 come from no box or file, but a face that sends
    // them is refused: the file could not hold them.
    typed[Property::drawing] = "S\xc4";
    EXPECT_EQ(editProperties(p, typed).why, "The drawing is not UTF-8 text (byte 0xC4 at byte 2).");
}
