#include "app/commandlineparameters.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdlib>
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

const OptionEntry* findOption(const QString& name)
{
    for (const OptionEntry& entry : kOptions) {
        if (name == QLatin1String(entry.name)) {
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
    int valueOffset;
};

// Also returns where "--" stands (arguments.size() when it does not): it and
// everything after it are positional arguments.
std::vector<OptionAt> optionsIn(const QStringList& arguments, int& endOfOptions)
{
    std::vector<OptionAt> found;
    endOfOptions = arguments.size();
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--")) {
            endOfOptions = i;
            break;
        }
        if (!arg.startsWith(QLatin1Char('-')) || arg.size() < 2) {
            continue;
        }
        const int nameStart = arg.startsWith(QLatin1String("--")) ? 2 : 1;
        const int equals = arg.indexOf(QLatin1Char('='), nameStart);
        const OptionEntry* entry = findOption(arg.mid(nameStart, equals < 0 ? -1 : equals - nameStart));
        if (entry == nullptr) {
            continue;
        }
        OptionAt at{entry, i, -1, 0};
        if (entry->valueName != nullptr) {
            if (equals >= 0) {
                at.valueIndex = i;
                at.valueOffset = equals + 1;
            } else if (i + 1 < arguments.size()) {
                at.valueIndex = ++i;  // the next argument is this option's value, whatever it looks like
            }
        }
        found.push_back(at);
    }
    return found;
}

std::vector<OptionAt> optionsIn(const QStringList& arguments)
{
    int endOfOptions = 0;
    return optionsIn(arguments, endOfOptions);
}

// The query keys whose values are enrolment secrets.
constexpr const char* kSecretQueryKeys[] = {"enrollmentGuid", "authorizationToken", "dpsk"};

// The user name and password of every URL in the text and the values of the
// secret query keys, as written there. The query is read as the worker reads
// it: what follows the first "?", in pieces between "&"; keys are matched in
// either case, so that masking errs towards too much.
QStringList urlSecrets(const QString& text)
{
    QStringList found;
    for (const std::string& userInfo : nrv::UrlEncoding::userInfos(toUtf8String(text))) {
        const QString both = fromUtf8String(userInfo);
        const int colon = both.indexOf(QLatin1Char(':'));
        found.append(both.left(colon));
        if (colon >= 0) {
            found.append(both.mid(colon + 1));
        }
    }
    const int query = text.indexOf(QLatin1Char('?'));
    if (query >= 0) {
        for (const QString& piece : text.mid(query + 1).split(QLatin1Char('&'))) {
            const int equals = piece.indexOf(QLatin1Char('='));
            for (const char* key : kSecretQueryKeys) {
                if (equals > 0 && piece.left(equals).compare(QLatin1String(key), Qt::CaseInsensitive) == 0) {
                    found.append(piece.mid(equals + 1));
                }
            }
        }
    }
    found.removeAll(QString());
    return found;
}

const char kMaskMarker[] = "<provided>";

}  // namespace

QString CommandLineParameters::maskedCommandLine(const QStringList& arguments)
{
    QStringList shown = arguments;
    for (const OptionAt& at : optionsIn(arguments)) {
        if (at.entry->secret && at.valueIndex >= 0) {
            shown[at.valueIndex] = shown.at(at.valueIndex).left(at.valueOffset) + QLatin1String(kMaskMarker);
        }
    }
    QString line;
    for (const QString& arg : shown) {
        line += arg + QLatin1Char(' ');
    }
    return line;
}

QVector<CommandLineParameters::Secret> CommandLineParameters::secrets(const QStringList& arguments)
{
    QVector<Secret> found;
    for (const OptionAt& at : optionsIn(arguments)) {
        if (at.entry->secret && at.valueIndex >= 0) {
            const QString value = arguments.at(at.valueIndex).mid(at.valueOffset);
            if (!value.isEmpty()) {
                found.append({at.valueIndex, value});
            }
        }
    }
    for (int i = 1; i < arguments.size(); ++i) {
        for (const QString& value : urlSecrets(arguments.at(i))) {
            found.append({i, value});
        }
    }
    return found;
}

void CommandLineParameters::maskInLog(const QStringList& arguments)
{
    nrv::Logger* log = nrv::Logger::getInstance();
    for (const Secret& secret : secrets(arguments)) {
        const std::string value = toUtf8String(secret.value);
        log->banish(value, kMaskMarker);
        // A query value may be written percent-encoded; what it stands for is as secret.
        const std::string decoded = nrv::UrlEncoding::decode(value);
        if (decoded != value) {
            log->banish(decoded, kMaskMarker);
        }
    }
    // The DPSK is given obfuscated; the key behind it is the secret.
    for (const OptionAt& at : optionsIn(arguments)) {
        if (at.valueIndex >= 0 && QLatin1String(at.entry->name) == QLatin1String("dpsk")) {
            nrv::Encoder encoder;
            const std::string value = toUtf8String(arguments.at(at.valueIndex).mid(at.valueOffset));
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
    int endOfOptions = 0;
    for (const OptionAt& at : optionsIn(arguments, endOfOptions)) {
        own[at.nameIndex] = true;
        if (at.valueIndex >= 0) {
            own[at.valueIndex] = true;
        }
    }
    for (int i = endOfOptions; i < arguments.size(); ++i) {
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
