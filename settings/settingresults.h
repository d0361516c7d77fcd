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

// Setting errors (0x1040 upward) share the status space and live with the status codes in
// worker/statuseventvalues.h.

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
