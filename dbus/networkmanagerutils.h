// Algorithms over the whole set of connection profiles stored in NetworkManager.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace nrv {

class NetworkManagerConfiguration;
class NetworkManagerSettingsConnectionHelper;
class RuntimeData;
class SsidData;

// Next autoconnect priority, look-ups by name, SSID and interface, deletion of conflicting
// profiles with the certificate and key files they name, the version check and a dump of the
// visible access points. Stateless apart from the session pointer: every operation makes the
// D-Bus objects it needs and drops them on return. Worker thread only.
class NetworkManagerUtils {
public:
    explicit NetworkManagerUtils(RuntimeData* runtimeData);

    // The priority for a new profile: one above the highest stored (0 or more), at most 999,
    // NetworkManager's highest; -1 when the profile list cannot be read.
    int getHighestNetworkPriorityValue();

    // True when the reference is "file://" + path; path receives what follows.
    static bool getPathFromBlobString(std::string reference, std::string& path);
    // Deletes the file a stored profile names, when it is one of the program's own certificate
    // or key files; any other file is kept with a warning. False only without a session.
    bool deleteBlobFile(std::string reference);

    // True when the running NetworkManager is the given version or older.
    bool networkManagerIsNewerThan(std::string version);

    // A new container owned by the caller; null (logged at error or debug level) on failure.
    NetworkManagerConfiguration* getConfigurationByConnectionPath(std::string path, bool logAsError);
    bool getSsidInfoFromConnectionPath(std::string path, SsidData& ssid, bool logAsError);

    // Deletes the program's own certificate and key files the profile names, except those another
    // stored profile (any other uuid) still names anywhere in its settings.
    bool deleteConfigurationRelatedFilesForConnection(NetworkManagerConfiguration* configuration);
    bool deleteConfigurationRelatedFilesForConnection(std::string path);
    // Deletes those of the program's own certificate and key files that no stored profile names
    // anywhere; false, keeping them all, when a stored profile could not be read.
    bool deleteFilesNoProfileNames(const std::vector<std::string>& paths);

    void dumpVisibleSsids();
    bool configurationPathIsValid(std::string path);

    bool getAllConnectionsWithName(std::string name, std::vector<std::string>& paths);
    // The containers belong to the caller.
    bool getAllConnectionsWithName(std::string name, std::vector<NetworkManagerConfiguration*>& configurations);
    // Deletes the wired profiles named name that NetworkManager could bring up on the given port
    // (bound to its interface name or its MAC, or to neither), each with the files only it names.
    // Profiles of other types and wired profiles of other ports are never touched. The first
    // form takes the port from the selected interface and deletes nothing without one.
    bool deleteAllConfigurationsWithName(std::string name);
    bool deleteAllConfigurationsWithName(std::string name, const std::string& interfaceName,
                                         const std::string& macAddress);

    bool getUnboundWirelessConnections(std::string macAddress, std::vector<std::string>& paths);
    bool getConnectionPathListFromSelectedInterface(std::vector<std::string>& paths);
    bool deleteAllConfigurationsForSsid(SsidData& target);
    bool getConnectionPathFromSsid(SsidData& target, std::string& path);

    // A profile that the deletions of conflicting profiles pass over, known by its uuid (its path
    // changes when NetworkManager restarts): the run's own profile, which
    // replaces the earlier ones of its network. Its files are safe without more: a file goes only
    // when no other stored profile names it.
    void keepConnection(std::string uuid);

    // Switches a stored profile's autoconnect, found by its uuid, keeping its secrets.
    bool setAutoconnect(const std::string& uuid, bool on);

    // Whether a file a stored profile names is one of the program's own: a "PKEY_", "USERCERT_" or
    // "CA_" PEM file directly inside the certificate directory.
    static bool isOwnCertificateFile(const std::string& path, const std::string& certificateDirectory);

private:
    bool listConnections(std::vector<std::string>& paths);
    // Points the operation's one profile proxy at path and reads the profile: a new container,
    // or null after a logged line.
    NetworkManagerConfiguration* readProfile(NetworkManagerSettingsConnectionHelper& profiles, const std::string& path);

    // The stored profiles whose connection id is name, in list order; take gets each and says
    // whether it kept the container.
    bool collectByName(const std::string& name, const std::function<void()>& clearOutput,
                       const std::function<bool(const std::string&, NetworkManagerConfiguration*)>& take);
    std::string selectedInterfaceName();
    // The absolute paths named anywhere in the settings of every stored profile whose uuid is not
    // uuid, each in one spelling; false when a profile could not be read (it might name any file).
    bool filesNamedByOtherProfiles(const std::string& uuid, std::set<std::string>& files);

    RuntimeData* runtimeData;
    std::string keptUuid;
};

}  // namespace nrv
