function activityStack() {
    return networkSelection_Id.activityStack;
}

// Deferred: the screen is still being pushed when it fills itself.
function showFailure(code) {
    Utils.queueAction(networkSelection_Id, function() {
        var view = activityStack();
        if (view)
            view.showSuccessOrFailureScreen(code, "");
    });
}

function init() {
    networkModel_Id.clear();
    networkList_Id.forceActiveFocus();
    var list = LibNrvWorkerApi.getAvailableNetworkConfigurations(networkSelection_Id.showHiddenNetworks);
    if (Utils.isEmpty(list)) {
        Logger.logError("No network configurations were available to select from!");
        showFailure(StatusEventValues.error_invalid_internal_state);
        return;
    }
    var count = list.getNumNetworkConfigurations();
    Logger.logDebug("There are " + count + " network(s) available to select from.");
    for (var i = 0; i < count; ++i) {
        var network = list.getNetworkConfigurationAt(i);
        Logger.logDebug("Network " + i + " is '" + network.NetworkName + "'");
        networkModel_Id.append({ "networkName": network.NetworkName, "networkDesc": network.NetworkDescription });
    }
    networkList_Id.currentIndex = 0;
}

function nextClicked() {
    var view = activityStack();
    if (view)
        view.showPleaseWaitScreen(qsTr("Please wait..."));
    var index = networkList_Id.currentIndex;
    var name = index >= 0 && index < networkModel_Id.count ? networkModel_Id.get(index).networkName : null;
    if (Utils.isEmpty(name)) {
        Logger.logError("Network name selected returns null!");
        return;
    }
    if (!LibNrvWorkerApi.setSelectedNetworkName(name)) {
        Logger.logError("Unable to set the selected network name!");
        showFailure(StatusEventValues.error_invalid_internal_state);
        return;
    }
    Logger.logDebug("Selected network : " + name);
    LibNrvWorkerApi.execute();
}

function becameVisibleAgain() {
    networkList_Id.forceActiveFocus();
    LibNrvWorkerApi.goBackToPhase(StatusEventValues.status_selectnetwork_phase);
    LibNrvWorkerApi.execute();
}
