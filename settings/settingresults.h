#pragma once

namespace nrv {

// Results of the setting handlers and dispatchers. One integer space shared with the worker's
// status codes: no other value of 0x1000..0x1020 is used.
constexpr int SETTING_RESULT_INVALID = 0x1000;
constexpr int SETTING_RESULT_NEEDS_FIX = 0x1002;
constexpr int SETTING_RESULT_OK = 0x1003;
constexpr int SETTING_RESULT_CAN_AUTO_FIX = 0x1004;
constexpr int SETTING_RESULT_CANNOT_AUTO_FIX = 0x1005;
constexpr int SETTING_RESULT_FIXED = 0x1006;
constexpr int SETTING_RESULT_NOT_FIXED = 0x1007;
constexpr int SETTING_RESULT_NEEDS_USER_INTERVENTION = 0x1008;
constexpr int SETTING_RESULT_SKIP = 0x100A;
constexpr int SETTING_RESULT_ACTIVITY_HANDLED = 0x100B;
constexpr int SETTING_RESULT_ACTIVITY_NOT_HANDLED = 0x100C;
constexpr int SETTING_RESULT_NOT_SUPPORTED = 0x1020;

// Setting errors: a fix may return one of these instead; every value from 0x1040 up ends the
// configuration step and reaches the user interface as a status.
constexpr int SETTING_ERROR_FIRST = 0x1040;
constexpr int SETTING_ERROR_GETTING_USER_CERT_SERVER_TIMEOUT = 0x1040;
constexpr int SETTING_ERROR_GETTING_USER_CERT_SSL_FAILURE = 0x1041;
constexpr int SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE = 0x1042;
constexpr int SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA = 0x1043;
constexpr int SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_CODE = 0x1044;
constexpr int SETTING_ERROR_CERT_PUB_PRIV_MISMATCH = 0x1045;
constexpr int SETTING_ERROR_GETTING_USER_CERT_NO_TOKENS = 0x1046;
constexpr int SETTING_ERROR_GETTING_USER_CERT_ES_ERROR = 0x1050;
constexpr int SETTING_ERROR_IN_STATUS_UPDATE = 0x1060;
constexpr int SETTING_ERROR_CERTIFICATE_INSTALL_FAILED = 0x1061;

// Answers of the user to an intervention (nrv::UserInterventionActivity).
constexpr int USER_ACTIVITY_INSTALL_SOFTWARE = 1;
constexpr int USER_ACTIVITY_CHECK_AGAIN = 2;
constexpr int USER_ACTIVITY_LAUNCH_HELP_LINK = 3;
constexpr int USER_ACTIVITY_SELECT_SLAVE_NIC = 4;
constexpr int USER_ACTIVITY_OKAY = 5;
constexpr int USER_ACTIVITY_SKIP = 6;

// Setting ids the framework itself knows about.
constexpr unsigned long SETTING_ID_GENERATE_CLIENT_CERTIFICATE = 61306;

}  // namespace nrv
