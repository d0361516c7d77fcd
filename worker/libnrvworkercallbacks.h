// The worker's report interface towards the user interface.
#pragma once

#include <string>

#include "os/ssiddata.h"

namespace nrv {

// Implemented by the user-interface layer and registered in the session state
// (RuntimeData::setCallbacks). Every operation is called on the thread that
// reports, so an implementation hands the value on (for example as a queued
// signal) and returns. logLineAdded is called while the logger holds its own
// mutex: an implementation must not log from it.
//
// The worker never deletes the object it was given, so the interface has no
// virtual destructor of its own.
class LibNrvWorkerCallbacks {
public:
    virtual void statusUpdate(int statusId) = 0;
    virtual void statusUpdate(int statusId, std::string text) = 0;
    virtual void settingUpdate(unsigned long settingId, int status) = 0;
    virtual void configuredSsidStateChanged(nrv::SsidData ssid, int state) = 0;
    virtual void logLineAdded(std::string line) = 0;
    virtual void supportFileGenerated(std::string path) = 0;
    virtual void supportFileGenerationFailed() = 0;

protected:
    // Not deletable through this interface: ownership stays with the user interface.
    ~LibNrvWorkerCallbacks() = default;
};

}  // namespace nrv
