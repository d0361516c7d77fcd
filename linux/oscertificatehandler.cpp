/*
 * Makes RSA keys with certificate requests, checks certificates against their key, and keeps
 * certificates and keys as PEM files in a directory below the user's home. A request leaves the
 * encrypted key text, its password and the key object in the runtime data;
 * validateUserCertificate() later compares the issued certificate with that key object, so the
 * request has to come first. Installed certificates are found again by the SHA-1 thumbprint of
 * their content, not by file name. Failures are logged and come back as false or an empty string.
 */
#include "linux/oscertificatehandler.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/networkitemelement.h"
#include "linux/osconfiguration.h"
#include "linux/osfilesystemutils.h"
#include "os/networkinterfacedata.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// 32 characters drawn from 62 give about 190 bits of randomness.
constexpr unsigned int kKeyPasswordLength = 32;
constexpr unsigned long kPublicExponent = 65537;
constexpr const char* kPasswordCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Has to equal the length of kPasswordCharacters (10 digits and twice 26 letters): it bounds the
// index into that text and sets the limit for usable random bytes.
constexpr unsigned int kPasswordCharacterCount = 62;
// Ends in a slash because file names are appended to it directly.
constexpr const char* kCertificateDirectoryName = ".certificates/";
constexpr const char* kTestPayload = "This is a test payload.";
// The plain name and the suffixes _1 to _9.
constexpr int kNameChoices = 10;
// Keys are readable by their owner only; certificates are public material.
constexpr int kKeyFileMode = 0600;
constexpr int kCertificateFileMode = 0644;
constexpr mode_t kCertificateDirectoryMode = 0700;
constexpr const char* kKeyPasswordMarker = "[PrivateKeyPassword]";

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct X509ReqFree {
    void operator()(X509_REQ* request) const { X509_REQ_free(request); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct BignumFree {
    void operator()(BIGNUM* number) const { BN_free(number); }
};
// unique_ptr doesn't call its deleter for a null pointer, so a failed opendir() never reaches
// closedir().
struct DirClose {
    void operator()(DIR* directory) const { closedir(directory); }
};

using BioPtr = std::unique_ptr<BIO, BioFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using X509ReqPtr = std::unique_ptr<X509_REQ, X509ReqFree>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using BignumPtr = std::unique_ptr<BIGNUM, BignumFree>;
using DirPtr = std::unique_ptr<DIR, DirClose>;

Logger* log()
{
    return Logger::getInstance();
}

// The session releases the key object it keeps through this.
void releaseKey(void* key)
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key));
}

// Certificates never carry a pass phrase; a read must never stop to ask for one on a terminal.
int noPassword(char*, int, int, void*)
{
    // The result is the length of the pass phrase: zero, with nothing written to the buffer.
    return 0;
}

// The whole content of a memory BIO, or false when it is empty.
bool memoryBioContents(BIO* bio, std::string& out)
{
    char* data = nullptr;
    // data points into the BIO's own buffer, so the text has to be copied out before the BIO is
    // freed.
    long length = BIO_get_mem_data(bio, &data);
    if (length <= 0 || data == nullptr) {
        return false;
    }
    out.assign(data, static_cast<std::size_t>(length));
    return true;
}

// Frees a memory BIO that has served its purpose; a failure only makes a line.
void freeBio(BioPtr& bio, const std::string& failure, bool asError)
{
    // release() gives up ownership first; otherwise the smart pointer would free the same BIO a
    // second time.
    if (BIO_free(bio.release()) != 1) {
        if (asError) {
            log()->logError(failure);
        } else {
            log()->logWarning(failure);
        }
    }
}

}  // namespace

OsCertificateHandler::OsCertificateHandler(RuntimeData* runtime) : OsCertificateHandlerBase(runtime)
{
    // Error strings and the cipher and digest tables; the library keeps them for the process.
    // Whether the configuration file is read is left to the library's default: asking it not to be
    // read would settle that once for the whole process, and libcurl's TLS would then run without
    // the system's policy. Nothing is torn down at destruction: libcurl shares this library state.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS |
                            OPENSSL_INIT_ADD_ALL_DIGESTS,
                        nullptr);
}

OsCertificateHandler::~OsCertificateHandler() = default;

