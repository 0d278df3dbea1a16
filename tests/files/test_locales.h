// The decimal-comma locales a test runs the writers under, de_DE and tr_TR in
// UTF-8: the system's own where it has them, otherwise made once per process by
// localedef (from the sources of Debian's package locales) into a folder of the
// test's own, which is then LOCPATH while a locale of it is chosen; and a
// floor whose outputs hold decimals.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <locale.h>

#include "project/project.h"

namespace vek::test {

// LOCPATH set to `path` while it stands (nothing where it is empty), as it was afterwards.
class LocPath {
public:
    explicit LocPath(const std::string& path) : set_(!path.empty())
    {
        if (!set_) return;
        if (const char* was = std::getenv("LOCPATH")) before_ = was;
        ::setenv("LOCPATH", path.c_str(), 1);
    }
    LocPath(const LocPath&) = delete;
    LocPath& operator=(const LocPath&) = delete;
    ~LocPath()
    {
        if (!set_) return;
        if (before_)
            ::setenv("LOCPATH", before_->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
    }

private:
    bool set_;
    std::optional<std::string> before_;
};

class CommaLocales {
public:
    static const CommaLocales& get()
    {
        static const CommaLocales made;
        return made;
    }
    const std::vector<std::string>& names() const { return names_; }
    // LOCPATH for the locales made here; empty where the system has them all.
    const std::string& path() const { return path_; }
    // Why a locale could not be had; empty when all are.
    const std::string& error() const { return error_; }

private:
    CommaLocales()
    {
        for (const char* language : {"de_DE", "tr_TR"}) {
            const std::string name = std::string(language) + ".UTF-8";
            names_.push_back(name);
            if (available(name)) continue;
            if (path_.empty()) {
                std::string folder = (std::filesystem::temp_directory_path() / "vek_locales_XXXXXX").string();
                if (!::mkdtemp(folder.data())) {
                    error_ = "cannot make a folder for the locales";
                    return;
                }
                path_ = folder;
            }
            const std::string call = "localedef -i " + std::string(language) + " -f UTF-8 '" + path_ + "/" + name +
                                     "' > /dev/null 2>&1";
            const int status = std::system(call.c_str());
            const LocPath with(path_);
            if (!available(name))
                error_ += name + ": localedef (libc-bin, with the package locales) made none (status " +
                          std::to_string(status) + "); ";
        }
    }
    ~CommaLocales()
    {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    static bool available(const std::string& name)
    {
        const locale_t l = ::newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
        if (l) ::freelocale(l);
        return l != nullptr;
    }

    std::vector<std::string> names_;
    std::string path_;
    std::string error_;
};

// The process in the locale `name` while it stands, as a program is that
// calls setlocale(LC_ALL, "") (as Qt does) or sets the global std::locale;
// both as they were afterwards.
class InLocale {
public:
    explicit InLocale(const std::string& name) : before_(std::setlocale(LC_ALL, nullptr))
    {
        const LocPath with(CommaLocales::get().path());
        try {
            std::locale::global(std::locale(name));  // the C library's locale too
        } catch (const std::runtime_error&) {
            ADD_FAILURE() << "no locale " << name << ": " << CommaLocales::get().error();
            return;
        }
        const lconv* numbers = std::localeconv();
        EXPECT_STREQ(numbers->decimal_point, ",") << name;
    }
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;
    ~InLocale()
    {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, before_.c_str());
    }

private:
    std::string before_;
};

// A floor whose files and outputs hold decimals: links of 27.5 cm sections at
// 12.5 cm, spans of 412.5 cm, masses of three decimals.
inline Project decimalFloor()
{
    Project p = exampleProject();
    Member& b1 = p.members[0];
    b1.texts.spans = {"412.5", "387.5"};
    b1.links->width = 27.5;
    b1.links->cover = 2.5;
    b1.links->spacing = 12.5;
    b1.links->endZone = LinkZone{75.5, 7.5};
    return p;
}

}  // namespace vek::test
