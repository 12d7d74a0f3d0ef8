#pragma once
// Environment variables and the working directory changed for one test and
// put back afterwards. Header-only.
//
//   ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
//   ScopedEnv noPath("PATH", std::nullopt);   // unset for the test
//   ScopedCwd here(tree.path("WC"));
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace kestral::testsupport {

struct ScopedEnv {
    std::string name;
    std::optional<std::string> saved;

    ScopedEnv(std::string variable, const std::optional<std::string>& value)
        : name(std::move(variable)) {
        if (const char* old = std::getenv(name.c_str())) saved = old;
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ~ScopedEnv() {
        if (saved)
            ::setenv(name.c_str(), saved->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
};

struct ScopedCwd {
    std::string saved;

    explicit ScopedCwd(const std::filesystem::path& folder) {
        char buffer[PATH_MAX];
        if (::getcwd(buffer, sizeof buffer)) saved = buffer;
        if (::chdir(folder.c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder;
    }
    ~ScopedCwd() {
        if (!saved.empty() && ::chdir(saved.c_str()) != 0) ADD_FAILURE() << "cannot return";
    }
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;
};

}  // namespace kestral::testsupport
