#pragma once

namespace sc {

// The release and the commit this program was built from (written at build time;
// "unknown" outside a git checkout, "-modified" when the tree had uncommitted changes).
struct VersionInfo {
    static const char* Version();
    static const char* Commit();
};

}  // namespace sc
