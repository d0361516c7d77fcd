// The program's command line, read into values.
#pragma once

#include <QString>
#include <QStringList>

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
    // The values given to options that carry secrets, found the same way;
    // what must be masked before anything is logged.
    static QStringList secretValues(const QStringList& arguments);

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
