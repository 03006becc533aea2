#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace gw {

class AppContext;

// What the echo client saw for one request.
struct EchoReply {
    enum class Status { Reply, NoReply, Failed };
    Status status = Status::NoReply;
    int bytesReceived = 0; // data bytes of the reply
    QString reason;        // why the request could not be sent
};

// An IPv4 address, its four bytes as one number in host byte order
// (127.0.0.1 is 0x7F000001).
struct Ipv4Address {
    quint32 value = 0;
    static constexpr Ipv4Address loopback() { return {0x7F000001}; }
    QString toString() const;
    bool operator==(const Ipv4Address &) const = default;
};

// Turns an address text into an IPv4 address; nothing when it cannot.
using PingResolver = std::function<std::optional<Ipv4Address>(const QString &)>;
// Sends one echo request carrying `data` and waits up to `timeoutMs`.
using EchoClient = std::function<EchoReply(const Ipv4Address &, const QByteArray &data, int timeoutMs)>;

inline constexpr int kEchoTimeoutMs = 5000;
inline constexpr int kPingWaitMs = 10000;
inline constexpr int kEchoAddressBytes = 1024;

// A dotted IPv4 text as it stands, else the first IPv4 address of the host
// name (a system lookup); nothing for an IPv6 address.
std::optional<Ipv4Address> resolveIpv4(const QString &address);

// One ICMP echo request over IPv4: an unprivileged ICMP datagram socket where
// the system allows it, a raw socket otherwise; Failed with the reason of
// both refusals when neither may be opened.
EchoReply icmpEcho(const Ipv4Address &to, const QByteArray &data, int timeoutMs);

// The data area of the echo request: a 4-byte time stamp, then 1024 bytes
// starting with the address text as 8-bit characters, zero after it.
QByteArray echoData(const QString &addressText, quint32 timeStamp);

// The outcome as the result box shows it: kinds 0 found, 1 not found, 2 error.
struct PingOutcome {
    enum class Kind { Found = 0, NotFound = 1, Error = 2 };
    Kind kind = Kind::NotFound;
    QString reason; // Error: why the request could not be sent

    int titleText() const;   // 102, 104 or 106
    int messageText() const; // 103, 105 or 107
    // The message of the result box; an error adds its reason on a new line.
    QString message(const AppContext &context) const;
    QString title(const AppContext &context) const;
};

struct PingTools {
    PingResolver resolve = resolveIpv4;
    EchoClient echo = icmpEcho;
    int echoTimeoutMs = kEchoTimeoutMs;
    int waitMs = kPingWaitMs;
};

// Sends one echo request to `address` and returns its outcome. The request
// runs on a worker thread; meanwhile the calling thread processes its
// events (when an application object exists), so windows stay responsive.
// A reply counts only when it carried data; no outcome within `waitMs` is
// not found.
PingOutcome pingOnce(const QString &address, const PingTools &tools = {});

// The gateway address of the project, as the ping dialog starts with it:
// Eth_IP1..Eth_IP4 of pargen.xml joined with ".", "255" for each missing
// element; "255.255.255.255" without a project or a pargen.xml.
QString projectPingAddress(const AppContext &context);

} // namespace gw
