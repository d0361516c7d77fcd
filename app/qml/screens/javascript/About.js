// The branch is only worth showing when it is not the current line of development.
function versionLine(product, version, branch) {
    if (branch === "current")
        return qsTr("%1 release %2").arg(product).arg(version);
    return qsTr("%1 release %2 (Branch : %3)").arg(product).arg(version).arg(branch);
}

function init() {
    version_Id.text = versionLine(LibNrvWorkerApi.productName(), LibNrvWorkerApi.versionString(), LibNrvWorkerApi.buildBranchString());
    var eula = Utils.blockingReadTextDataFromURL("qrc:///textfiles/eula.txt");
    eula_Id.text = eula === null ? "" : eula;
}