void OsCertificateHandler::log_ossl_error()
{
    // Takes the oldest entry off the thread's error queue, one per call. That is why the longer
    // operations clear the queue when they start: an entry left by an earlier call would be logged
    // in place of their own.
    unsigned long code = ERR_get_error();
    char text[256] = {0};
    ERR_error_string_n(code, text, sizeof(text));
    log()->logDebug(std::string("    OpenSSL error : ") + text);
}

// Draws random bytes in blocks of 64 and keeps those that map evenly onto the character table,
// until length characters are there. An empty result for a length above zero means the generator
// failed.
std::string OsCertificateHandler::generateRandomPassword(unsigned int length)
{
    std::string password;
    // Reserved up front because a growing string moves its text and would leave pieces of the
    // password in freed memory.
    password.reserve(length);
    // 248 is the largest multiple of 62 that fits a byte: larger bytes are drawn again so that
    // every character has the same chance.
    constexpr unsigned int kLimit = 256 - (256 % kPasswordCharacterCount);
    unsigned char block[64];
    while (password.size() < length) {
        if (RAND_bytes(block, sizeof(block)) != 1) {
            log()->logError("Unable to get random bytes from the OpenSSL random number generator!");
            log_ossl_error();
            OPENSSL_cleanse(block, sizeof(block));
            OPENSSL_cleanse(&password[0], password.size());
            return std::string();
        }
        for (unsigned char byte : block) {
            if (password.size() == length) {
                break;
            }
            // Byte 61 gives 'z', 62 starts over at '0' and 247 gives 'z' again. Bytes 248 to 255
            // are dropped; they would otherwise favour the first eight characters, '0' to '7'.
            if (byte < kLimit) {
                password += kPasswordCharacters[byte % kPasswordCharacterCount];
            }
        }
    }
    // The block holds the bytes the password was made from, so it is wiped along with the work.
    OPENSSL_cleanse(block, sizeof(block));
    return password;
}

// Generates an RSA key pair and a request signed with it. The outputs are written only at the very
// end, so after a failure they keep the caller's values and there is nothing to free. On success
// the caller owns both objects.
bool OsCertificateHandler::mkreq(X509_req_st** requestOut, evp_pkey_st** keyOut, int bits, std::string commonName)
{
    if (requestOut == nullptr) {
        log()->logError("No request pointer was provided to return our CSR to!  Cannot create a CSR!");
        return false;
    }
    if (keyOut == nullptr) {
        log()->logError(
            "No private key pointer was provided to return the private key generated with the CSR!  Cannot create a "
            "CSR!");
        return false;
    }
    // Drops what earlier library calls left in the error queue, so that the entry logged by fail()
    // belongs to this request.
    ERR_clear_error();
    auto fail = [this](const char* text) {
        log()->logError(text);
        log_ossl_error();
        return false;
    };

    BignumPtr exponent(BN_new());
    if (!exponent || BN_set_word(exponent.get(), kPublicExponent) != 1) {
        return fail("Unable to generate the bignum needed to create a CSR!");
    }
    PkeyCtxPtr context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!context || EVP_PKEY_keygen_init(context.get()) <= 0) {
        return fail("Failed to allocate a new RSA key container!");
    }
    EVP_PKEY* generated = nullptr;
    // The three steps run in order and stop at the first failure. The set1 call copies the
    // exponent, so the local number is still ours to free.
    if (EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), bits) <= 0 ||
        EVP_PKEY_CTX_set1_rsa_keygen_pubexp(context.get(), exponent.get()) <= 0 ||
        EVP_PKEY_generate(context.get(), &generated) <= 0) {
        // generated may still be null here, which EVP_PKEY_free() accepts.
        EVP_PKEY_free(generated);
        return fail("Failed to generate an RSA key pair!");
    }
    // From here on each early return frees the key.
    PkeyPtr key(generated);
    if (!key) {
        return fail("Unable to create a new private key to go with our CSR!");
    }

    X509ReqPtr request(X509_REQ_new());
    if (!request) {
        return fail("Unable to create a new CSR!");
    }
    // Version 1 of a certificate request is encoded as 0.
    if (X509_REQ_set_version(request.get(), 0) != 1) {
        return fail("Failed to set the CSR version number!");
    }
    if (X509_REQ_set_pubkey(request.get(), key.get()) != 1) {
        return fail("Unable to set the public key to our CSR!");
    }
    // An empty common name leaves the subject empty. Otherwise -1 appends the entry at the end and
    // 0 makes it a component of its own. The subject belongs to the request and is not freed here.
    // A failure costs only the CN entry, not the request.
    if (!StringTools::stringIsEmpty(commonName)) {
        X509_NAME* subject = X509_REQ_get_subject_name(request.get());
        if (subject == nullptr ||
            X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>(commonName.data()),
                                       static_cast<int>(commonName.size()), -1, 0) != 1) {
            log()->logWarning("Unable to add the 'CN' to our certificate request!  Will attempt to continue anyway!");
            log_ossl_error();
        }
    }
    // Signing comes last because the signature covers the version, the subject and the public key;
    // a later change would invalidate it. The call returns the signature's size, hence the test
    // for values above zero.
    if (X509_REQ_sign(request.get(), key.get(), EVP_sha256()) <= 0) {
        return fail("Failed to sign the generated CSR!");
    }
    *requestOut = request.release();
    *keyOut = key.release();
    return true;
}

