// Root of the configuration tree: the <network> element and everything below it.
#pragma once

#include <string>
#include <vector>

namespace nrv {

class ContactElement;
class NetworkItemsElement;
class OptionsElement;

// The only handler the configuration reader talks to: every start tag, piece of
// text, attribute and end tag of the file arrives here and is routed to the
// child blocks. Owns the whole tree.
class NetworkElement {
public:
    NetworkElement();
    ~NetworkElement();
    NetworkElement(const NetworkElement&) = delete;
    NetworkElement& operator=(const NetworkElement&) = delete;

    // Entry points of the reader.
    bool startElement(std::string name);
    void characters(std::string text);
    bool handleAttribute(std::string name, std::string value);
    bool endElement(std::string name);

    // What lies inside <network>.
    bool startNetworkElement(std::string name);
    bool parseNetworkAttributes(std::string name, std::string value);
    void parseNetworkBlock(std::string name);
    bool endNetworkElement(std::string name);

    unsigned int getNumNetworkItemsElements();
    NetworkItemsElement* getNetworkItemsElementAt(unsigned int index);  // null (and an error) when out of range
    std::string getBaseOptionValueById(unsigned long id);              // "" (and a warning) when missing

    std::string mChecksum;
    std::string mSubnets;
    std::string mVersion;
    int mGuiFlags = 0;
    bool mEnforceHttpsScv = true;
    std::string mName;
    std::string mWelcomeTitle;
    std::string mDescription;
    std::string mRefreshUrl;
    std::string mUnsupportedOsMessage;
    std::string mUnsupportedOsUrl;
    std::string mServerAddress;
    std::vector<NetworkItemsElement*> mNetworkItems;  // owned, file order
    OptionsElement* mBaseOptions = nullptr;           // owned
    ContactElement* mContact = nullptr;               // owned
    // The document held a <network> element: a file without one (empty, or some other
    // document) parses, but is no configuration.
    bool mHasNetwork = false;

    // Parse state.
    std::string mCharacters;
    bool mCollectCharacters = true;
    bool mInNetwork = false;
    bool mInContact = false;
    bool mInNetworkItems = false;
    bool mInOptions = false;
    NetworkItemsElement* mCurrentNetworkItems = nullptr;  // owned while under construction
};

}  // namespace nrv
