pragma Singleton
import QtQuick 2.0

// Stands in for the worker API: records every call, answers from the scripted values below,
// and emits the bridge's signals when a test calls them.
QtObject {
    id: api

    signal signalStatusUpdate(int newStatus)
    signal signalStatusUpdateLong(int newStatus, string statusMessage)
    signal signalSettingUpdate(int settingId, int newStatus)
    signal signalConfiguredSsidStateChanged(string ssid, int actionPerformed)
    signal signalLogLineAdded(string logline)
    signal signalSupportGenerationFailed()
    signal signalSupportFileGenerated(string supportFilePath)
    signal signalWorkerTerminated()
    signal signalToFixRefreshed()
    signal signalError(int error)

    property var calls: []
    property var logLines: []

    // Scripted answers; reset() restores them.
    property double scaleValue: 1
    property double physicalWidth: 5
    property double physicalHeight: 5
    property bool commandLineOk: true
    property var networks: null
    property bool networkAccepted: true
    property var interfaces: null
    property var allInterfaces: null
    property bool interfaceAccepted: true
    property var credentialForm: ({})
    property string decoratedSuffix: ""
    property bool credentialsAccepted: true
    property bool browserLaunches: true
    property var userIntervention: null
    property bool interventionAccepted: true
    property var toFix: []
    property bool skipAccepted: true
    property int binaryResult: 0
    property var variables: ({})
    property string successText: ""
    property var selectedInterface: null
    property bool credentialsChangeable: false
    property var unsupportedOs: null
    property string userMessage: ""
    property var helpDesk: ({})
    property bool deviceChangesOk: true
    property var deviceChanges: null
    property var existingLogLines: []
    property bool debugLogging: false
    property string branch: "current"
    property var branding: ({ backgroundColor: "", foregroundColor: "", imagePath: "" })
    property string enrollmentGuid: ""
    property string authorizationToken: ""
    property string username: ""
    property string selectedNetwork: ""
    property bool goBackAccepted: true
    property bool startOverAccepted: true
    property bool stepRunning: false

    function reset() {
        calls = []; logLines = [];
        scaleValue = 1; physicalWidth = 5; physicalHeight = 5; commandLineOk = true;
        networks = null; networkAccepted = true; interfaces = null; allInterfaces = null;
        interfaceAccepted = true; credentialForm = {}; decoratedSuffix = ""; credentialsAccepted = true;
        browserLaunches = true; userIntervention = null; interventionAccepted = true; toFix = [];
        skipAccepted = true; binaryResult = 0; variables = {}; successText = ""; selectedInterface = null;
        credentialsChangeable = false; unsupportedOs = null; userMessage = ""; helpDesk = {};
        deviceChangesOk = true; deviceChanges = null; existingLogLines = []; debugLogging = false;
        branch = "current";
        branding = { backgroundColor: "", foregroundColor: "", imagePath: "" };
        enrollmentGuid = ""; authorizationToken = ""; username = ""; selectedNetwork = "";
        goBackAccepted = true; startOverAccepted = true; stepRunning = false;
    }

    function record(text) { calls.push(text); }
    function called(text) { return calls.indexOf(text) !== -1; }
    function count(text) { return calls.filter(function(c) { return c === text; }).length; }
    function callsStartingWith(prefix) { return calls.filter(function(c) { return c.indexOf(prefix) === 0; }); }
    function logged(part) { return logLines.some(function(l) { return l.indexOf(part) !== -1; }); }

    function logInfo(line) { logLines.push("I " + line); }
    function logWarning(line) { logLines.push("W " + line); }
    function logError(line) { logLines.push("E " + line); }
    function logDebug(line) { logLines.push("D " + line); }
    function logDebugObfuscated(line) { logLines.push("O " + line); }

    function createWorkerThread() { record("createWorkerThread"); return true; }
    function shutdownThread() { record("shutdownThread"); }
    function parseCommandLineParameters() { record("parseCommandLineParameters"); return commandLineOk; }
    function execute() { record("execute"); }
    function startOver() { record("startOver"); return startOverAccepted; }
    function goBackToPhase(phase) { record("goBackToPhase(" + phase + ")"); return goBackAccepted; }
    function getScale() { return scaleValue; }
    function getPhysicalWidth() { return physicalWidth; }
    function getPhysicalHeight() { return physicalHeight; }
    function productName() { return "Vantrel"; }
    function versionString() { return "804"; }
    function buildBranchString() { return branch; }
    function websiteString() { return "https://vantrel.example"; }
    function companyNameString() { return "Vantrel Project"; }
    function copyrightString() { return "Copyright 2026 Vantrel Project"; }
    function getApplicationFilePath() { return "/opt/vantrel/Vantrel"; }
    function getSelectedNetworkName() { return selectedNetwork; }
    function getUsername() { return username; }
    function getEnrollmentGuid() { return enrollmentGuid; }
    function getAuthorizationToken() { return authorizationToken; }

    function getAvailableNetworkConfigurations(includeHidden) {
        record("getAvailableNetworkConfigurations(" + includeHidden + ")");
        if (networks === null)
            return null;
        var list = networks;
        return {
            getNumNetworkConfigurations: function() { return list.length; },
            getNetworkConfigurationAt: function(i) {
                var n = list[i] || { name: "", desc: "" };
                return { NetworkName: n.name, NetworkDescription: n.desc, IsDefault: false, IsHidden: false };
            }
        };
    }
    function setSelectedNetworkName(name) { record("setSelectedNetworkName(" + name + ")"); return networkAccepted; }

    function getAvailableInterfaces(getAll) {
        record("getAvailableInterfaces(" + getAll + ")");
        var list = getAll ? allInterfaces : interfaces;
        if (list === null)
            return null;
        return {
            getInterfaceCount: function() { return list.length; },
            getInterfaceAt: function(i) {
                var n = list[i] || { friendly: "", os: "", type: -1 };
                return { FriendlyName: n.friendly, OsName: n.os, InterfaceType: n.type };
            }
        };
    }
    function setSelectedInterface(name) { record("setSelectedInterface(" + name + ")"); return interfaceAccepted; }
    function getSelectedInterface() { return selectedInterface; }

    function getCredentialFormData() {
        var f = credentialForm;
        return {
            Instructions: f.Instructions || "", UsernameLabel: f.UsernameLabel || "", PasswordLabel: f.PasswordLabel || "",
            DefaultUsername: f.DefaultUsername || "", DefaultPassword: f.DefaultPassword || "",
            HelpLinkText: f.HelpLinkText || "", HelpLinkUrl: f.HelpLinkUrl || "", LoginDirections: "",
            UsesNtDomain: false, DefaultNtDomain: "", WindowsCredentialSubmission: 0
        };
    }
    function getDecoratedUsername(name) { record("getDecoratedUsername(" + name + ")"); return decoratedSuffix === "" ? "" : name + decoratedSuffix; }
    function setCredentials(user, password, submit) { record("setCredentials(" + user + "," + password + "," + submit + ")"); return credentialsAccepted; }
    function launchBrowser(url) { record("launchBrowser(" + url + ")"); return browserLaunches; }
    function executeBinary(path) { record("executeBinary(" + path + ")"); return binaryResult; }

    function getUserInterventionData() { record("getUserInterventionData"); return userIntervention; }
    function executeUserInterventionActivity(activity) {
        record("executeUserInterventionActivity(" + activity.ActivityResponse + "|" + activity.ShortAppName + "|" + activity.RestartAppCommandLine + ")");
        return interventionAccepted;
    }
    function refreshSettingsToFix() { record("refreshSettingsToFix"); }
    function getSettingsToBeFixed() { record("getSettingsToBeFixed"); return toFix; }
    function skipOptionalSetting(id) { record("skipOptionalSetting(" + id + ")"); return skipAccepted; }

    function mapVariables(text) {
        var out = text;
        for (var key in variables)
            out = out.split("${" + key + "}").join(variables[key]);
        return out;
    }
    function getSuccessText() { return successText; }
    function clearSuccessText() { record("clearSuccessText"); successText = ""; }
    function canChangeCredentials() { return credentialsChangeable; }
    function getUnsupportedOsData() { return unsupportedOs; }
    function getUserMessage() { return userMessage; }

    function getHelpDeskName() { return helpDesk.name || ""; }
    function getHelpDeskPhone() { return helpDesk.phone || ""; }
    function getHelpDeskEmail() { return helpDesk.email || ""; }
    function getHelpDeskIM() { return helpDesk.im || ""; }
    function getHelpDeskUrl() { return helpDesk.url || ""; }
    function getHelpDeskMessage() { return helpDesk.message || ""; }

    function generateSupportFile(path) { record("generateSupportFile(" + path + ")"); }
    function deviceChangesAvailable() { return deviceChangesOk; }
    function getDeviceChanges() {
        if (deviceChanges === null)
            return null;
        var list = deviceChanges;
        return {
            count: function() { return list.length; },
            itemAt: function(i) {
                if (i < 0 || i >= list.length)
                    return null;
                var item = list[i];
                return { settingId: item.settingId, additionalValue: item.additionalValue || "", enable: item.enable !== false,
                         toString: function() { return "ConfigurationChangeItem(" + item.settingId + ")"; } };
            }
        };
    }
    function getExistingLogLines() { return existingLogLines; }
    function setDebugLogging(enabled) { record("setDebugLogging(" + enabled + ")"); debugLogging = enabled; }
    function setExcessiveLogging(enabled) { record("setExcessiveLogging(" + enabled + ")"); }
}
