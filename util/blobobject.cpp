/*
 * Owns a heap copy of raw bytes and overwrites it with zeros before releasing it. Replacing the
 * content and destroying the object both go through freeBlobMembers(), which ends in the empty
 * state, so a repeated call does nothing.
 */
#include "util/blobobject.h"

#include <cstdlib>
#include <cstring>

namespace nrv {

BlobObject::BlobObject() { initBlobMembers(); }

BlobObject::BlobObject(char* bytes, unsigned int length) {
    // Has to come before set(), which first frees whatever data points to.
    initBlobMembers();
    set(bytes, length);
}

BlobObject::~BlobObject() { freeBlobMembers(); }

bool BlobObject::set(const char* bytes, unsigned int newLength) {
    // The old buffer is gone before the new bytes are read, so bytes must not point into this
    // blob's own data.
    freeBlobMembers();
    if (bytes == nullptr || newLength == 0) return true;
    char* copy = static_cast<char*>(calloc(newLength, 1));
    if (copy == nullptr) return false;
    memcpy(copy, bytes, newLength);
    data = copy;
    length = newLength;
    return true;
}

bool BlobObject::get(char** out, unsigned int& outLength) const {
    if (isEmpty() || out == nullptr) return false;
    outLength = 0;
    char* copy = static_cast<char*>(calloc(length, 1));
    if (copy == nullptr) return false;
    memcpy(copy, data, length);
    outLength = length;
    *out = copy;
    return true;
}

bool BlobObject::isEmpty() const { return length == 0 || data == nullptr; }

std::string BlobObject::toString() const {
    if (isEmpty()) return std::string();
    return std::string(data, length);
}

void BlobObject::freeBlobMembers() {
    if (data != nullptr) {
        // Key material: do not leave it behind in freed heap memory.
        volatile char* p = data;
        for (unsigned int i = 0; i < length; ++i) p[i] = 0;
        free(data);
    }
    initBlobMembers();
}

void BlobObject::initBlobMembers() {
    data = nullptr;
    length = 0;
}

}  // namespace nrv
