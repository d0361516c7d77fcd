// The <profiles> block of a network item.
#pragma once

#include <string>
#include <vector>

namespace nrv {

class ProfileElement;

class ProfilesElement {
public:
    ProfilesElement();
    ~ProfilesElement();
    ProfilesElement(const ProfilesElement&) = delete;
    ProfilesElement& operator=(const ProfilesElement&) = delete;

    bool startElement(std::string name);
    bool endElement(std::string name, std::string text);
    bool handleAttributes(std::string name, std::string value);

    unsigned int getNumProfileElements();
    ProfileElement* getProfileElementAt(unsigned int index);  // null (and an error) when out of range

    std::vector<ProfileElement*> mProfileElements;  // owned, file order
    ProfileElement* mCurrentProfile = nullptr;      // owned while under construction
    bool mInProfile = false;
};

}  // namespace nrv
