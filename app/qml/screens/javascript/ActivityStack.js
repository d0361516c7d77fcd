// The last phase status seen; the outcome screen is told which phase a failure came from.
var mCurrentPhase = 0;
// The screen whose push is queued but not yet made: statuses that arrive in one burst must
// see it as the top, or each of them would push its own copy.
var mPendingScreen = "";

function topObjectName() {
    if (mPendingScreen !== "")
        return mPendingScreen;
    var top = activityStack_Id.currentItem;
    return top ? top.objectName : "";
}

function setBusyText(text) {
    if (activityStack_Id.loaderIcon)
        activityStack_Id.loaderIcon.text = text;
}

function setSideBarEntry(name, enabled) {
    if (activityStack_Id.sideBar)
        activityStack_Id.sideBar.setEntryEnabled(name, enabled);
}

function nextBubble(label) {
    if (activityStack_Id.progressBar)
        activityStack_Id.progressBar.nextBubbleState(label);
}

function setCurrentBubbleState(state) {
    if (activityStack_Id.progressBar)
        activityStack_Id.progressBar.setCurrentBubbleState(state);
}

function clearProgressBar() {
    if (activityStack_Id.progressBar)
        activityStack_Id.progressBar.clear();
}

function pushNow(url, configure) {
    var item = activityStack_Id.push({ item: url });
    if (item && configure)
        configure(item);
    return item;
}

// Pushes from a 0 ms timer, after the events already queued, so that a stack never changes
// inside another push or pop.
function displayScreen(url, name, configure) {
    mPendingScreen = name;
    var queued = Utils.queueAction(activityStack_Id, function() {
        mPendingScreen = "";
        pushNow(url, configure);
    });
    if (!queued) {
        mPendingScreen = "";
        Logger.logDebug("Unable to delay load the configuration screen.  Will show it directly!");
        pushNow(url, configure);
    }
}

function showGuardedScreen(url, name) {
    if (topObjectName() === name)
        return false;
    setBusyText("");
    displayScreen(url, name);
    return true;
}

function showNetworkSelectionScreen() {
    if (showGuardedScreen("qrc:///screens/NetworkSelection.qml", "NetworkSelection"))
        nextBubble("NetworkSelection");
}

function showInterfaceSelectionScreen() {
    if (showGuardedScreen("qrc:///screens/InterfaceSelection.qml", "InterfaceSelection"))
        nextBubble("InterfaceSelection");
}

function showNetworkAdminMessageScreen() {
    if (showGuardedScreen("qrc:///screens/NetworkAdminMessage.qml", "NetworkAdminMessage"))
        nextBubble("NetworkAdminMessage");
}

function showCredentialScreen() {
    if (showGuardedScreen("qrc:///screens/CredentialsForm.qml", "CredentialsForm"))
        nextBubble("CredentialsForm");
}

function showFixSettingsScreen() {
    if (topObjectName() === "FixSettings") {
        if (activityStack_Id.currentItem && activityStack_Id.currentItem.checkTimer)
            activityStack_Id.currentItem.checkTimer();
        return;
    }
    setBusyText("");
    displayScreen("qrc:///screens/FixSettings.qml", "FixSettings");
}

function showAdditionalSoftwareScreen() {
    setBusyText("");
    displayScreen("qrc:///screens/AdditionalSoftware.qml", "AdditionalSoftware");
    nextBubble("AdditionalSoftware");
}

// The busy view: a transparent screen through which the spinner and its text show.
function showConfigurationConnectionScreen(message) {
    setBusyText("");
    if (topObjectName() !== "TransparentScreen")
        pushNow("qrc:///screens/widgets/TransparentScreen.qml");
    setBusyText(message);
}

function showSimpleTextScreenWithButtons(text, buttons, callback) {
    setBusyText("");
    Utils.executeQueuedIfPossible(activityStack_Id, function() {
        pushNow("qrc:///screens/SimpleTextScreen.qml", function(screen) {
            screen.configureScreen(text, buttons, callback);
        });
    });
}

