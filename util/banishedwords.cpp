#include "util/banishedwords.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "util/stringtools.h"

namespace nrv {

namespace {

// Words that would mask ordinary punctuation in every line.
const char* const kIgnoredWords[] = {"", " ", ".", "!", ","};

// Labels whose value is a person's or a machine's name.
const char* const kNameLabels[] = {"user", "computer", "host", "login", "identity"};

bool isIgnored(const std::string& word)
{
    return std::any_of(std::begin(kIgnoredWords), std::end(kIgnoredWords),
                       [&word](const char* ignored) { return word == ignored; });
}

struct Match {
    std::size_t position;
    std::size_t length;
    const std::string* marker;  // null for a marker that stays as it stands
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool endsToken(char c)
{
    return isBlank(c) || c == '\r' || c == '\n' || c == '\'' || c == '"' || c == '=' || c == ':' || c == '(';
}

// "/home/a/" and "/home/a" at the end of an absolute path, not the "a" of "n/a".
bool isPathComponent(const std::string& text, std::size_t position, std::size_t length)
{
    const std::size_t end = position + length;
    if (position == 0 || text[position - 1] != '/') {
        return false;
    }
    if (end < text.size() && text[end] == '/') {
        return true;
    }
    if (end < text.size() && !endsToken(text[end])) {
        return false;
    }
    std::size_t start = position - 1;
    while (start > 0 && !endsToken(text[start - 1])) {
        --start;
    }
    return text[start] == '/' || text[start] == '~';
}

// The whole value of a "label : value" field whose label names a user, a computer or a login.
bool isNameFieldValue(const std::string& text, std::size_t position, std::size_t length)
{
    std::size_t end = position + length;
    while (end < text.size() && isBlank(text[end])) {
        ++end;
    }
    if (end < text.size() && text[end] != '\r' && text[end] != '\n') {
        return false;
    }
    std::size_t before = position;
    while (before > 0 && isBlank(text[before - 1])) {
        --before;
    }
    if (before == 0 || (text[before - 1] != ':' && text[before - 1] != '=')) {
        return false;
    }
    const std::size_t lineStart = text.find_last_of('\n', before - 1);
    const std::size_t labelStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    const std::string label = StringTools::stringToLower(text.substr(labelStart, before - 1 - labelStart));
    return std::any_of(std::begin(kNameLabels), std::end(kNameLabels),
                       [&label](const char* name) { return label.find(name) != std::string::npos; });
}

bool standsAsName(const std::string& text, std::size_t position, std::size_t length)
{
    if (!StringTools::standsAsWholeName(text, position, length)) {
        return false;
    }
    return length > 1 || isPathComponent(text, position, length) || isNameFieldValue(text, position, length);
}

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
        const bool before = inserted.first->second.wholeNameOnly;
        inserted.first->second.wholeNameOnly = before && wholeNameOnly;
        if (before == inserted.first->second.wholeNameOnly) {
            return;
        }
    }
    rebuildPatterns();
}

void BanishedWords::rebuildPatterns()
{
    patterns.clear();
    std::set<std::string> markers;
    for (const auto& word : words) {
        const Entry& entry = word.second;
        patterns.push_back({entry.wholeNameOnly ? StringTools::stringToLower(word.first) : word.first,
                            entry.wholeNameOnly ? Kind::Name : Kind::Secret, &entry.marker});
        markers.insert(entry.marker);
    }
    for (const std::string& marker : markers) {
        if (!marker.empty()) {
            patterns.push_back({marker, Kind::Marker, nullptr});
        }
    }
    // Longest first; at equal lengths a marker before a word, so that a marker stays whole.
    std::stable_sort(patterns.begin(), patterns.end(), [](const Pattern& a, const Pattern& b) {
        if (a.text.size() != b.text.size()) {
            return a.text.size() > b.text.size();
        }
        return a.kind == Kind::Marker && b.kind != Kind::Marker;
    });
}

std::string BanishedWords::makeSafeForOutput(std::string line)
{
    return mask(line, true);
}

std::string BanishedWords::maskSecrets(std::string text)
{
    return mask(text, false);
}

std::string BanishedWords::mask(const std::string& line, bool names) const
{
    if (words.empty() || line.empty()) {
        return line;
    }
    // Matches are looked for in the original line only, longest first; a
    // byte claimed by one match cannot be part of another. One search pass
    // per word keeps the cost linear in the number of words.
    std::vector<Match> matches;
    std::vector<bool> claimed;
    std::string lower;  // the line in lower case, made on the first name looked for
    for (const Pattern& pattern : patterns) {
        if (pattern.kind == Kind::Name && !names) {
            continue;
        }
        if (pattern.kind == Kind::Name && lower.empty()) {
            lower = StringTools::stringToLower(line);
        }
        const std::string& haystack = pattern.kind == Kind::Name ? lower : line;
        const std::string& word = pattern.text;
        std::size_t position = haystack.find(word);
        while (position != std::string::npos) {
            const bool free = claimed.empty() ||
                              std::none_of(claimed.begin() + position, claimed.begin() + position + word.size(),
                                           [](bool taken) { return taken; });
            if (!free || (pattern.kind == Kind::Name && !standsAsName(line, position, word.size()))) {
                position = haystack.find(word, position + 1);
                continue;
            }
            if (claimed.empty()) {
                claimed.assign(line.size(), false);
            }
            std::fill(claimed.begin() + position, claimed.begin() + position + word.size(), true);
            if (pattern.kind != Kind::Marker) {
                matches.push_back({position, word.size(), pattern.marker});
            }
            position = haystack.find(word, position + word.size());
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
    patterns.clear();
    words.clear();
}

std::size_t BanishedWords::size() const
{
    return words.size();
}

}  // namespace nrv
