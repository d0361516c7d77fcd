#include "app/programarguments.h"

#include <QCoreApplication>

#include <clocale>
#include <cstring>
#include <string>

#include "app/commandlineparameters.h"

namespace {

// The program's own arguments, recorded by the one ProgramArguments.
struct Recorded {
    bool made = false;
    QStringList own;
};

Recorded& recorded()
{
    static Recorded instance;
    return instance;
}

// Overwrites the piece of the argument with "x": the argument keeps its
// length, so the memory the kernel shows stays the same.
void overwrite(char* argument, std::size_t offset, std::size_t length)
{
    std::memset(argument + offset, 'x', length);
}

}  // namespace

ProgramArguments::ProgramArguments(int argc, char** argv)
{
    // The user's locale, as QCoreApplication sets it: Qt picks the codec of
    // local 8-bit text once, at its first use, which is here.
    std::setlocale(LC_ALL, "");
    QStringList given;
    for (int i = 0; i < argc; ++i) {
        given.append(QString::fromLocal8Bit(argv[i]));
    }
    CommandLineParameters::maskInLog(given);

    const QVector<bool> own = CommandLineParameters::ownArguments(given);
    QStringList program;
    for (int i = 0; i < argc; ++i) {
        if (i == 0 || own.at(i)) {
            program.append(given.at(i));
        }
        if (i == 0 || !own.at(i)) {
            qtCopies.emplace_back(argv[i]);
        }
    }
    for (QByteArray& copy : qtCopies) {
        qtPointers.push_back(copy.data());
    }
    qtCount = static_cast<int>(qtCopies.size());
    qtPointers.push_back(nullptr);
    recorded().own = program;
    recorded().made = true;

    // Found by place in the arguments as given, byte for byte: no piece is
    // searched for, so none can hide inside another, and bytes that are not
    // text are found all the same.
    std::vector<std::string> raw;
    for (int i = 0; i < argc; ++i) {
        raw.emplace_back(argv[i]);
    }
    for (const CommandLineParameters::Span& span : CommandLineParameters::sensitiveSpans(raw)) {
        overwrite(argv[span.index], span.offset, span.length);
    }
}

QStringList ProgramArguments::forProgram()
{
    const QStringList qt = QCoreApplication::arguments();
    if (!recorded().made) {
        return qt;
    }
    return recorded().own + qt.mid(1);
}
