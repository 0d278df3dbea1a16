// How the program's JSON files (the project, the yard) are read: each value
// checked as it is read, a refusal naming the value's path ("members[2].count")
// and, for a number, its line and column in the file; and how they are written.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vek::json_reading {

using Json = nlohmann::ordered_json;

// A refusal of the whole file; `where` is the path of the offending value,
// `placed` to name its line and column too.
struct Refused {
    std::string where;
    std::string what;
    bool placed = false;
};

// A refused value in at most 40 characters: a text or number as written, a
// list or object by its first characters.
std::string describe(const Json& j);

// Reads one JSON object, key by key, and refuses any key it was not asked for.
class ObjectReader {
public:
    ObjectReader(const Json& j, std::string path) : j_(j), path_(std::move(path))
    {
        if (!j_.is_object()) throw Refused{path_, "must be an object, not " + describe(j_)};
    }
    // An object whose keys are all known up front: a key misspelt is named as
    // unknown before a key it stands for is missed.
    ObjectReader(const Json& j, std::string path, std::initializer_list<std::string_view> known)
        : ObjectReader(j, std::move(path), std::span<const std::string_view>(known.begin(), known.size()))
    {}
    ObjectReader(const Json& j, std::string path, std::span<const std::string_view> known)
        : ObjectReader(j, std::move(path))
    {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                throw Refused{at(it.key()), "is not a key of this format"};
    }

    std::string at(std::string_view key) const
    {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    const Json* find(std::string_view key)
    {
        seen_.insert(std::string(key));
        const auto it = j_.find(std::string(key));
        return it == j_.end() ? nullptr : &*it;
    }

    const Json& require(std::string_view key)
    {
        const Json* v = find(key);
        if (!v) throw Refused{at(key), "is missing"};
        return *v;
    }

    // Refuses the keys nobody asked for; call after reading every known key.
    void finish() const
    {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!seen_.count(it.key())) throw Refused{at(it.key()), "is not a key of this format"};
    }

private:
    const Json& j_;
    std::string path_;
    std::set<std::string> seen_;
};

// A whole number from lo to hi, in `unit` ("cm") where it has one. A refusal
// names the number's line and column in the file.
int wholeNumber(const Json& j, const std::string& where, long long lo, long long hi, std::string_view unit = {});
std::string text(const Json& j, const std::string& where);
// A name or a mark: a text a terminal or a file shows as it is, so no control
// character such as NUL, a tab or an escape.
std::string plainText(const Json& j, const std::string& where);
// A box value: its text, or a JSON number taken as its value.
std::string boxText(const Json& j, const std::string& where);
// A list of lo to hi box values.
std::vector<std::string> boxTexts(const Json& j, const std::string& where, std::size_t lo, std::size_t hi);
// A bar diameter in mm.
int diameter(const Json& j, const std::string& where);

// Parses a file's text and hands it to `read`, which throws Refused for a value
// it refuses. A syntax error, bytes after the JSON, a number too large to read,
// a value nested too deep and a key given twice in one object are refused
// before anything is built. Empty when read; otherwise why not, with the place.
std::string readJsonText(std::string_view text, const std::function<void(const Json&)>& read);

// Indented JSON that keeps short things on one line: lists of values and
// objects of values (a bar set) read as they would be typed.
void writeJson(const Json& j, const std::string& indent, std::string& out);

}  // namespace vek::json_reading
