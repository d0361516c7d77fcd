// What happens once the machine is configured for the selected network item.
#pragma once

namespace nrv {

class NetworkItemElement;
class RuntimeData;

// Reads the selected item's migration_behavior (connect now or configure only) and
// completion_behavior (stay open, terminate, or chain on to the next item of the list) and
// performs the move to the next item. Made on the stack for one phase state. Missing state is
// answered conservatively: configure only, no migration, terminate, no next network.
class ConfigurationDoneChecks {
public:
    explicit ConfigurationDoneChecks(RuntimeData* runtimeData);

    bool verifyInMemoryConfiguration();
    bool getMigrationType();
    bool configureOnly();
    bool migrateIfPossible();
    bool canMigrate();
    bool shouldTerminate();
    bool getCompletionType();
    bool haveNextNetwork();
    // The item after the selected one in the first list of network items; null when none.
    NetworkItemElement* getNextNetwork();
    bool setNextNetwork();
    bool setNextNetworkWithSameInterface();
    bool setNextNetworkWithNewInterface();
    // 200 or 1000 after a successful setNextNetwork(), -1 before; 0 when the state is invalid.
    int getNextNetworkStartPhase();
    int getCompletionValue();

private:
    RuntimeData* runtimeData;  // not owned
    int migrationType = -1;
    int completionType = -1;
    int nextNetworkStartPhase = -1;
};

}  // namespace nrv
