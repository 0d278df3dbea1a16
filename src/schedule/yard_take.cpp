#include "schedule/yard_take.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <map>
#include <system_error>
#include <tuple>

#include <sys/stat.h>

#include "files/whole_file.h"

namespace vek {

namespace {

using Kind = std::tuple<int, int, bool>;  // diameter, length, remnant

Kind kindOf(const YardBar& b) { return {b.diameter, b.length, b.offcut}; }

// "Ø16, 1200 cm" or "Ø16, 240 cm remnants"
std::string barName(const Kind& k)
{
    const auto& [diameter, length, remnant] = k;
    return "\u00d8" + std::to_string(diameter) + ", " + std::to_string(length) + " cm" + (remnant ? " remnants" : "");
}

YardBar* find(Yard& yard, const Kind& k)
{
    const auto it = std::find_if(yard.bars.begin(), yard.bars.end(), [&](const YardBar& b) { return kindOf(b) == k; });
    return it == yard.bars.end() ? nullptr : &*it;
}

std::vector<YardBar> listed(const std::map<Kind, long long>& counts)
{
    std::vector<YardBar> out;
    for (const auto& [k, n] : counts) out.push_back({std::get<0>(k), std::get<1>(k), n, std::get<2>(k)});
    return out;
}

// Adds `n` bars of a kind, refusing a count past the reader's limit.
std::string add(Yard& yard, const Kind& k, long long n)
{
    if (YardBar* b = find(yard, k)) {
        if (!b->count) return {};  // held without count: as many as needed already
        if (*b->count + n > kMaxYardCount)
            return barName(k) + ": " + std::to_string(*b->count) + " and " + std::to_string(n) +
                   " more would pass the yard's limit of " + std::to_string(kMaxYardCount) + " bars of a kind";
        *b->count += n;
        return {};
    }
    if (n > kMaxYardCount)
        return barName(k) + ": " + std::to_string(n) + " would pass the yard's limit of " +
               std::to_string(kMaxYardCount) + " bars of a kind";
    yard.bars.push_back({std::get<0>(k), std::get<1>(k), n, std::get<2>(k)});
    return {};
}

// Takes `n` bars of a kind out; empty when the yard held them.
std::string remove(Yard& yard, const Kind& k, long long n, std::string_view what)
{
    YardBar* b = find(yard, k);
    if (b && !b->count) return {};
    const long long held = b ? *b->count : 0;
    if (held < n)
        return barName(k) + ": " + std::to_string(n) + " " + std::string(what) + ", " + std::to_string(held) + " held";
    *b->count -= n;
    return {};
}

// The kinds in the order a reader looks for them: by diameter, stock before
// remnants, longest first; kinds none are left of go.
void tidy(Yard& yard)
{
    std::erase_if(yard.bars, [](const YardBar& b) { return b.count && *b.count <= 0; });
    std::stable_sort(yard.bars.begin(), yard.bars.end(), [](const YardBar& a, const YardBar& b) {
        return std::tuple(a.diameter, a.offcut, -a.length) < std::tuple(b.diameter, b.offcut, -b.length);
    });
}

}  // namespace

YardChange takeFromYard(const Yard& yard, const Schedule& s, int keepOffcut, YardTake who)
{
    std::map<Kind, long long> out, in;
    for (const DiameterPlan& plan : s.stockPlan.value_or(std::vector<DiameterPlan>{})) {
        for (const CutPattern& c : plan.patterns) {
            out[{plan.diameter, c.stock, c.remnant}] += c.count;
            const int offcut = static_cast<int>(std::floor(c.offcut));
            if (c.offcut >= keepOffcut && offcut > 0) in[{plan.diameter, offcut, true}] += c.count;
        }
    }
    Yard after = yard;
    for (const auto& [k, n] : out)
        if (std::string e = remove(after, k, n, "cut by the plan"); !e.empty())
            return {std::nullopt, "the plan cuts more than the yard holds: " + e};
    for (const auto& [k, n] : in)
        if (std::string e = add(after, k, n); !e.empty()) return {std::nullopt, e};
    tidy(after);
    who.out = listed(out);
    who.in = listed(in);
    after.takes.push_back(std::move(who));
    return {std::move(after), {}};
}

YardChange undoLastTake(const Yard& yard)
{
    if (yard.takes.empty()) return {std::nullopt, "the yard has no take to put back"};
    const YardTake& last = yard.takes.back();
    const std::string which = "the take of " + last.project + " at " + last.time;
    Yard before = yard;
    before.takes.pop_back();
    std::string missing;
    for (const YardBar& b : last.in)
        if (std::string e = remove(before, kindOf(b), *b.count, "kept by that take"); !e.empty())
            missing += (missing.empty() ? "" : "; ") + e;
    if (!missing.empty())
        return {std::nullopt,
                "cannot put back " + which + ": the yard no longer holds the remnants it kept (" + missing + ")"};
    for (const YardBar& b : last.out)
        if (std::string e = add(before, kindOf(b), *b.count); !e.empty())
            return {std::nullopt, "cannot put back " + which + ": " + e};
    tidy(before);
    return {std::move(before), {}};
}

std::string localTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[40] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string s = text;
    if (s.size() >= 5) s.insert(s.size() - 2, ":");  // +0100 -> +01:00
    return s;
}

YardFileRead readYardFile(const std::string& path)
{
    files::FileRead file = files::readWholeFile(path, "a yard");
    if (!file.bytes) return {std::nullopt, {}, file.error};
    YardRead read = readYard(*file.bytes);
    return {std::move(read.yard), std::move(*file.bytes), std::move(read.error)};
}

std::string untakeableYard(const std::string& path)
{
    if (files::isDescriptorName(path))
        return "is a descriptor of this program, not a file that can be written back: name the yard file itself";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "cannot be read (" + std::generic_category().message(errno) + ")";
    if (!S_ISREG(st.st_mode)) return "is not a regular file, so it cannot be written back";
    return files::writeProtection(path);
}

std::string writeTakenYard(const std::string& path, std::string_view readBytes, const Yard& after)
{
    const files::FileRead now = files::readWholeFile(path, "a yard");
    if (!now.bytes) return now.error;
    if (*now.bytes != readBytes) return "the yard changed since it was read: plan again";
    return files::writeWholeFile(path, writeYard(after));
}

}  // namespace vek
