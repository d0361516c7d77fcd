// An owned buffer of raw bytes with its length (key material travels in it).
#pragma once

#include <string>

namespace nrv {

// The bytes are not a C string: any byte may occur and no terminator is
// added. data is null exactly when length is 0. Never copied or assigned.
class BlobObject {
public:
    BlobObject();
    BlobObject(char* bytes, unsigned int length);
    ~BlobObject();

    BlobObject(const BlobObject&) = delete;
    BlobObject& operator=(const BlobObject&) = delete;

    // Replaces the content with a copy of the bytes; a null pointer or a
    // length of 0 empties the blob and succeeds. False only when the
    // allocation fails (the blob is then empty).
    bool set(const char* bytes, unsigned int length);
    // Hands out a calloc'ed copy that the caller releases with free().
    // False, outputs untouched, when the blob is empty or allocation fails.
    bool get(char** out, unsigned int& outLength) const;
    bool isEmpty() const;
    std::string toString() const;
    void freeBlobMembers();

private:
    void initBlobMembers();

    char* data;
    unsigned int length;
};

}  // namespace nrv
