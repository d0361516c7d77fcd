/*
 * Routes the reader's events through a tree of child blocks while it builds that tree. The reader
 * must send a start tag before its attributes and text, because startElement sets the flags that
 * decide which block gets them. Text gathers in mCharacters and is handed on at the end tag,
 * either to the open child block or to parseNetworkBlock. The blocks hang on raw pointers that
 * this class owns.
 */
#include "config/networkelement.h"

#include <string_view>
#include <utility>

#include "config/contactelement.h"
#include "config/networkitemselement.h"
#include "config/optionelement.h"
#include "config/optionselement.h"
#include "config/xmlutils.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

namespace {

// Wrappers whose text means nothing; collecting it would only cost memory.
constexpr std::string_view kSilentTags[] = {"contents", "content", "network"};

struct NetworkText {
    std::string_view tag;
    std::string NetworkElement::*field;
    bool unescape;  // display texts go through XmlUtils::fromXmlSafe
};

constexpr NetworkText kTexts[] = {
    {"name", &NetworkElement::mName, true},
    {"welcome_title", &NetworkElement::mWelcomeTitle, true},
    {"description", &NetworkElement::mDescription, true},
    {"refresh_url", &NetworkElement::mRefreshUrl, false},
    {"unsupported_os_message", &NetworkElement::mUnsupportedOsMessage, false},
    {"unsupported_os_url", &NetworkElement::mUnsupportedOsUrl, false},
    {"server_address", &NetworkElement::mServerAddress, false},
};

}  // namespace

NetworkElement::NetworkElement() = default;

// mCurrentNetworkItems is set here only if the input stopped inside a block; finished blocks are
// in mNetworkItems, so no block is deleted twice.
NetworkElement::~NetworkElement()
{
    delete mBaseOptions;
    delete mContact;
    delete mCurrentNetworkItems;
    for (NetworkItemsElement* block : mNetworkItems)
        delete block;
}

bool NetworkElement::startElement(std::string name)
{
    // Clearing the buffer at a start tag keeps the text of a parent or an earlier sibling out of
    // this element's text.
    mCharacters.clear();
    mCollectCharacters = true;
    for (std::string_view tag : kSilentTags)
        if (name == tag)
            mCollectCharacters = false;
    if (name == "network"sv || mInNetwork) {
        // A failure below is logged but not returned, so the reader sees true for a start tag;
        // endElement does pass failures on.
        if (!startNetworkElement(name))
            Logger::getInstance()->logError("There was an error parsing the configuration under NetworkElement! (#1)");
    }
    return true;
}

void NetworkElement::characters(std::string text)
{
    if (mCollectCharacters)
        mCharacters += text;
}

// Relies on the flags that the preceding start tag set: an open block gets the attribute, and with
// no block open it is read as one of the network element.
bool NetworkElement::handleAttribute(std::string name, std::string value)
{
    if (mInContact)
        return false;  // the contact block takes no attributes
    if (mInNetworkItems && mCurrentNetworkItems)
        return mCurrentNetworkItems->handleAttributes(name, value);
    if (mInOptions && mBaseOptions)
        return mBaseOptions->handleAttributes(name, value);
    return parseNetworkAttributes(name, value);
}

bool NetworkElement::endElement(std::string name)
{
    // Stored ahead of the routing, so a checksum is also kept when it stands outside the network
    // element, where the routing below is skipped.
    if (name == "checksum"sv)
        mChecksum = mCharacters;
    if (name == "network"sv || mInNetwork) {
        if (!endNetworkElement(name)) {
            Logger::getInstance()->logError("There was an error parsing the configuration under NetworkElement! (#2)");
            return false;
        }
    }
    return true;
}

bool NetworkElement::startNetworkElement(std::string name)
{
    // startElement lets only the network tag in while mInNetwork is false, so this first call is
    // for the root tag itself.
    if (!mInNetwork) {
        mInNetwork = true;
        mHasNetwork = true;
        return true;
    }
    if (name == "contact"sv || mInContact) {
        if (name == "contact"sv) {
            delete mContact;  // a repeated block replaces the earlier one
            mContact = new ContactElement();
            mInContact = true;
        }
        return mContact->startElement(std::move(name));
    }
    // Tested before options, so an options block nested in network_items goes to that block and
    // doesn't replace mBaseOptions.
    if (name == "network_items"sv || mInNetworkItems) {
        if (name == "network_items"sv) {
            delete mCurrentNetworkItems;  // a block left open is discarded
            mCurrentNetworkItems = new NetworkItemsElement();
            mInNetworkItems = true;
        }
        return mCurrentNetworkItems->startElement(std::move(name));
    }
    if (name == "options"sv || mInOptions) {
        if (name == "options"sv) {
            delete mBaseOptions;
            mBaseOptions = new OptionsElement();
            mInOptions = true;
        }
        return mBaseOptions->startElement(std::move(name));
    }
    return true;
}

