#pragma once

#include <memory>
#include <string>

namespace nrv {

constexpr int SSID_HIDDEN_NO = 0;
constexpr int SSID_HIDDEN_YES = 1;
constexpr int SSID_HIDDEN_UNKNOWN = 2;
// Set by a caller so that comparisons go by the bytes alone.
constexpr int SSID_HIDDEN_IGNORE = 3;

// One wireless network name. An SSID is a run of arbitrary bytes (zero bytes included), so the
// record keeps the bytes and their count; the buffer always holds at least one zero byte after
// the last SSID byte so that it can be printed as a C string.
class SsidData {
public:
    SsidData();
    SsidData(const SsidData& other);
    SsidData& operator=(const SsidData& other);
    ~SsidData();

    void clear();
    bool isEmpty() const;

    bool setSsid(std::string text);
    bool setSsid(const char* bytes, unsigned int length);
    bool getSsid(char** bytes, unsigned int& length);
    const char* getSsidBytes() const;
    unsigned int getSsidLength() const;
    std::string getSsidAsString() const;
    std::string getSsidAsHexString() const;

    void setIsHidden(int state);
    void setIsHidden(bool hidden);
    int getIsHidden() const;

    void clear80211EncryptionTypes();
    void add80211EncryptionTypes(unsigned int bits);
    unsigned int get80211EncryptionTypes() const;
    void clear80211AuthenticationTypes();
    void add80211AuthenticationTypes(unsigned int bits);
    unsigned int get80211AuthenticationTypes() const;

    bool equals(const SsidData& other) const;

private:
    std::unique_ptr<char[]> mBytes;
    unsigned int mLength = 0;
    int mHidden = SSID_HIDDEN_UNKNOWN;
    unsigned int mEncryptionTypes = 0;
    unsigned int mAuthenticationTypes = 0;
};

}  // namespace nrv
