// File-system answers shared by every Unix-like system.
#pragma once

#include <string>

#include "os/osfilesystemutilsbase.h"

namespace nrv {

class OsFileSystemUtilsNixCommon : public OsFileSystemUtilsBase {
public:
    OsFileSystemUtilsNixCommon();
    ~OsFileSystemUtilsNixCommon() override;

    // $HOME with a trailing "/"; "" when HOME is unset. Also masks the user
    // name found in it in every later log line.
    std::string getHomeDirectory() override;
    std::string getLogFileDirectory(std::string appName) override;  // the temporary directory
    std::string getDesktopDirectory() override;  // home + "Desktop/" when it exists, else ""
    std::string getAbsolutePath(std::string path) override;  // realpath; "" when unresolvable

    // The third "/"-separated piece of a home path ("alice" of "/home/alice/").
    std::string getUsernameFromPath(std::string path);
};

}  // namespace nrv
