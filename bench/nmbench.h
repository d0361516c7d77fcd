// What the NetworkManager benchmarks on the 802.1X test bed share: the bed's values, the device's
// state, a wizard session on the bed's wired port with one PEAP profile committed, and timing.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "os/networkinterfacedata.h"
#include "tests/dbus/dbustestsupport.h"
#include "worker/runtimedata.h"

namespace nrvbench {

using Clock = std::chrono::steady_clock;

// A variable the test bed sets; "" when it is not set.
using nrvtest::bedValue;
// True inside the 802.1X test bed; otherwise says how to run the program.
bool inside8021xBed(const char* program);
std::string devicePathOf(const std::string& interface);
unsigned int deviceState(const std::string& device);
// Takes the device down and waits until NetworkManager reports it disconnected (30), so that
// every round starts from the same state.
bool disconnect(const std::string& interface, const std::string& device);
double median(std::vector<double> values);
double secondsSince(Clock::time_point start);
// "median of N: wizard <what> s, nmcli <what> s, ratio r".
void printMedians(const std::vector<double>& wizard, const char* wizardWhat, const std::vector<double>& nmcli,
                  const char* nmcliWhat);

// A wizard session on the bed's wired port, logging to a scratch file, with a PEAP profile of the
// given password committed through the Linux configuration object.
class BedSession {
public:
    explicit BedSession(const char* program);
    ~BedSession();
    bool commitPeap(const std::string& networkName, const std::string& password);
    // disconnect() of the bed's device, saying so when it fails.
    bool takeDown();
    // `nmcli connection up` of the committed profile, timed; its exit status.
    int nmcliUp(double& seconds);

    nrv::RuntimeData runtime;
    std::string interface;
    std::string device;
    std::string logPath;

private:
    char home[32] = "/tmp/nrvbenchhomeXXXXXX";
    nrv::NetworkInterfaceData record;
    nrv::NetworkItemElement item;
    nrv::ProfileElement profile;
};

}  // namespace nrvbench
