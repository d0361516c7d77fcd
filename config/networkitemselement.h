// A <network_items> block: the networks the user can choose from.
#pragma once

#include <string>
#include <vector>

namespace nrv {

class NetworkItemElement;

class NetworkItemsElement {
public:
    NetworkItemsElement();
    ~NetworkItemsElement();
    NetworkItemsElement(const NetworkItemsElement&) = delete;
    NetworkItemsElement& operator=(const NetworkItemsElement&) = delete;

    bool startElement(std::string name);
    bool endElement(std::string name, std::string text);
    bool handleAttributes(std::string name, std::string value);

    unsigned int getNumNetworkItemElements();
    NetworkItemElement* getNetworkItemElementAt(unsigned int index);  // null (and a warning) when out of range

    std::vector<NetworkItemElement*> mNetworkItemElements;  // owned, file order
    bool mInNetworkItem = false;
    NetworkItemElement* mCurrentNetworkItem = nullptr;       // owned while under construction
};

}  // namespace nrv
