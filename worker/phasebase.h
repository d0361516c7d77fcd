// Common base of the wizard's phases: id, name, session pointer, state number
// and the reports that announce the phase and its events.
#pragma once

#include <string>

namespace nrv {

class RuntimeData;

// Phase ids; each doubles as the status that announces the phase.
constexpr unsigned long PHASE_STARTUP = 100;
constexpr unsigned long PHASE_USER_INFORMATION = 200;
constexpr unsigned long PHASE_CREDENTIAL = 300;
constexpr unsigned long PHASE_PRECONFIG_URL = 400;
constexpr unsigned long PHASE_CONFIGURATION = 500;
constexpr unsigned long PHASE_CONNECT = 600;
constexpr unsigned long PHASE_POST_CONNECT = 700;
constexpr unsigned long PHASE_ALREADY_CONFIGURED = 800;
constexpr unsigned long PHASE_SELECT_NETWORK = 900;
constexpr unsigned long PHASE_SELECT_INTERFACE = 1000;
constexpr unsigned long PHASE_PRE_CONNECT = 1400;

// A phase splits its work into up to seven states (0..6). run() calls the
// handler of the current state; each handler sets the next state before it
// returns, and may call the next handler itself to go on at once.
class PhaseBase {
public:
    // Logs the entry line and reports the phase id as a status at once.
    PhaseBase(RuntimeData* runtimeData, std::string name, unsigned long phaseId);
    virtual ~PhaseBase();

    PhaseBase(const PhaseBase&) = delete;
    PhaseBase& operator=(const PhaseBase&) = delete;

    virtual int run();
    virtual void resetPhase();

    virtual int handleState0() = 0;
    virtual int handleState1();
    virtual int handleState2();
    virtual int handleState3();
    virtual int handleState4();
    virtual int handleState5();
    virtual int handleState6();

    unsigned long getPhaseId();
    unsigned int getState() const { return state; }

    void sendNotification(int id);
    void sendNotification(int id, std::string text);

protected:
    unsigned long phaseId;
    std::string phaseName;
    RuntimeData* runtimeData;
    unsigned int state;

private:
    // Hands the status (and its text, when there is one) to the registered callbacks.
    void notify(int id, const std::string* text);
};

}  // namespace nrv
