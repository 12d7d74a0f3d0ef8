/*
 * Each guard reads the current setting in its constructor, applies the test's own and puts the
 * saved one back in its destructor, so a test that returns early still restores it. Both settings
 * belong to the whole process, so every thread sees the change. Guards nested in one scope unwind
 * in reverse order, which brings back the outermost value last.
 */
#pragma once
// Environment variables and the working directory changed for one test and
// put back afterwards. Header-only.
//
//   ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
//   ScopedEnv noPath("PATH", std::nullopt);   // unset for the test
//   ScopedCwd here(tree.path("WC"));
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/host_process.h"

namespace kestral::testsupport {

struct ScopedEnv {
    std::string name;
    // Empty means the variable did not exist, so the destructor removes it instead of setting an
    // empty text.
    std::optional<std::string> saved;

    ScopedEnv(std::string variable, const std::optional<std::string>& value)
        : name(std::move(variable)) {
        if (const char* old = std::getenv(name.c_str())) saved = old;
        if (value)
            setVariable(name, *value);
        else
            unsetVariable(name);
    }
    ~ScopedEnv() {
        if (saved)
            setVariable(name, *saved);
        else
            unsetVariable(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
};

struct ScopedCwd {
    std::filesystem::path saved;

    explicit ScopedCwd(const std::filesystem::path& folder) {
        std::error_code error;
        saved = std::filesystem::current_path(error);
        std::filesystem::current_path(folder, error);
        if (error) ADD_FAILURE() << "cannot enter " << folder;
    }
    ~ScopedCwd() {
        std::error_code error;
        // An empty path means the starting folder could not be read, so there is none to return
        // to.
        if (!saved.empty()) std::filesystem::current_path(saved, error);
        if (error) ADD_FAILURE() << "cannot return";
    }
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;
};

}  // namespace kestral::testsupport
