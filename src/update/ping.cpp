/*
 * Resolves an address text to IPv4, sends one ICMP echo request to it and turns the answer into an
 * outcome with a title and a message. pingOnce drives this: it builds the data on the calling
 * thread, then a detached worker resolves and sends through the two functions in PingTools, and
 * the result comes back through a future. The socket code is compiled on Unix only; elsewhere
 * resolving yields nothing and the echo reports Failed. Workers can overlap, and they share just
 * the sequence counter in icmpEcho.
 */
#include "update/ping.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "app/app_context.h"
#include "comm/comm_parameters.h"

#if defined(Q_OS_UNIX)
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netdb.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace gw {

namespace {

constexpr int kHeaderBytes = 8;
constexpr quint8 kEchoRequest = 8;
constexpr quint8 kEchoReplyType = 0;

// Adds the bytes as big-endian 16-bit words and returns the complement of the folded sum. The
// bytes 08 00 00 00 00 01 00 01 add up to 0x0802 and give 0xF7FD.
quint16 internetChecksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    const auto *p = reinterpret_cast<const quint8 *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i + 1 < n; i += 2)
        sum += static_cast<quint32>(p[i] << 8 | p[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (n % 2)
        sum += static_cast<quint32>(p[n - 1] << 8);
    // Folding can carry again, hence a loop: 0x1FFFF becomes 0x10000, then 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<quint16>(~sum);
}

#if defined(Q_OS_UNIX)
QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Owns one descriptor, so each return of icmpEcho closes it. Copying is deleted because two owners
// would close the same number twice.
class SocketHandle {
public:
    explicit SocketHandle(int fd) : m_fd(fd) {}
    ~SocketHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SocketHandle(const SocketHandle &) = delete;
    SocketHandle &operator=(const SocketHandle &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};
#endif

} // namespace

QString Ipv4Address::toString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(value >> 24).arg(value >> 16 & 0xFF).arg(value >> 8 & 0xFF).arg(value & 0xFF);
}

#if defined(Q_OS_UNIX)
std::optional<Ipv4Address> resolveIpv4(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Literals are tried before any lookup, so a dotted address needs no name service.
    const QByteArray latin = text.toLatin1();
    in_addr literal{};
    if (::inet_pton(AF_INET, latin.constData(), &literal) == 1)
        return Ipv4Address{ntohl(literal.s_addr)};
    // An IPv6 literal is refused here, before it could be passed on as a host name.
    in6_addr ipv6{};
    if (::inet_pton(AF_INET6, latin.constData(), &ipv6) == 1)
        return std::nullopt;
    // A host name, international ones in their ASCII form.
    const QByteArray name = QUrl::toAce(text);
    if (name.isEmpty())
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    const auto *first = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    // The address is copied out before the list that holds it is freed.
    const Ipv4Address result{ntohl(first->sin_addr.s_addr)};
    ::freeaddrinfo(found);
    return result;
}
#else
std::optional<Ipv4Address> resolveIpv4(const QString &) { return std::nullopt; }
#endif

QByteArray echoData(const QString &addressText, quint32 timeStamp)
{
    // The buffer starts zeroed and has a fixed size of 1028 bytes, so a short address needs no
    // padding step.
    QByteArray data(4 + kEchoAddressBytes, '\0');
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>(timeStamp >> (8 * i) & 0xFF);
    // Cutting the text to kEchoAddressBytes keeps the copy below inside the buffer.
    const QByteArray text = addressText.toLatin1().left(kEchoAddressBytes);
    std::memcpy(data.data() + 4, text.constData(), static_cast<size_t>(text.size()));
    return data;
}

EchoReply icmpEcho(const Ipv4Address &to, const QByteArray &data, int timeoutMs)
{
    EchoReply reply;
#if defined(Q_OS_UNIX)
    bool raw = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        // Saved at once, because the second socket call may overwrite errno and the message
        // reports both errors.
        const int datagramError = errno;
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) {
            reply.status = EchoReply::Status::Failed;
            reply.reason = QStringLiteral("The system permits neither an ICMP datagram socket (%1) nor a raw "
                                          "socket (%2).")
                               .arg(systemError(datagramError), systemError(errno));
            return reply;
        }
        raw = true;
    }
    const SocketHandle socket(fd);

    // Atomic because pings may run on several workers at once. On raw sockets they share the
    // process's identifier, so the sequence alone tells their replies apart; it wraps from 65535
    // to 0.
    static std::atomic<quint16> nextSequence{1};
    const quint16 sequence = nextSequence++;
    // A datagram socket gets its identifier from the kernel, which also
    // filters the replies by it; a raw socket sees every reply of the host.
    const quint16 identifier = static_cast<quint16>(::getpid() & 0xFFFF);

    QByteArray packet(kHeaderBytes, '\0');
    packet[0] = static_cast<char>(kEchoRequest);
    packet[4] = static_cast<char>(identifier >> 8);
    packet[5] = static_cast<char>(identifier & 0xFF);
    packet[6] = static_cast<char>(sequence >> 8);
    packet[7] = static_cast<char>(sequence & 0xFF);
    packet += data;
    // The checksum covers header and data and must be computed while its own two bytes are still
    // zero, after everything else is filled in.
    const quint16 checksum = internetChecksum(packet);
    packet[2] = static_cast<char>(checksum >> 8);
    packet[3] = static_cast<char>(checksum & 0xFF);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(to.value);
    if (::sendto(fd, packet.constData(), static_cast<size_t>(packet.size()), 0,
                 reinterpret_cast<const sockaddr *>(&target), sizeof target)
        < 0) {
        reply.status = EchoReply::Status::Failed;
        reply.reason = QStringLiteral("The echo request could not be sent: %1").arg(systemError(errno));
        return reply;
    }

    // One deadline for the whole loop: packets that are skipped use up the wait instead of
    // restarting it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray buffer(65536, '\0');
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return reply; // no reply
        pollfd waitFor{fd, POLLIN, 0};
        const int ready = ::poll(&waitFor, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A time-out and a poll error both end as the default status, NoReply.
        if (ready <= 0)
            return reply;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd, buffer.data(), static_cast<size_t>(buffer.size()), 0,
                                     reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (n <= 0)
            continue;
        const auto *bytes = reinterpret_cast<const quint8 *>(buffer.constData());
        qsizetype offset = 0;
        if (raw) {
            // Raw data begins with the IP header, whose length is the low four bits of the first
            // byte in 4-byte units: 0x45 gives 5 * 4 = 20.
            offset = (bytes[0] & 0x0F) * 4;
            if (from.sin_addr.s_addr != target.sin_addr.s_addr)
                continue;
        }
        // Must precede the reads of the ICMP fields, or a short packet would be judged by bytes
        // left in the buffer.
        if (n < offset + kHeaderBytes)
            continue;
        const quint8 *icmp = bytes + offset;
        if (icmp[0] != kEchoReplyType)
            continue;
        if ((icmp[6] << 8 | icmp[7]) != sequence)
            continue;
        if (raw && (icmp[4] << 8 | icmp[5]) != identifier)
            continue;
        reply.status = EchoReply::Status::Reply;
        // Headers are not counted: 1056 bytes with a 20-byte IP header leave 1028.
        reply.bytesReceived = static_cast<int>(n - offset - kHeaderBytes);
        return reply;
    }
