#pragma once

#include <string>

namespace nrv {

// The short form of an interface that the user interface lists and hands back.
class InterfaceData {
public:
    InterfaceData();

    void clear();

    std::string friendlyName() const;
    void setFriendlyName(std::string name);
    std::string osName() const;
    void setOsName(std::string name);
    int interfaceType() const;
    void setInterfaceType(int type);

private:
    std::string mFriendlyName;
    std::string mOsName;
    int mInterfaceType = -1;
};

}  // namespace nrv
