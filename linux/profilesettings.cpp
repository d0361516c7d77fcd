/*
 * Checks and stores the profile values that the Linux connection needs, on top of those kept by
 * ProfileSettingsBase. A setter that refuses its input logs the reason and returns false, and the
 * value stored here earlier stays in place. Since the four fields held here refuse empty text, an
 * empty getter result means that nothing has been set since construction or the last clear.
 */
#include "linux/profilesettings.h"

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

ProfileSettings::ProfileSettings(RuntimeData* runtimeData) : ProfileSettingsBase(runtimeData) {}

bool ProfileSettings::setOuterEapMethod(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        Logger::getInstance()->logError("An empty EAP method value was provided to setOuterEapMethod!");
        return false;
    }
    // "PEAP;TTLS" is reduced to "PEAP" before the base class sees it; a single method is passed on
    // unchanged. The base class's answer is also the result.
    if (text.find(';') != std::string::npos) {
        std::vector<std::string> pieces = StringTools::split(text, std::string(";"));
        if (pieces.empty()) {
            Logger::getInstance()->logError("Unable to split the multiple EAP type string to its component values!");
            return false;
        }
        text = pieces[0];
        Logger::getInstance()->logDebug("Split value to use : " + text);
    }
    return ProfileSettingsBase::setOuterEapMethod(text);
}

bool ProfileSettings::setProfileName(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        Logger::getInstance()->logError("Unable to use an empty profile name!");
        return false;
    }
    profileName = text;
    return true;
}

std::string ProfileSettings::getProfileName()
{
    return profileName;
}

bool ProfileSettings::setSsidSecurityType(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        Logger::getInstance()->logError("The security type for the new profile wasn't defined (it is an empty string)!");
        return false;
    }
    ssidSecurityType = text;
    return true;
}

std::string ProfileSettings::getSsidSecurityType()
{
    return ssidSecurityType;
}

bool ProfileSettings::setForcedPeapVersion(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        Logger::getInstance()->logError("No PEAP version was provided to use!");
        return false;
    }
    // NetworkManager knows PEAP versions 0 and 1 only; anything else would be refused when the
    // connection is written, far from its cause.
    if (text != "0" && text != "1") {
        Logger::getInstance()->logError("The PEAP version provided was invalid!  Version : " + text);
        return false;
    }
    forcedPeapVersion = text;
    return true;
}

std::string ProfileSettings::getForcedPeapVersion()
{
    return forcedPeapVersion;
}

bool ProfileSettings::setRootCaPath(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        Logger::getInstance()->logError("The root CA path provided to store was empty!");
        return false;
    }
    rootCaPath = text;
    return true;
}

std::string ProfileSettings::getRootCaPath()
{
    return rootCaPath;
}

// Each field added to this class must be cleared here too, or its value would carry over into the
// next profile.
void ProfileSettings::clear()
{
    ProfileSettingsBase::clear();
    profileName.clear();
    ssidSecurityType.clear();
    forcedPeapVersion.clear();
    rootCaPath.clear();
}

}  // namespace nrv
