.import Vantrel.LibNrvWorkerSingleton 1.0 as WorkerApi

// Each replace() with a text pattern replaces the first occurrence only, as the success
// texts carry each variable once.
function successTextMap(lineToMap) {
    var api = WorkerApi.LibNrvWorkerApi;
    var line = lineToMap;
    if (api.mapVariables("${IP_ADDRESS}") === "") {
        line = line.replace("${IP_ADDRESS_TEXT}", "");
        line = line.replace("${IP_ADDRESS}", qsTr("Unknown"));
    } else {
        line = line.replace("${IP_ADDRESS_TEXT}", qsTr("Your device has been assigned an IP address of ${IP_ADDRESS}.<br/><br/>"));
    }
    line = line.replace("${REMOVE_OPEN_SSID}", "");
    return api.mapVariables(line);
}
