// What the screens read about the session while a step may be running.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "settings/configurationchangeitem.h"

namespace nrv {

// A copy of the session values that the user interface reads at any moment: the help-desk
// texts, the network's names and flags, where the configuration came from, the current phase
// and the list of changes to the device. The worker copies them while it holds its library
// access mutex, each time a phase ends a turn or changes and as soon as a configuration is
// stored; readers take only this object's short lock, so a screen never waits for a running step.
class ScreenData {
public:
    struct Values {
        unsigned int phase = 0;
        bool haveConfiguration = false;
        std::string networkName;
        std::string welcomeTitle;  // variables already replaced
        std::string description;
        std::string serverAddress;
        int guiFlags = -1;
        bool haveContact = false;
        std::string contactMessage;
        std::string contactName;
        std::string contactEmail;
        std::string contactPhone;
        std::string contactUrl;
        std::string contactIm;
        bool haveNetworkItem = false;
        int loginStyle = -1;
        // Where the configuration came from, as start-up located it.
        std::string configurationFilePath;
        std::string configurationFileUrl;
        // Built when a phase that offers the list is entered (the selected profile is fixed by then).
        std::vector<ConfigurationChangeItem> deviceChanges;
    };

    // Whether the list of device changes is offered in the phase: not before a network and an
    // interface are chosen.
    static bool deviceChangesAvailableIn(unsigned int phase);

    void publish(Values values);
    Values read() const;

private:
    mutable std::mutex mutex;
    Values current;
};

}  // namespace nrv
