// nrvtool: makes and checks what network_config.xml and the stored secrets
// need, with the key this build was made with.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "config/configparser.h"
#include "config/networkelement.h"
#include "os/atomicfilewriter.h"
#include "tools/configchecksum.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace {

using CBuffer = std::unique_ptr<char, decltype(&free)>;

// main() finds commands through kCommands alone, so a command added or renamed there has to be
// changed in this text too.
constexpr const char* kUsage =
    "Usage: nrvtool COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  digest FILE          print the keyed digest of the <content> part of FILE\n"
    "  sign FILE [OUT]      write FILE (or OUT) with its <checksum> set to that digest;\n"
    "                       a FILE the wizard cannot read is refused, with the line\n"
    "                       and column where reading stopped\n"
    "  obfuscate [TEXT]     print the obfuscated form of TEXT; without TEXT, or with -,\n"
    "                       read it from the first line of standard input (keeps the\n"
    "                       secret out of the process list)\n"
    "  deobfuscate HEX      print the secret behind an obfuscated text\n"
    "  --help               show this text\n"
    "\n"
    "The digest and the obfuscation use the key this build was made with.\n"
    "Exit status: 0 done, 1 failed, 2 wrong use (no, an unknown or a misused COMMAND).\n";

// Binary mode keeps line ends as they stand, so the digest covers the bytes of the file and sign
// writes back everything outside the checksum element unchanged. An empty file is read
// successfully as an empty text.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const std::string& path, const std::string& text) {
    int error = 0;
    return nrv::AtomicFileWriter::replace(path, text.data(), text.size(), nrv::AtomicFileWriter::kKeepMode, error);
}

int fail(const std::string& message) {
    std::cerr << "nrvtool: " << message << "\n";
    return 1;
}

// A command called the wrong way: says how, and ends with the status of a usage error.
int usage(const std::string& message) {
    std::cerr << "nrvtool: " << message << "\n\n" << kUsage;
    return 2;
}

// Hands the reader's warnings and errors to standard error as "nrvtool: FILE: error: ...".
class ReaderComplaints : public nrv::LibNrvWorkerCallbacks {
public:
    explicit ReaderComplaints(std::string path) : mPath(std::move(path)) {}

    void logLineAdded(std::string line) override {
        struct Level {
            const char* prefix;
            const char* name;
        };
        // Compared character for character, trailing space included. A line with neither prefix
        // behind its stamp is dropped.
        static constexpr Level kLevels[] = {{"[!!! ERROR !!!] ", "error"}, {"<WARNING> ", "warning"}};
        // A line is "[<seconds>s] " and the level's prefix before the text.
        std::size_t stamp = line.find("] ");
        // Searching from the front finds the end of the stamp, although the error prefix contains
        // "] " as well. "[12s] <WARNING> text" has it at 4, so the text starts at 6 and is printed
        // as "nrvtool: FILE: warning: text".
        std::string text = stamp == std::string::npos ? line : line.substr(stamp + 2);
        for (const Level& level : kLevels) {
            std::string prefix = level.prefix;
            if (text.compare(0, prefix.size(), prefix) == 0) {
                std::cerr << "nrvtool: " << mPath << ": " << level.name << ": " << text.substr(prefix.size()) << "\n";
            }
        }
    }
    void statusUpdate(int) override {}
    void statusUpdate(int, std::string) override {}
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(nrv::SsidData, int) override {}
    void supportFileGenerated(std::string) override {}
    void supportFileGenerationFailed() override {}

private:
    std::string mPath;
};

