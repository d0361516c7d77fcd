// The questions that choose the road through the phases.
#pragma once

namespace nrv {

class RuntimeData;

// Asked over the selected network item and profile; made on the stack where a question is asked.
class FlowChecks {
public:
    explicit FlowChecks(RuntimeData* runtimeData);

    // The selected item's registration (pre-configuration) URL is not blank.
    bool havePreConfigUrl();
    // The selected profile asks for credentials; true (ask) when nothing is selected.
    bool promptForCredentials();
    // The profile's EAP method is "3" or names TLS in any case (so TTLS counts too).
    bool isUsingTls();
    // The profile names an EAP method at all.
    bool isUsingEap();

private:
    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
