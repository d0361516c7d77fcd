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

    // Ignores "", " ", ".", "!" and ","; the first marker registered for a word stays.
    void addToBanished(std::string word, std::string marker);
    // The same for a name (of a user or a computer), masked only where it stands as a whole name
    // (StringTools::standsAsWholeName): its letters inside other words stay. A word registered
    // both ways is masked everywhere.
    void addNameToBanished(std::string word, std::string marker);

    // Replaces every registered word in the line by its marker. Where words
    // overlap the longest one wins, and text put in by a marker is never
    // searched again, so "bob123" next to "bob" leaves no "123" behind and a
    // marker that contains its own word cannot loop.
    std::string makeSafeForOutput(std::string line);

    // Every occurrence of word, left to right, resuming after each marker put in.
    static std::string replaceAllStringsInString(std::string text, std::string word, std::string marker);

    void clearList();
    std::size_t size() const;

private:
    struct Entry {
        std::string marker;
        bool wholeNameOnly;
    };
    void add(std::string word, std::string marker, bool wholeNameOnly);

    std::map<std::string, Entry> words;  // byte-wise ordered
    // The same entries, longest word first, so overlapping matches go to the longer word.
    std::vector<const std::pair<const std::string, Entry>*> byLength;
};

}  // namespace nrv
