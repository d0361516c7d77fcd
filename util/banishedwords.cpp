#include "util/banishedwords.h"

#include <algorithm>

#include "util/stringtools.h"

namespace nrv {

namespace {

// Words that would mask ordinary punctuation in every line.
const char* const kIgnoredWords[] = {"", " ", ".", "!", ","};

bool isIgnored(const std::string& word)
{
    return std::any_of(std::begin(kIgnoredWords), std::end(kIgnoredWords),
                       [&word](const char* ignored) { return word == ignored; });
}

struct Match {
    std::size_t position;
    std::size_t length;
    const std::string* marker;
};

}  // namespace

BanishedWords::BanishedWords() = default;

void BanishedWords::addToBanished(std::string word, std::string marker)
{
    add(std::move(word), std::move(marker), false);
}

void BanishedWords::addNameToBanished(std::string word, std::string marker)
{
    add(std::move(word), std::move(marker), true);
}

void BanishedWords::add(std::string word, std::string marker, bool wholeNameOnly)
{
    if (isIgnored(word)) {
        return;
    }
    auto inserted = words.emplace(std::move(word), Entry{std::move(marker), wholeNameOnly});
    if (!inserted.second) {
        // The first marker for a word stays; a word that is also a secret is masked everywhere.
        inserted.first->second.wholeNameOnly = inserted.first->second.wholeNameOnly && wholeNameOnly;
        return;
    }
    const auto* entry = &*inserted.first;
    // Longest first; equal lengths keep the byte-wise order of the map.
    auto before = std::find_if(byLength.begin(), byLength.end(), [entry](const auto* other) {
        return other->first.size() < entry->first.size() ||
               (other->first.size() == entry->first.size() && entry->first < other->first);
    });
    byLength.insert(before, entry);
}

std::string BanishedWords::makeSafeForOutput(std::string line)
{
    if (words.empty() || line.empty()) {
        return line;
    }
    // Matches are looked for in the original line only, longest word first;
    // a byte claimed by one match cannot be part of another. One search pass
    // per word keeps the cost linear in the number of words.
    std::vector<Match> matches;
    std::vector<bool> claimed;
    for (const auto* entry : byLength) {
        const std::string& word = entry->first;
        const bool wholeNameOnly = entry->second.wholeNameOnly;
        std::size_t position = line.find(word);
        while (position != std::string::npos) {
            bool free = claimed.empty() ||
                        std::none_of(claimed.begin() + position, claimed.begin() + position + word.size(),
                                     [](bool taken) { return taken; });
            if (!free || (wholeNameOnly && !StringTools::standsAsWholeName(line, position, word.size()))) {
                position = line.find(word, position + 1);
                continue;
            }
            if (claimed.empty()) {
                claimed.assign(line.size(), false);
            }
            std::fill(claimed.begin() + position, claimed.begin() + position + word.size(), true);
            matches.push_back({position, word.size(), &entry->second.marker});
            position = line.find(word, position + word.size());
        }
    }
    if (matches.empty()) {
        return line;
    }
    std::sort(matches.begin(), matches.end(),
              [](const Match& a, const Match& b) { return a.position < b.position; });
    std::string result;
    result.reserve(line.size());
    std::size_t copied = 0;
    for (const Match& match : matches) {
        result.append(line, copied, match.position - copied);
        result += *match.marker;
        copied = match.position + match.length;
    }
    result.append(line, copied, std::string::npos);
    return result;
}

std::string BanishedWords::replaceAllStringsInString(std::string text, std::string word, std::string marker)
{
    if (word.empty()) {
        return text;
    }
    std::size_t position = text.find(word);
    while (position != std::string::npos) {
        text.replace(position, word.size(), marker);
        position = text.find(word, position + marker.size());
    }
    return text;
}

void BanishedWords::clearList()
{
    byLength.clear();
    words.clear();
}

std::size_t BanishedWords::size() const
{
    return words.size();
}

}  // namespace nrv
