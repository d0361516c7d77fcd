/*
 * Lists, finds and adds stored connection profiles and reads or changes the host name through one
 * fixed D-Bus object of NetworkManager. Method calls build a message, add the arguments and send
 * it through the inherited dbusHelper, in that order, while the two getters at the end read
 * properties instead. Profiles are handed out as object paths, not as contents. Results come back
 * through reference parameters, and the returned bool tells whether they can be used.
 */
#include "dbus/networkmanagersettingshelper.h"

#include <chrono>
#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/sleeper.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

bool failed(const char* text) {
    log()->logError(text);
    return false;
}

constexpr int kCallTimeoutMs = 3000;
// Calls that change what NetworkManager stores get 30 seconds, ten times the limit of a lookup.
constexpr int kStoreTimeoutMs = 30000;

}  // namespace

NetworkManagerSettingsHelper::NetworkManagerSettingsHelper(RuntimeData* runtime) : DBusCallerHelperBase(runtime) {
    serviceName = "org.freedesktop.NetworkManager";
    objectPath = "/org/freedesktop/NetworkManager/Settings";
    dbusInterface = "org.freedesktop.NetworkManager.Settings";
}

NetworkManagerSettingsHelper::~NetworkManagerSettingsHelper() = default;

bool NetworkManagerSettingsHelper::listConnections(std::vector<std::string>& connectionPaths) {
    // Emptied before the first step that can fail, so a caller does not go on with paths from an
    // earlier call.
    connectionPaths.clear();
    if (!buildSystemDBusMessage("ListConnections")) {
        return failed("Unable to get the list of available connections from Network Manager!");
    }
    Variant* raw = nullptr;
    if (!dbusHelper.sendMessageForResponse(kCallTimeoutMs, &raw, false)) {
        return failed("Failed to send a D-Bus message for a response!");
    }
    std::unique_ptr<Variant> reply(raw);
    if (!reply) return failed("No data was returned from our D-Bus 'ListConnections' call!?");
    if (!reply->isArray()) {
        return failed("The data returned wasn't an array, like we expected!  Failed to get connection paths!");
    }
    // The outer array holds the call's results, and ListConnections has one: the list of paths.
    // With three stored profiles the outer length is 1 and the inner length 3.
    if (reply->getArrayLength() != 1) return failed("The data returned had more that one outer array member!");
    Variant* list = reply->getFromArrayIndex(0);
    if (list == nullptr) return failed("The inner array in the data returned was NULL!");
    connectionPaths.clear();
    for (unsigned int index = 0; index < list->getArrayLength(); ++index) {
        Variant* element = list->getFromArrayIndex(index);
        // A null element still takes its place, as an empty path, so the list keeps the length and
        // order of the reply.
        connectionPaths.push_back(element != nullptr ? element->getString() : std::string());
    }
    log()->logDebug("Found " + std::to_string(connectionPaths.size()) + " connection(s)..");
    return true;
}

bool NetworkManagerSettingsHelper::getConnectionByUuid(std::string uuid, std::string& connectionPath) {
    // Tested before connectionPath is cleared, so an empty UUID leaves the caller's text as it
    // was.
    if (StringTools::stringIsEmpty(uuid)) {
        return failed("The connection UUID was empty while trying to locate a connection!");
    }
    connectionPath.clear();
    if (!buildSystemDBusMessage("GetConnectionByUuid")) {
        return failed("Unable to call the Network Manager 'GetConnectionByUuid' method!");
    }
    if (!dbusHelper.addStringArg(uuid)) {
        return failed("Unable to add the UUID argument to the 'GetConnectionByUuid' method!");
    }
    return dbusHelper.sendMessageForStringResult(kCallTimeoutMs, connectionPath);
}

bool NetworkManagerSettingsHelper::addConnection(Variant* settings, std::string& connectionPath) {
    connectionPath.clear();
    if (!buildSystemDBusMessage("AddConnection")) {
        return failed("Unable to call the Network Manager 'AddConnection' method!");
    }
    if (!dbusHelper.variantParameter(settings)) {
        return failed("Unable to add the new connection object to the D-Bus call!");
    }
    // Failure returns at once, without the pause below. After success the caller waits out that
    // pause before it gets the new path.
    if (!dbusHelper.sendMessageForStringResult(kStoreTimeoutMs, connectionPath)) return false;
    Sleeper::get()->sleep(std::chrono::seconds(3));
    return true;
}

bool NetworkManagerSettingsHelper::saveHostname(std::string hostname) {
    if (StringTools::stringIsEmpty(hostname)) {
        return failed("The new host name was empty while trying to change the host name!");
    }
    if (!buildSystemDBusMessage("SaveHostname")) {
        return failed("Unable to call the Network Manager 'SaveHostname' method!");
    }
    if (!dbusHelper.addStringArg(hostname)) {
        return failed("Unable to add the host name argument to the 'SaveHostname' method!");
    }
    return dbusHelper.sendMessageForSuccessFailure(kStoreTimeoutMs);
}

bool NetworkManagerSettingsHelper::getCanModify(bool& canModify) {
    // The || stops at a successful read, so the line is logged only on failure, and failed() then
    // supplies the false. The return value tells whether the property could be read; the answer
    // itself is in canModify.
    return getBoolResultFromSystemProperty("CanModify", canModify, false) ||
           failed("Unable to get the property that indicates if we can change the configuration with Network "
                  "Manager!");
}

bool NetworkManagerSettingsHelper::getHostname(std::string& hostname) {
    return getStringResultFromSystemProperty("Hostname", hostname) ||
           failed("Unable to get the property that contains the hostname for this device!");
}

bool NetworkManagerSettingsHelper::listenToNewConnection(DBusSignalInterface* callback) {
    return addListener("NewConnection", false, callback);
}

bool NetworkManagerSettingsHelper::removeNewConnectionListener(DBusSignalInterface* callback) {
    return removeListener("NewConnection", callback);
}

}  // namespace nrv
