import QtQuick 2.6
import QtTest 1.0
import Vantrel.LibNrvWorkerSingleton 1.0
import Vantrel.StatusEventValues 1.0
import Vantrel.SettingIds 1.0
import Vantrel.StyleSingleton 1.0
import "qrc:///supporting/Utils.js" as Utils
import "qrc:///supporting/VarMap.js" as VarMap
import "qrc:///supporting/SettingIds.js" as SettingIdsJs
import "qrc:///supporting/Logger.js" as Logger
import "qrc:///supporting/AndroidExtensions.js" as AndroidExtensions

Item {
    id: root

    TestCase {
        name: "Supporting"

        function init() {
            LibNrvWorkerApi.reset();
        }

        function test_statusNames_data() {
            return [
                { tag: "success", name: "status_success", value: 0 },
                { tag: "wireless alias reads 0, not the SSID step", name: "status_other_support_file_gathering_os_wireless_data", value: 0 },
                { tag: "ssid step", name: "status_other_support_file_gathering_os_ssid_data", value: 1508 },
                { tag: "internal state", name: "error_invalid_internal_state", value: 2 },
                { tag: "work profile", name: "error_could_not_enable_work_profile", value: 29 },
                { tag: "network service", name: "error_network_service_unreachable", value: 30 },
                { tag: "stopped", name: "error_stopped", value: 31 },
                { tag: "ui startup", name: "error_ui_os_specific_startup_failed", value: 95 },
                { tag: "parsed", name: "status_parsing_configuration_success", value: 103 },
                { tag: "tampered", name: "status_configuration_tampered_with", value: 105 },
                { tag: "mac randomization", name: "status_configuration_warn_ubuntu1704_mac_address_randomization", value: 530 },
                { tag: "terminate", name: "status_success_with_migrate_terminate", value: 1202 },
                { tag: "es error", name: "setting_error_getting_user_cert_es_error", value: 4176 },
                { tag: "in status update", name: "setting_error_in_status_update", value: 4192 },
                { tag: "install failed", name: "setting_error_certificate_install_failed", value: 4193 },
                { tag: "last support step", name: "status_other_support_file_writing_log_data", value: 1514 }
            ];
        }
        function test_statusNames(data) {
            compare(StatusEventValues[data.name], data.value);
        }

        function test_settingIds_data() {
            return [
                { name: "check_system_clock", value: 80020 },
                { name: "generate_client_certificate", value: 61306 },
                { name: "linux_networkmanager_enabled", value: 40038 },
                { name: "lm_ssid_security_type", value: 40019 },
                { name: "lm_ssid_psk_setting", value: 40019 },
                { name: "process_state", value: 80004 },
                { name: "abl_application_installed", value: 80025 },
                { name: "lm_http_proxy_setting", value: 80028 },
                { name: "windows_internet_connection_sharing", value: 40034 },
                { name: "aw_intermediate_ca_machine", value: 61308 }
            ];
        }
        function test_settingIds(data) {
            compare(SettingIds[data.name], data.value);
        }

        function test_isEmpty_data() {
            return [
                { tag: "undefined", value: undefined, want: true },
                { tag: "null", value: null, want: true },
                { tag: "empty", value: "", want: true },
                { tag: "newline", value: "\n", want: true },
                { tag: "blank", value: " ", want: false },
                { tag: "zero", value: 0, want: false },
                { tag: "false", value: false, want: false },
                { tag: "object", value: {}, want: false }
            ];
        }
        function test_isEmpty(data) {
            compare(Utils.isEmpty(data.value), data.want);
        }

        function test_startsEndsWith_data() {
            return [
                { tag: "cpl ends", fn: "endsWith", text: "control.cpl", match: ".cpl", want: true },
                { tag: "exe does not end", fn: "endsWith", text: "mycommand.exe", match: ".cpl", want: false },
                { tag: "shorter than the match", fn: "endsWith", text: "cpl", match: ".cpl", want: false },
                { tag: "empty match ends", fn: "endsWith", text: "abc", match: "", want: true },
                { tag: "http starts", fn: "startsWith", text: "https://x", match: "http", want: true },
                { tag: "case matters", fn: "startsWith", text: "Show:x", match: "show:", want: false },
                { tag: "shorter", fn: "startsWith", text: "sh", match: "show:", want: false }
            ];
        }
        function test_startsEndsWith(data) {
            compare(Utils[data.fn](data.text, data.match), data.want);
        }

        function test_shadeColor_data() {
            return [
                { tag: "black lightened", color: "#000000", percent: .30, want: "#4d4d4d" },
                { tag: "white darkened", color: "#FFFFFF", percent: -.30, want: "#b3b3b3" },
                { tag: "default background lightened", color: "#607D8B", percent: .30, want: "#90a4ae" },
                { tag: "default background darkened", color: "#607D8B", percent: -.30, want: "#435861" },
                { tag: "no change", color: "#123456", percent: 0, want: "#123456" }
            ];
        }
        function test_shadeColor(data) {
            compare(StyleSingleton.shadeColor(data.color, data.percent), data.want);
        }

        function test_loggerPrefixesEveryLevel() {
            Logger.logInfo("a");
            Logger.logWarning("b");
            Logger.logError("c");
            Logger.logDebug("d");
            Logger.logDebugObfuscated("e");
            compare(LibNrvWorkerApi.logLines, ["I [UI] a", "W [UI] b", "E [UI] c", "D [UI] d", "O [UI] e"]);
        }

        function test_successTextMap_data() {
            return [
                { tag: "no address drops the text variable", vars: {}, line: "Done.${IP_ADDRESS_TEXT}", want: "Done." },
                { tag: "no address names it unknown", vars: {}, line: "IP ${IP_ADDRESS}", want: "IP Unknown" },
                { tag: "address fills the sentence", vars: { IP_ADDRESS: "10.0.0.5" }, line: "Done.${IP_ADDRESS_TEXT}",
                  want: "Done.Your device has been assigned an IP address of 10.0.0.5.<br/><br/>" },
                { tag: "open ssid marker removed", vars: { IP_ADDRESS: "1.2.3.4" }, line: "${REMOVE_OPEN_SSID}Hi ${SSID}",
                  want: "Hi ${SSID}" },
                { tag: "other variables mapped last", vars: { SSID: "Campus" }, line: "On ${SSID}", want: "On Campus" }
            ];
        }
        function test_successTextMap(data) {
            var vars = {};
            for (var k in data.vars)
                vars[k] = data.vars[k];
            if (vars.IP_ADDRESS === undefined)
                vars.IP_ADDRESS = "";
            LibNrvWorkerApi.variables = vars;
            compare(VarMap.successTextMap(data.line), data.want);
        }

        function test_idDescription_data() {
            return [
                { tag: "client certificate", id: 61306, want: "Client certificate will be generated for your device." },
                { tag: "ssid", id: 40012, value: "Campus", want: "The wireless client on your device will be configured to connect to Campus." },
                { tag: "wag ssid", id: 40001, value: "Guest", want: "The wireless client on your device will be configured to connect to Guest." },
                { tag: "intermediate", id: 61308, value: "Int CA", want: "Intermediate CA Int CA will be installed onto your device." },
                { tag: "root", id: 61302, value: "Root CA", want: "Root CA Root CA will be installed onto your device." },
                { tag: "proxy enabled", id: 80028, enable: true, want: "If enabled proxy server will be configured." },
                { tag: "proxy disabled", id: 80028, enable: false, want: "If disabled proxy server will be removed." },
                { tag: "android proxy", id: 40074, want: "Proxy server will be configured" },
                { tag: "rooted rom", id: 80037, want: "We will make sure this device is not running a rooted or custom rom." },
                { tag: "not listed", id: 80020, want: undefined }
            ];
        }
        function test_idDescription(data) {
            var item = { settingId: data.id, additionalValue: data.value || "", enable: data.enable !== false };
            compare(SettingIdsJs.getIdDescription(item), data.want);
        }

        function test_queuedActionRunsFromTheEventLoop() {
            var ran = false;
            verify(Utils.queueAction(root, function() { ran = true; }));
            verify(!ran);
            tryVerify(function() { return ran; });
        }

        function test_resourceTextIsRead() {
            var text = Utils.blockingReadTextDataFromURL("qrc:///textfiles/eula.txt");
            verify(text !== null && text.indexOf("END-USER LICENSE AGREEMENT") === 0);
        }

        function test_notAndroid() {
            verify(!AndroidExtensions.isAndroid());
            verify(!AndroidExtensions.haveAndroidExtensions());
            compare(AndroidExtensions.getAndroidExtensions(), null);
        }

        function test_brandingAppliesColoursAndBlackIcons() {
            LibNrvWorkerApi.branding = { backgroundColor: "#3366cc", foregroundColor: "#000000", imagePath: "file:///tmp/logo.png" };
            StyleSingleton.brandUi();
            tryCompare(StyleSingleton, "chosenBrandingPath", "file:///tmp/logo.png");
            compare(String(StyleSingleton.chosenBackgroundColor), "#3366cc");
            compare(String(StyleSingleton.buttonHoverColor), StyleSingleton.shadeColor("#3366cc", .30));
            compare(String(StyleSingleton.buttonPressColor), StyleSingleton.shadeColor("#3366cc", -.30));
            compare(StyleSingleton.userPath, "qrc:/images/blackUser.png");
            compare(StyleSingleton.chosenSpinnerPath, "qrc:/images/blackSpinner.gif");
            tryCompare(StyleSingleton, "backgroundColor", StyleSingleton.chosenBackgroundColor, 3000);
        }
    }
}