function showSimpleTextScreen(text, callback) {
    showSimpleTextScreenWithButtons(text, StyleSingleton.buttonNext, callback);
}

function showSuccessFailureScreen(code, text) {
    setSideBarEntry("startOver", true);
    setBusyText("");
    var phase = mCurrentPhase;
    var show = function() {
        mPendingScreen = "";
        pushNow("qrc:///screens/SuccessFailure.qml", function(screen) {
            screen.setPreviousPhase(phase);
            if (Utils.isEmpty(text))
                screen.setErrorCode(code);
            else
                screen.setErrorCodeWithString(code, text);
        });
    };
    mPendingScreen = "SuccessFailure";
    if (!Utils.queueAction(activityStack_Id, show)) {
        Logger.logDebug("Unable to delay load the configuration screen.  Will show it directly!");
        show();
    }
}

function recordPhase(code) {
    mCurrentPhase = code;
}

function slotStatusUpdate(newStatus) {
    var s = StatusEventValues;
    Logger.logDebug("ActivityStack got new status update : " + newStatus);
    switch (newStatus) {
    case s.status_startup_phase:
        recordPhase(newStatus);
        break;
    case s.status_parsing_configuration_success:
        nextBubble("ParsingConfiguration");
        setSideBarEntry("helpDesk", true);
        Logger.logDebug("Starting to parse the branding data...");
        StyleSingleton.brandUi();
        break;
    case s.status_configuration_tampered_with:
        askAboutTamperedConfiguration();
        break;
    case s.status_startup_restart_configuration:
        Logger.logDebug("Got an event that signaled configuration data was parsed!");
        clearProgressBar();
        LibNrvWorkerApi.execute();
        break;
    case s.status_userinformation_phase:
    case s.status_credential_phase:
    case s.status_alreadyconfigured_phase:
    case s.status_preconnection_phase:
        recordPhase(newStatus);
        break;
    case s.status_userinformation_message_available:
        showNetworkAdminMessageScreen();
        break;
    case s.status_userinformation_changes_available:
        LibNrvWorkerApi.execute();
        break;
    case s.status_credential_need_credential_data:
        showCredentialScreen();
        break;
    case s.status_preconfigurl_phase:
    case s.status_configuration_phase:
        // What follows takes long and cannot be interrupted.
        setSideBarEntry("startOver", false);
        showConfigurationConnectionScreen(qsTr("Configuring this device. . ."));
        nextBubble("Configuring");
        recordPhase(newStatus);
        break;
    case s.status_configuration_need_manual_fix:
        showFixSettingsScreen();
        break;
    case s.status_configuration_requires_user_intervention:
        Logger.logDebug("User intervention required!");
        handleUserIntervention();
        break;
    case s.status_configuration_warn_ubuntu1704_mac_address_randomization:
        showSimpleTextScreen(macRandomizationText(), function() { LibNrvWorkerApi.execute(); });
        break;
    case s.status_connection_phase:
        showConfigurationConnectionScreen(qsTr("Attempting to connect to the network. . ."));
        recordPhase(newStatus);
        break;
    case s.status_post_connection_phase:
        setSideBarEntry("startOver", true);
        showConfigurationConnectionScreen(qsTr("Validating the connection. . ."));
        recordPhase(newStatus);
        break;
    case s.status_selectnetwork_need_network:
        showNetworkSelectionScreen();
        break;
    case s.status_selectinterface_phase:
        Logger.logDebug("In the select interface phase.");
        recordPhase(newStatus);
        setSideBarEntry("deviceChanges", true);
        break;
    case s.status_selectinterface_need_interface:
        showInterfaceSelectionScreen();
        break;
    case s.status_success_with_migrate:
    case s.status_success_without_migrate:
        setSideBarEntry("startOver", true);
        setCurrentBubbleState("success");
        showSuccessFailureScreen(newStatus, "");
        break;
    case s.status_success_with_migrate_terminate:
        if (activityStack_Id.appWindow)
            activityStack_Id.appWindow.close();
        break;
    case s.status_starting_next_network:
        setSideBarEntry("startOver", true);
        recordPhase(newStatus);
        break;
    }
}

