// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/lan_peer.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString g_why = QStringLiteral("LanPeer::enter() was not called");
bool g_ready = false;

// The kernel's in6_ifreq (linux/ipv6.h clashes with the C library's netinet/in.h).
struct Ipv6InterfaceRequest {
    in6_addr address;
    std::uint32_t prefixLength;
    int interfaceIndex;
};

QString Failed(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// A socket of the family for the interface ioctls; closed when it goes.
class ControlSocket {
  public:
    explicit ControlSocket(int family) : m_fd(::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~ControlSocket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ControlSocket(const ControlSocket&) = delete;
    ControlSocket& operator=(const ControlSocket&) = delete;
    int fd() const { return m_fd; }

  private:
    int m_fd;
};

ifreq RequestFor(const char* name) {
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    return request;
}

QString BringLoopbackUp(int fd) {
    ifreq request = RequestFor("lo");
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0)
        return Failed("reading the loopback interface's flags");
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0)
        return Failed("bringing the loopback interface up");
    return {};
}

// A second IPv4 address on lo, as the alias lo:1 (the first one stays 127.0.0.1).
QString AddIpv4(int fd) {
    ifreq request = RequestFor("lo:1");
    auto* address = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    address->sin_family = AF_INET;
    ::inet_pton(AF_INET, LanPeer::kIpv4, &address->sin_addr);
    if (::ioctl(fd, SIOCSIFADDR, &request) != 0)
        return Failed("adding 192.0.2.1 to the loopback interface");
    auto* mask = reinterpret_cast<sockaddr_in*>(&request.ifr_netmask);
    mask->sin_family = AF_INET;
    ::inet_pton(AF_INET, "255.255.255.0", &mask->sin_addr);
    if (::ioctl(fd, SIOCSIFNETMASK, &request) != 0)
        return Failed("setting 192.0.2.1's netmask");
    return {};
}

QString AddIpv6(int fd) {
    Ipv6InterfaceRequest request{};
    ::inet_pton(AF_INET6, LanPeer::kIpv6, &request.address);
    request.prefixLength = 64;
    request.interfaceIndex = static_cast<int>(::if_nametoindex("lo"));
    if (request.interfaceIndex == 0)
        return Failed("finding the loopback interface");
    if (::ioctl(fd, SIOCSIFADDR, &request) != 0)
        return Failed("adding 2001:db8::1 to the loopback interface");
    return {};
}

QString MakeNamespace() {
    if (::unshare(CLONE_NEWNET) != 0)
        return Failed("unshare(CLONE_NEWNET), which needs root or CAP_SYS_ADMIN") +
               QStringLiteral("; run the test as root (CI does)");
    const ControlSocket v4(AF_INET);
    const ControlSocket v6(AF_INET6);
    if (v4.fd() < 0 || v6.fd() < 0)
        return Failed("opening a socket for the interface requests");
    QString problem = BringLoopbackUp(v4.fd());
    if (problem.isEmpty())
        problem = AddIpv4(v4.fd());
    if (problem.isEmpty())
        problem = AddIpv6(v6.fd());
    return problem;
}

} // namespace

void LanPeer::enter() {
    g_why = MakeNamespace();
    g_ready = g_why.isEmpty();
    if (!g_ready)
        g_why = QStringLiteral("no client from another computer can be made here: %1").arg(g_why);
}

bool LanPeer::ready() {
    return g_ready;
}

QString LanPeer::why() {
    return g_why;
}
