// Setting 61306: enrols a client certificate from the organisation's enrolment server.
#pragma once

#include <string>

#include "linux/oscertificatehandler.h"
#include "linux/oshttphandler.h"
#include "settings/settinghandlerbase.h"

namespace nrv {

class RuntimeData;
class SettingElement;

// The check asks whether the session holds a signed user certificate; the fix makes a key pair
// and a request, posts the request to the enrolment URL, checks that the certificate in the reply
// belongs to the new key and installs both as files. The reply's values reach the session only
// after that check and the installation have succeeded: a failed enrolment leaves the session and
// the certificate directory as they were.
//
// The setting's texts: unenforced value = enrolment URL + "?" + post-data template; additional
// value = key size in bits (blank: 2048); required value = store, "1" user, "2" machine.
class GetSignedCertificate : public SettingHandlerBase {
public:
    GetSignedCertificate(RuntimeData* runtime, SettingElement* setting);
    ~GetSignedCertificate() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;

    // 1 on success, else the failure's setting error (or 2 for a missing configuration).
    int requestCertificate(std::string keySizeText);
    // The request body from the template; "" on failure.
    std::string processPostData(std::string postTemplate, std::string encodedCsr);
    bool haveRequiredTokens();
    // The reply body, also for a status other than 200; "" when none came.
    std::string internalRequestCertificate(std::string url, std::string postData);
    int mapCommonErrors(int commonError);
    // 0 when the reply may be read, else a setting error.
    int validateResultCodes(std::string reply);
    // 1 when the reply carries a certificate for the new key, else a setting error.
    int validateResultString(std::string reply);
    // Reads the reply's elements into the handler (not yet the session).
    bool parseServerResponse(std::string& reply);
    std::string dataBetweenTags(std::string tag, std::string text);
    void sendErrorSignal(int code, std::string text);
    // Installs the received certificate with the session's key and records everything in the session.
    bool installCertificate();

private:
    struct ReceivedCertificate {
        std::string certificate;
        std::string identity;
        std::string thumbprint;
        std::string chain;
    };

    // Puts the session back as it was before the request: no key, no key password.
    void forgetRequest();

    OsHttpHandler httpHandler;
    OsCertificateHandler certificateHandler;
    ReceivedCertificate received;
};

}  // namespace nrv
