#include "app/commandlineparameters.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/qtstrings.h"
#include "os/urlencoding.h"
#include "util/encoder.h"
#include "util/logger.h"

namespace {

struct OptionEntry {
    const char* name;
    const char* valueName;  // null for a switch
    const char* description;
    bool secret;
};

// Registered in this order.
constexpr OptionEntry kOptions[] = {
    {"name", "network name", "Auto-select the network name provided.", false},
    {"username", "user name", "The user name to use for the authentication.", true},
    {"password", "password", "The password to use for the authentication.", true},
    {"enrollmentGuid", "guid", "The GUID to use for an enrollment with the Enrollment Server.", true},
    {"authorizationToken", "authorization token",
     "The authorization token to use for an enrollment with the Enrollment Server.", true},
    {"configFile", "configuration file", "The configuration file that should be used.", false},
    {"dpsk", "DPSK value", "The DPSK that should be used with the network configuration.", true},
    {"d", nullptr, "Enable debug logging.", false},
    {"e", nullptr, "Enable excessive logging.", false},
    {"temp", "temp", "This parameter is here for backward compatibility, and doesn't do anything.", false},
    {"url", "url", "The URL that should be parsed for use in obtaining a configuration file.", false},
    {"ip", "ip", "This parameter is here for backward compatibility, and doesn't do anything.", false},
};

const OptionEntry* findOption(const std::string& name)
{
    for (const OptionEntry& entry : kOptions) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

// One of the program's options found in the arguments, as the parser reads
// them: the argument that names it and, when it takes a value, the argument
// that holds the value and where the value starts there (after "=" in the
// "-option=value" form, else at 0 in the next argument). valueIndex is -1 for
// a switch and for an option whose value is missing.
struct OptionAt {
    const OptionEntry* entry;
    int nameIndex;
    int valueIndex;
    std::size_t valueOffset;
};

// The arguments as the parser would read them: the program's options, where
// "--" stands (arguments.size() when it does not; it and everything after it
// are positional arguments) and the values the program cannot place.
struct Reading {
    std::vector<OptionAt> options;
    int endOfOptions = 0;
    std::vector<CommandLineParameters::Span> unplaced;
};

// The option an argument names, and where its "=" stands (npos without one);
// null when the argument is not an option or not one of the program's.
const OptionEntry* optionNamed(const std::string& arg, std::size_t& equals)
{
    equals = std::string::npos;
    if (arg.size() < 2 || arg[0] != '-') {
        return nullptr;
    }
    const std::size_t nameStart = arg.compare(0, 2, "--") == 0 ? 2 : 1;
    equals = arg.find('=', nameStart);
    return findOption(arg.substr(nameStart, equals == std::string::npos ? std::string::npos : equals - nameStart));
}

Reading read(const std::vector<std::string>& arguments)
{
    using Span = CommandLineParameters::Span;
    Reading reading;
    const int count = static_cast<int>(arguments.size());
    reading.endOfOptions = count;
    auto unplaced = [&reading, &arguments](int index, std::size_t offset) {
        if (offset < arguments[index].size()) {
            reading.unplaced.push_back({index, offset, arguments[index].size() - offset, Span::Kind::Unplaced});
        }
    };
    for (int i = 1; i < count; ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--") {
            reading.endOfOptions = i;
            for (int rest = i + 1; rest < count; ++rest) {
                unplaced(rest, 0);
            }
            break;
        }
        std::size_t equals = std::string::npos;
        const OptionEntry* entry = optionNamed(arg, equals);
        const bool isOption = arg.size() >= 2 && arg[0] == '-';
        if (entry != nullptr) {
            OptionAt at{entry, i, -1, 0};
            if (entry->valueName == nullptr) {
                if (equals != std::string::npos) {
                    unplaced(i, equals + 1);  // a switch given a value
                }
            } else if (equals != std::string::npos) {
                at.valueIndex = i;
                at.valueOffset = equals + 1;
            } else if (i + 1 < count) {
                at.valueIndex = ++i;  // the next argument is this option's value, whatever it looks like
            }
            reading.options.push_back(at);
        } else if (isOption) {
            // An option the program does not know may be a mistyped one that takes a value: its
            // value after "=", or the next argument unless that names one of the program's options.
            if (equals != std::string::npos) {
                unplaced(i, equals + 1);
            } else if (i + 1 < count) {
                std::size_t nextEquals = std::string::npos;
                if (optionNamed(arguments[i + 1], nextEquals) == nullptr) {
                    unplaced(++i, 0);
                }
            }
        } else {
            unplaced(i, 0);
        }
    }
    return reading;
}

std::vector<std::string> utf8(const QStringList& arguments)
{
    std::vector<std::string> bytes;
    for (const QString& arg : arguments) {
        bytes.push_back(toUtf8String(arg));
    }
    return bytes;
}

// The query keys whose values are enrolment secrets.
constexpr const char* kSecretQueryKeys[] = {"enrollmentGuid", "authorizationToken", "dpsk"};

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                                           std::tolower(static_cast<unsigned char>(y)); });
}

