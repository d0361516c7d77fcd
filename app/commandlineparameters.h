// The program's command line, read into values.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Every option is a long option that may also be written with one dash; there
// is no help or version option. An option counts as given when its value is
// not empty.
class CommandLineParameters {
public:
    // Reads the arguments (the program path first); false on an unknown
    // option, a missing value or another parse error (see errorText).
    bool parse(const QStringList& arguments);
    QString errorText() const { return error; }

    // The arguments joined by blanks (one after each), with the values of the
    // options that carry secrets replaced by "<provided>". Works on any
    // argument list, parsable or not.
    static QString maskedCommandLine(const QStringList& arguments);

    // One secret the command line carries: the argument it stands in (by
    // index) and its text there.
    struct Secret {
        int index;
        QString value;
    };
    // Every secret in the arguments: the values of the options that carry
    // secrets and, in any URL among the arguments, its user name and password
    // and the query's enrollmentGuid, authorizationToken and dpsk.
    static QVector<Secret> secrets(const QStringList& arguments);
    // Has the log mask every secret of the arguments from now on, with the
    // forms the program derives from them (a percent-decoded query value, the
    // DPSK behind its obfuscated text): to be done before the first line that
    // could show one is written.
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
