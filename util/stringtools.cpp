/*
 * Tests, cuts, searches, converts and formats byte strings. Larger operations are built from small
 * ones: replaceInString and containsAnyOf go through findNextStringMatch, compareVersionNumbers
 * unifies the separators, splits and then reads numbers, and hexStringToBinary decodes pair by
 * pair through hexOctetStringToByte. stringIsEmpty guards many entry points, so text made only of
 * whitespace often takes the same early exit as empty text. Nothing is kept between calls: the
 * tables at the top are constant, and results leave as return values or through reference
 * parameters.
 */
#include "util/stringtools.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "util/blobobject.h"

namespace nrv {

namespace {

// Removed from file names: characters that some file system or shell treats
// specially, the path separators among them.
constexpr char kInvalidFilenameCharacters[] = "<>\"|?*![];=,/\\:";

// Put behind a backslash by escapeString, in this order.
constexpr char kEscapedCharacters[] = "$\"!&#'()*,;<=>?[]^`{|}-";

struct EapMethod {
    int id;
    const char* name;
};

// EAP method types as the IANA registry numbers them.
constexpr EapMethod kEapMethods[] = {
    {4, "EAP-MD5"},   {5, "EAP-OTP"},  {6, "EAP-GTC"},  {13, "EAP-TLS"},       {18, "EAP-SIM"},
    {21, "EAP-TTLS"}, {23, "EAP-AKA"}, {25, "PEAP"},    {26, "EAP-MSCHAPv2"}, {43, "EAP-FAST"},
};

// Gives 0 to 15, or -1 for a character that is not a hexadecimal digit; callers test for a
// negative value before they combine digits.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <typename T>
std::string streamed(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

StringTools::StringTools() = default;

bool StringTools::charIsWhitespace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool StringTools::isNumeric(char c) { return c >= '0' && c <= '9'; }

bool StringTools::caseInsensitiveMatch(char a, char b) {
    // The casts matter because toupper accepts only unsigned char values and EOF; a non-ASCII byte
    // held in a signed char would be negative and the call undefined.
    return toupper(static_cast<unsigned char>(a)) == toupper(static_cast<unsigned char>(b));
}

// A NUL byte is not whitespace here, so a text holding one does not count as blank.
bool StringTools::stringIsEmpty(std::string text) {
    for (char c : text) {
        if (!charIsWhitespace(c)) return false;
    }
    return true;
}

// Accepts digits only, so "-5", "1.5" and "12 " all fail. NUL bytes are passed over, which lets
// digits copied together with their terminator still count as numeric.
bool StringTools::stringIsNumeric(std::string text) {
    if (stringIsEmpty(text)) return false;
    for (char c : text) {
        if (c != '\0' && !isNumeric(c)) return false;
    }
    return true;
}

std::string StringTools::stripBeginningEndingSpaces(std::string text) {
    if (stringIsEmpty(text)) return std::string();
    std::size_t first = 0;
    while (first < text.size() && charIsWhitespace(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && charIsWhitespace(text[last - 1])) --last;
    // For " a b " first is 1 and last is 4, so three bytes are taken and the inner space stays.
    return text.substr(first, last - first);
}

// Removes line breaks and NUL bytes wherever they stand, not just at the end: "a\r\nb" becomes
// "ab". A text of spaces alone comes back empty, while spaces beside other characters are kept.
std::string StringTools::stripCrLf(std::string text) {
    if (stringIsEmpty(text)) return std::string();
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n' && c != '\0') result += c;
    }
    return result;
}

std::string StringTools::normalizeSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::string StringTools::stripDomainPortion(std::string userName) {
    if (stringIsEmpty(userName)) return userName;
    // The first "@" decides: "user@realm" gives "user", and a name that starts with "@" gives an
    // empty string.
    std::size_t at = userName.find('@');
    if (at == std::string::npos) return userName;
    return userName.substr(0, at);
}

// An empty prefix matches every text.
bool StringTools::startsWith(std::string text, std::string prefix) {
    if (prefix.size() > text.size()) return false;
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool StringTools::endsWith(std::string text, std::string suffix) {
    // Has to come first: the unsigned subtraction below would otherwise wrap to a huge position,
    // and compare would throw.
    if (suffix.size() > text.size()) return false;
    return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A search text that is blank but not empty, such as a single space, can be found only with case
// sensitivity on, because findInsensitiveInString turns blank search text away.
std::size_t StringTools::findNextStringMatch(std::string text, std::string what, std::size_t start,
                                             bool caseInsensitive) {
    if (stringIsEmpty(text) || what.empty() || start >= text.size()) return std::string::npos;
    if (caseInsensitive) return findInsensitiveInString(text, what, start);
    return text.find(what, start);
}

std::size_t StringTools::findInsensitiveInString(std::string text, std::string what, std::size_t start) {
    if (start >= text.size() || stringIsEmpty(text) || stringIsEmpty(what)) return std::string::npos;
    if (what.size() > text.size()) return std::string::npos;
    // The last position tried is the one where what still just fits: for two bytes in "abcd" that
    // is 2, so text[pos + i] stays in range.
    for (std::size_t pos = start; pos + what.size() <= text.size(); ++pos) {
        std::size_t i = 0;
        while (i < what.size() && caseInsensitiveMatch(text[pos + i], what[i])) ++i;
        if (i == what.size()) return pos;
    }
    return std::string::npos;
}

// Works from left to right on matches that do not overlap: replacing "aa" by "b" in "aaa" gives
// "ba". Without all, the loop body runs once and only the first match changes. An empty from
// leaves the text as it is.
std::string StringTools::replaceInString(std::string text, std::string from, std::string to, bool all,
                                         bool caseInsensitive) {
    if (stringIsEmpty(text) || from.empty()) return text;
    std::size_t pos = 0;
    do {
        std::size_t found = findNextStringMatch(text, from, pos, caseInsensitive);
        if (found == std::string::npos) break;
        text.replace(found, from.size(), to);
        // Resume behind the inserted text so that a replacement holding the
        // searched text is never scanned again.
        pos = found + to.size();
    } while (all);
    return text;
}

bool StringTools::containsAnyOf(std::string text, std::string characters) {
    if (stringIsEmpty(text)) return false;
    for (char c : characters) {
        // Searches with case sensitivity, so a space among the characters can be found as well,
        // provided the text is not blank as a whole.
        if (findNextStringMatch(text, std::string(1, c), 0, false) != std::string::npos) return true;
    }
    return false;
}

bool StringTools::isNameCharacter(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isNumeric(c) || c == '.' || c == '_' || c == '-' ||
           byte >= 0x80;
}

// Looks at one character on each side of the range, decoding an escape first. In "a%20li" the name
// "li" at position 4 stands alone, because "%20" is a space; the bare "0" in front of it would
// have counted as part of a name. The start and end of the text are edges too.
bool StringTools::standsAsWholeName(const std::string& text, std::size_t position, std::size_t length) {
    // Comparing length with what remains, instead of adding it to position, keeps a huge length
    // from overflowing past the check.
    if (position > text.size() || length > text.size() - position) return false;
    // The character that a "%XX" escape starting at start encodes; -1 when there is none.
    auto escaped = [&text](std::size_t start) {
        if (start + 2 >= text.size() || text[start] != '%') return -1;
        const int high = hexDigitValue(text[start + 1]);
        const int low = hexDigitValue(text[start + 2]);
        return high < 0 || low < 0 ? -1 : high * 16 + low;
    };
    // A dot parts the labels of a host name and ends a sentence: the name stands on its own on
    // either side of one.
    auto continuesName = [](int c) { return c != '.' && isNameCharacter(static_cast<char>(c)); };
    if (position > 0) {
        // An escape takes three bytes, so it is looked for only when three stand before the name;
        // this also keeps position - 3 from wrapping.
        const int before = position >= 3 ? escaped(position - 3) : -1;
        if (continuesName(before >= 0 ? before : static_cast<unsigned char>(text[position - 1]))) return false;
    }
    const std::size_t end = position + length;
    if (end < text.size()) {
        // A bare "%" is no name character, so without decoding "li%41" would pass, although "%41"
        // is "A" and carries the name on.
        const int after = escaped(end);
        if (continuesName(after >= 0 ? after : static_cast<unsigned char>(text[end]))) return false;
    }
    return true;
}

std::string StringTools::stringToLower(std::string text) {
    // Each byte is mapped on its own, so the length stays the same and a letter written in several
    // bytes is not converted as a unit.
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string StringTools::stringToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

// "a,,b," gives "a", "" and "b": empty pieces inside are kept, only the one behind a closing
// separator is dropped.
std::vector<std::string> StringTools::split(std::string text, char separator) {
    std::vector<std::string> result;
    if (stringIsEmpty(text)) return result;
    // Line-reading semantics: a separator at the very end adds no empty piece.
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, separator)) result.push_back(piece);
    return result;
}

// Keeps the piece behind the last separator too: "a,b," gives "a", "b" and "", one more than the
// char form. stripInvalidPathnameCharacters depends on this to preserve a closing slash.
std::vector<std::string> StringTools::split(std::string text, std::string separator) {
    std::vector<std::string> result;
    if (stringIsEmpty(text)) return result;
    // An empty separator would be found at pos again and again without moving on, so the loop
    // below would not end; the whole text is returned as one piece instead. Other blank
    // separators, such as a tab, take the same way out; only a single line feed or space is let
    // through.
    if (separator != "\n" && separator != " " && stringIsEmpty(separator)) {
        result.push_back(text);
        return result;
    }
    std::size_t pos = 0;
    std::size_t found;
    while ((found = text.find(separator, pos)) != std::string::npos) {
        result.push_back(text.substr(pos, found - pos));
        pos = found + separator.size();
    }
    result.push_back(text.substr(pos));
    return result;
}

// Splits at spaces, then joins the words from one that begins with a quote up to one that ends
// with a quote: say "big red" now gives say, big red and now, with the quotes dropped. A quote in
// the middle of a word is an ordinary character. Outside quotes, doubled spaces yield empty
// entries.
std::vector<std::string> StringTools::splitWithQuotes(std::string text) {
    std::vector<std::string> result;
    if (stringIsEmpty(text)) return result;
    bool insideQuotes = false;
    std::string pending;
    for (const std::string& word : split(text, std::string(" "))) {
        bool opens = startsWith(word, "\"");
        bool closes = endsWith(word, "\"");
        if (!insideQuotes) {
            if (!opens) {
                result.push_back(word);
            } else if (closes) {
                result.push_back(word.size() < 2 ? std::string() : word.substr(1, word.size() - 2));
            } else {
                pending = word.substr(1);
                insideQuotes = true;
            }
            continue;
        }
        // Puts back the space that split removed. Empty words pass here as well, so a run of
        // several spaces inside quotes survives.
        pending += ' ';
        if (closes) {
            // closes implies at least one byte, so the subtraction cannot wrap.
            pending += word.substr(0, word.size() - 1);
            result.push_back(pending);
            pending.clear();
            insideQuotes = false;
        } else {
            pending += word;
        }
    }
    // A quote that is never closed voids the whole result, the words before it included; callers
    // see an empty list, as for blank text.
    if (insideQuotes) result.clear();
    return result;
}

std::string StringTools::fromInt(int value) {
    char buffer[1024];
    snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

// Reads a leading decimal number, so "12abc" gives 12 and "abc" gives 0. Values outside the range
// of int are clamped to its limits, where a plain cast could turn a large number into an unrelated
// one.
int StringTools::toInt(std::string text) {
    long value = strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

unsigned long StringTools::ulongFromString(std::string text) { return strtoul(text.c_str(), nullptr, 10); }

// Base 0 lets the prefix choose the base, here and in longlongFromString: "0x1F" gives 31 and
// "010" gives 8, whereas toInt and ulongFromString read "010" as 10.
long StringTools::longFromString(std::string text) { return strtol(text.c_str(), nullptr, 0); }

long long StringTools::longlongFromString(std::string text) { return strtoll(text.c_str(), nullptr, 0); }

std::string StringTools::stringFromUlong(unsigned long value) { return streamed(value); }

std::string StringTools::stringFromLong(long value) { return streamed(value); }

std::string StringTools::fromSizet(std::size_t value) { return streamed(value); }

std::string StringTools::stringFromUint64t(std::uint64_t value) { return streamed(value); }

std::string StringTools::stringFromLonglong(long long value) { return streamed(value); }

std::string StringTools::stringFromDouble(double value) { return streamed(value); }

// "7" becomes "07", while "12" and text that is not numeric, such as "7a", come back unchanged.
std::string StringTools::withLeadingZero(std::string text) {
    if (stringIsEmpty(text) || !stringIsNumeric(text)) return text;
    int value = toInt(text);
    if (value >= 0 && value <= 9) return "0" + text;
    return text;
}

std::string StringTools::pointerToString(const void* pointer) {
    char buffer[1024];
    snprintf(buffer, sizeof(buffer), "%p", pointer);
    return buffer;
}

// Nothing is trimmed, so " 1" is false, as is any other word such as "yes".
bool StringTools::boolFromString(std::string text) {
    if (stringIsEmpty(text)) return false;
    return stringToUpper(text) == "TRUE" || text == "1";
}

std::string StringTools::stringFromBool(bool value) { return value ? "true" : "false"; }

std::string StringTools::boolStringFromString(std::string text) { return stringFromBool(boolFromString(text)); }

// Reads six bytes, so mac must point to at least that many; null gives an empty string.
std::string StringTools::macAddressToString(const unsigned char* mac) {
    if (mac == nullptr) return std::string();
    // Twelve digits, five colons and the terminator make 18.
    char buffer[18];
    snprintf(buffer, sizeof(buffer), "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
             mac[5]);
    return buffer;
}

// The length alone picks the way: 12 is taken as bare digits, 17 as pairs with some separator
// between them, and other lengths give an empty string. The characters are not checked to be
// hexadecimal, so a result has the right shape but not necessarily valid digits.
std::string StringTools::adaptMacAddress(std::string mac) {
    if (mac.size() == 12) return separateMac(mac);
    if (mac.size() == 17) return checkSeparators(mac);
    return std::string();
}

// Uses the first 12 characters and ignores the rest: "0011AABBCCDD" gives "00:11:AA:BB:CC:DD".
std::string StringTools::separateMac(std::string mac) {
    if (mac.size() < 12) return std::string();
    std::string result;
    for (std::size_t i = 0; i < 12; i += 2) {
        if (i > 0) result += ':';
        result += mac.substr(i, 2);
    }
    return result;
}

std::string StringTools::checkSeparators(std::string mac) {
    if (mac.size() < 17) return std::string();
    // Overwrites positions 2, 5, 8, 11 and 14 whatever they held, so "00-11-22-33-44-55" comes out
    // with colons.
    for (std::size_t i = 2; i < 17; i += 3) mac[i] = ':';
    return mac;
}

std::string StringTools::bytesToHexString(const void* bytes, unsigned int length) {
    if (bytes == nullptr || length == 0) return std::string();
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    std::string result;
    result.reserve(length * 2u);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, then the low half: the bytes 10 and 255 give "0AFF".
        result += kDigits[p[i] >> 4];
        result += kDigits[p[i] & 0x0F];
    }
    return result;
}

// " 7" and "7g" both give 7, while "g7" is refused. On failure out keeps its former value.
bool StringTools::hexOctetStringToByte(std::string text, unsigned char& out) {
    if (stringIsEmpty(text) || text.size() != 2) return false;
    // Leading blanks are skipped and reading stops at the first non-digit,
    // but a pair without any hexadecimal digit is refused: reading it as 0
    // would turn a broken MAC address into a plausible one.
    std::size_t i = 0;
    while (i < text.size() && isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size() || hexDigitValue(text[i]) < 0) return false;
    unsigned int value = 0;
    for (; i < text.size() && hexDigitValue(text[i]) >= 0; ++i) {
        value = value * 16u + static_cast<unsigned int>(hexDigitValue(text[i]));
    }
    out = static_cast<unsigned char>(value & 0xFFu);
    return true;
}

// Stricter than the decoder: " 7" fails here, although hexOctetStringToByte reads it as 7. The
// length must be even because a byte takes two digits.
bool StringTools::stringAppearsToBeHexString(std::string text) {
    if (stringIsEmpty(text) || text.size() % 2 != 0) return false;
    for (char c : text) {
        if (hexDigitValue(c) < 0) return false;
    }
    return true;
}

// Blank text succeeds without touching out, so whatever the blob held before stays there. A bad
// pair also leaves it alone, since the bytes are gathered in a local string and handed over only
// once all are decoded.
bool StringTools::hexStringToBinary(std::string text, BlobObject& out) {
    if (stringIsEmpty(text)) return true;
    if (text.size() % 2 != 0) return false;
    std::string bytes(text.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char value = 0;
        if (!hexOctetStringToByte(text.substr(i * 2, 2), value)) return false;
        bytes[i] = static_cast<char>(value);
    }
    return out.set(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

// Formats up to 16 bytes from offset and moves offset on by the number used, which is how dumpHex
// walks through the buffer. Null, a zero length or an offset beyond length gives an empty string
// and leaves offset as it was.
std::string StringTools::getHexLine(const unsigned char* bytes, unsigned int& offset, unsigned int length) {
    if (bytes == nullptr || length == 0 || offset > length) return std::string();
    unsigned int count = length - offset < 16u ? length - offset : 16u;
    std::string hex;
    std::string chars;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned char b = bytes[offset + i];
        char pair[3];
        snprintf(pair, sizeof(pair), "%02X", b);
        if (i > 0) hex += ' ';
        hex += pair;
        chars += (b >= 0x20 && b <= 0x7F) ? static_cast<char>(b) : '.';
    }
    char head[16];
    snprintf(head, sizeof(head), "%4u", offset);
    std::string line = head;
    line += " | ";
    // Sixteen pairs and fifteen spaces make 47. A shorter line is filled up in front of its
    // digits, so the character column starts at the same place: three bytes take 8 places and get
    // 39 blanks.
    if (hex.size() < 47) line.append(47 - hex.size(), ' ');
    line += hex;
    line += " | ";
    line += chars;
    offset += count;
    return line;
}

std::string StringTools::dumpHex(const unsigned char* bytes, unsigned int length) {
    std::string result;
    if (bytes == nullptr) return result;
    unsigned int offset = 0;
    // Ends because getHexLine advances offset by at least one while it is below length.
    while (offset < length) {
        result += getHexLine(bytes, offset, length);
        result += '\n';
    }
    return result;
}

std::string StringTools::dumpHex(const char* bytes, unsigned int length) {
    return dumpHex(reinterpret_cast<const unsigned char*>(bytes), length);
}

// A path that ends in a slash gives an empty name, and one without a slash is returned whole.
std::string StringTools::getFilenameFromPath(std::string path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    return path.substr(slash + 1);
}

// The result ends in a slash unless the path has none, when it is empty: "/a/b" gives "/a/", "/a"
// gives "/" and "b" gives "".
std::string StringTools::getPathWithoutFilename(std::string path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    std::string head = path.substr(0, slash);
    // The head can already end in a slash when the path has doubled ones: "a//b" gives "a/".
    return endsWith(head, "/") ? head : head + "/";
}

std::string StringTools::concatenateFileAndPath(std::string directory, std::string file) {
    return terminatePath(directory) + file;
}

// An empty path becomes "/", so concatenateFileAndPath with an empty directory and "x" gives "/x".
std::string StringTools::terminatePath(std::string path) { return endsWith(path, "/") ? path : path + "/"; }

std::string StringTools::stripInvalidFilenameCharacters(std::string name) {
    if (stringIsEmpty(name)) return name;
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        // strchr also finds the terminator of the list, so without the first test NUL bytes would
        // be dropped as if they were listed.
        if (c == '\0' || strchr(kInvalidFilenameCharacters, c) == nullptr) result += c;
    }
    return result;
}

// Cleans piece by piece because the slash is itself among the removed characters. Empty pieces are
// kept, so leading, doubled and closing slashes survive: "/a:b/" gives "/ab/".
std::string StringTools::stripInvalidPathnameCharacters(std::string path) {
    if (stringIsEmpty(path)) return std::string();
    std::string result;
    bool first = true;
    for (const std::string& piece : split(path, std::string("/"))) {
        if (!first) result += '/';
        first = false;
        result += stripInvalidFilenameCharacters(piece);
    }
    return result;
}

// Compares part by part as numbers, so "1.10" is above "1.9", and commas count as dots. A part
// without leading digits reads as 0, and letters behind the digits are ignored. The lhs is checked
// first, so two blank versions give -100.
int StringTools::compareVersionNumbers(std::string lhs, std::string rhs) {
    if (stringIsEmpty(lhs)) return -100;
    if (stringIsEmpty(rhs)) return -200;
    std::vector<std::string> left = split(replaceInString(lhs, ",", ".", true), std::string("."));
    std::vector<std::string> right = split(replaceInString(rhs, ",", ".", true), std::string("."));
    std::size_t common = left.size() < right.size() ? left.size() : right.size();
    for (std::size_t i = 0; i < common; ++i) {
        unsigned long l = ulongFromString(left[i]);
        unsigned long r = ulongFromString(right[i]);
        if (l < r) return -1;
        if (l > r) return 1;
    }
    // When all shared parts are equal, the version with more parts is the greater one, even if the
    // extra part is zero: "1.2" against "1.2.0" gives -1.
    if (left.size() < right.size()) return -1;
    if (left.size() > right.size()) return 1;
    return 0;
}

// Collects runs of digits as text, so leading zeros and very long numbers are preserved: "eth0
// 10.2" gives "0", "10" and "2". Signs and decimal points only separate runs.
std::vector<std::string> StringTools::getNumbersFromString(std::string text) {
    std::vector<std::string> result;
    for (const std::string& word : split(text, ' ')) {
        std::string run;
        for (char c : word) {
            if (isNumeric(c)) {
                run += c;
            } else if (!run.empty()) {
                result.push_back(run);
                run.clear();
            }
        }
        // A run that reaches the end of the word has no following character to close it, so it is
        // stored here.
        if (!run.empty()) result.push_back(run);
    }
    return result;
}

std::string StringTools::escapeString(std::string text) {
    // Backslashes go first: doubled after the loop, the ones it inserts would be escaped again,
    // and "$" would end up with two backslashes in front instead of one.
    text = replaceInString(text, "\\", "\\\\", true);
    for (const char* c = kEscapedCharacters; *c != '\0'; ++c) {
        std::string one(1, *c);
        text = replaceInString(text, one, "\\" + one, true);
    }
    return text;
}

// An id outside the table still gives readable text that carries the number, such as "Unknown EAP
// method : 99", so callers cannot detect it by an empty result.
std::string StringTools::eapMethodIdToString(int id) {
    for (const EapMethod& method : kEapMethods) {
        if (method.id == id) return method.name;
    }
    return "Unknown EAP method : " + fromInt(id);
}

}  // namespace nrv
