// The wizard's connect (activation until NetworkManager reports the device activated and it has
// an address) against `nmcli connection up` of the same profile, on the 802.1X test bed:
//
//     testbed/run-with-nm --8021x -- build/bench/nmconnect [rounds]
//
// Commits one wired PEAP profile through the Linux configuration object, then brings it up
// `rounds` times (5 by default) each way, alternating, taking the device down in between, and
// prints both medians and their ratio. Exits 1 when a connect fails.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/nmbench.h"
#include "linux/osinterfaces.h"
#include "os/ssiddata.h"

using namespace nrvbench;

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    if (!inside8021xBed(argv[0])) return 2;
    BedSession session("nmconnect");
    if (!session.commitPeap("Bench wired PEAP", bedValue("NMTB_EAP_PASSWORD"))) return 1;
    auto* interfaces = dynamic_cast<nrv::OsInterfaces*>(session.runtime.getOsInterfacesObject());
    std::vector<double> wizard;
    std::vector<double> nmcli;
    for (int round = 0; round < rounds; ++round) {
        if (!session.takeDown()) return 1;
        nrv::SsidData wired;
        const Clock::time_point start = Clock::now();
        const bool connected = interfaces->connectToNetwork(wired, 1, 30);
        const std::string address = connected ? interfaces->getIpAddress() : "";
        wizard.push_back(secondsSince(start));
        if (!connected || address.empty() || address.compare(0, 5, "0.0.0") == 0) {
            fprintf(stderr, "The wizard's connect failed in round %d; see %s\n", round + 1, session.logPath.c_str());
            return 1;
        }
        if (!session.takeDown()) return 1;
        nmcli.push_back(0);
        if (session.nmcliUp(nmcli.back()) != 0) {
            fprintf(stderr, "nmcli connection up failed in round %d\n", round + 1);
            return 1;
        }
        printf("round %d: wizard %.3f s (%s), nmcli %.3f s\n", round + 1, wizard.back(), address.c_str(), nmcli.back());
    }
    printMedians(wizard, "connect", nmcli, "connection up");
    session.takeDown();
    return 0;
}
