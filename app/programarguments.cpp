#include "app/programarguments.h"

#include <QCoreApplication>

#include <clocale>
#include <cstring>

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

// Overwrites every occurrence of value in the argument with "x": the
// argument keeps its length, so the memory the kernel shows stays the same.
void overwrite(char* argument, const QByteArray& value)
{
    if (value.isEmpty()) {
        return;
    }
    for (char* at = std::strstr(argument, value.constData()); at != nullptr;
         at = std::strstr(at + value.size(), value.constData())) {
        std::memset(at, 'x', static_cast<std::size_t>(value.size()));
    }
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

    for (const CommandLineParameters::Secret& secret : CommandLineParameters::secrets(given)) {
        overwrite(argv[secret.index], secret.value.toLocal8Bit());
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
