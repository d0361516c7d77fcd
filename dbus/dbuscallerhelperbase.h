// Base of every proxy of a remote D-Bus object.
#pragma once

#include <string>
#include <vector>

#include "dbus/dbushelper.h"
#include "dbus/dbussubscription.h"

namespace nrv {

class DBusEventListener;
class DBusSignalInterface;
class RuntimeData;
class Variant;

// A proxy names one remote object by bus name, object path and interface,
// which the derived proxy's constructor assigns. The base gives it a private
// connection (opened on first use, closed on destruction), typed property
// reads and a boolean property write through org.freedesktop.DBus.Properties,
// the start of method calls to its own object, and signal subscriptions
// through the process's one listener. Every read comes in three levels: full
// (path, interface, property), middle (own interface) and short (own path and
// interface).
class DBusCallerHelperBase {
public:
    // Takes the listener from the session's platform configuration object.
    explicit DBusCallerHelperBase(RuntimeData* runtimeData);
    // Uses the given listener (not owned; may be null).
    DBusCallerHelperBase(RuntimeData* runtimeData, DBusEventListener* listener);
    // Ends every subscription this proxy made, waiting for a delivery in
    // progress. A derived proxy whose own members receive the signals calls
    // removeAllListeners() in its own destructor, before they go.
    virtual ~DBusCallerHelperBase();

    DBusCallerHelperBase(const DBusCallerHelperBase&) = delete;
    DBusCallerHelperBase& operator=(const DBusCallerHelperBase&) = delete;

    bool areConnectedToSystemBus();
    bool areConnectedToSessionBus();
    bool areConnected(bool session);

    bool getPropertyFromSystemBus(std::string path, std::string interface, std::string property,
                                  Variant** out, bool quiet);
    bool getPropertyFromSystemBus(std::string path, std::string property, Variant** out, bool quiet);
    bool getPropertyFromSystemBus(std::string property, Variant** out, bool quiet);

    bool getStringResultFromSystemProperty(std::string path, std::string interface,
                                           std::string property, std::string& out);
    bool getStringResultFromSystemProperty(std::string path, std::string property, std::string& out);
    bool getStringResultFromSystemProperty(std::string property, std::string& out);

    bool getUint32ResultFromSystemProperty(std::string path, std::string interface,
                                           std::string property, unsigned int& out);
    bool getUint32ResultFromSystemProperty(std::string path, std::string property, unsigned int& out);
    bool getUint32ResultFromSystemProperty(std::string property, unsigned int& out);

    bool getBoolResultFromSystemProperty(std::string path, std::string interface,
                                         std::string property, bool& out, bool quiet);
    bool getBoolResultFromSystemProperty(std::string path, std::string property, bool& out, bool quiet);
    bool getBoolResultFromSystemProperty(std::string property, bool& out, bool quiet);

    bool getStringArrayResultFromSystemProperty(std::string path, std::string interface,
                                                std::string property, std::vector<std::string>& out);
    bool getStringArrayResultFromSystemProperty(std::string path, std::string property,
                                                std::vector<std::string>& out);
    bool getStringArrayResultFromSystemProperty(std::string property, std::vector<std::string>& out);

    bool getByteResultFromSystemProperty(std::string path, std::string interface,
                                         std::string property, unsigned char& out);
    bool getByteResultFromSystemProperty(std::string path, std::string property, unsigned char& out);
    bool getByteResultFromSystemProperty(std::string property, unsigned char& out);

    bool getByteVariantListResultFromSystemProperty(std::string path, std::string interface,
                                                    std::string property,
                                                    std::vector<unsigned char>& out);
    bool getByteVariantListResultFromSystemProperty(std::string path, std::string property,
                                                    std::vector<unsigned char>& out);
    bool getByteVariantListResultFromSystemProperty(std::string property, std::vector<unsigned char>& out);

    bool getByteArrayResultFromSystemProperty(std::string path, std::string interface,
                                              std::string property, std::vector<unsigned char>& out);
    bool getByteArrayResultFromSystemProperty(std::string path, std::string property,
                                              std::vector<unsigned char>& out);
    bool getByteArrayResultFromSystemProperty(std::string property, std::vector<unsigned char>& out);

    bool setBoolPropertyToSystemBus(std::string path, std::string interface, std::string property,
                                    bool value, bool quiet);
    bool setBoolPropertyToSystemBus(std::string path, std::string property, bool value, bool quiet);
    bool setBoolPropertyToSystemBus(std::string property, bool value, bool quiet);

    bool buildSystemDBusMessage(std::string method);
    // Calls a method of this proxy's object with one string argument and reads the one string
    // or object path it answers; false, without a line, on an error reply or an empty answer:
    // for the look-ups that use it ("no such name") that is an answer, not a failure.
    bool lookUpQuietly(const std::string& method, const std::string& argument, int timeoutMs, std::string& answer);
    bool buildSessionDBusMessage(std::string method);

    Variant* validateAndGetInnerValue(Variant* reply);
    bool getInt32FromVariantResult(Variant* value, int& out);
    bool getStringFromVariantResult(Variant* value, std::string& out);
    bool getBooleanFromVariantResult(Variant* value, bool& out);

    // Subscriptions trust only signals sent by this proxy's serviceName. The
    // proxy holds each one it makes (DBusSubscription); removeListener ends it.
    bool addListener(std::string interface, std::string member, std::string path, bool session,
                     DBusSignalInterface* callback);
    bool addListener(std::string member, bool session, DBusSignalInterface* callback);
    bool addListener(std::string interface, std::string member, bool session,
                     DBusSignalInterface* callback);
    bool removeListener(std::string interface, std::string member, std::string path,
                        DBusSignalInterface* callback);
    bool removeListener(std::string member, DBusSignalInterface* callback);
    bool removeListener(std::string interface, std::string member, DBusSignalInterface* callback);

    bool listenToPropertiesChanged(DBusSignalInterface* callback);
    bool removePropertiesChangedListener(DBusSignalInterface* callback);
    // Ends every subscription this proxy holds; returns when no delivery to
    // any of them is in progress.
    void removeAllListeners();

    DBusHelper* getDBusHelper() { return &dbusHelper; }
    DBusEventListener* getEventListener() { return eventListener; }

protected:
    DBusHelper dbusHelper;
    DBusEventListener* eventListener = nullptr;  // not owned
    RuntimeData* runtimeData;                    // not owned
    std::string dbusInterface;
    std::string objectPath;
    std::string serviceName;

private:
    struct HeldSubscription {
        std::string interface;
        std::string member;
        std::string path;
        DBusSignalInterface* callback;
        DBusSubscription handle;
    };
    std::vector<HeldSubscription> subscriptions;

    bool startPropertyCall(const std::string& path, const std::string& interface, const std::string& property,
                           const char* method);
    // The steps the string, uint32, bool and byte readers share: Get, then
    // one element of the wanted kind, bare or inside a variant.
    struct ScalarTexts;
    bool readScalarProperty(std::string path, std::string interface, std::string property,
                            bool quiet, int32_t kind, const ScalarTexts& texts, Variant** value,
                            Variant** reply);
    bool readListProperty(std::string path, std::string interface, std::string property,
                          bool bytes, bool bareArray, std::vector<std::string>* strings,
                          std::vector<unsigned char>* octets);
};

}  // namespace nrv