// Whether the wizard's configuration reader takes the text; its complaints, each naming where in
// the file it stopped, go to standard error.
bool readable(const std::string& path, const std::string& text) {
    ReaderComplaints complaints(path);
    nrv::RuntimeData session;
    session.setCallbacks(&complaints);
    nrv::Logger* logger = nrv::Logger::getInstance();
    // The logger is a shared instance that outlives this call, while session and complaints are
    // locals. It has to be detached before the return, or it would be left with a pointer to a
    // destroyed session.
    logger->setRuntimeData(&session);
    nrv::ConfigParser reader(nullptr, path, "");
    bool ok = reader.parseBuffer(text.data(), text.size());
    logger->setRuntimeData(nullptr);
    // Only the verdict is wanted, so the configuration the parse left in the reader is released at
    // once; deleting a null pointer does nothing.
    delete reader.mConfigurationData;
    return ok;
}

int digest(int argc, char** argv) {
    if (argc != 3) return usage("digest takes one FILE");
    std::string text;
    if (!readFile(argv[2], text)) return fail(std::string("Unable to read ") + argv[2]);
    // Tested on its own because ConfigChecksum::digest() returns an empty text both for no section
    // and for a failing encoder; past this point an empty sum means the encoder.
    if (!nrv::ConfigChecksum::hasSection(text)) {
        return fail(std::string("Unable to digest ") + argv[2] + ": it has no <content> section");
    }
    std::string sum = nrv::ConfigChecksum::digest(text);
    if (sum.empty()) return fail("Failed to compute the digest");
    std::cout << sum << "\n";
    return 0;
}

// Works on the text in memory and writes as the last step, so a FILE that cannot be read, parsed
// or signed leaves the target as it was. Without OUT the target is FILE itself.
int sign(int argc, char** argv) {
    if (argc != 3 && argc != 4) return usage("sign takes FILE and an optional OUT");
    std::string text;
    if (!readFile(argv[2], text)) return fail(std::string("Unable to read ") + argv[2]);
    // A signed file the wizard cannot read would only fail on the users' machines.
    if (!readable(argv[2], text)) {
        return fail(std::string("Unable to sign ") + argv[2] + ": the configuration reader cannot read it");
    }
    std::string signedText;
    if (!nrv::ConfigChecksum::sign(text, signedText)) {
        return fail(std::string("Unable to sign ") + argv[2] + ": it has no complete <content> section");
    }
    std::string target = argc == 4 ? argv[3] : argv[2];
    if (!writeFile(target, signedText)) return fail("Unable to write " + target);
    return 0;
}

int obfuscate(int argc, char** argv) {
    if (argc > 3) return usage("obfuscate takes at most one TEXT");
    std::string secret;
    // A TEXT of "-" means standard input, so a secret that is a single dash can only be given
    // there. An empty first line counts as an empty secret; reading fails only when the input ends
    // before any character.
    if (argc == 3 && std::string(argv[2]) != "-") {
        secret = argv[2];
    } else if (!std::getline(std::cin, secret) && secret.empty()) {
        return fail("Unable to read the text from standard input");
    }
    // getline stops at the LF and leaves the CR of a CR LF line end in the text. One trailing CR
    // is removed, from a TEXT argument too.
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();
    nrv::Encoder encoder;
    CBuffer result(encoder.nrvObfuscate(secret.c_str()), &free);
    if (!result) return fail("Failed to obfuscate the text");
    std::cout << result.get() << "\n";
    return 0;
}

int deobfuscate(int argc, char** argv) {
    if (argc != 3) return usage("deobfuscate takes one HEX");
    nrv::Encoder encoder;
    CBuffer result(encoder.nrvDeobfuscate(argv[2]), &free);
    if (!result) return fail("Unable to de-obfuscate: not a valid obfuscated text for this build's key");
    std::cout << result.get() << "\n";
    return 0;
}

// run gets main()'s own argc and argv: argv[1] is the command name, its first argument is argv[2],
// and an argc of 3 means one argument.
struct Command {
    const char* name;
    int (*run)(int, char**);
};

constexpr Command kCommands[] = {
    {"digest", digest},
    {"sign", sign},
    {"obfuscate", obfuscate},
    {"deobfuscate", deobfuscate},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no COMMAND given");
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    for (const Command& c : kCommands) {
        if (command == c.name) return c.run(argc, argv);
    }
    return usage("unknown command '" + command + "'");
}
