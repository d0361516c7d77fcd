// Text toolbox of the whole system: byte strings in, new values out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nrv {

class BlobObject;

// Every operation is static and reentrant: no state, no static buffers.
// Texts are byte strings taken by value; lengths and positions count bytes.
// A text is blank when it is empty or holds only tabs, line feeds, carriage
// returns and spaces; blank texts count as missing values everywhere.
class StringTools {
public:
    StringTools();

    // Character and blank tests.
    static bool charIsWhitespace(char c);
    static bool isNumeric(char c);
    static bool caseInsensitiveMatch(char a, char b);
    static bool stringIsEmpty(std::string text);
    static bool stringIsNumeric(std::string text);

    // Trimming and cleaning.
    static std::string stripBeginningEndingSpaces(std::string text);
    static std::string stripCrLf(std::string text);
    static std::string normalizeSlashes(std::string path);
    static std::string stripDomainPortion(std::string userName);

    // Prefix, suffix, search and replacement. Searches return
    // std::string::npos when nothing is found.
    static bool startsWith(std::string text, std::string prefix);
    static bool endsWith(std::string text, std::string suffix);
    static std::size_t findNextStringMatch(std::string text, std::string what, std::size_t start = 0,
                                           bool caseInsensitive = false);
    static std::size_t findInsensitiveInString(std::string text, std::string what, std::size_t start = 0);
    static std::string replaceInString(std::string text, std::string from, std::string to, bool all = true,
                                       bool caseInsensitive = false);
    static bool containsAnyOf(std::string text, std::string characters);

    // Names (of users and computers) are made of letters, digits, ".", "_" and "-"; the bytes of
    // a non-ASCII letter count as name characters too.
    static bool isNameCharacter(char c);
    // True when the length bytes at position stand as a whole name: the text on either side
    // (a "%XX" escape counting as the character it encodes) cannot be part of a name. A dot is
    // an edge: it parts a host name's labels ("li" in "li.example.org") and ends a sentence.
    static bool standsAsWholeName(const std::string& text, std::size_t position, std::size_t length);

    // Case, byte by byte through the C library.
    static std::string stringToLower(std::string text);
    static std::string stringToUpper(std::string text);

    // Splitting. The three forms differ on purpose; see the implementation.
    static std::vector<std::string> split(std::string text, char separator);
    static std::vector<std::string> split(std::string text, std::string separator);
    static std::vector<std::string> splitWithQuotes(std::string text);

    // Number conversions; a bad number gives what the C conversion gives.
    static std::string fromInt(int value);
    static int toInt(std::string text);
    static unsigned long ulongFromString(std::string text);
    static long longFromString(std::string text);
    static long long longlongFromString(std::string text);
    static std::string stringFromUlong(unsigned long value);
    static std::string stringFromLong(long value);
    static std::string fromSizet(std::size_t value);
    static std::string stringFromUint64t(std::uint64_t value);
    static std::string stringFromLonglong(long long value);
    static std::string stringFromDouble(double value);
    static std::string withLeadingZero(std::string text);
    static std::string pointerToString(const void* pointer);

    // Booleans: true only for "TRUE" in any letter case or "1".
    static bool boolFromString(std::string text);
    static std::string stringFromBool(bool value);
    static std::string boolStringFromString(std::string text);

    // MAC addresses.
    static std::string macAddressToString(const unsigned char* mac);
    static std::string adaptMacAddress(std::string mac);
    static std::string separateMac(std::string mac);
    static std::string checkSeparators(std::string mac);

    // Bytes as hexadecimal text.
    static std::string bytesToHexString(const void* bytes, unsigned int length);
    static bool hexOctetStringToByte(std::string text, unsigned char& out);
    static bool stringAppearsToBeHexString(std::string text);
    static bool hexStringToBinary(std::string text, BlobObject& out);

    // Hex dump: 16 bytes a line, "offset | hex | chars".
    static std::string getHexLine(const unsigned char* bytes, unsigned int& offset, unsigned int length);
    static std::string dumpHex(const unsigned char* bytes, unsigned int length);
    static std::string dumpHex(const char* bytes, unsigned int length);

    // Path pieces; the separator is the slash only.
    static std::string getFilenameFromPath(std::string path);
    static std::string getPathWithoutFilename(std::string path);
    static std::string concatenateFileAndPath(std::string directory, std::string file);
    static std::string terminatePath(std::string path);
    static std::string stripInvalidFilenameCharacters(std::string name);
    static std::string stripInvalidPathnameCharacters(std::string path);

    // Others.
    // -1, 0 or 1; -100 for a blank lhs, -200 for a blank rhs.
    static int compareVersionNumbers(std::string lhs, std::string rhs);
    static std::vector<std::string> getNumbersFromString(std::string text);
    static std::string escapeString(std::string text);
    static std::string eapMethodIdToString(int id);
};

}  // namespace nrv