#else
    Q_UNUSED(to);
    Q_UNUSED(data);
    Q_UNUSED(timeoutMs);
    reply.status = EchoReply::Status::Failed;
    reply.reason = QStringLiteral("ICMP echo is not available on this system.");
    return reply;
#endif
}

int PingOutcome::titleText() const
{
    switch (kind) {
    case Kind::Found:
        return 102;
    case Kind::NotFound:
        return 104;
    case Kind::Error:
        break;
    }
    return 106;
}

// Relies on each message number following its title number: NotFound has title 104 and message
// 105.
int PingOutcome::messageText() const { return titleText() + 1; }

QString PingOutcome::title(const AppContext &context) const { return context.text(titleText()); }

QString PingOutcome::message(const AppContext &context) const
{
    const QString text = context.text(messageText());
    return kind == Kind::Error && !reason.isEmpty() ? text + u'\n' + reason : text;
}

PingOutcome pingOnce(const QString &address, const PingTools &tools)
{
    // Just the low 32 bits of the milliseconds are kept, so the stamp wraps about every 49.7 days.
    const quint32 stamp = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch() & 0xFFFFFFFF);
    const QByteArray data = echoData(address, stamp);
    // The worker gets its own copies: it may outlive a wait that ran out.
    auto work = [resolve = tools.resolve, echo = tools.echo, timeout = tools.echoTimeoutMs, address, data] {
        PingOutcome outcome;
        // Resolving happens on the worker too, since a name lookup can block for long.
        const std::optional<Ipv4Address> to = resolve(address);
        if (!to) {
            outcome.kind = PingOutcome::Kind::Error;
            outcome.reason = QStringLiteral("The address %1 cannot be resolved.").arg(address);
            return outcome;
        }
        const EchoReply reply = echo(*to, data, timeout);
        if (reply.status == EchoReply::Status::Failed) {
            outcome.kind = PingOutcome::Kind::Error;
            outcome.reason = reply.reason;
        } else if (reply.status == EchoReply::Status::Reply && reply.bytesReceived > 0) {
            outcome.kind = PingOutcome::Kind::Found;
        }
        return outcome;
    };
    // A detached worker: when the wait runs out, the caller goes on at once
    // and the worker ends on its own after the echo time-out.
    auto task = std::make_shared<std::packaged_task<PingOutcome()>>(std::move(work));
    std::future<PingOutcome> pending = task->get_future();
    std::thread([task] { (*task)(); }).detach();

    // Events are processed only when the caller is on the application's thread. Handlers can then
    // run, and even call pingOnce again, before this call returns.
    const bool processEvents = QCoreApplication::instance() != nullptr
                               && QThread::currentThread() == QCoreApplication::instance()->thread();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(tools.waitMs);
    // Waiting in 10 ms slices lets events and the deadline be looked at between them. By default
    // the 10000 ms wait leaves room for a lookup before the 5000 ms echo time-out.
    while (pending.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() >= deadline)
            return {};
        if (processEvents)
            QCoreApplication::processEvents();
    }
    // An exception thrown by the resolver or the echo client is rethrown here, on the calling
    // thread.
    return pending.get();
}

QString projectPingAddress(const AppContext &context)
{
    if (context.projectDir.size() <= 1)
        return QStringLiteral("255.255.255.255");
    QStringList parts;
    // Each missing part is replaced on its own: 192, 168, nothing, 1 gives 192.168.255.1.
    for (const std::optional<QString> &part : addressParts(context.files.commParameters, QStringLiteral("Eth_IP")))
        parts << part.value_or(QStringLiteral("255"));
    return parts.join(u'.');
}

} // namespace gw
