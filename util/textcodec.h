// The scrambler of the log: base64 with every symbol replaced according to
// its position, so that scrambled lines cannot be read at a glance.
#pragma once

#include <string>

namespace nrv {

class TextCodec {
public:
    TextCodec();
    ~TextCodec();

    // Empty text gives an empty out and true. False when a step fails;
    // out then holds what was made so far.
    bool encode(std::string text, std::string& out);
    // Inverse of encode; tabs in the scrambled text are ignored. out holds
    // the decoded bytes up to the first zero byte.
    bool decode(std::string text, std::string& out);
};

}  // namespace nrv
