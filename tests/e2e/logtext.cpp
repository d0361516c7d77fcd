// The program's own codecs of log text, for the checks that look for secrets in what a run left
// behind and for their tests. Reads lines on standard input.
//
//   vantrel_logtext unscramble          each line a scrambled text; prints what it reads back to
//                                       (line breaks in it as blanks), an empty line when it does
//                                       not read back
//   vantrel_logtext log FILE FORM       writes each line into the log FILE through the program's
//                                       logger: scrambled (FORM "scrambled"), percent-encoded as
//                                       the program encodes values ("encoded"), or that twice
//                                       ("encoded-twice", a logged value inside an upload's body)
#include <algorithm>
#include <iostream>
#include <string>

#include "os/urlencoding.h"
#include "util/logger.h"
#include "util/textcodec.h"

namespace {

int unscramble()
{
    nrv::TextCodec codec;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::string plain;
        if (!codec.decode(line, plain)) {
            plain.clear();
        }
        std::replace(plain.begin(), plain.end(), '\n', ' ');
        std::replace(plain.begin(), plain.end(), '\r', ' ');
        std::cout << plain << '\n';
    }
    return 0;
}

int log(const std::string& path, const std::string& form)
{
    if (form != "scrambled" && form != "encoded" && form != "encoded-twice") {
        std::cerr << "vantrel_logtext: unknown form '" << form << "'\n";
        return 2;
    }
    nrv::Logger* logger = nrv::Logger::getInstance();
    if (!logger->create(path, "Vantrel", "test")) {
        std::cerr << "vantrel_logtext: cannot write " << path << '\n';
        return 1;
    }
    logger->setDebugLogging(true);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (form == "scrambled") {
            logger->logDebugEncoded("The value is " + line);
        } else if (form == "encoded") {
            logger->logDebug("xmlData=" + nrv::UrlEncoding::encode(line));
        } else {
            logger->logDebug("xmlData=" + nrv::UrlEncoding::encode(nrv::UrlEncoding::encode(line)));
        }
    }
    logger->close();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "unscramble" && argc == 2) {
        return unscramble();
    }
    if (command == "log" && argc == 4) {
        return log(argv[2], argv[3]);
    }
    std::cerr << "Usage: vantrel_logtext unscramble | vantrel_logtext log FILE scrambled|encoded|encoded-twice\n";
    return 2;
}
