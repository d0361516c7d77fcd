// The Linux file-system object that the rest of the system instantiates.
#pragma once

#include <string>

#include "linux/osfilesystemutilsnixcommon.h"

namespace nrv {

class OsFileSystemUtils : public OsFileSystemUtilsNixCommon {
public:
    OsFileSystemUtils();
    ~OsFileSystemUtils() override;

    std::string getTemporaryDirectory() override;  // "/tmp/"

    // Appends text + "\n", creating the file with mode (less the umask) when
    // missing. False when path is a link or not a regular file, or when not
    // every byte reached it.
    bool appendStringToFile(std::string path, std::string text, int mode = 0666);
};

}  // namespace nrv
