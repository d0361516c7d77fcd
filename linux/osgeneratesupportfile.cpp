/*
 * Collects diagnostic text by running system tools and querying the proxy settings, then writes it
 * as sections of a report. Each gather method first lets the base class do its part, then adds its
 * own blocks in a fixed order. Most tool output comes through runTool, whose empty result makes
 * the callers try another tool or write a failure line. The wireless and process sections share
 * writeToolBlock, while the wpa_supplicant log is read through a temporary script. A failed tool
 * or query leaves a message in the report and the remaining sections can still be written.
 */
#include "linux/osgeneratesupportfile.h"

#include <unistd.h>

#include "linux/linuxversionhelper.h"
#include "proxy/proxycontrols.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// The shell's answer when the program it was asked to run does not exist.
constexpr int kCommandNotFound = 127;

}  // namespace

OsGenerateSupportFile::OsGenerateSupportFile(RuntimeData* runtimeData) : GenerateSupportFileBase(runtimeData)
{
}

OsGenerateSupportFile::~OsGenerateSupportFile() = default;

std::string OsGenerateSupportFile::runTool(const std::string& command)
{
    std::string output = executeCommand.executeBinary(command, false);
    // Both conditions are needed: a tool that exists but prints nothing has another exit status,
    // and output that did arrive is kept without a remark. The status belongs to the latest
    // command, so it must be read before executeCommand runs anything else.
    if (StringTools::stringIsEmpty(output) && executeCommand.getLastReturnCode() == kCommandNotFound) {
        // Only the first word is named in the report: "ifconfig -a" becomes "ifconfig".
        std::string program = StringTools::split(command, ' ').empty() ? command : StringTools::split(command, ' ')[0];
        writeLine("\t!!!! The command '" + program + "' is not available on this device.");
    }
    return output;
}

bool OsGenerateSupportFile::hasIfConfig()
{
    // This is a guess from the system version, not a look at the disk. Without runtime data the
    // answer is true, so the older tool is tried first and the callers' fallback covers its
    // absence.
    return runtimeData == nullptr || !LinuxVersionHelper::isUbuntu1704OrHigher(runtimeData->getOsVersionData());
}

bool OsGenerateSupportFile::hasNetstat()
{
    // ifconfig and netstat both belong to net-tools, so one answer serves for both.
    return hasIfConfig();
}

void OsGenerateSupportFile::gatherInterfaceData()
{
    GenerateSupportFileBase::gatherInterfaceData();
    writeText("\t--- Known interfaces : \n");
    writeAllInterfacesList();
    writeText("\t--- DNS configuration : \n");
    writeTabbedGeneralResult(runTool("cat /etc/resolv.conf"));
    writeText("\t--- Route information : \n");
    writeIpRouteList();
    writeText("\t--- Proxy information : \n");
    writeProxyInformation();
}

// Older systems are asked with the net-tools they shipped with; where those are not installed
// (current Debian and Fedora leave them out) iproute2 answers instead, so the help desk still sees
// the interfaces and routes.
void OsGenerateSupportFile::writeAllInterfacesList()
{
    std::string output;
    if (hasIfConfig()) {
        output = runTool("ifconfig -a");
    }
    // Empty output covers both cases, ifconfig skipped and ifconfig run without result. In the
    // second case a line about a missing ifconfig may already stand above the output of ip.
    if (StringTools::stringIsEmpty(output)) {
        output = runTool("ip -a link");
    }
    writeTabbedGeneralResult(output);
}

void OsGenerateSupportFile::writeIpRouteList()
{
    std::string output;
    if (hasNetstat()) {
        output = runTool("netstat -r");
    }
    // The same fallback as for the interfaces: "ip route" runs when netstat was skipped or printed
    // nothing.
    if (StringTools::stringIsEmpty(output)) {
        output = runTool("ip route");
    }
    writeTabbedGeneralResult(output);
}

void OsGenerateSupportFile::writeProxyInformation()
{
    ProxyControls controls(runtimeData);
    writeProxyInformation(controls);
}

