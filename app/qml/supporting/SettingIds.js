.import Vantrel.SettingIds 1.0 as Ids
.import "Logger.js" as Logger

// The sentence the device-changes page shows for one change, or undefined for a setting
// whose change the user is not told about.
function getIdDescription(id) {
    var s = Ids.SettingIds;
    Logger.logDebug("SettingIdsSingleton got a new Setting ID: " + id);
    switch (id.settingId) {
    case s.generate_client_certificate:
        return "Client certificate will be generated for your device.";
    case s.lm_ssid_setting:
    case s.wag_ssid_setting:
        return qsTr("The wireless client on your device will be configured to connect to %1.").arg(id.additionalValue);
    case s.mac_eap_user_keystore_intermediate_certificate:
    case s.mac_eap_system_keystore_intermediate_certificate:
    case s.windows_intermediate_ca_user:
    case s.aw_intermediate_ca_machine:
        return qsTr("Intermediate CA %1 will be installed onto your device.").arg(id.additionalValue);
    case s.android_install_ca_cert_to_web_store:
    case s.amw_root_ca_certificate_machine:
    case s.wlg_root_ca_certificate_user:
        return qsTr("Root CA %1 will be installed onto your device.").arg(id.additionalValue);
    case s.android_http_proxy_server:
        return qsTr("Proxy server will be configured");
    case s.windows_ie_use_proxy_server:
    case s.lm_http_proxy_setting:
        return id.enable ? qsTr("If enabled proxy server will be configured.") : qsTr("If disabled proxy server will be removed.");
    case s.android_block_rooted_or_custom_roms:
        return qsTr("We will make sure this device is not running a rooted or custom rom.");
    }
    Logger.logDebug("Setting ID: " + id + " was not in the list of changes.");
    return undefined;
}
