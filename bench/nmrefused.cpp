// How long the wizard takes to tell the user a wrong password (the connect phase from its first
// activation to the connect error) against how long `nmcli connection up` of the same profile
// takes to fail, on the 802.1X test bed:
//
//     testbed/run-with-nm --8021x -- build/bench/nmrefused [rounds]
//
// Commits one wired PEAP profile with a wrong password through the Linux configuration object,
// then, `rounds` times (1 by default; each way takes NetworkManager's 802.1X time-out, 25 s),
// runs the worker's connect phase and nmcli on it, taking the device down in between, and prints
// both medians and their ratio. Exits 1 when either of them reports a connection.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/nmbench.h"
#include "worker/connectphase.h"
#include "worker/statuseventvalues.h"

using namespace nrvbench;

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    if (!inside8021xBed(argv[0])) return 2;
    BedSession session("nmrefused");
    if (!session.commitPeap("Bench wired PEAP", "not-" + bedValue("NMTB_EAP_PASSWORD"))) return 1;
    std::vector<double> wizard;
    std::vector<double> nmcli;
    for (int round = 0; round < rounds; ++round) {
        if (!session.takeDown()) return 1;
        nrv::ConnectPhase phase(&session.runtime);
        const Clock::time_point start = Clock::now();
        const int result = phase.run();
        wizard.push_back(secondsSince(start));
        if (result != nrv::ERROR_CONNECTION_ATTEMPTS_FAILED) {
            fprintf(stderr, "The wizard answered %d, not the connect error, in round %d; see %s\n", result, round + 1,
                    session.logPath.c_str());
            return 1;
        }
        if (!session.takeDown()) return 1;
        nmcli.push_back(0);
        if (session.nmcliUp(nmcli.back()) == 0) {
            fprintf(stderr, "nmcli connection up connected with the wrong password in round %d\n", round + 1);
            return 1;
        }
        printf("round %d: wizard %.3f s to the connect error, nmcli %.3f s to fail\n", round + 1, wizard.back(),
               nmcli.back());
    }
    printMedians(wizard, "to the connect error", nmcli, "connection up to fail");
    session.takeDown();
    return 0;
}