// Writes the request into a memory BIO and copies the text out. pem is assigned only on success
// and keeps its old value otherwise.
bool OsCertificateHandler::convertCsrToPem(X509_req_st* request, std::string& pem)
{
    const char* freeFailure = "Unable to free the OpenSSL BIO used to convert the CSR to PEM format!";
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio) {
        log()->logError("Unable to create an OpenSSL BIO to store our CSR in PEM format!");
        log_ossl_error();
        return false;
    }
    if (request == nullptr || PEM_write_bio_X509_REQ(bio.get(), request) != 1) {
        log()->logError("Unable to convert the OpenSSL CSR data to PEM format!");
        log_ossl_error();
        freeBio(bio, freeFailure, true);
        return false;
    }
    std::string text;
    bool ok = memoryBioContents(bio.get(), text);
    if (!ok) {
        log()->logError("There was no data in the resulting CSR OpenSSL BIO!");
    } else {
        pem = text;
    }
    // The text has been copied by now, so trouble with freeing is only a warning and doesn't
    // change the result.
    freeBio(bio, freeFailure, false);
    return ok;
}

// Writes the key as PKCS#8 text encrypted with AES-128-CBC under a fresh random password. The
// password isn't returned: it goes to the runtime data, and without it the text can't be
// decrypted.
bool OsCertificateHandler::convertPkeyToPem(evp_pkey_st* key, std::string& pem)
{
    const char* freeFailure = "Unable to free the OpenSSL BIO used to convert the private key to PEM format!";
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio) {
        log()->logError("Unable to create an OpenSSL BIO to store our private key in PEM format!");
        log_ossl_error();
        return false;
    }
    std::string password = generateRandomPassword(kKeyPasswordLength);
    if (StringTools::stringIsEmpty(password)) {
        log()->logError("Unable to generate a random password to encrypt the private key!");
        return false;
    }
    // Masked from the moment it exists, before anything could log it.
    log()->banish(password, kKeyPasswordMarker);

    // A null key is sorted out before the library call. As the password is passed directly, the
    // two trailing null arguments, the callback and its data, aren't needed.
    bool written = key != nullptr &&
                   PEM_write_bio_PKCS8PrivateKey(bio.get(), key, EVP_aes_128_cbc(), password.c_str(),
                                                 static_cast<int>(password.size()), nullptr, nullptr) == 1;
    if (!written) {
        log()->logError("Unable to convert the OpenSSL private key data to PEM format!");
        log_ossl_error();
        OPENSSL_cleanse(&password[0], password.size());
        freeBio(bio, freeFailure, true);
        return false;
    }
    std::string text;
    bool ok = memoryBioContents(bio.get(), text);
    if (!ok) {
        log()->logError("There was no data in the resulting private key OpenSSL BIO!");
    } else {
        pem = text;
        // The password is stored only once there is a text it belongs to, so a failed conversion
        // leaves the earlier password in place.
        if (mRuntime != nullptr) {
            mRuntime->setUserPrivateKeyPassword(password);
        }
    }
    OPENSSL_cleanse(&password[0], password.size());
    // This wipes the local copy only; the caller's pem still holds the encrypted key and is the
    // caller's to wipe.
    OPENSSL_cleanse(&text[0], text.size());
    freeBio(bio, freeFailure, false);
    return ok;
}