// The user name and password of every URL in the argument and the values of
// the secret query keys, where they stand. The query is read as the worker
// reads it: what follows the first "?", in pieces between "&"; keys are
// matched in either case, so that masking errs towards too much.
void addUrlSpans(int index, const std::string& arg, std::vector<CommandLineParameters::Span>& spans)
{
    using Span = CommandLineParameters::Span;
    for (const auto& info : nrv::UrlEncoding::userInfoSpans(arg)) {
        const std::size_t colon = arg.find(':', info.first);
        const std::size_t userLength = colon < info.first + info.second ? colon - info.first : info.second;
        if (userLength > 0) {
            spans.push_back({index, info.first, userLength, Span::Kind::Login});
        }
        if (userLength + 1 < info.second) {
            spans.push_back({index, info.first + userLength + 1, info.second - userLength - 1, Span::Kind::Secret});
        }
    }
    const std::size_t query = arg.find('?');
    if (query == std::string::npos) {
        return;
    }
    std::size_t piece = query + 1;
    while (piece <= arg.size()) {
        std::size_t pieceEnd = arg.find('&', piece);
        if (pieceEnd == std::string::npos) {
            pieceEnd = arg.size();
        }
        const std::size_t equals = arg.find('=', piece);
        if (equals != std::string::npos && equals > piece && equals + 1 < pieceEnd) {
            const std::string key = arg.substr(piece, equals - piece);
            for (const char* secret : kSecretQueryKeys) {
                if (equalsIgnoringCase(key, secret)) {
                    spans.push_back({index, equals + 1, pieceEnd - equals - 1, Span::Kind::Secret});
                }
            }
        }
        piece = pieceEnd + 1;
    }
}

const char kMaskMarker[] = "<provided>";
// A user name in this form is an enrolment GUID handed over in its place: a secret.
const char kEnrollmentPrefix[] = "Enrollment-";

}  // namespace

std::vector<CommandLineParameters::Span> CommandLineParameters::sensitiveSpans(const std::vector<std::string>& arguments)
{
    const Reading reading = read(arguments);
    std::vector<Span> spans = reading.unplaced;
    for (const OptionAt& at : reading.options) {
        if (!at.entry->secret || at.valueIndex < 0) {
            continue;
        }
        const std::string& value = arguments[at.valueIndex];
        if (at.valueOffset >= value.size()) {
            continue;
        }
        const bool login = std::strcmp(at.entry->name, "username") == 0 &&
                           value.compare(at.valueOffset, std::strlen(kEnrollmentPrefix), kEnrollmentPrefix) != 0;
        spans.push_back({at.valueIndex, at.valueOffset, value.size() - at.valueOffset,
                         login ? Span::Kind::Login : Span::Kind::Secret});
    }
    for (int i = 1; i < static_cast<int>(arguments.size()); ++i) {
        addUrlSpans(i, arguments[i], spans);
    }
    return spans;
}

