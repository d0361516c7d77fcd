// The whole configuration reader on arbitrary bytes: the tree it builds (or the cleanup of a
// failed parse) must hold no dangling pointer, leak nothing and read nothing out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "config/conditionelement.h"
#include "config/conditionselement.h"
#include "config/configparser.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/optionselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "config/sectionelement.h"
#include "config/sectionselement.h"
#include "config/settingelement.h"
#include "util/logger.h"

namespace {

// Without a log file the logger keeps every line in memory, and leak checking then rescans
// that store after every input. The lines go to a scratch file instead, emptied now and then.
std::string gLogPath;
unsigned gRuns = 0;

void removeLog()
{
    std::remove(gLogPath.c_str());
    std::remove((gLogPath + ".old").c_str());
}

// Reads every field once, so that a dangling pointer in the tree shows up under ASan.
size_t walk(nrv::NetworkElement* root)
{
    size_t seen = root->mName.size() + root->mChecksum.size() + root->getBaseOptionValueById(1).size();
    for (unsigned b = 0; b < root->getNumNetworkItemsElements(); ++b) {
        nrv::NetworkItemsElement* block = root->getNetworkItemsElementAt(b);
        for (nrv::NetworkItemElement* item : block->mNetworkItemElements) {
            seen += item->mName.size() + item->mDefaultPassword.size() + item->mMessage.size();
            if (item->mOptions)
                seen += item->mOptions->getNumOptionElements();
            if (!item->mProfiles)
                continue;
            for (nrv::ProfileElement* profile : item->mProfiles->mProfileElements) {
                seen += static_cast<size_t>(profile->getInterfaceTypeUsed() + 1);
                if (nrv::SettingElement* s = profile->getSetting(1))
                    seen += s->mAdditionalValue.size();
                if (profile->mConditions)
                    for (nrv::ConditionElement* c : profile->mConditions->mConditionElements)
                        seen += c->mKey.size() + c->mValue.size();
                if (profile->mSections)
                    for (nrv::SectionElement* section : profile->mSections->mSectionElements)
                        for (nrv::SettingElement* s : section->mSettingElements)
                            seen += s->mRequiredValue.size() + s->mId;
            }
        }
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gLogPath = "/tmp/nrv-configparser-fuzz-" + std::to_string(getpid()) + ".log";
    nrv::Logger::getInstance()->create(gLogPath, "configparser_fuzz", "1");
    std::atexit(removeLog);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (++gRuns % 4096 == 0) {
        int ignored = truncate(gLogPath.c_str(), 0);  // a failure only leaves the file longer
        (void)ignored;
    }
    nrv::ConfigParser parser(nullptr, "fuzz", "");
    bool ok = parser.parseBuffer(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<nrv::NetworkElement> root(parser.mConfigurationData);
    if (ok != (root != nullptr))
        std::abort();
    if (!ok && parser.mErrorCode != 0 && (parser.mErrorCode < 2 || parser.mErrorCode > 10))
        std::abort();
    if (root) {
        volatile size_t sink = walk(root.get());
        (void)sink;
    }
    return 0;
}
