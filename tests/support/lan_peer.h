// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Clients from another computer, for tests of what the server lets in from the network. The
// test process moves into a network namespace of its own, in which the loopback interface also
// carries the documentation addresses 192.0.2.1/24 and 2001:db8::1/64: a client that connects
// to one of them arrives from it, a peer that is not loopback, and nothing leaves the machine.
// The programs the test starts (rigctl, the program itself) inherit the namespace.
//
// Making a namespace needs root (CI runs as root) or CAP_SYS_ADMIN. Where it cannot be made the
// tests that need it fail with LanPeer::why(); they are never skipped.
namespace LanPeer {

inline constexpr const char* kIpv4 = "192.0.2.1";
inline constexpr const char* kIpv6 = "2001:db8::1";

// Moves the process into its namespace. Call it first thing in main(), before any thread is
// started: a namespace is a thread's own, and threads started earlier stay outside.
void enter();
// The namespace was made and carries the addresses.
bool ready();
// Why it was not, for the tests' failure message.
QString why();

} // namespace LanPeer

// A Qt Test main() that enters the namespace before anything else, then runs TestClass; the
// second one for a test with widgets.
#define ORVEX_LAN_PEER_MAIN_WITH(TestClass, Application)                                           \
    int main(int argc, char** argv) {                                                              \
        LanPeer::enter();                                                                          \
        Application app(argc, argv);                                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
#define ORVEX_LAN_PEER_TEST_MAIN(TestClass) ORVEX_LAN_PEER_MAIN_WITH(TestClass, QCoreApplication)
#define ORVEX_LAN_PEER_WIDGETS_TEST_MAIN(TestClass)                                                \
    ORVEX_LAN_PEER_MAIN_WITH(TestClass, QApplication)