// Works in two passes over the configured types: the first decides whether there is anything to
// report, the second lists them and notes which details to query. For types {0, 2} both entries
// are listed, the server addresses follow, and the automatic URLs are left out.
void OsGenerateSupportFile::writeProxyInformation(ProxyControls& controls)
{
    std::vector<int> types;
    if (!controls.getProxyType(types)) {
        writeTabbedGeneralResult("!!! Unable to determine the type of proxy in use on this device!");
        return;
    }
    // Type 0 counts as no proxy, so {0, 0} and an empty list both end with "No proxies
    // configured."
    bool anyProxy = false;
    for (int type : types) {
        anyProxy = anyProxy || type != 0;
    }
    if (!anyProxy) {
        writeTabbedGeneralResult("No proxies configured.");
        return;
    }
    writeTabbedGeneralResult("--- Proxy type(s) configured : ");
    bool manual = false;
    bool automaticByUrl = false;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Entries are numbered from 1, and the raw type value follows its name so that the report
        // shows exactly what was read.
        writeTabbedGeneralResult("\t" + std::to_string(i + 1) + ": " + ProxyControls::proxyTypeToString(types[i]) +
                                 "  (" + std::to_string(types[i]) + ")");
        manual = manual || types[i] == 2;
        automaticByUrl = automaticByUrl || types[i] == 3;
    }
    emptyLines(2);
    if (automaticByUrl) {
        writeTabbedGeneralResult("--- Automatic proxy URLs in use : ");
        std::vector<std::string> urls;
        // A failed query is reported in its own block and does not return, so the server addresses
        // and ignored hosts are still written.
        if (!controls.getAutomaticProxyUrl(urls)) {
            writeTabbedGeneralResult("\t!!!! Failed to acquire the list of automatic proxy URLs!");
        } else {
            for (std::size_t i = 0; i < urls.size(); ++i) {
                writeTabbedGeneralResult("\t" + std::to_string(i + 1) + ": " + urls[i]);
            }
        }
        emptyLines(2);
    }
    if (manual) {
        writeTabbedGeneralResult("--- Proxy server IP addresses : ");
        std::vector<std::string> addresses;
        if (!controls.getProxyServerAddress(addresses)) {
            writeTabbedGeneralResult("\t!!!! Failed to acquire the list of proxy server IP addresses!");
        } else {
            for (std::size_t i = 0; i < addresses.size(); ++i) {
                writeTabbedGeneralResult("\t" + std::to_string(i + 1) + ": " + addresses[i]);
            }
        }
        emptyLines(2);
    }
    // Reached for every configuration with a non-zero type, whether or not one of the two blocks
    // above was written.
    writeTabbedGeneralResult("--- Proxy ignored hosts : ");
    std::vector<std::vector<std::string>> lists;
    if (!controls.getProxyIgnoredHosts(lists)) {
        writeTabbedGeneralResult("\t!!!! Failed to acquire the lists of ignored hosts!");
        return;
    }
    // Each inner list is one set of hosts with its own numbered heading; an empty set still shows
    // its heading.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        writeTabbedGeneralResult("\tIgnored hosts set " + std::to_string(i + 1) + " : ");
        for (const std::string& host : lists[i]) {
            writeTabbedGeneralResult("\t\t" + host);
        }
        emptyLines(2);
    }
}

void OsGenerateSupportFile::gatherOsLogData()
{
    GenerateSupportFileBase::gatherOsLogData();
    writeLine("--- wpa_supplicant log data : ");
    std::string script;
    // Without runtime data the system cannot be identified, and the syslog branch is taken.
    if (runtimeData != nullptr && LinuxVersionHelper::isFedora(runtimeData->getOsVersionData())) {
        // The leading "-" makes the start time relative to now: a runtime of 120 seconds gives -S
        // "-120", which limits the journal to the last 120 seconds, about the time this program
        // has been running.
        script = "journalctl -u wpa_supplicant -S \"-" +
                 std::to_string(Logger::getInstance()->getRuntimeInSeconds()) + "\"";
    } else {
        script = "cat /var/log/syslog | grep \"wpa_supplicant\"";
    }
    std::string path = executeCommand.createExecutableScript(script);
    if (StringTools::stringIsEmpty(path)) {
        writeLine("\t!!!! Unable to generate the script to get the wpa_supplicant data!");
        return;
    }
    std::string output = executeCommand.executeScript(path, false);
    // The output is already held in memory, so the script can go before the result is examined;
    // this way it is removed even when nothing was returned. A failed removal is noted and the log
    // data is still written.
    if (!executeCommand.deleteExecutableScript(path)) {
        writeLine("\t\t!!!! Unable to delete the temporary script used to gather wpa_supplicant data!");
    }
    if (StringTools::stringIsEmpty(output)) {
        writeLine("\t!!!! Nothing was returned while getting wpa_supplicant log data!");
    } else {
        writeTabbedMultiLineResult(1, output);
    }
}

void OsGenerateSupportFile::writeToolBlock(const std::string& heading, const std::string& command,
                                           const std::string& failureLine)
{
    writeLine(heading);
    std::string output = runTool(command);
    // A missing tool leaves two lines under the heading: the one from runTool naming the program,
    // then the caller's failure line.
    if (StringTools::stringIsEmpty(output)) {
        writeLine(failureLine);
    } else {
        writeTabbedMultiLineResult(1, output);
    }
}

void OsGenerateSupportFile::gatherOsWirelessData()
{
    GenerateSupportFileBase::gatherOsWirelessData();
    writeToolBlock("--- Wireless interface information : ", "iwconfig",
                   "\t!!!! Unable to get wireless interface information on this device!");
    emptyLines(2);
    writeToolBlock("--- Wireless scan data : ", "iwlist scan", "\t!!!! Unable to get the wireless can data on this device!");
}

void OsGenerateSupportFile::gatherOsProcessData()
{
    GenerateSupportFileBase::gatherOsProcessData();
    // The user's own processes only, with or without a terminal: other users' command lines may
    // carry their secrets, and only this process's own secrets are known to the masking.
    writeToolBlock("--- Process information : ", "ps xf -u " + std::to_string(geteuid()),
                   "\t!!!! Unable to get the process information on this device!");
    emptyLines(2);
    writeToolBlock("--- Systemd information : ", "systemctl", "\t!!!! Unable to get systemd information on this device!");
}

}  // namespace nrv
