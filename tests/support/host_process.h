#pragma once
// The test process's own host services: its id and its environment. The
// POSIX and Windows forms are in host_process_posix.cpp and its twin, with
// runExecutable of bbs_tree.h.
#include <string>

namespace kestral::testsupport {

// The test process's id, for names no other test run shares.
int processId();

void setVariable(const std::string& name, const std::string& value);
void unsetVariable(const std::string& name);

}  // namespace kestral::testsupport