QString CommandLineParameters::maskedCommandLine(const QStringList& arguments)
{
    std::vector<std::string> shown = utf8(arguments);
    std::vector<Span> spans = sensitiveSpans(shown);
    // From the last place to the first, so that the earlier places stay where they were found; a
    // piece inside one already masked is gone with it.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.index != b.index ? a.index > b.index : a.offset > b.offset;
    });
    int index = -1;
    std::size_t maskedFrom = std::string::npos;
    for (const Span& span : spans) {
        if (span.index != index) {
            index = span.index;
            maskedFrom = std::string::npos;
        }
        if (maskedFrom != std::string::npos && span.offset + span.length > maskedFrom) {
            continue;
        }
        shown[span.index].replace(span.offset, span.length, kMaskMarker);
        maskedFrom = span.offset;
    }
    QString line;
    for (const std::string& arg : shown) {
        line += fromUtf8String(arg) + QLatin1Char(' ');
    }
    return line;
}

void CommandLineParameters::maskInLog(const QStringList& arguments)
{
    nrv::Logger* log = nrv::Logger::getInstance();
    const std::vector<std::string> bytes = utf8(arguments);
    for (const Span& span : sensitiveSpans(bytes)) {
        if (span.kind == Span::Kind::Unplaced) {
            continue;  // hidden where the command line is shown; no word of the log is known to be it
        }
        const std::string value = bytes[span.index].substr(span.offset, span.length);
        // A query value may be written percent-encoded; what it stands for is as sensitive.
        const std::string decoded = nrv::UrlEncoding::decode(value);
        for (const std::string& form : {value, decoded}) {
            if (span.kind == Span::Kind::Login) {
                log->banishLogin(form);
            } else {
                log->banish(form, kMaskMarker);
            }
        }
    }
    // The DPSK is given obfuscated; the key behind it is the secret.
    for (const OptionAt& at : read(bytes).options) {
        if (at.valueIndex >= 0 && std::strcmp(at.entry->name, "dpsk") == 0) {
            nrv::Encoder encoder;
            const std::string value = bytes[at.valueIndex].substr(at.valueOffset);
            std::unique_ptr<char, decltype(&std::free)> plain(encoder.nrvDeobfuscate(value.c_str()), &std::free);
            if (plain != nullptr) {
                log->banish(plain.get(), kMaskMarker);
            }
        }
    }
}

QVector<bool> CommandLineParameters::ownArguments(const QStringList& arguments)
{
    QVector<bool> own(arguments.size(), false);
    const Reading reading = read(utf8(arguments));
    for (const OptionAt& at : reading.options) {
        own[at.nameIndex] = true;
        if (at.valueIndex >= 0) {
            own[at.valueIndex] = true;
        }
    }
    for (int i = reading.endOfOptions; i < arguments.size(); ++i) {
        own[i] = true;
    }
    return own;
}

bool CommandLineParameters::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionEntry& entry : kOptions) {
        QCommandLineOption option(QString::fromLatin1(entry.name), QString::fromLatin1(entry.description));
        if (entry.valueName != nullptr) {
            option.setValueName(QString::fromLatin1(entry.valueName));
        }
        parser.addOption(option);
    }
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    // value() gives the last value when an option is given more than once.
    name = parser.value(QStringLiteral("name"));
    username = parser.value(QStringLiteral("username"));
    password = parser.value(QStringLiteral("password"));
    enrollmentGuid = parser.value(QStringLiteral("enrollmentGuid"));
    authorizationToken = parser.value(QStringLiteral("authorizationToken"));
    configFile = parser.value(QStringLiteral("configFile"));
    dpsk = parser.value(QStringLiteral("dpsk"));
    url = parser.value(QStringLiteral("url"));
    debug = parser.isSet(QStringLiteral("d"));
    excessive = parser.isSet(QStringLiteral("e"));
    return true;
}
