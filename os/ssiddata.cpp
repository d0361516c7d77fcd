#include "os/ssiddata.h"

#include <cstring>
#include <new>

#include "util/stringtools.h"

namespace nrv {

namespace {
// A zero-filled buffer with room for two zero bytes after the SSID, or null when memory is short.
std::unique_ptr<char[]> zeroedBuffer(std::size_t length) {
    return std::unique_ptr<char[]>(new (std::nothrow) char[length + 2]());
}
}  // namespace

SsidData::SsidData() = default;

SsidData::SsidData(const SsidData& other) : mLength(other.mLength), mHidden(other.mHidden) {
    mBytes = zeroedBuffer(mLength);
    if (!mBytes) {
        mLength = 0;
        return;
    }
    if (other.mBytes && mLength > 0) {
        std::memcpy(mBytes.get(), other.mBytes.get(), mLength);
    }
}

SsidData& SsidData::operator=(const SsidData& other) {
    if (this != &other) {
        SsidData copy(other);
        mBytes = std::move(copy.mBytes);
        mLength = copy.mLength;
        mHidden = copy.mHidden;
    }
    return *this;
}

SsidData::~SsidData() = default;

void SsidData::clear() {
    mBytes.reset();
    mLength = 0;
    mHidden = SSID_HIDDEN_UNKNOWN;
}

bool SsidData::isEmpty() const { return mLength == 0 || !mBytes; }

bool SsidData::setSsid(std::string text) {
    if (text.empty()) {
        mBytes.reset();
        mLength = 0;
        return true;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[text.size() + 1]);
    if (!buffer) {
        return false;
    }
    std::memcpy(buffer.get(), text.data(), text.size());
    buffer[text.size()] = '\0';
    mBytes = std::move(buffer);
    mLength = static_cast<unsigned int>(text.size());
    return true;
}

bool SsidData::setSsid(const char* bytes, unsigned int length) {
    mBytes.reset();
    mLength = 0;
    if (bytes == nullptr || length == 0) {
        return true;
    }
    std::unique_ptr<char[]> buffer = zeroedBuffer(length);
    if (!buffer) {
        return false;
    }
    std::memcpy(buffer.get(), bytes, length);
    mBytes = std::move(buffer);
    mLength = length;
    return true;
}

bool SsidData::getSsid(char** bytes, unsigned int& length) {
    if (bytes != nullptr) {
        *bytes = mBytes.get();
    }
    length = mLength;
    return true;
}

const char* SsidData::getSsidBytes() const { return mBytes.get(); }

unsigned int SsidData::getSsidLength() const { return mLength; }

std::string SsidData::getSsidAsString() const {
    if (!mBytes) {
        return "";
    }
    return std::string(mBytes.get(), mLength);
}

std::string SsidData::getSsidAsHexString() const {
    if (!mBytes) {
        return "";
    }
    return StringTools::dumpHex(mBytes.get(), mLength);
}

void SsidData::setIsHidden(int state) { mHidden = state; }
void SsidData::setIsHidden(bool hidden) { mHidden = hidden ? SSID_HIDDEN_YES : SSID_HIDDEN_NO; }
int SsidData::getIsHidden() const { return mHidden; }

void SsidData::clear80211EncryptionTypes() { mEncryptionTypes = 0; }
void SsidData::add80211EncryptionTypes(unsigned int bits) { mEncryptionTypes |= bits; }
unsigned int SsidData::get80211EncryptionTypes() const { return mEncryptionTypes; }
void SsidData::clear80211AuthenticationTypes() { mAuthenticationTypes = 0; }
void SsidData::add80211AuthenticationTypes(unsigned int bits) { mAuthenticationTypes |= bits; }
unsigned int SsidData::get80211AuthenticationTypes() const { return mAuthenticationTypes; }

bool SsidData::equals(const SsidData& other) const {
    if (mHidden != SSID_HIDDEN_IGNORE && other.mHidden != SSID_HIDDEN_IGNORE && mHidden != other.mHidden) {
        return false;
    }
    if (mLength != other.mLength) {
        return false;
    }
    if (mLength == 0) {
        return true;
    }
    if (!mBytes || !other.mBytes) {
        return !mBytes && !other.mBytes;
    }
    return std::memcmp(mBytes.get(), other.mBytes.get(), mLength) == 0;
}

}  // namespace nrv
