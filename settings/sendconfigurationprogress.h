// Progress and log reports to the organisation's configuration server.
#pragma once

#include <string>

namespace nrv {

class RuntimeData;

// Posts one ClientApi document as the form field xmlData to the configuration's server_address:
// a session-state number, the initial session data or the log. Made on the caller's stack for
// one upload; every upload builds its start tag from the session values of that moment.
class SendConfigurationProgress {
public:
    explicit SendConfigurationProgress(RuntimeData* runtimeData);

    // True when the server answered 200.
    bool uploadSessionState(int state);
    bool uploadInitialData();
    // Reports 1500, 1501 and 1502 to the user interface while it works.
    bool uploadLogData(std::string comment);

    bool uploadData(std::string payload);
    std::string clientApiStartTag();
    std::string getLogDataAsAString();
    void sendNotification(int code);

private:
    // With forLog the enrolment values and the user name stand as markers, so that the line that
    // shows the document can never carry them, whatever escaping did to their text.
    std::string startTag(bool forLog);

    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
