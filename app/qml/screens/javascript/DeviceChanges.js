function init() {
    if (!LibNrvWorkerApi.deviceChangesAvailable()) {
        Logger.logError("Device changes aren't available when they should be!");
        return;
    }
    var changes = LibNrvWorkerApi.getDeviceChanges();
    if (Utils.isEmpty(changes)) {
        Logger.logError("No device changes were returned from getDeviceChanges()!");
        return;
    }
    Logger.logError("Showing Device Changes...");
    var count = changes.count();
    for (var i = 0; i < count; ++i) {
        var item = changes.itemAt(i);
        if (item === null || item === undefined)
            continue;
        // Changes the user is not told about have no sentence and no row.
        var description = SettingIdsJs.getIdDescription(item);
        if (description !== undefined)
            changesModel_Id.append({ "description": description });
    }
}
