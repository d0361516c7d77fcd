// SIGTERM, SIGINT and SIGHUP end the program the way closing its window does.
#pragma once

#include <QObject>

class QSocketNotifier;

// A logout, a shutdown, `kill` or Ctrl-C in a terminal would otherwise end the process on the
// spot, leaving the run's profile stored and its private files in /tmp. Instead the signal is
// turned into the quit that the last window's close makes: the event loop ends, the running
// step is asked to stop, and the clean-up of a close removes what the run made.
//
// The handler only writes the signal's number into a pipe, the one thing a handler may safely
// do in a program with threads; the event loop reads it on the GUI thread. The signals stay
// unblocked, so that programs started from any thread inherit the usual signal mask, and a
// handled signal is reset to its default in them by exec.
class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    // Puts the default actions back: a signal that arrives after this object is gone ends the
    // process as it would without it.
    ~QuitOnSignal() override;

    // Starts handling the three signals; false, after a line on standard error, when the pipe or
    // a handler cannot be made (the signals then end the process as before). One object at a
    // time may be installed.
    bool install();
    // The signal that asked the program to end, 0 while none did.
    int received() const { return receivedSignal; }

    // The exit status of a program that ended on signalNumber: 128 + the number, as a shell
    // reports a process that a signal ended.
    static int exitStatusFor(int signalNumber) { return 128 + signalNumber; }

signals:
    // Emitted on the GUI thread, once per signal delivered.
    void signalReceived(int signalNumber);

private slots:
    void slotReadPipe();

private:
    void restoreDefaults();

    int readEnd = -1;
    int writeEnd = -1;
    QSocketNotifier* notifier = nullptr;
    int receivedSignal = 0;
    bool installed = false;
};
