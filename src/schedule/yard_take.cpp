#include "schedule/yard_take.h"

#include <filesystem>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <map>
#include <random>
#include <system_error>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_lock.h"
#include "files/whole_file.h"
#include "input/beam_input.h"
#include "modules/module.h"
#include "yardserver/module.h"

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

std::string plainEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto bad = notUtf8At(text);
        const std::size_t good = bad ? *bad : text.size();
        for (std::size_t i = 0; i < good; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x20 || c == 0x7f) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", c);
                out += escape;
            } else if (c == '\\') {
                out += "\\\\";  // so that an escape and the text "\x09" never read alike
            } else {
                out += text[i];
            }
        }
        if (!bad) break;
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[good]));
        out += escape;
        text.remove_prefix(good + 1);
    }
    return out;
}

std::vector<YardTake> trimLog(Yard& yard)
{
    std::size_t bytes = 0, keep = 0;
    // From the newest back: the takes that fit, the newest always.
    for (auto it = yard.takes.rbegin(); it != yard.takes.rend(); ++it) {
        const std::size_t size = loggedBytes(*it);
        if (keep > 0 && bytes + size > kMaxLogBytes) break;
        bytes += size;
        ++keep;
    }
    const auto moved = static_cast<std::ptrdiff_t>(yard.takes.size() - keep);
    std::vector<YardTake> out(std::make_move_iterator(yard.takes.begin()),
                              std::make_move_iterator(yard.takes.begin() + moved));
    yard.takes.erase(yard.takes.begin(), yard.takes.begin() + moved);
    return out;
}

long long barsCounted(const std::vector<YardBar>& kinds)
{
    long long n = 0;
    for (const YardBar& b : kinds) n += b.count.value_or(0);
    return n;
}

std::string loggedPath(const std::string& file)
{
    std::string path = file;
    if (char* real = ::realpath(file.c_str(), nullptr)) {
        path = real;
        std::free(real);
    } else if (!file.empty() && file[0] != '/') {
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here)) path = std::string(here) + "/" + file;
    }
    return plainEscaped(path);
}

std::string absolutePath(const std::string& file)
{
    if (file.empty()) return file;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    return error ? file : path.lexically_normal().string();
}

std::string takeName(const YardTake& t)
{
    return "the take of " + t.project + " (" + t.file + ") at " + t.time + ", id " + t.id;
}

std::optional<YardTake> takeOf(const Yard& yard, const std::string& file)
{
    if (file.empty()) return std::nullopt;
    const std::string path = loggedPath(file);
    for (auto it = yard.takes.rbegin(); it != yard.takes.rend(); ++it)
        if (it->path == path) return *it;
    return std::nullopt;
}

namespace {

std::string why(int error) { return std::generic_category().message(error); }

// Adds the takes to the archive, one a line, after cutting off a last line
// that an interrupted write left unfinished. The archive is never followed
// through a link and must be a regular file of one name.
std::string appendArchive(const std::string& archive, mode_t mode, const std::vector<YardTake>& takes)
{
    const int fd = ::open(archive.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                          mode);
    if (fd < 0) return why(errno);
    const auto fail = [fd](std::string error) {
        ::close(fd);
        return error;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(why(errno));
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return fail("it is not a regular file of one name");
    if (st.st_size == 0) ::fchmod(fd, mode);
    off_t end = st.st_size;
    char last = '\n';
    if (end > 0 && ::pread(fd, &last, 1, end - 1) != 1) return fail(why(errno));
    if (last != '\n') {
        char block[4096];
        off_t at = end;
        off_t cut = 0;
        while (at > 0 && cut == 0) {
            const off_t from = std::max<off_t>(0, at - static_cast<off_t>(sizeof block));
            const ssize_t n = ::pread(fd, block, static_cast<std::size_t>(at - from), from);
            if (n <= 0) return fail(why(errno));
            for (ssize_t i = n; i-- > 0;)
                if (block[i] == '\n') {
                    cut = from + i + 1;
                    break;
                }
            at = from;
        }
        if (::ftruncate(fd, cut) != 0) return fail(why(errno));
    }
    std::string lines;
    for (const YardTake& t : takes) lines += yardTakeJson(t) + "\n";
    std::string_view rest = lines;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(why(n < 0 ? errno : EIO));
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd) != 0) return fail(why(errno));
    return ::close(fd) == 0 ? std::string() : why(errno);
}

class YardFile : public YardStore {
public:
    explicit YardFile(const std::string& path) : name_(path), real_(files::realName(path)) {}

    const std::string& name() const override { return name_; }

    std::string unchangeable() const override
    {
        if (files::isDescriptorName(name_))
            return "is a descriptor of this program, not a file that can be written back: name the yard file itself";
        struct stat st {};
        if (::stat(real_.c_str(), &st) != 0) return "cannot be read (" + why(errno) + ")";
        if (!S_ISREG(st.st_mode)) return "is not a regular file, so it cannot be written back";
        if (st.st_nlink > 1)
            return "has " + std::to_string(st.st_nlink) +
                   " names (hard links), and a take would write only one of them: copy it to a file of its own "
                   "and take from that";
        return files::writeProtection(real_);
    }

    std::string hold(std::chrono::milliseconds wait, std::string_view holder, const Waiting& waiting) override
    {
        lock_.emplace(real_, wait, holder, waiting);
        return lock_->held() ? std::string() : lock_->error();
    }

    YardFileRead read() const override { return readYardFile(real_); }

