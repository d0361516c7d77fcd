/*
 * Turns the settings of the selected profile into the items of the list of changes. A constant
 * table maps setting ids to a way of showing them; buildConfigurationChanges() walks the sections,
 * and each setting goes through processSettingElement(), which looks up its id and either appends
 * one item or leaves the setting out. The items keep the order of the sections and of the settings
 * within them. The list itself is configurationChanges of the base class, which the second
 * constructor fills directly instead.
 */
#include "settings/generalconfigurationchangesfactory.h"

#include <cstdlib>
#include <vector>

#include "config/profileelement.h"
#include "config/sectionelement.h"
#include "config/sectionselement.h"
#include "config/settingelement.h"
#include "settings/configurationchangeitemfactory.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// How a setting shows in the list of changes.
enum class Shown {
    Value,             // its additional value, as it is
    OnOff,             // enabled when its required value reads as a number other than 0
    Plain,             // the id alone
    QuotedName,        // the certificate name quoted in its when-repaired text
    SsidInThreeParts,  // the third ":"-separated part of its additional value
    List,              // its additional value with ";" shown as ", "
    NotListed,         // never shown, silently
};

// Both ends belong to the range; a single id has first equal to last.
struct IdRange {
    unsigned long first;
    unsigned long last;
    Shown shown;
};

// Grouped by the way of showing, not sorted by id, and searched from the top, so ranges must not
// overlap: the first match would win. For example 40006 falls in 40005 to 40008 and shows on or
// off, while 40011 is in no range and is reported as unknown. NotListed entries exist to keep
// known ids out of that debug message.
constexpr IdRange kShownSettings[] = {
    {20004, 20004, Shown::Value}, {40012, 40012, Shown::Value}, {40014, 40015, Shown::Value},
    {40019, 40019, Shown::Value}, {40025, 40026, Shown::Value}, {40042, 40043, Shown::Value},
    {40049, 40050, Shown::Value}, {40064, 40065, Shown::Value}, {40067, 40074, Shown::Value},
    {40076, 40076, Shown::Value}, {40080, 40080, Shown::Value}, {40082, 40082, Shown::Value},
    {40085, 40085, Shown::Value}, {60005, 60005, Shown::Value}, {61003, 61003, Shown::Value},
    {62003, 62003, Shown::Value}, {62009, 62009, Shown::Value}, {65001, 65003, Shown::Value},
    {80008, 80008, Shown::Value}, {80023, 80023, Shown::Value}, {80026, 80027, Shown::Value},

    {20006, 20006, Shown::OnOff}, {40005, 40008, Shown::OnOff}, {40022, 40022, Shown::OnOff},
    {40033, 40034, Shown::OnOff}, {40039, 40041, Shown::OnOff}, {40044, 40044, Shown::OnOff},
    {40047, 40048, Shown::OnOff}, {40061, 40062, Shown::OnOff}, {40077, 40077, Shown::OnOff},
    {40083, 40084, Shown::OnOff}, {60019, 60019, Shown::OnOff}, {61001, 61001, Shown::OnOff},
    {61403, 61403, Shown::OnOff}, {65000, 65000, Shown::OnOff}, {80001, 80003, Shown::OnOff},
    {80009, 80009, Shown::OnOff}, {80021, 80021, Shown::OnOff}, {80028, 80029, Shown::OnOff},
    {80037, 80037, Shown::OnOff},

    {20005, 20005, Shown::Plain}, {40038, 40038, Shown::Plain}, {61306, 61306, Shown::Plain},
    {80020, 80020, Shown::Plain}, {80024, 80024, Shown::Plain},

    {61301, 61304, Shown::QuotedName}, {61308, 61311, Shown::QuotedName}, {80025, 80025, Shown::QuotedName},

    {40001, 40001, Shown::SsidInThreeParts},
    {40013, 40013, Shown::List},

    {40009, 40010, Shown::NotListed}, {40020, 40021, Shown::NotListed}, {40023, 40023, Shown::NotListed},
    {40029, 40029, Shown::NotListed}, {40031, 40031, Shown::NotListed}, {40045, 40046, Shown::NotListed},
    {40078, 40078, Shown::NotListed}, {40081, 40081, Shown::NotListed}, {40086, 40086, Shown::NotListed},
    {60003, 60003, Shown::NotListed}, {60006, 60012, Shown::NotListed}, {60014, 60018, Shown::NotListed},
    {60021, 60025, Shown::NotListed}, {61002, 61002, Shown::NotListed}, {61005, 61010, Shown::NotListed},
    {61101, 61101, Shown::NotListed}, {61202, 61206, Shown::NotListed}, {61307, 61307, Shown::NotListed},
    {61401, 61402, Shown::NotListed}, {61404, 61415, Shown::NotListed}, {62001, 62002, Shown::NotListed},
    {80004, 80005, Shown::NotListed}, {80010, 80012, Shown::NotListed}, {80015, 80015, Shown::NotListed},
    {80017, 80018, Shown::NotListed}, {80031, 80035, Shown::NotListed}, {80038, 80039, Shown::NotListed},
    {90000, 90002, Shown::NotListed},
};

const IdRange* findShown(unsigned long id)
{
    for (const IdRange& range : kShownSettings) {
        if (id >= range.first && id <= range.last) {
            return &range;
        }
    }
    return nullptr;
}

