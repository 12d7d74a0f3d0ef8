#pragma once
#include <string>

namespace kestral {

// A file the host refused, named both ways, and the host's reason:
// C:\WC\DISP\BULL5.BBS, /srv/bbs/WC/DISP/BULL5.BBS, "No such file or directory
// (folder /srv/bbs/WC/DISP missing)". Empty when no file is to blame.
struct FileFailure {
    std::string dosName;
    std::string hostName;  // as far as the host path could be found, the rest as written
    std::string reason;

    bool known() const { return !dosName.empty() || !hostName.empty(); }
};

}  // namespace kestral
