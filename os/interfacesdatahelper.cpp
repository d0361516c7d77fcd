/*
 * Builds the list of interfaces a user may choose from and keeps the last one for repeated
 * requests. getAvailableInterfaces() answers from the kept list when the type matches; otherwise
 * it drops that list, fetches the interface records and lets one of two builders fill mList. One
 * builder takes every non-null record, the other only the wired or wireless ones the selected
 * network uses. mList and mListType belong together: a list counts as kept only under the type it
 * was built for.
 */
#include "os/interfacesdatahelper.h"

#include "os/osinterfacesbase.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/configurationhelpers.h"
#include "worker/runtimedata.h"

namespace nrv {

InterfacesDataHelper::InterfacesDataHelper(RuntimeData* runtime) : mRuntime(runtime) {}

InterfacesDataHelper::~InterfacesDataHelper() = default;

// The returned pointer stays owned by this object and must not be deleted by the caller. It
// becomes invalid when a different list type is requested, even if that request then fails.
InterfacesData* InterfacesDataHelper::getAvailableInterfaces(unsigned char listType) {
    Logger* log = Logger::getInstance();
    OsInterfacesBase* interfaces = mRuntime != nullptr ? mRuntime->getOsInterfacesObject() : nullptr;
    if (interfaces == nullptr) {
        log->logError("Runtime data is NULL!");
        return nullptr;
    }
    // Only the type is compared, so a repeated request gets the same object without the interface
    // records being read again.
    if (mList && listType == mListType) {
        return mList.get();
    }
    // Whatever happens below, the old list is gone: never hand out or keep a pointer to it.
    mList.reset();
    // Resetting the type with the list keeps a failed build from looking like a kept one; the real
    // type is set again on success.
    mListType = LIST_NONE;

    const std::vector<NetworkInterfaceData*> records = interfaces->getInterfaceData();
    if (listType == LIST_CONFIG_RELATED) {
        if (!getConfigRelatedIntsOnly(records)) {
            log->logError(
                "Unable to get a list of the interfaces that are valid for the currently loaded configuration!");
            return nullptr;
        }
        if (!mList) {
            log->logError("We got a success from our attempt to generate a list of configuration related "
                          "interfaces, but the result was NULL!?");
            return nullptr;
        }
        log->logDebug("Got a list of interfaces for this configuration.  The list contains " +
                      StringTools::fromInt(static_cast<int>(mList->getInterfaceCount())) + " interface(s).");
    } else if (listType == LIST_ALL_INTERFACES) {
        if (!getAllInterfaces(records)) {
            log->logError("Unable to get a list of all of the interfaces that the UI might choose!");
            return nullptr;
        }
        if (!mList) {
            log->logError("We got a success from our attempt to generate a list of all interfaces, but the "
                          "resulting object was NULL!?");
            return nullptr;
        }
        log->logDebug("Got a list of all interfaces.  The list contains " +
                      StringTools::fromInt(static_cast<int>(mList->getInterfaceCount())) + " interface(s).");
    } else {
        log->logError("Unknown list type of '" + StringTools::fromInt(listType) +
                      "' while trying to get a filtered list of interfaces.");
        return nullptr;
    }
    mListType = listType;
    return mList.get();
}

// Fails only for an empty vector. Null records are skipped, so a vector holding nothing else
// succeeds with an empty list.
bool InterfacesDataHelper::getAllInterfaces(std::vector<NetworkInterfaceData*> records) {
    if (records.empty()) {
        Logger::getInstance()->logError(
            "Unable to create a list of all interfaces.  No interfaces were provided to look at!");
        return false;
    }
    std::unique_ptr<InterfacesData> list(new InterfacesData());
    for (NetworkInterfaceData* record : records) {
        if (record != nullptr) {
            list->addInterfaceData(record->friendlyName, record->interfaceName, record->interfaceType);
        }
    }
    // The new list replaces mList only once it is complete.
    mList = std::move(list);
    mListType = LIST_ALL_INTERFACES;
    return true;
}

// Having no matching interface is a success with an empty list, not a failure; the caller then
// logs a count of 0.
bool InterfacesDataHelper::getConfigRelatedIntsOnly(std::vector<NetworkInterfaceData*> records) {
    Logger* log = Logger::getInstance();
    // Only a kept list of this kind counts; a list of all interfaces is no answer here.
    if (mList && mListType == LIST_CONFIG_RELATED) {
        log->logDebug("We already have configuration related interfaces cached.  Returning that list.");
        return true;
    }
    if (records.empty()) {
        log->logError(
            "Unable to create a list of configuration related interfaces.  No interfaces were provided to look at!");
        return false;
    }
    // Both answers are fetched once before the loop, since they depend on the selected network and
    // not on the record.
    const bool wiredUsed = ConfigurationHelpers::interfaceTypeUsedBySelectedNetwork(mRuntime, INTERFACE_TYPE_WIRED);
    if (wiredUsed) {
        log->logDebug("We have wired configuration options for this OS.  Will include wired interfaces in the list.");
    }
    const bool wirelessUsed =
        ConfigurationHelpers::interfaceTypeUsedBySelectedNetwork(mRuntime, INTERFACE_TYPE_WIRELESS);
    if (wirelessUsed) {
        log->logDebug(
            "We have wireless configuration options for this OS.  Will include wireless interfaces in the list.");
    }
    std::unique_ptr<InterfacesData> list(new InterfacesData());
    for (NetworkInterfaceData* record : records) {
        if (record == nullptr) {
            continue;
        }
        // Each kind needs its own flag: with only wired in use, a wired record is kept and a
        // wireless one dropped. A record of another type is left out whatever the flags say.
        const bool wanted = (record->interfaceType == INTERFACE_TYPE_WIRED && wiredUsed) ||
                            (record->interfaceType == INTERFACE_TYPE_WIRELESS && wirelessUsed);
        if (wanted) {
            list->addInterfaceData(record->friendlyName, record->interfaceName, record->interfaceType);
        }
    }
    mList = std::move(list);
    mListType = LIST_CONFIG_RELATED;
    return true;
}

}  // namespace nrv