// Chains mkreq(), convertCsrToPem() and convertPkeyToPem(), and returns the request as PEM text.
// The key text and the key object reach the runtime data only after every step has succeeded. The
// unnamed parameters have no effect.
std::string OsCertificateHandler::getCertificateSigningRequest(std::string commonName, std::string, bool,
                                                               unsigned int keySizeBits)
{
    X509_REQ* rawRequest = nullptr;
    EVP_PKEY* rawKey = nullptr;
    // A size beyond the int range becomes -1 instead of wrapping in the cast: 2048 passes
    // unchanged, while 3000000000 turns into -1, which is no RSA key size.
    const int bits = keySizeBits > static_cast<unsigned int>(INT32_MAX) ? -1 : static_cast<int>(keySizeBits);
    if (!mkreq(&rawRequest, &rawKey, bits, commonName)) {
        return std::string();
    }
    // Wrapped at once so that the early returns below free both objects.
    X509ReqPtr request(rawRequest);
    PkeyPtr key(rawKey);

    std::string requestPem;
    if (!convertCsrToPem(request.get(), requestPem)) {
        return std::string();
    }
    std::string keyPem;
    if (!convertPkeyToPem(key.get(), keyPem)) {
        return std::string();
    }
    if (mRuntime == nullptr) {
        log()->logError("No runtime data is available to keep the private key of the certificate request!");
        return std::string();
    }
    // One byte more than the text for the terminator: 1800 characters take 1801 bytes. Code that
    // gets the key as a bare pointer, as installUserCert() does, finds its end by that terminator.
    char* copy = static_cast<char*>(std::malloc(keyPem.size() + 1));
    if (copy == nullptr) {
        log()->logError("Insufficient memory to allocate the buffer to store the private key data as a PEM value!");
        OPENSSL_cleanse(&keyPem[0], keyPem.size());
        return std::string();
    }
    std::memcpy(copy, keyPem.c_str(), keyPem.size() + 1);
    OPENSSL_cleanse(&keyPem[0], keyPem.size());
    // The buffer is handed over here and not freed in this method.
    mRuntime->setUserPrivateKey(copy);
    // release() keeps the key object alive past the return; releaseKey goes along as the function
    // that frees it. validateUserCertificate() reads this object back.
    mRuntime->setUserOpenSslPrivateKey(key.release(), releaseKey);
    return requestPem;
}

// Makes a network name usable as part of a file name by replacing each byte outside letters,
// digits, '.', '_' and '-'. A slash becomes '_' too, so the name can't point into another
// directory. It works on bytes, not characters: "Café 5G" in UTF-8 becomes "Caf___5G", two
// underscores for the é and one for the space. Different names can give the same piece, as "a b"
// and "a/b" do.
std::string OsCertificateHandler::fileNamePieceFromNetworkName(std::string name)
{
    // These two consist of allowed characters only and would pass the loop unchanged, though they
    // name directories.
    if (name == "." || name == "..") {
        return std::string();
    }
    for (char& c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '_' || c == '-';
        if (!allowed) {
            c = '_';
        }
    }
    return name;
}

