// The program's command line, read into values.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <string>
#include <vector>

// Every option is a long option that may also be written with one dash; there
// is no help or version option. An option counts as given when its value is
// not empty.
class CommandLineParameters {
public:
    // Reads the arguments (the program path first); false on an unknown
    // option, a missing value or another parse error (see errorText).
    bool parse(const QStringList& arguments);
    QString errorText() const { return error; }

    // The arguments joined by blanks (one after each), with every value shown
    // as "<provided>" except those of the program's options that carry no
    // secret: the values of the secret options, the user name, password and
    // secret query values of a URL, and every value the program cannot place
    // (an argument that is not an option, a value after "=" or after an
    // option the program does not know, everything after "--"): a mistyped
    // "-pasword" carries a password as well. Works on any argument list,
    // parsable or not.
    static QString maskedCommandLine(const QStringList& arguments);

    // A piece of one argument that must not be shown: bytes [offset, offset +
    // length) of the argument at index, as the argument is written.
    struct Span {
        enum class Kind {
            Secret,   // a password, a key, a token: masked in the log wherever it stands
            Login,    // a login name: an identity, masked in the log as a whole name
            Unplaced  // a value the program cannot place: hidden where the command line is shown
        };
        int index;
        std::size_t offset;
        std::size_t length;
        Kind kind;
    };
    // Every such piece of the arguments (bytes, as argv holds them: the text
    // is never decoded, so a value that is not valid text is found as well).
    // Pieces may overlap (a URL inside a secret option's value).
    static std::vector<Span> sensitiveSpans(const std::vector<std::string>& arguments);
    // Has the log mask every secret and login of the arguments from now on,
    // with the forms the program derives from them (a percent-decoded query
    // value, the DPSK behind its obfuscated text): to be done before the
    // first line that could show one is written.
    static void maskInLog(const QStringList& arguments);
    // For each argument, whether it is the program's own: one of its options,
    // such an option's value, or anything after "--". The program path is not.
    static QVector<bool> ownArguments(const QStringList& arguments);

    QString name;
    QString username;
    QString password;
    QString enrollmentGuid;
    QString authorizationToken;
    QString configFile;
    QString dpsk;
    QString url;
    bool debug = false;
    bool excessive = false;

private:
    QString error;
};
