// Sensitive values and the markers that replace them in log lines.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace nrv {

// Not thread-safe on its own: the logger guards it with its mutex.
class BanishedWords {
public:
    BanishedWords();

    // A secret (a password, a key, a token): masked wherever its bytes stand, inside words too.
    // Ignores "", " ", ".", "!" and ","; the first marker registered for a word stays.
    void addToBanished(std::string word, std::string marker);
    // The same for a name (of a user, a computer, a network login), masked only where it stands
    // as a whole name (StringTools::standsAsWholeName) in any case: its letters inside other
    // words stay. A one-character name is masked only as a field value after a user, computer
    // or login label ("User : a") or as a component of a path ("/home/a/"): in running text it
    // is a word of the language. A word registered both ways is masked everywhere.
    void addNameToBanished(std::string word, std::string marker);

    // Replaces every registered word in the line by its marker. Where words
    // overlap the longest one wins, and neither text put in by a marker nor a
    // marker already in the line is ever searched, so "bob123" next to "bob"
    // leaves no "123" behind, a marker that contains its own word cannot loop
    // and text masked once comes out of a second pass unchanged.
    std::string makeSafeForOutput(std::string line);
    // The same with the secrets only; names stay.
    std::string maskSecrets(std::string text);

    // Every occurrence of word, left to right, resuming after each marker put in.
    static std::string replaceAllStringsInString(std::string text, std::string word, std::string marker);

    void clearList();
    std::size_t size() const;

private:
    struct Entry {
        std::string marker;
        bool wholeNameOnly;
    };
    // What is looked for in a line: a registered word, or a marker that is kept as it stands.
    enum class Kind { Secret, Name, Marker };
    struct Pattern {
        std::string text;  // a name's in lower case
        Kind kind;
        const std::string* marker;
    };
    void add(std::string word, std::string marker, bool wholeNameOnly);
    void rebuildPatterns();
    std::string mask(const std::string& line, bool names) const;

    std::map<std::string, Entry> words;  // byte-wise ordered
    // The words and the markers, longest first, so overlapping matches go to the longer one.
    std::vector<Pattern> patterns;
};

}  // namespace nrv
