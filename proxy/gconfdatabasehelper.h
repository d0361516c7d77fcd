// Key operations on one GConf database over the session bus.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class RuntimeData;
class Variant;

// Reads and writes typed keys of the database whose object path the server returned. A GConf
// value travels as a struct of GConf's type number and its payload: (is) string, (ii) integer,
// (ib) boolean, (i(ias)) list of strings; an unset key comes back as type 0. Reply trees handed
// out belong to the caller; value trees passed to set stay the caller's.
class GConfDatabaseHelper : public DBusCallerHelperBase {
public:
    // GConf's own value-type numbers.
    static constexpr int TYPE_INVALID = 0;
    static constexpr int TYPE_STRING = 1;
    static constexpr int TYPE_INT = 2;
    static constexpr int TYPE_BOOL = 4;
    static constexpr int TYPE_LIST = 6;

    explicit GConfDatabaseHelper(RuntimeData* runtimeData);
    ~GConfDatabaseHelper() override;

    void setDatabasePath(std::string path);
    bool checkGConfServiceRunning();

    bool lookupExtended(std::string key, bool useSchemaDefault, Variant** out);
    bool lookupDefault(std::string key, Variant** out);
    bool set(std::string key, Variant* value);
    bool unset(std::string key);
    bool dirExists(std::string directory, bool& exists);
    bool allEntries(std::string directory, Variant** out);
    bool allDirs(std::string directory, std::vector<std::string>& directories);
    bool setSchema(std::string key, std::string schemaKey);
    bool suggestSync();

    bool buildGConfTypeVariant(int type, Variant** out);
    bool buildGConfIntegerVariant(int value, Variant** out);
    bool buildGConfStringVariant(std::string value, Variant** out);
    bool buildGConfBooleanVariant(bool value, Variant** out);
    bool buildGConfStringArrayVariant(std::vector<std::string> values, Variant** out);

    // The value node of a LookupExtended reply (owned by the reply), or null.
    Variant* getInnerValueArrayFromExtendedLookup(Variant* reply);

    bool getInteger(std::string key, int& value);
    bool getString(std::string key, std::string& value);
    bool getBoolean(std::string key, bool& value);
    bool getStringArray(std::string key, std::vector<std::string>& values);

    bool setInteger(std::string key, int value);
    // The value never reaches a log line: the proxy password is written through here.
    bool setString(std::string key, std::string value);
    bool setBoolean(std::string key, bool value);
    bool setStringArray(std::string key, std::vector<std::string> values);

private:
    struct StringArgument {
        std::string value;
        const char* error;  // logged when it cannot be added
    };
    // Service check and a new call of method on the database object with its string arguments;
    // false after its lines.
    bool startCall(const char* method, const char* createError, std::initializer_list<StringArgument> arguments);
    // Service check and look-up of the key; hands out its GConf type and value node, which
    // belongs to the reply kept in tree.
    bool lookUpTyped(const std::string& key, std::unique_ptr<Variant>& tree, int& type, Variant*& value);
    bool setValue(const std::string& key, Variant* value);

    std::string mLocale;
    bool mServiceRunning = false;
};

}  // namespace nrv