    std::string write(std::string_view readBytes, const Yard& after, const std::vector<YardTake>& archived) override
    {
        const files::FileRead now = files::readWholeFile(real_, "a yard");
        if (!now.bytes) return now.error;
        if (*now.bytes != readBytes) return "the yard changed since it was read: plan again";
        if (!archived.empty()) {
            struct stat st {};
            const mode_t mode = ::stat(real_.c_str(), &st) == 0 ? (st.st_mode & 0666) : 0644;
            const std::string archive = files::nameBeside(real_, ".archive");
            if (std::string e = appendArchive(archive, mode, archived); !e.empty())
                return "cannot keep the takes moved out of its log in " + archive + " (" + e + ")";
        }
        return files::writeWholeFile(real_, writeYard(after));
    }

private:
    std::string name_;
    std::string real_;
    std::optional<files::FileLock> lock_;
};

std::string newTakeId()
{
    std::random_device entropy;
    const unsigned long long bits = (static_cast<unsigned long long>(entropy()) << 32) ^ entropy();
    char id[20];
    std::snprintf(id, sizeof id, "t-%012llx", bits & 0xffffffffffffULL);
    return id;
}

}  // namespace

std::unique_ptr<YardStore> yardFileStore(const std::string& path) { return std::make_unique<YardFile>(path); }

bool isYardConnection(std::string_view yard)
{
    if (yard.rfind("postgresql://", 0) == 0 || yard.rfind("postgres://", 0) == 0) return true;
    if (yard.rfind("/", 0) == 0 || yard.rfind("./", 0) == 0 || yard.rfind("../", 0) == 0) return false;
    return yard.find('=') != std::string_view::npos;
}

std::unique_ptr<YardStore> yardStore(const std::string& yard, const std::string& password)
{
    if (isYardConnection(yard)) return yardserver::open(yard, password);
    return yardFileStore(yard);
}

YardFileRead readYardAt(const std::string& yard, const std::string& password)
{
    if (!isYardConnection(yard)) return readYardFile(yard);
    try {
        return yardserver::open(yard, password)->read();
    } catch (const modules::Missing& e) {
        return {std::nullopt, {}, e.what()};
    }
}

namespace yardserver {

std::unique_ptr<YardServer> open(const std::string& connection, const std::string& password)
{
    return modules::table<Module>("vek-yardserver", "a yard on a PostgreSQL server (libpq)").open(connection, password);
}

}  // namespace yardserver

HeldYard::HeldYard(std::unique_ptr<YardStore> store, std::chrono::milliseconds wait, std::string_view holder,
                   const YardStore::Waiting& waiting)
    : store_(std::move(store))
{
    status_ = 2;
    if (std::string fault = store_->unchangeable(); !fault.empty()) {
        error_ = "cannot be taken from: " + fault;
        return;
    }
    if (std::string fault = store_->hold(wait, holder, waiting); !fault.empty()) {
        error_ = std::move(fault);
        return;
    }
    read_ = store_->read();
    if (!read_.yard) {
        error_ = read_.error;
        status_ = 3;
        return;
    }
    status_ = 0;
}

YardDone HeldYard::write(YardChange change, YardTake take)
{
    if (!change.yard) return {std::nullopt, std::move(change.error), 2, std::move(take)};
    Yard after = std::move(*change.yard);
    const std::vector<YardTake> archived = trimLog(after);
    if (std::string e = store_->write(read_.bytes, after, archived); !e.empty())
        return {std::nullopt, "cannot be written: " + e, 2, std::move(take)};
    read_.bytes = writeYard(after);
    read_.yard = after;
    return {std::move(after), {}, 0, std::move(take)};
}

YardDone HeldYard::take(const Schedule& schedule, int keepOffcut, const std::string& project, const std::string& file,
                        std::string_view plannedFrom)
{
    if (!ready()) return {std::nullopt, error_, status_, {}};
    if (read_.bytes != plannedFrom) return {std::nullopt, "the yard changed since it was read: plan again", 2, {}};
    bool cuts = false;
    for (const DiameterPlan& plan : schedule.stockPlan.value_or(std::vector<DiameterPlan>{}))
        cuts = cuts || !plan.patterns.empty();
    if (!cuts) return {std::nullopt, "the plan cuts no bar: there is nothing to take", 2, {}};
    // The file as an absolute path: a log read later, from another folder, still names it.
    YardTake who{
        newTakeId(), plainEscaped(project), plainEscaped(absolutePath(file)), loggedPath(file), localTimeNow(), {}, {}};
    YardChange change = takeFromYard(*read_.yard, schedule, keepOffcut, who);
    YardTake made = change.yard ? change.yard->takes.back() : who;
    if (!change.yard) change.error = "cannot be taken from: " + change.error;
    return write(std::move(change), std::move(made));
}

YardDone HeldYard::undo(const std::string& projectFile, const std::string& id)
{
    if (!ready()) return {std::nullopt, error_, status_, {}};
    const std::vector<YardTake>& takes = read_.yard->takes;
    if (takes.empty()) return {std::nullopt, "the yard has no take to put back", 2, {}};
    const YardTake& last = takes.back();
    std::string asked;
    if (!id.empty()) {
        if (last.id == id) return write(undoLastTake(*read_.yard), last);
        const bool known = std::any_of(takes.begin(), takes.end(), [&](const YardTake& t) { return t.id == id; });
        asked = known ? "the take " + id + " is not the yard's last" : "the yard's log holds no take " + id;
    } else if (!projectFile.empty()) {
        const std::string path = loggedPath(projectFile);
        if (!last.path.empty() && last.path == path) return write(undoLastTake(*read_.yard), last);
        asked = "the yard's last take is not of " + projectFile;
    } else {
        asked = "name the take to put back";
    }
    return {std::nullopt, asked + ": only the last take can be put back, and it is " + takeName(last), 2, {}, true};
}

}  // namespace vek
