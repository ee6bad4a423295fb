/*
 * Opens a pty pair whose two descriptors the object owns until its destruction, and loops on write
 * so that the bytes of a test reach the master whole or an exception is thrown.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::to_string(errno));
    slavePath_ = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

void PseudoTerminal::send(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal can interrupt the write before a byte goes out; done is unchanged, so the same
        // bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("write to the pty master failed");
        done += n;
    }
}

QByteArray PseudoTerminal::frame(const QString& band)
{
    return QByteArray("\x02") + band.toLatin1() + QByteArray("\x03\r");
}