// strtol's reading: leading digits, 0 when there are none.
bool numberIsNotZero(const std::string& text)
{
    // So "1" and "12" read as on, while "0" and the word "true" read as off.
    return std::strtol(text.c_str(), nullptr, 10) != 0;
}

}  // namespace

// The list is complete when the constructor returns. With no runtime data or no selected profile
// it is empty, and an error is logged.
GeneralConfigurationChangesFactory::GeneralConfigurationChangesFactory(RuntimeData* runtimeData)
    : runtimeData(runtimeData)
{
    buildConfigurationChanges();
}

// Leaves runtimeData null, so calling buildConfigurationChanges() on such an object would clear
// the list handed in and find no profile to fill it from.
GeneralConfigurationChangesFactory::GeneralConfigurationChangesFactory(std::vector<ConfigurationChangeItem> changes)
    : runtimeData(nullptr)
{
    configurationChanges = std::move(changes);
}

void GeneralConfigurationChangesFactory::buildConfigurationChanges()
{
    // A rebuild replaces the list: each change is shown once.
    configurationChanges.clear();
    ProfileElement* profile = runtimeData != nullptr ? runtimeData->getSelectedProfile() : nullptr;
    if (profile == nullptr) {
        Logger::getInstance()->logError("Either the run time data, or the selected network profile pointer is NULL!  "
                                        "Can't get the list of configuration changes!");
        return;
    }
    // A profile without sections makes no changes to show, which is not an error: the list stays
    // empty.
    if (profile->mSections == nullptr) {
        return;
    }
    for (SectionElement* section : profile->mSections->mSectionElements) {
        processSection(section);
    }
}

void GeneralConfigurationChangesFactory::processSection(SectionElement* section)
{
    if (section == nullptr) {
        return;
    }
    for (SettingElement* setting : section->mSettingElements) {
        processSettingElement(setting);
    }
}

// Every early return leaves the setting out of the list; only a setting that reaches the end is
// added. Items start enabled and without a value, so a case sets just the field that its kind
// shows.
void GeneralConfigurationChangesFactory::processSettingElement(SettingElement* setting)
{
    if (setting == nullptr) {
        return;
    }
    const unsigned long id = setting->mId;
    const IdRange* range = findShown(id);
    if (range == nullptr) {
        Logger::getInstance()->logDebug("Unknown/unhandled setting '" + StringTools::stringFromUlong(id) +
                                        "' while compiling the list of changes we will make to this machine.");
        return;
    }

    ConfigurationChangeItemFactory item;
    item.setSettingId(id);
    switch (range->shown) {
    case Shown::Value:
        item.setAdditionalValue(setting->mAdditionalValue);
        break;
    case Shown::OnOff:
        // The flag comes from the required value, not the additional one; the other kinds leave it
        // at true.
        item.setEnable(numberIsNotZero(setting->mRequiredValue));
        break;
    case Shown::Plain:
        break;
    case Shown::QuotedName: {
        // Without a "when repaired" text the configuration names no certificate to show; nothing
        // failed, and the list is built at every phase entry.
        if (StringTools::stringIsEmpty(setting->mWhenRepairedText)) {
            Logger::getInstance()->logDebug("Setting '" + StringTools::stringFromUlong(id) +
                                            "' names no certificate to show among the changes.");
            return;
        }
        std::string name = getCertificateNameFromRepairedText(setting->mWhenRepairedText);
        // Empty both when an apostrophe is missing and when nothing stands between the two; an
        // item with no name to show is left out.
        if (StringTools::stringIsEmpty(name)) {
            Logger::getInstance()->logWarning("Unable to get a certificate name while showing changes!");
            return;
        }
        item.setAdditionalValue(name);
        break;
    }
    case Shown::SsidInThreeParts: {
        std::vector<std::string> parts = StringTools::split(setting->mAdditionalValue, std::string(":"));
        // Guards the access to the third part below. A value such as "a:b:Office" has three parts
        // and shows "Office".
        if (parts.size() < 3) {
            Logger::getInstance()->logWarning(
                "Unable to convert the Windows style SSID to a string while showing changes!");
            return;
        }
        item.setAdditionalValue(parts[2]);
        break;
    }
    case Shown::List:
        item.setAdditionalValue(StringTools::replaceInString(setting->mAdditionalValue, ";", ", ", true, false));
        break;
    case Shown::NotListed:
        return;
    }
    // Copies the item as its base class: the factory adds setters and no fields, so nothing is cut
    // off. A field added to the factory would be lost here.
    configurationChanges.push_back(item);
}

std::string GeneralConfigurationChangesFactory::getCertificateNameFromRepairedText(std::string text)
{
    Logger* log = Logger::getInstance();
    if (StringTools::stringIsEmpty(text)) {
        log->logError("The string provided to getCertificateNameFromRepairedText() was empty!  Can't get certificate "
                      "name!");
        return "";
    }
    std::size_t begin = text.find('\'');
    if (begin == std::string::npos) {
        log->logError("Unable to find the beginning of the certificate name in the provided string!");
        return "";
    }
    // Starts one past the opening apostrophe, or the same one would be found again. In "Install
    // 'Root CA' now" begin is 8 and end is 16, so 7 characters from position 9 are returned: Root
    // CA.
    std::size_t end = text.find('\'', begin + 1);
    if (end == std::string::npos) {
        log->logError("Unable to find the end of the certificate name in the provided string!");
        return "";
    }
    return text.substr(begin + 1, end - begin - 1);
}

}  // namespace nrv