// Tells whether the certificate belongs to the private key made with the last request. Neither the
// validity period nor the issuer is looked at.
bool OsCertificateHandler::validateUserCertificate(std::string pem)
{
    if (StringTools::stringIsEmpty(pem)) {
        log()->logError("Unable to validate the user certificate!  The value provided is an empty string!");
        return false;
    }
    // Borrowed from the runtime data, so it stays a plain pointer and isn't freed here.
    EVP_PKEY* key = mRuntime != nullptr ? static_cast<EVP_PKEY*>(mRuntime->getUserOpenSslPrivateKey()) : nullptr;
    if (key == nullptr) {
        log()->logError("No user private key was available while attempting to validate the user certificate!");
        return false;
    }
    ERR_clear_error();
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio) {
        log()->logError("Failed to create a memory BIO to convert the user certificate string to an OpenSSL object!");
        return false;
    }
    if (BIO_write(bio.get(), pem.data(), static_cast<int>(pem.size())) <= 0) {
        log()->logError("Unable to write the memory BIO needed to convert the user certificate string to an OpenSSL "
                        "object!");
        log_ossl_error();
        return false;
    }
    // Reads the first certificate in the text; anything after it is ignored.
    X509Ptr certificate(PEM_read_bio_X509(bio.get(), nullptr, noPassword, nullptr));
    if (!certificate) {
        log()->logError("Failed to read the X509 user certificate from the OpenSSL memory BIO!");
        log_ossl_error();
        return false;
    }
    // Compared key to key: a TLS context would also judge the key's strength and the signature's
    // digest by the system's security level and refuse a matching pair for reasons of policy.
    if (X509_check_private_key(certificate.get(), key) != 1) {
        log()->logError("The private key doesn't appear to match the user certificate's public key!");
        log_ossl_error();
        return false;
    }
    return true;
}

// Returns the SHA-1 digest as upper-case pairs with spaces between them, 59 characters for its 20
// bytes. findInstalledCertificateByThumbprint() compares this text as it stands, so a change of
// format here breaks every lookup with a thumbprint kept from before.
std::string OsCertificateHandler::getCertificateThumbprint(std::string pem)
{
    if (StringTools::stringIsEmpty(pem)) {
        log()->logError("The string provided to getCertificateThumbprint() was empty!");
        return std::string();
    }
    ERR_clear_error();
    // The text itself stays out of the log: only its size helps with a diagnosis.
    auto fail = [this, &pem](const std::string& text) {
        log()->logError(text);
        log_ossl_error();
        log()->logDebug("The certificate data that was passed in : ");
        log()->logDebug("<" + StringTools::fromSizet(pem.size()) + " byte(s)>");
        return std::string();
    };
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio) {
        return fail("Unable to allocate an OpenSSL BIO to read the PEM certificate data in to OpenSSL!");
    }
    int written = BIO_write(bio.get(), pem.data(), static_cast<int>(pem.size()));
    if (written <= 0) {
        return fail("Unable to write our PEM certificate data to the OpenSSL BIO!  Error code : " +
                    StringTools::fromInt(written));
    }
    // Only the first certificate in the text decides the thumbprint.
    X509Ptr certificate(PEM_read_bio_X509(bio.get(), nullptr, noPassword, nullptr));
    if (!certificate) {
        return fail("Unable to read the X509 certificate object from the OpenSSL BIO!");
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The digest covers the certificate's binary encoding, so line breaks or extra text around the
    // PEM block make no difference.
    if (X509_digest(certificate.get(), EVP_sha1(), digest, &length) != 1 || length == 0) {
        return fail("Unable to generate the SHA-1 digest for the provided PEM certificate data!");
    }
    std::string thumbprint;
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits and the terminator. A byte of 10 is written as "0A"; the padding keeps all
        // pairs equally wide.
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02X", digest[i]);
        if (i != 0) {
            thumbprint += ' ';
        }
        thumbprint += pair;
    }
    return thumbprint;
}

