// Which network items and profiles of the configuration apply to this machine.
#pragma once

#include <string>
#include <vector>

namespace nrv {

class ConditionElement;
class ConditionsElement;
class NetworkItemElement;
class OsVersionData;
class ProfileElement;
class RuntimeData;

// Each profile carries a block of conditions (OS name, OS version, interface type) that says on
// which machines it applies; these helpers evaluate them. Stateless: every operation is static,
// reads the configuration tree and the session, and changes nothing but the selected profile in
// selectProfileFromInterfaceType. Lists hold pointers into the tree, which keeps owning them.
//
// Interface types: 1 wired, 2 wireless; 0 in a request means either of the two.
// Keys and operators match in any letter case; values are compared as written (never trimmed).
// A condition that cannot be evaluated does not match, after a log line.
class ConfigurationHelpers {
public:
    ConfigurationHelpers() = default;

    // Key OS, operator EQ only: the running system's name equals the value, ignoring case.
    static bool conditionOsMatches(ConditionElement* condition, OsVersionData* running);
    // EQ or GE on major and minor only: both records are rewritten to major.minor.0 first.
    static bool versionMajorMinorOnlyMatch(std::string conditionOperator, OsVersionData* condition,
                                           OsVersionData* running);
    // Key VERSION, operator EQ or GE; works on copies, so the session's record is never changed.
    static bool conditionVersionMatches(ConditionElement* condition, OsVersionData* running, bool majorMinorOnly);
    // Key TYPE; the operator is not looked at.
    static bool conditionInterfaceTypeMatches(ConditionElement* condition, int interfaceType);
    static bool conditionMatches(ConditionElement* condition, OsVersionData* running, int interfaceType,
                                 bool majorMinorOnly);
    // Every condition is evaluated (each failure logs its own line); an empty block matches.
    static bool conditionsMatch(ConditionsElement* conditions, OsVersionData* running, int interfaceType,
                                bool majorMinorOnly);

    // The item's profiles whose conditions match, in document order. A profile without a
    // conditions block never applies.
    static std::vector<ProfileElement*> getProfilesForThisOs(RuntimeData* runtime, NetworkItemElement* item,
                                                             OsVersionData* running, int interfaceType,
                                                             bool majorMinorOnly);
    // The same against the session's OS version record.
    static std::vector<ProfileElement*> getProfilesForThisOs(RuntimeData* runtime, NetworkItemElement* item,
                                                             int interfaceType, bool majorMinorOnly);
    // The same for the selected network item.
    static std::vector<ProfileElement*> getProfilesForThisOs(RuntimeData* runtime, int interfaceType,
                                                             bool majorMinorOnly);

    // Stores the one profile of the selected item that fits the selected interface's type. No
    // profile or more than one leaves the selection as it was and answers false.
    static bool selectProfileFromInterfaceType(RuntimeData* runtime, bool reportAsError);

    static bool interfaceTypeUsedByNetwork(RuntimeData* runtime, NetworkItemElement* item, int interfaceType);
    static bool interfaceTypeUsedBySelectedNetwork(RuntimeData* runtime, int interfaceType);

    // What keeps the configuration from offering a network on any system, one sentence per fault
    // saying what to change: no network items, only hidden ones (reached only as a chained
    // network), an offered item without profiles, a profile without a conditions block, a
    // condition that holds on no system. Empty when the configuration could fit some system.
    static std::vector<std::string> configurationFaults(RuntimeData* runtime);

    // The network items that have at least one profile for this machine (any interface type), in
    // document order. A configuration whose only item is hidden yields nothing, even when hidden
    // items are asked for.
    static std::vector<NetworkItemElement*> getNetworkItemsForThisOs(RuntimeData* runtime, bool includeHidden,
                                                                     bool majorMinorOnly);
};

}  // namespace nrv
