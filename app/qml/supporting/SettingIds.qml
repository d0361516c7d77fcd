pragma Singleton
import QtQuick 2.0

// Setting ids of a profile, by name.
Item {
    // Also read by the list of changes made to the device.
    readonly property int check_system_clock: 80020
    readonly property int check_system_clock_by_url: 80024
    readonly property int generate_client_certificate: 61306
    readonly property int mw_pharos_package_installed: 20005
    readonly property int linux_networkmanager_enabled: 40038

    // Settings that carry an additional value.
    readonly property int lm_ssid_setting: 40012
    readonly property int lm_inner_auth_type: 40014
    readonly property int lm_ssid_security_type: 40019
    readonly property int lm_ssid_psk_setting: 40019
    readonly property int process_state: 80004
    readonly property int ag_eap_type: 65001
    readonly property int ag_ttls_auth_method: 65002
    readonly property int ag_peap_auth_method: 65003
    readonly property int windows_outer_eap_method: 60005
    readonly property int windows_peap_inner_method: 61003
    readonly property int linux_dot1x_peap_inner_auth: 40042
    readonly property int windows_ttls_outer_identity: 62003
    readonly property int windows_ttls_auth_method: 62009
    readonly property int windows_rogue_3rd_party_apps: 20004
    readonly property int windows_hotfix_state: 80008
    readonly property int windows_dotnet_installed_version: 80023
    readonly property int windows_vista_service_pack: 80026
    readonly property int windows_7_service_pack: 80027
    readonly property int mac_preferred_ssid_index: 40026
    readonly property int mac_eap_user_keystore_intermediate_certificate: 61303
    readonly property int mac_eap_system_keystore_intermediate_certificate: 61304
    readonly property int windows_intermediate_ca_user: 61309
    readonly property int mac_location_name: 40049
    readonly property int mac_lion_system_updates: 40050
    readonly property int mac_mountain_lion_system_updates: 40076
    readonly property int mac_mavericks_system_updates: 40080
    readonly property int mac_yosemite_system_updates: 40082
    readonly property int mac_el_capitan_system_updates: 40085
    readonly property int android_time_to_lock: 40064
    readonly property int android_time_to_pwd_expire: 40065
    readonly property int android_min_password_length: 40067
    readonly property int android_min_letters_in_password: 40068
    readonly property int android_min_lowercase_in_password: 40069
    readonly property int android_min_non_letters_in_password: 40070
    readonly property int android_min_numerics_in_password: 40071
    readonly property int android_min_symbols_in_password: 40072
    readonly property int android_min_uppercase_letters_in_pwd: 40073
    readonly property int android_http_proxy_server: 40074
    readonly property int android_install_ca_cert_to_web_store: 61310
    readonly property int android_install_user_cert_to_web_store: 61311
    readonly property int abw_dot1x_outer_identity: 40015

    // Settings that are enabled or disabled.
    readonly property int windows_use_dhcp: 40005
    readonly property int windows_dns_from_dhcp: 40006
    readonly property int windows_enable_ipv6: 40047
    readonly property int ag_validate_server_cert: 65000
    readonly property int windows_fake_lldp_state: 40048
    readonly property int windows_validate_server_cert: 61001
    readonly property int linux_nm_wireless_enabled: 40039
    readonly property int linux_nm_wireless_hw_enabled: 40040
    readonly property int linux_nm_manage_interface: 40041
    readonly property int windows_auto_update_state: 80001
    readonly property int windows_firewall_state: 80002
    readonly property int windows_antivirus_state: 80003
    readonly property int windows_disable_unused_wired_nics: 40008
    readonly property int windows_disable_unused_wireless_nics: 40007
    readonly property int windows_use_single_signon: 60019
    readonly property int windows_ie_use_proxy_server: 40022
    readonly property int windows_tls_validate_server_cert: 61403
    readonly property int windows_internet_connection_sharing: 40034
    readonly property int windows_7_hosted_networking: 40044
    readonly property int windows_http_proxy_match_ie: 80029
    readonly property int windows_domain_name: 20006
    readonly property int windows_connect_to_suggested_hotspots: 40083
    readonly property int windows_wifi_sense_shared_passwords: 40084
    readonly property int mac_ipv6_configuration: 40033
    readonly property int mac_firewall: 80021
    readonly property int mac_check_for_updates: 40077
    readonly property int android_require_lockscreen_and_strength: 40061
    readonly property int android_force_pwd_change: 40062
    readonly property int android_block_rooted_or_custom_roms: 80037

    // Settings whose data is processed further.
    readonly property int lm_http_proxy_setting: 80028
    readonly property int wag_ssid_setting: 40001
    readonly property int windows_supplicant_mode: 60003

    // Settings looked at more closely.
    readonly property int lm_dot1x_setting: 40013
    readonly property int amw_root_ca_certificate_machine: 61301
    readonly property int abl_application_installed: 80025
    readonly property int wlg_root_ca_certificate_user: 61302
    readonly property int aw_intermediate_ca_machine: 61308
}