bool NetworkElement::parseNetworkAttributes(std::string name, std::string value)
{
    if (name == "subnets"sv) {
        mSubnets = value;
    } else if (name == "version"sv) {
        mVersion = value;
        // A version of 2 or higher is refused as soon as the attribute is read. A missing or lower
        // one passes here and is refused at the closing network tag, where only the exact text "1"
        // is accepted.
        if (StringTools::toInt(value) > 1) {
            Logger::getInstance()->logError("Unknown configuration file version of '" + value +
                                            "'.  Terminating parser!");
            return false;
        }
    } else if (name == "gui_flags"sv) {
        mGuiFlags = StringTools::toInt(value);
    } else if (name == "enforce_https_scv"sv) {
        mEnforceHttpsScv = StringTools::boolFromString(value);
    } else {
        Logger::getInstance()->logWarning("Unknown attribute for <network_element> : " + name);
    }
    return true;
}

void NetworkElement::parseNetworkBlock(std::string name)
{
    for (const NetworkText& t : kTexts) {
        if (name == t.tag) {
            this->*t.field = t.unescape ? XmlUtils::fromXmlSafe(mCharacters) : mCharacters;
            return;
        }
    }
    Logger::getInstance()->logWarning("Unknown tag <" + name + "> found in <network> block!");
}

bool NetworkElement::endNetworkElement(std::string name)
{
    if (!mInNetwork) {
        Logger::getInstance()->logError("Managed to get in to the <network> block parser without mInNetwork being true!?");
        return false;
    }
    if (name == "network"sv) {
        // The flag drops before the version check, so the element counts as closed even when false
        // is returned.
        mInNetwork = false;
        if (mVersion != "1"sv) {
            Logger::getInstance()->logError("Unknown configuration file version!!!");
            return false;
        }
        return true;
    }
    if ((name == "contact"sv || mInContact) && mContact) {
        // The name is copied, not moved, because the test below still needs it to see whether the
        // block itself ends.
        bool result = mContact->endElement(name, mCharacters);
        if (name == "contact"sv)
            mInContact = false;
        return result;
    }
    if ((name == "network_items"sv || mInNetworkItems) && mCurrentNetworkItems) {
        bool result = mCurrentNetworkItems->endElement(name, mCharacters);
        if (name == "network_items"sv) {
            // Ownership passes from mCurrentNetworkItems to the list; without the reset the
            // destructor would delete the block twice.
            mNetworkItems.push_back(mCurrentNetworkItems);
            mCurrentNetworkItems = nullptr;
            mInNetworkItems = false;
        }
        return result;
    }
    if ((name == "options"sv || mInOptions) && mBaseOptions) {
        bool result = mBaseOptions->endElement(name, mCharacters);
        if (name == "options"sv)
            mInOptions = false;
        return result;
    }
    parseNetworkBlock(name);
    return true;
}

unsigned int NetworkElement::getNumNetworkItemsElements()
{
    return static_cast<unsigned int>(mNetworkItems.size());
}

NetworkItemsElement* NetworkElement::getNetworkItemsElementAt(unsigned int index)
{
    if (index >= mNetworkItems.size()) {
        Logger::getInstance()->logError("Index out of bounds while requesting a network_items element!  Requested : " +
                                        StringTools::stringFromUlong(index) + "  Length : " +
                                        StringTools::stringFromUlong(getNumNetworkItemsElements()));
        return nullptr;
    }
    return mNetworkItems[index];
}

// A missing block, a missing option and an option with an empty text look the same to the caller;
// only the log tells the first two apart.
std::string NetworkElement::getBaseOptionValueById(unsigned long id)
{
    if (!mBaseOptions) {
        Logger::getInstance()->logWarning("No <options> were found while searching for id " +
                                          StringTools::fromInt(static_cast<int>(id)) + ".");
        return "";
    }
    OptionElement* option = mBaseOptions->getOptionElementById(id);
    if (!option) {
        // The cast affects only the log text; the search above used the full id.
        Logger::getInstance()->logWarning("No <option> with id " + StringTools::fromInt(static_cast<int>(id)) +
                                          " found.");
        return "";
    }
    return option->mValue;
}

}  // namespace nrv
