/*
 * Builds the list of selectable networks from a stream of start, attribute and end tag events.
 * While an item is open, events are passed on to it, and its closing tag moves it from
 * mCurrentNetworkItem into the vector, ownership included. Outside an item, anything but the
 * block's own tag is logged and ignored, without stopping the parse.
 */
#include "config/networkitemselement.h"

#include <string_view>
#include <utility>

#include "config/networkitemelement.h"
#include "util/logger.h"
#include "util/stringtools.h"

using namespace std::string_view_literals;

namespace nrv {

NetworkItemsElement::NetworkItemsElement() = default;

NetworkItemsElement::~NetworkItemsElement()
{
    for (NetworkItemElement* item : mNetworkItemElements)
        delete item;
    // An item whose closing tag never came is not in the vector, so it is freed separately;
    // deleting null does nothing.
    delete mCurrentNetworkItem;
}

bool NetworkItemsElement::startElement(std::string name)
{
    // Tested before the forwarding below, so a <network_item> inside an open one starts a new item
    // instead of reaching the old one.
    if (name == "network_item"sv) {
        delete mCurrentNetworkItem;  // an item left open is discarded
        mCurrentNetworkItem = new NetworkItemElement();
        mInNetworkItem = true;
        return mCurrentNetworkItem->startElement(std::move(name));
    }
    if (mInNetworkItem && mCurrentNetworkItem)
        return mCurrentNetworkItem->startElement(std::move(name));
    if (name != "network_items"sv)
        Logger::getInstance()->logWarning("Unknown tag <" + name + "> in <network_items>!");
    return true;
}

bool NetworkItemsElement::endElement(std::string name, std::string text)
{
    if (mInNetworkItem && mCurrentNetworkItem) {
        // The name is copied, not moved, because it is compared again after the call.
        bool result = mCurrentNetworkItem->endElement(name, std::move(text));
        if (name == "network_item"sv) {
            // The item is stored even when its own endElement returned false; the failure travels
            // only in the result.
            mNetworkItemElements.push_back(mCurrentNetworkItem);
            mCurrentNetworkItem = nullptr;
            mInNetworkItem = false;
        }
        return result;
    }
    if (name != "network_items"sv)
        Logger::getInstance()->logWarning("Unknown tag </" + name + "> in <network_items>!");
    return true;
}

bool NetworkItemsElement::handleAttributes(std::string name, std::string value)
{
    if (mInNetworkItem && mCurrentNetworkItem)
        return mCurrentNetworkItem->handleAttributes(name, value);
    Logger::getInstance()->logWarning("No attribute handler for <network_items> (no attributes are expected).");
    return true;
}

unsigned int NetworkItemsElement::getNumNetworkItemElements()
{
    return static_cast<unsigned int>(mNetworkItemElements.size());
}

// The pointer stays owned by this block and dies with it, so callers must not delete it.
NetworkItemElement* NetworkItemsElement::getNetworkItemElementAt(unsigned int index)
{
    if (index >= mNetworkItemElements.size()) {
        Logger::getInstance()->logWarning("Out of range requesting network item.  Requested : " +
                                          StringTools::stringFromUlong(index) + "  Max : " +
                                          StringTools::stringFromUlong(getNumNetworkItemElements() - 1u));
        return nullptr;
    }
    return mNetworkItemElements[index];
}

}  // namespace nrv
