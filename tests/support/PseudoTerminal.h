#pragma once
// A pseudo-terminal pair standing in for a serial device: the program opens
// the slave's path as its port, the test writes what the device would send
// to the master. A pty refuses the modem-control calls (DTR, RTS) as some
// serial adapters do.

#include <QByteArray>
#include <QString>

class PseudoTerminal {
public:
    PseudoTerminal();    // a test failure when the system has no pty to give
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    QString slavePath() const { return slavePath_; }
    int slaveFd() const { return slave_; }

    // Writes the bytes to the master, whole.
    void send(const QByteArray& bytes);
    // STX, the text, ETX and a carriage return, as a CMC-7 reader frames a band.
    static QByteArray frame(const QString& band);

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};