// Returns the directory with its trailing slash, creating it when needed. One that exists already
// is fine, so each operation can call this first. Since mkdir() also reports EEXIST for a plain
// file of that name, stat() has to confirm that it is a directory. Only the last level is created;
// the home directory must exist.
std::string OsCertificateHandler::createCertificateDirectory()
{
    OsFileSystemUtils fileSystem;
    const std::string home = fileSystem.getHomeDirectory();
    // No separator is put in between, so this counts on the home path ending in a slash.
    const std::string path = home + kCertificateDirectoryName;
    log()->logDebug("Certificates should be stored at : " + path);
    bool ready = false;
    struct stat info {};
    // With an empty home the path would be relative and the directory would land in the current
    // working directory.
    if (!StringTools::stringIsEmpty(home) && fileSystem.directoryExists(home, true)) {
        // The directory holds private keys: it is made private when made, never widened later.
        ready = (mkdir(path.c_str(), kCertificateDirectoryMode) == 0 || errno == EEXIST) &&
                stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    if (!ready) {
        log()->logError("The certificate directory does not exist (or could not be accessed), and could not be "
                        "created!");
        return std::string();
    }
    return path;
}

// Builds a free file name from the kind of content, the store and the network name, and proves by
// a trial write that it can be used. A private key for the user store on the network "Office" gets
// PKEY_USTORE_Office.pem, or PKEY_USTORE_Office_1.pem if that exists. Nothing is reserved: the
// file doesn't exist on return, and a second call before the caller writes gives the same name.
std::string OsCertificateHandler::getCertificatePath(std::string baseDirectory, bool userCert, bool privateKey, bool,
                                                     bool userStore)
{
    // Only a warning: the name is then relative to the working directory.
    if (StringTools::stringIsEmpty(baseDirectory)) {
        log()->logWarning("An empty base path was provided to getCertificatePath()!  This is probably *NOT* what you "
                          "want!");
    }
    NetworkInterfaceData* selected = mRuntime != nullptr ? mRuntime->getSelectedInterface() : nullptr;
    NetworkItemElement* item = mRuntime != nullptr ? mRuntime->getSelectedNetworkItem() : nullptr;
    // Both are required even though a wireless name comes from the configuration and a wired one
    // from the network item.
    if (selected == nullptr || item == nullptr) {
        log()->logError("No interface has been selected on this device!  Cannot install the user certificate!");
        return std::string();
    }
    std::string networkName;
    // Wireless files are named after the SSID in the configuration, with "unknown" as a stand-by;
    // other interfaces use the item's name, which has no such stand-by and fails below if empty.
    if (selected->interfaceType == INTERFACE_TYPE_WIRELESS) {
        OsConfigurationBase* configuration = mRuntime->getOsConfigurationObject();
        networkName = configuration != nullptr ? configuration->getSsidFromConfiguration() : std::string();
        if (StringTools::stringIsEmpty(networkName)) {
            log()->logWarning("Unable to determine the SSID from the configuration file.  Will use 'unknown' instead.");
            networkName = "unknown";
        }
    } else {
        networkName = item->mName;
    }
    const std::string piece = fileNamePieceFromNetworkName(networkName);
    if (piece.empty()) {
        log()->logError("Unable to make a certificate file name from the network name '" + networkName + "'!");
        return std::string();
    }

    // privateKey counts only together with userCert; without userCert the kind is CA_ in either
    // case. The search for installed certificates skips names that start with PKEY, so that prefix
    // has to stay in step with it.
    std::string kind = "CA_";
    if (userCert) {
        kind = privateKey ? "PKEY_" : "USERCERT_";
    }
    const std::string prefix = baseDirectory + kind + (userStore ? "USTORE_" : "SSTORE_") + piece;

    OsFileSystemUtils fileSystem;
    // Index 0 tries the plain name, 1 to 9 add a suffix. Once all ten exist the method gives up
    // rather than overwrite one.
    for (int index = 0; index < kNameChoices; ++index) {
        const std::string candidate = prefix + (index == 0 ? std::string() : "_" + StringTools::fromInt(index)) + ".pem";
        if (fileSystem.fileExists(candidate)) {
            continue;
        }
        log()->logDebug("The certificate file '" + candidate + "' doesn't exist yet.. (Testing that we can create it..)");
        // A failed trial ends the search, because the next candidate would lie in the same
        // directory. The trial uses the key file mode whatever the kind; the caller's own write
        // passes the mode that fits.
        if (!fileSystem.writeStringToFile(candidate, kTestPayload, kKeyFileMode)) {
            log()->logError("Unable to write the certificate to the target location!  (Cannot write the file : " +
                            candidate + ")");
            return std::string();
        }
        log()->logDebug("The certificate file can be written!");
        // The trial file has to go, or it would occupy the name that is about to be returned.
        if (!fileSystem.deleteFile(candidate)) {
            log()->logError("Unable to delete the test file that we wrote.  The directory permissions for the file '" +
                            candidate + "' must not allow us to delete a file!?");
            return std::string();
        }
        return candidate;
    }
    log()->logError("Unable to find a file name that can be used to store our certificate data!");
    return std::string();
}

// Stores a certificate and its key as two files and succeeds only if both are written. Despite its
// type, privateKey must be zero-terminated PEM text, such as the buffer made for the runtime data,
// and not an OpenSSL key object. The unnamed string isn't used.
bool OsCertificateHandler::installUserCert(std::string userCert, void* privateKey, bool machineStore, std::string,
                                           std::string& certPath, std::string& keyPath)
{
    // Cleared first and set only at the very end, so a caller never gets a path from a failed
    // installation.
    certPath.clear();
    keyPath.clear();
    if (StringTools::stringIsEmpty(userCert)) {
        log()->logError("The user certificate provided was empty!");
        return false;
    }
    if (privateKey == nullptr) {
        log()->logError("No user private key was provided while attempting to install the user certificate!");
        return false;
    }
    const std::string directory = createCertificateDirectory();
    if (directory.empty()) {
        log()->logError("Unable to set the location to install the user certificate!");
        return false;
    }
    // The flag is turned round: a machine store gives SSTORE_ in the name, anything else USTORE_.
    const std::string certificateFile = getCertificatePath(directory, true, false, false, !machineStore);
    if (certificateFile.empty()) {
        log()->logError("Unable to find a valid file name to install the user certificate!");
        return false;
    }
    OsFileSystemUtils fileSystem;
    if (!fileSystem.writeStringToFile(certificateFile, userCert, kCertificateFileMode)) {
        log()->logError("Unable to write the user certificate to the path : " + certificateFile);
        return false;
    }
    // A certificate without its key is of no use to a profile: on a failure below it goes again,
    // so that a failed installation leaves nothing behind.
    const std::string keyFile = getCertificatePath(directory, true, true, false, !machineStore);
    // Stays false on both failing branches, so that they share one clean-up below.
    bool keyWritten = false;
    if (keyFile.empty()) {
        log()->logError("Unable to find a valid file name to install the user private key!");
    } else if (!fileSystem.writeStringToFile(keyFile, static_cast<const char*>(privateKey), kKeyFileMode)) {
        log()->logError("Failed to save the user private key!");
    } else {
        keyWritten = true;
    }
    if (!keyWritten) {
        fileSystem.deleteFile(certificateFile);
        return false;
    }
    certPath = certificateFile;
    keyPath = keyFile;
    return true;
}

// Adds a CA certificate to the file the configuration currently names. The first call finds no
// path, picks one and keeps it in the configuration; a second finds it set and appends, so the
// certificates of a chain gather in one file. The two unnamed parameters have no effect.
bool OsCertificateHandler::installCaCertificate(std::string caCert, bool, bool userStore, std::string,
                                                std::string& certPath)
{
    certPath.clear();
    if (StringTools::stringIsEmpty(caCert)) {
        log()->logError("The CA certificate to install was an empty string!");
        return false;
    }
    const std::string directory = createCertificateDirectory();
    if (directory.empty()) {
        log()->logError("Unable to set the location to install the CA certificate!");
        return false;
    }
    // The path is kept in the Linux configuration class, so a configuration object of another type
    // gives null here, just as a missing one does.
    OsConfiguration* configuration =
        mRuntime != nullptr ? dynamic_cast<OsConfiguration*>(mRuntime->getOsConfigurationObject()) : nullptr;
    if (configuration == nullptr) {
        log()->logError("No Linux configuration object is available to keep the CA certificate path!");
        return false;
    }
    std::string path = configuration->getCurrentCaCertificatePath();
    if (StringTools::stringIsEmpty(path)) {
        log()->logDebug("We don't yet have a CA certificate path we are working with.  Will create one...");
        path = getCertificatePath(directory, false, false, false, userStore);
        if (path.empty()) {
            log()->logError("Unable to find a valid file name to install the CA certificate!");
            return false;
        }
        // Kept before the write, so that later calls go to the same file instead of choosing a new
        // name.
        configuration->setCurrentCaCertificatePath(path);
    }
    OsFileSystemUtils fileSystem;
    // Appending is essential: a plain write would drop the certificates added by earlier calls.
    if (!fileSystem.appendStringToFile(path, caCert, kCertificateFileMode)) {
        log()->logError("Failed to write the CA certificate!");
        return false;
    }
    certPath = path;
    return true;
}

// Computes the thumbprint of each certificate file in the directory and returns the path of the
// first match, in whatever order the system lists them. The comparison is exact, so the thumbprint
// must be written as getCertificateThumbprint() does: "AB CD" is not found as "ab cd" or "ABCD".
// The directory is created if it doesn't exist yet.
std::string OsCertificateHandler::findInstalledCertificateByThumbprint(std::string thumbprint)
{
    if (StringTools::stringIsEmpty(thumbprint)) {
        log()->logError("No thumbprint was found to search for while looking for installed certificates!");
        return std::string();
    }
    const std::string directory = createCertificateDirectory();
    if (directory.empty()) {
        log()->logError("Unable to set the location to install the CA certificate!");
        return std::string();
    }
    DirPtr listing(opendir(directory.c_str()));
    if (!listing) {
        log()->logError("Unable to open the directory : " + directory);
        return std::string();
    }
    OsFileSystemUtils fileSystem;
    while (dirent* entry = readdir(listing.get())) {
        // Some file systems don't report an entry's type; those entries are let through and judged
        // by their content.
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) {
            continue;
        }
        const std::string name = entry->d_name;
        // Needed because directories get past the test above when their type is unknown.
        if (name == "." || name == "..") {
            continue;
        }
        log()->logDebug("Filename : " + name);
        // A key file also has a "-----BEGIN" line and would pass the header test below, only to
        // fail as a certificate and fill the log with errors.
        if (StringTools::startsWith(name, "PKEY")) {
            log()->logDebug("Skipping private key file : " + name);
            continue;
        }
        const std::string path = directory + name;
        log()->logDebug("Loading file : " + path);
        const std::string text = fileSystem.readFileToString(path);
        if (text.find("-----BEGIN") == std::string::npos) {
            log()->logWarning("Found a certificate file without a certificate header?  (File : " + name + ")");
            continue;
        }
        // A file that can't be parsed gives an empty thumbprint. It can't match, since an empty
        // search value was refused at the start, so the loop simply goes on.
        const std::string found = getCertificateThumbprint(text);
        log()->logDebug("Thumbprint : " + found);
        if (found == thumbprint) {
            log()->logDebug("Found a matching certificate file at : " + path);
            return path;
        }
    }
    log()->logDebug("Unable to find a matching certificate file for the thumbprint : " + thumbprint);
    return std::string();
}