function slotError(code) {
    // The handler already reported this failure as a status of its own.
    if (code === StatusEventValues.setting_error_in_status_update)
        return;
    Logger.logDebug("Got an error code : " + code);
    Logger.logDebug("Current phase : " + mCurrentPhase);
    showSuccessFailureScreen(code, "");
}

function slotStatusUpdateLong(code, text) {
    Logger.logDebug("ActivityStack got new status update : " + code + " with string \"" + text + "\"");
    showSuccessFailureScreen(code, text);
}

function handleUserIntervention() {
    var data = LibNrvWorkerApi.getUserInterventionData();
    if (Utils.isEmpty(data)) {
        Logger.logError("Unable to determine the user intervention action that we should take!");
        showSuccessFailureScreen(StatusEventValues.error_invalid_internal_state, "");
        return;
    }
    var id = data.SettingId;
    Logger.logDebug("Handling user intervention event : " + id);
    switch (id) {
    case SettingIds.process_state:
    case SettingIds.abl_application_installed:
        showAdditionalSoftwareScreen();
        break;
    default:
        Logger.logError("Unknown/unexpected setting ID of " + id + " was provided for user intervention, but no handler exists!");
        showSuccessFailureScreen(StatusEventValues.error_invalid_internal_state, "");
    }
}

function askAboutTamperedConfiguration() {
    Logger.logDebug("The configuration file has been tampered with.  Asking the user if we want to continue...");
    setCurrentBubbleState("failure");
    showSimpleTextScreenWithButtons(qsTr("The configuration file has been tampered with.  Would you like to continue anyway?"),
                                    StyleSingleton.buttonYes | StyleSingleton.buttonNo,
                                    function(button) {
        if (button === StyleSingleton.buttonYes) {
            Logger.logDebug("User has requested that we continue.");
            setCurrentBubbleState("current");
            LibNrvWorkerApi.execute();
        } else {
            Logger.logDebug("User has requested that we terminate.");
            activityStack_Id.quitApplication();
        }
    });
}

function macRandomizationText() {
    return "Ubuntu 17.04 configures NetworkManager to always use MAC address randomization.  However, this configuration is not compatible with many wireless interfaces.  To fix this issue, you need to become root, and create a file called /etc/NetworkManager/conf.d/default-macrand-off.conf.  Then, inside that configuration file, you need to add these two lines : <br/><br/>[device]<br/>wifi.scan-rand-mac-address=no<br/><br/>Then, save the file.<br/><br/>Finally, as root, you need to execute the command \"systemctl restart NetworkManager\" for the changes to take effect.";
}

// Back pops the top screen, and the busy view under it too, so that the screen before
// comes back and re-enters its own phase.
function backClicked() {
    var depth = activityStack_Id.depth;
    if (depth < 1)
        return;
    if (activityStack_Id.progressBar)
        activityStack_Id.progressBar.backButtonClicked();
    if (depth < 2)
        return;
    var target = activityStack_Id.get(depth - 2, true);
    Logger.logDebug("Returned to object : " + (target ? target.objectName : ""));
    if (target && target.objectName === "TransparentScreen" && depth > 2) {
        var below = activityStack_Id.get(depth - 3, true);
        if (below)
            target = below;
    }
    activityStack_Id.pop(target);
}

function connectSignals() {
    Logger.logDebug("Connecting status update signal.  (ActivityStack)");
    LibNrvWorkerApi.signalStatusUpdate.connect(slotStatusUpdate);
    LibNrvWorkerApi.signalStatusUpdateLong.connect(slotStatusUpdateLong);
    LibNrvWorkerApi.signalError.connect(slotError);
}

function disconnectSignals() {
    Logger.logDebug("Disconnecting status update signal.  (ActivityStack)");
    LibNrvWorkerApi.signalStatusUpdate.disconnect(slotStatusUpdate);
    LibNrvWorkerApi.signalStatusUpdateLong.disconnect(slotStatusUpdateLong);
    LibNrvWorkerApi.signalError.disconnect(slotError);
    LibNrvWorkerApi.shutdownThread();
}
