function activityStack() {
    return interfaceSelection_Id.activityStack;
}

function showFailure(code) {
    Utils.queueAction(interfaceSelection_Id, function() {
        var view = activityStack();
        if (view)
            view.showSuccessOrFailureScreen(code, "");
    });
}

function init() {
    interfaceModel_Id.clear();
    populateInterfaceList(false);
    var view = activityStack();
    if (view && view.depth <= 2) {
        Logger.logDebug("This is the first widget that we can 'go back' to.  Not showing the back button!");
        back_Id.visible = false;
    }
    interfaceList_Id.forceActiveFocus();
}

function populateInterfaceList(showAll) {
    var list = LibNrvWorkerApi.getAvailableInterfaces(showAll);
    if (Utils.isEmpty(list)) {
        Logger.logError("No interfaces were provided to select from!");
        showFailure(StatusEventValues.error_no_usable_interfaces_on_device);
        return;
    }
    interfaceModel_Id.clear();
    var count = list.getInterfaceCount();
    Logger.logDebug("There are " + count + " interface(s) to select from.");
    for (var i = 0; i < count; ++i) {
        var entry = list.getInterfaceAt(i);
        Logger.logDebug("Found interface " + i + ". Name : " + entry.FriendlyName);
        interfaceModel_Id.append({ "interfaceName": entry.FriendlyName, "osName": entry.OsName });
    }
    interfaceList_Id.currentIndex = 0;
}

function showAllClicked() {
    Logger.logDebug("User is showing all of the interfaces.");
    populateInterfaceList(true);
}

function nextClicked() {
    var index = interfaceList_Id.currentIndex;
    var osName = index >= 0 && index < interfaceModel_Id.count ? interfaceModel_Id.get(index).osName : null;
    Logger.logDebug("Setting selected interface.");
    if (Utils.isEmpty(osName)) {
        Logger.logError("Interface name selected returns null!");
        return;
    }
    if (!LibNrvWorkerApi.setSelectedInterface(osName)) {
        Logger.logError("Unable to provide the selected interface to the worker object!");
        showFailure(StatusEventValues.error_invalid_internal_state);
        return;
    }
    LibNrvWorkerApi.execute();
}

function backClicked() {
    var view = activityStack();
    if (view)
        view.backClicked();
}

function becameVisibleAgain() {
    interfaceList_Id.forceActiveFocus();
    LibNrvWorkerApi.goBackToPhase(StatusEventValues.status_selectinterface_phase);
    LibNrvWorkerApi.execute();
}
