#include "app/commandlineparameters.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <functional>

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

// Walks the arguments as the parser reads them and reports every value that
// belongs to an option carrying a secret, by argument index and, for the
// "-option=value" form, the offset where the value starts.
void forEachSecretValue(const QStringList& arguments, const std::function<void(int, int)>& found)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--")) {
            return;  // the rest are positional arguments
        }
        if (!arg.startsWith(QLatin1Char('-')) || arg.size() < 2) {
            continue;
        }
        const int nameStart = arg.startsWith(QLatin1String("--")) ? 2 : 1;
        const int equals = arg.indexOf(QLatin1Char('='), nameStart);
        const QString name = arg.mid(nameStart, equals < 0 ? -1 : equals - nameStart);
        const OptionEntry* entry = findOption(name);
        if (entry == nullptr || entry->valueName == nullptr) {
            continue;
        }
        if (equals >= 0) {
            if (entry->secret) {
                found(i, equals + 1);
            }
        } else if (i + 1 < arguments.size()) {
            ++i;  // the next argument is this option's value, whatever it looks like
            if (entry->secret) {
                found(i, 0);
            }
        }
    }
}

}  // namespace

QString CommandLineParameters::maskedCommandLine(const QStringList& arguments)
{
    QStringList shown = arguments;
    forEachSecretValue(arguments, [&shown](int index, int offset) {
        shown[index] = shown.at(index).left(offset) + QStringLiteral("<provided>");
    });
    QString line;
    for (const QString& arg : shown) {
        line += arg + QLatin1Char(' ');
    }
    return line;
}

QStringList CommandLineParameters::secretValues(const QStringList& arguments)
{
    QStringList values;
    forEachSecretValue(arguments, [&](int index, int offset) {
        const QString value = arguments.at(index).mid(offset);
        if (!value.isEmpty()) {
            values.append(value);
        }
    });
    return values;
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
