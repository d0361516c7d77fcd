/*
 * Reads, replaces and deletes a profile over the system D-Bus and registers listeners for its
 * Removed and Updated signals. The constructor fixes the service and interface names, while
 * objectPath selects the profile and can be changed later, so one object can walk through a whole
 * list of profiles. Each method call runs in the same order on the inherited dbusHelper: build the
 * message, add its argument if it has one, then send it with a time limit. A step that fails ends
 * the call with false.
 */
#include "dbus/networkmanagersettingsconnectionhelper.h"

#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// Gives back false so that a caller can log and leave in a single return statement.
bool failed(const char* text) {
    log()->logError(text);
    return false;
}

// A plain read may take 3 seconds, a call that changes or removes the profile 5.
constexpr int kReadTimeoutMs = 3000;
constexpr int kChangeTimeoutMs = 5000;

}  // namespace

// An empty path is accepted here, but setConnectionPath() then has to name a profile before the
// first call.
NetworkManagerSettingsConnectionHelper::NetworkManagerSettingsConnectionHelper(RuntimeData* runtime,
                                                                               std::string connectionPath)
    : DBusCallerHelperBase(runtime) {
    serviceName = "org.freedesktop.NetworkManager";
    objectPath = connectionPath;
    dbusInterface = "org.freedesktop.NetworkManager.Settings.Connection";
}

NetworkManagerSettingsConnectionHelper::~NetworkManagerSettingsConnectionHelper() = default;

void NetworkManagerSettingsConnectionHelper::setConnectionPath(std::string connectionPath) {
    objectPath = connectionPath;
}

bool NetworkManagerSettingsConnectionHelper::getSettings(Variant** settings) {
    if (settings == nullptr) return failed("No place to store the configuration was given to getSettings()!");
    if (!buildSystemDBusMessage("GetSettings")) {
        log()->logError("Unable to get the settings for configuration path '" + objectPath + "'!");
        return false;
    }
    Variant* raw = nullptr;
    if (!dbusHelper.sendMessageForResponse(kReadTimeoutMs, &raw, false)) {
        return failed("Failed to send a D-Bus message for a response!");
    }
    // Owned from here on, so every return below frees the reply, including those that reject its
    // contents.
    std::unique_ptr<Variant> reply(raw);
    if (!reply) return failed("No data was returned from our D-Bus 'GetSettings' call!?");
    // The reply wraps the call's results in an array, and the settings are its element 0. A reply
    // of another kind, or a null element, is refused below as unexpected data.
    Variant* dictionary = reply->isArray() ? reply->getFromArrayIndex(0) : nullptr;
    if (dictionary == nullptr || !dictionary->isArray()) {
        return failed("The D-Bus result data wasn't an array like we expected!");
    }
    // The dictionary leaves the reply, which is deleted here.
    *settings = reply->takeFromArrayIndex(0);
    return true;
}

bool NetworkManagerSettingsConnectionHelper::update(Variant* settings) {
    if (settings == nullptr) {
        return failed("No configuration data was provided while attempting to update an existing network profile!");
    }
    if (!buildSystemDBusMessage("Update")) return failed("Unable to call the Network Manager 'Update' method!");
    if (!dbusHelper.variantParameter(settings)) {
        return failed("Unable to add the updated connection data to the D-Bus Update call!");
    }
    return dbusHelper.sendMessageForSuccessFailure(kChangeTimeoutMs);
}

bool NetworkManagerSettingsConnectionHelper::deleteConnection() {
    if (!buildSystemDBusMessage("Delete")) return failed("Unable to call the Network Manager 'Delete' method!");
    return dbusHelper.sendMessageForSuccessFailure(kChangeTimeoutMs);
}

bool NetworkManagerSettingsConnectionHelper::listenToRemoved(DBusSignalInterface* callback) {
    return addListener("Removed", false, callback);
}

bool NetworkManagerSettingsConnectionHelper::removeRemovedListener(DBusSignalInterface* callback) {
    return removeListener("Removed", callback);
}

bool NetworkManagerSettingsConnectionHelper::listenToUpdated(DBusSignalInterface* callback) {
    return addListener("Updated", false, callback);
}

bool NetworkManagerSettingsConnectionHelper::removeUpdatedListener(DBusSignalInterface* callback) {
    return removeListener("Updated", callback);
}

}  // namespace nrv
