/*
 * Gathers the profiles of a network item in file order from tag events. The profile under
 * construction receives the events between its opening and closing tags, and the closing tag
 * passes it from mCurrentProfile to the vector. Stray tags and attributes are logged and do not
 * stop the parse.
 */
#include "config/profileselement.h"

#include <string_view>
#include <utility>

#include "config/profileelement.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

ProfilesElement::ProfilesElement() = default;

ProfilesElement::~ProfilesElement()
{
    for (ProfileElement* profile : mProfileElements)
        delete profile;
    // Frees a profile that was opened but not closed; after a normal close the pointer is null.
    delete mCurrentProfile;
}

bool ProfilesElement::startElement(std::string name)
{
    if (name == "profile"sv) {
        // A closed profile leaves this pointer null, so a value here means the previous one never
        // got its closing tag. It is dropped with everything it had read.
        if (mCurrentProfile) {
            Logger::getInstance()->logWarning("Our temporary profile element was not used?");
            delete mCurrentProfile;
        }
        mCurrentProfile = new ProfileElement();
        mInProfile = true;
        return mCurrentProfile->startElement(std::move(name));
    }
    if (mInProfile && mCurrentProfile)
        return mCurrentProfile->startElement(std::move(name));
    if (name != "profiles"sv)
        Logger::getInstance()->logWarning("Unknown tag <" + name + "> in <profiles>!");
    return true;
}

bool ProfilesElement::endElement(std::string name, std::string text)
{
    if (mInProfile && mCurrentProfile) {
        // The copy of the name is needed for the test that follows.
        bool result = mCurrentProfile->endElement(name, std::move(text));
        if (name == "profile"sv) {
            // Storing does not depend on the result, so a profile that reported a failure is still
            // listed.
            mProfileElements.push_back(mCurrentProfile);
            mCurrentProfile = nullptr;
            mInProfile = false;
        }
        return result;
    }
    if (name != "profiles"sv)
        Logger::getInstance()->logWarning("Unknown tag </" + name + "> in <profiles>!");
    return true;
}

bool ProfilesElement::handleAttributes(std::string name, std::string value)
{
    if (mInProfile && mCurrentProfile)
        return mCurrentProfile->handleAttributes(name, value);
    Logger::getInstance()->logWarning("No attribute handler for <profiles_element>.  (No attributes expected.)");
    return true;
}

unsigned int ProfilesElement::getNumProfileElements()
{
    return static_cast<unsigned int>(mProfileElements.size());
}

// The block keeps ownership of what it returns. A bad index is logged as an error here, where the
// lists of options and network items only warn.
ProfileElement* ProfilesElement::getProfileElementAt(unsigned int index)
{
    if (index >= mProfileElements.size()) {
        Logger::getInstance()->logError("Out of range error getting profile element.  Requested : " +
                                        StringTools::stringFromUlong(index) + "  Max : " +
                                        StringTools::stringFromUlong(getNumProfileElements() - 1u));
        return nullptr;
    }
    return mProfileElements[index];
}

}  // namespace nrv
