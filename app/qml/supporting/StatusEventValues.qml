pragma Singleton
import QtQuick 2.0

// Codes the worker reports as statuses and errors, by name.
Item {
    // Errors a step can end with.
    readonly property int status_success: 0
    readonly property int error_invalid_phase_change: 1
    readonly property int error_invalid_internal_state: 2
    readonly property int error_no_interfaces_in_configuration: 3
    readonly property int error_no_profiles_for_interface: 4
    readonly property int error_no_usable_interfaces_on_device: 5
    readonly property int error_pre_config_url_failed: 6
    readonly property int error_url_validation_failed: 7
    readonly property int error_post_connect_script_failed: 8
    readonly property int error_next_network_transition_failed: 9
    readonly property int error_conflicting_ssids_not_handled: 10
    readonly property int error_os_specific_pre_config_steps_failed: 11
    readonly property int error_target_interface_not_up: 12
    readonly property int error_connection_attempts_failed: 13
    readonly property int error_failed_to_launch_web_browser: 14
    readonly property int error_pre_connect_script_failed: 15
    readonly property int error_parsing_configuration_failed: 16
    readonly property int error_invalid_configuration: 17
    readonly property int error_commit_failed: 18
    readonly property int error_os_not_supported_by_app: 19
    readonly property int error_os_not_supported_by_config: 20
    readonly property int error_too_many_certs_for_eap_type: 21
    readonly property int error_os_specific_startup_failed: 22
    readonly property int error_lock_screen_config_rejected: 23
    readonly property int error_cannot_fix_keystore: 24
    readonly property int error_failed_to_enable_lock_screen: 25
    readonly property int error_failed_win10ce_tls_workaround: 26
    readonly property int error_cant_configure_gpo_network: 27
    readonly property int error_config_not_created_by_us: 28
    readonly property int error_could_not_enable_work_profile: 29
    readonly property int error_network_service_unreachable: 30
    readonly property int error_stopped: 31

    // Errors passed up by the setting handlers.
    readonly property int setting_error_getting_user_cert_server_timeout: 4160
    readonly property int setting_error_getting_user_cert_ssl_failure: 4161
    readonly property int setting_error_getting_user_cert_general_failure: 4162
    readonly property int setting_error_getting_user_cert_bad_result_data: 4163
    readonly property int setting_error_getting_user_cert_bad_result_code: 4164
    readonly property int setting_error_cert_pub_priv_mismatch: 4165
    readonly property int setting_error_getting_user_cert_no_tokens: 4166
    readonly property int setting_error_getting_user_cert_es_error: 4176
    readonly property int setting_error_in_status_update: 4192
    readonly property int setting_error_certificate_install_failed: 4193

    // Phases and events.
    readonly property int status_startup_phase: 100
    readonly property int status_parsing_configuration_success: 103
    readonly property int status_configuration_file_invalid: 104
    readonly property int status_configuration_tampered_with: 105
    readonly property int status_startup_restart_configuration: 110
    readonly property int status_userinformation_phase: 200
    readonly property int status_userinformation_message_available: 201
    readonly property int status_userinformation_changes_available: 202
    readonly property int status_credential_phase: 300
    readonly property int status_credential_need_credential_data: 301
    readonly property int status_preconfigurl_phase: 400
    readonly property int status_configuration_phase: 500
    readonly property int status_configuration_need_manual_fix: 501
    readonly property int status_configuration_checking_and_attempting_fix: 502
    readonly property int status_configuration_check_or_fix_failed: 503
    readonly property int status_configuration_check_or_fix_success: 504
    readonly property int status_configuration_requires_user_intervention: 506
    readonly property int status_configuration_need_to_configure_lock_screen: 507
    readonly property int status_configuration_keystore_in_broken_state: 508
    readonly property int status_configuration_installing_pkcs12_no_password: 512
    readonly property int status_configuration_installing_pkcs12_no_password_with_name_quirk: 513
    readonly property int status_configuration_installing_pkcs12_with_user_password: 514
    readonly property int status_configuration_installing_pkcs12_with_user_password_with_name_quirk: 515
    readonly property int status_configuration_installing_pkcs12_with_default_password: 516
    readonly property int status_configuration_installing_pkcs12_with_default_password_with_name_quirk: 517
    readonly property int status_configuration_installing_certificate_with_name: 518
    readonly property int status_configuration_installing_alt_root_with_name: 519
    readonly property int status_configuration_warn_ubuntu1704_mac_address_randomization: 530
    readonly property int status_connection_phase: 600
    readonly property int status_post_connection_phase: 700
    readonly property int status_alreadyconfigured_phase: 800
    readonly property int status_selectnetwork_phase: 900
    readonly property int status_selectnetwork_need_network: 901
    readonly property int status_selectinterface_phase: 1000
    readonly property int status_selectinterface_need_interface: 1001
    readonly property int status_selectinterface_terminate_this_instance: 1003
    readonly property int status_success_with_migrate: 1200
    readonly property int status_success_without_migrate: 1201
    readonly property int status_success_with_migrate_terminate: 1202
    readonly property int status_starting_next_network: 1300
    readonly property int status_preconnection_phase: 1400

    // The interface's own code: its platform start-up hook failed.
    readonly property int error_ui_os_specific_startup_failed: 95

    // Support-file progress. The wireless-data name is an alias kept for screens that still test it;
    // the step itself reports the SSID-data code.
    readonly property int status_other_support_file_generation_started: 1503
    readonly property int status_other_support_file_gathering_os_interface_data: 1504
    readonly property int status_other_support_file_gathering_os_network_data: 1505
    readonly property int status_other_support_file_gathering_os_log_data: 1506
    readonly property int status_other_support_file_gathering_os_process_data: 1507
    readonly property int status_other_support_file_gathering_os_ssid_data: 1508
    readonly property int status_other_support_file_gathering_os_wireless_data: 0
    readonly property int status_other_support_file_gathering_os_web_browser_data: 1509
    readonly property int status_other_support_file_gathering_os_other_data: 1510
    readonly property int status_other_support_file_writing_lead_in: 1511
    readonly property int status_other_support_file_writing_os_data: 1512
    readonly property int status_other_support_file_writing_config_data: 1513
    readonly property int status_other_support_file_writing_log_data: 1514
}