// Searches by the thumbprint of the given certificate, so a stored copy is found even if its file
// name or PEM layout differs.
std::string OsCertificateHandler::getPathToInstalledCertificate(std::string pem)
{
    if (StringTools::stringIsEmpty(pem)) {
        log()->logError("The PEM formatted certificate string provided was empty while looking for installed "
                        "certificates!");
        return std::string();
    }
    const std::string thumbprint = getCertificateThumbprint(pem);
    if (StringTools::stringIsEmpty(thumbprint)) {
        log()->logError("There was an error getting the thumbprint of the certificate we are looking for in "
                        "getPathToInstalledCertificate()!");
        return std::string();
    }
    return findInstalledCertificateByThumbprint(thumbprint);
}

// Any empty path counts as not installed, including one that stems from an error during the
// search.
bool OsCertificateHandler::certificateIsInstalled(std::string pem)
{
    return !StringTools::stringIsEmpty(getPathToInstalledCertificate(pem));
}

// Deletes the first certificate file that matches the thumbprint; the store type and the other
// string are ignored.
bool OsCertificateHandler::deleteCertificate(bool, std::string, std::string thumbprint)
{
    if (StringTools::stringIsEmpty(thumbprint)) {
        log()->logError("No thumbprint was provided to locate the certificate to delete!");
        return false;
    }
    const std::string path = findInstalledCertificateByThumbprint(thumbprint);
    if (path.empty()) {
        log()->logError("A certificate with the thumbprint '" + thumbprint + "' was not found and cannot be deleted!");
        // No match is logged as an error but returned as success, since there is no file to
        // delete.
        return true;
    }
    OsFileSystemUtils fileSystem;
    // The search has just read this file, so it is missing here only if it went away in between.
    if (!fileSystem.fileExists(path)) {
        log()->logError("The certificate file '" + path + "' wasn't found, but the thumbprint was!?");
        return false;
    }
    if (!fileSystem.deleteFile(path)) {
        log()->logError("Unable to delete the certificate with the thumbprint '" + thumbprint + "'!");
        return false;
    }
    return true;
}

}  // namespace nrv
