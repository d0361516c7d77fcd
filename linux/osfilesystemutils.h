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

    // Appends text + "\n", creating the file when missing. False when the
    // file cannot be opened or not every byte reached it.
    bool appendStringToFile(std::string path, std::string text);
};

}  // namespace nrv
