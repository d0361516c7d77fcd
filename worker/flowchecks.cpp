#include "worker/flowchecks.h"

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "os/osconfigurationbase.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// The EAP method of the selected profile as the platform reads it from the configuration.
std::string eapMethod(RuntimeData* runtimeData)
{
    OsConfigurationBase* configuration = runtimeData != nullptr ? runtimeData->getOsConfigurationObject() : nullptr;
    return configuration != nullptr ? configuration->getEapMethodFromConfiguration() : std::string();
}

}  // namespace

FlowChecks::FlowChecks(RuntimeData* runtimeData) : runtimeData(runtimeData) {}

bool FlowChecks::havePreConfigUrl()
{
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    return item != nullptr && !StringTools::stringIsEmpty(item->mRegistrationUrl);
}

bool FlowChecks::promptForCredentials()
{
    ProfileElement* profile = runtimeData != nullptr ? runtimeData->getSelectedProfile() : nullptr;
    if (profile == nullptr) {
        Logger::getInstance()->logError(
            "No profile has been selected to configure while seeing if we need to prompt for credentials!");
        return true;
    }
    return profile->mShowPreCreds;
}

bool FlowChecks::isUsingTls()
{
    // The profile is built with the first method of a ";"-separated list. Only EAP-TLS itself
    // counts: TTLS and PEAP carry a password that the user may change after a failed connect.
    std::string method = eapMethod(runtimeData);
    method = method.substr(0, method.find(';'));
    return method == "3" || StringTools::stringToLower(method) == "tls";
}

bool FlowChecks::isUsingEap()
{
    return !StringTools::stringIsEmpty(eapMethod(runtimeData));
}

}  // namespace nrv
