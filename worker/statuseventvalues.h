// The one code space shared by the worker library and the user interface:
// step results of execute(), events sent through LibNrvWorkerCallbacks and
// the setting errors that the configuration phase passes on.
//
// A code keeps its value for ever: the user interface has its own copy of the
// table, and a code that nothing sends any more is still never reused.
#pragma once

namespace nrv {

// Errors (1..99) returned by the library.
constexpr int ERROR_INVALID_PHASE_CHANGE = 1;
constexpr int ERROR_INVALID_INTERNAL_STATE = 2;
constexpr int ERROR_NO_INTERFACES_IN_CONFIGURATION = 3;
constexpr int ERROR_NO_PROFILES_FOR_INTERFACE = 4;
constexpr int ERROR_NO_USABLE_INTERFACES_ON_DEVICE = 5;
constexpr int ERROR_PRE_CONFIG_URL_FAILED = 6;
constexpr int ERROR_URL_VALIDATION_FAILED = 7;
constexpr int ERROR_POST_CONNECT_SCRIPT_FAILED = 8;
constexpr int ERROR_NEXT_NETWORK_TRANSITION_FAILED = 9;
constexpr int ERROR_CONFLICTING_SSIDS_NOT_HANDLED = 10;
constexpr int ERROR_OS_SPECIFIC_PRE_CONFIG_STEPS_FAILED = 11;
constexpr int ERROR_TARGET_INTERFACE_NOT_UP = 12;
constexpr int ERROR_CONNECTION_ATTEMPTS_FAILED = 13;
constexpr int ERROR_FAILED_TO_LAUNCH_WEB_BROWSER = 14;
constexpr int ERROR_PRE_CONNECT_SCRIPT_FAILED = 15;
constexpr int ERROR_PARSING_CONFIGURATION_FAILED = 16;
// A setting reported an option of the configuration that cannot be right.
constexpr int ERROR_INVALID_CONFIGURATION = 17;
constexpr int ERROR_COMMIT_FAILED = 18;
constexpr int ERROR_OS_NOT_SUPPORTED_BY_APP = 19;
constexpr int ERROR_OS_NOT_SUPPORTED_BY_CONFIG = 20;
// 21 to 29 are the user interface's own names for other platforms' errors.
// The system's network service could not be asked for the device's interfaces at all.
constexpr int ERROR_NETWORK_SERVICE_UNREACHABLE = 30;
// The program is stopping (its window closed): the step was abandoned where it stood.
constexpr int ERROR_STOPPED = 31;

// Start-up (100).
constexpr int STATUS_STARTUP_PHASE = 100;
constexpr int STATUS_PARSING_CONFIGURATION = 101;
constexpr int STATUS_PARSING_CONFIGURATION_SUCCESS = 103;
constexpr int STATUS_CONFIGURATION_FILE_INVALID = 104;
constexpr int STATUS_CONFIGURATION_TAMPERED_WITH = 105;
constexpr int STATUS_CONFIGURATION_FILE_NOT_FOUND_OR_ACCESSIBLE = 108;

// User information (200).
constexpr int STATUS_USERINFORMATION_PHASE = 200;
constexpr int STATUS_USERINFORMATION_MESSAGE_AVAILABLE = 201;
constexpr int STATUS_USERINFORMATION_CHANGES_AVAILABLE = 202;

// Credentials (300).
constexpr int STATUS_CREDENTIAL_PHASE = 300;
constexpr int STATUS_CREDENTIAL_NEED_CREDENTIAL_DATA = 301;

// Pre-configuration URL (400).
constexpr int STATUS_PRECONFIGURL_PHASE = 400;

// Configuration (500).
constexpr int STATUS_CONFIGURATION_PHASE = 500;
constexpr int STATUS_CONFIGURATION_NEED_MANUAL_FIX = 501;
constexpr int STATUS_CONFIGURATION_CHECKING_AND_ATTEMPTING_FIX = 502;
constexpr int STATUS_CONFIGURATION_CHECK_OR_FIX_FAILED = 503;
constexpr int STATUS_CONFIGURATION_CHECK_OR_FIX_SUCCESS = 504;
constexpr int STATUS_CONFIGURATION_MANUAL_FIXING_DONE = 505;
constexpr int STATUS_CONFIGURATION_REQUIRES_USER_INTERVENTION = 506;
constexpr int STATUS_CONFIGURATION_SSID_DISABLED_OR_MANUAL = 510;
constexpr int STATUS_CONFIGURATION_SSID_DELETED = 511;

// Connect (600).
constexpr int STATUS_CONNECTION_PHASE = 600;
constexpr int STATUS_CONNECTION_DISASSOCIATED = 601;
constexpr int STATUS_CONNECTION_ASSOCIATING = 602;
constexpr int STATUS_CONNECTION_ASSOCIATED = 603;
constexpr int STATUS_CONNECTION_AUTHENTICATING = 604;
constexpr int STATUS_CONNECTION_AUTHENTICATED = 605;
constexpr int STATUS_CONNECTION_KEYING = 606;
constexpr int STATUS_CONNECTION_REQUESTING_IP = 607;
constexpr int STATUS_CONNECTION_RECEIVED_IP = 608;
constexpr int STATUS_CONNECTION_USING_OKC = 610;
constexpr int STATUS_CONNECTION_LINK_UP = 611;
constexpr int STATUS_CONNECTION_LINK_DOWN = 612;
constexpr int STATUS_CONNECTION_HAVE_NEXT_NET_SKIPPING = 613;
constexpr int STATUS_CONNECTION_RESTART_CONNECT_ATTEMPT = 620;
constexpr int STATUS_CONNECTION_SSID_NOT_FOUND_WILL_CONTINUE_ANYWAY = 630;
constexpr int STATUS_CONNECTION_AUTH_SERVER_MAY_BE_DOWN = 640;

// Post-connect (700).
constexpr int STATUS_POST_CONNECTION_PHASE = 700;
constexpr int STATUS_POST_CONNECTION_EXECUTING_SCRIPT_AS_USER = 701;
constexpr int STATUS_POST_CONNECTION_DONE_EXECUTING_SCRIPT = 702;
constexpr int STATUS_POST_CONNECTION_VALIDATING_URL = 703;
constexpr int STATUS_POST_CONNECTION_VALIDATED_URL = 704;
constexpr int STATUS_POST_CONNECTION_LAUNCHING_BROWSER = 705;
constexpr int STATUS_POST_CONNECTION_LAUNCHED_BROWSER = 706;
constexpr int STATUS_POST_CONNECTION_EXECUTING_SCRIPT_AS_ADMIN = 707;

// Already configured (800).
constexpr int STATUS_ALREADYCONFIGURED_PHASE = 800;

// Network selection (900).
constexpr int STATUS_SELECTNETWORK_PHASE = 900;
constexpr int STATUS_SELECTNETWORK_NEED_NETWORK = 901;
constexpr int STATUS_SELECTNETWORK_AUTO_SELECTED_NETWORK = 902;

// Interface selection (1000).
constexpr int STATUS_SELECTINTERFACE_PHASE = 1000;
constexpr int STATUS_SELECTINTERFACE_NEED_INTERFACE = 1001;
constexpr int STATUS_SELECTINTERFACE_AUTO_SELECTED_INTERFACE = 1002;

// Success (1200) and the next network of a chain (1300).
constexpr int STATUS_SUCCESS_WITH_MIGRATE = 1200;
constexpr int STATUS_SUCCESS_WITHOUT_MIGRATE = 1201;
constexpr int STATUS_SUCCESS_WITH_MIGRATE_TERMINATE = 1202;
constexpr int STATUS_SUCCESS_DISPLAY_MESSAGE = 1203;
constexpr int STATUS_STARTING_NEXT_NETWORK = 1300;

// Pre-connect (1400).
constexpr int STATUS_PRE_CONNECTION_PHASE = 1400;
constexpr int STATUS_PRE_CONNECTION_EXECUTING_SCRIPT_AS_USER = 1401;
constexpr int STATUS_PRE_CONNECTION_EXECUTING_SCRIPT_AS_ADMIN = 1402;
constexpr int STATUS_PRE_CONNECTION_DONE_EXECUTING_SCRIPT = 1403;

// Log upload and support file (1500).
constexpr int STATUS_OTHER_GATHERING_LOG_DATA_FOR_REMOTE_UPLOAD = 1500;
constexpr int STATUS_OTHER_DONE_GATHERING_LOGS_STARTING_UPLOAD = 1501;
constexpr int STATUS_OTHER_DONE_UPLOADING_LOGS = 1502;
constexpr int STATUS_OTHER_SUPPORT_FILE_GENERATION_STARTED = 1503;
constexpr int STATUS_OTHER_SUPPORT_FILE_GATHERING_OS_INTERFACE_DATA = 1504;
constexpr int STATUS_OTHER_SUPPORT_FILE_GATHERING_OS_NETWORK_DATA = 1505;
constexpr int STATUS_OTHER_SUPPORT_FILE_GATHERING_OS_LOG_DATA = 1506;
constexpr int STATUS_OTHER_SUPPORT_FILE_GATHERING_OS_PROCESS_DATA = 1507;
constexpr int STATUS_OTHER_SUPPORT_FILE_GATHERING_OS_WIRELESS_DATA = 1508;
constexpr int STATUS_OTHER_SUPPORT_FILE_GATHERING_OS_WEB_BROWSER_DATA = 1509;
constexpr int STATUS_OTHER_SUPPORT_FILE_GATHERING_OS_OTHER_DATA = 1510;
constexpr int STATUS_OTHER_SUPPORT_FILE_WRITING_LEAD_IN = 1511;
constexpr int STATUS_OTHER_SUPPORT_FILE_WRITING_OS_DATA = 1512;
constexpr int STATUS_OTHER_SUPPORT_FILE_WRITING_CONFIG_DATA = 1513;
constexpr int STATUS_OTHER_SUPPORT_FILE_WRITING_LOG_DATA = 1514;

// Setting errors (0x1040 upward): a handler's failure that ends the
// configuration step and reaches the user interface as its result.
constexpr int SETTING_ERROR_GETTING_USER_CERT_SERVER_TIMEOUT = 4160;
constexpr int SETTING_ERROR_GETTING_USER_CERT_SSL_FAILURE = 4161;
constexpr int SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE = 4162;
constexpr int SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA = 4163;
constexpr int SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_CODE = 4164;
constexpr int SETTING_ERROR_CERT_PUB_PRIV_MISMATCH = 4165;
constexpr int SETTING_ERROR_GETTING_USER_CERT_NO_TOKENS = 4166;
constexpr int SETTING_ERROR_GETTING_USER_CERT_ES_ERROR = 4176;
// The handler has already sent its error with a text; the user interface does not show it twice.
constexpr int SETTING_ERROR_IN_STATUS_UPDATE = 4192;
constexpr int SETTING_ERROR_CERTIFICATE_INSTALL_FAILED = 4193;

// The user interface routes a step result by this rule: 1..99 and 4160 upward
// go to the error screen, 0 and 100..4159 to the screen choice.
constexpr bool statusCodeIsError(int code)
{
    return (code >= 1 && code <= 99) || code >= 4160;
}

}  // namespace nrv
