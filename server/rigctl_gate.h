// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/rigctl_parser.h"

#include <cstdint>
#include <string>

// Hamlib's result code of a command refused for want of a login or a right to it.
inline constexpr int kRigctlSecurityError = -19;
// How long a connection has to log in, from its start.
inline constexpr std::int64_t kRigctlLoginMs = 30000;

// What one connection may do, decided for each command before it runs.
struct RigctlGateRules {
    // The secret a client logs in with ("\password <secret>"); empty when no login is asked for.
    std::string secret;
    // How long a connection has to log in, from its start or from the loss of its login.
    std::int64_t loginMs = kRigctlLoginMs;
    // The client may key the transmitter (T 1); unkeying is always let through.
    bool mayKey = true;
};

// The gate in front of one connection's commands. With a secret, a connection that has not
// logged in may send only "\password", "\chk_vfo" and "\dump_state" (the last two are what
// Hamlib's NET rigctl client asks before anything else); everything else is refused with
// RPRT -19. The fifth wrong secret or refused command closes the connection, and so does the
// end of the time to log in. A wrong secret after a login withdraws it, and the time to log in
// starts again.
class RigctlGate {
  public:
    static constexpr int kMaxFailures = 5;

    enum class Verdict {
        Run,    // the command goes on to the radio's answers
        Answer, // answered here with `answer`
        Close,  // answered here, then the connection is closed
    };
    // What the server may want to log or show; the secret is never part of it.
    enum class Event {
        None,
        LoggedIn,
        WrongSecret,
        LoginWithdrawn,
        Refused,
        TooManyFailures,
        TimeUp,
        KeyingRefused,
    };
    struct Decision {
        Verdict verdict = Verdict::Run;
        std::string answer;
        Event event = Event::None;
    };

    RigctlGate(RigctlGateRules rules, std::int64_t startMs);

    Decision check(const RigctlCommand& command, std::int64_t nowMs);

    bool needsLogin() const { return !m_rules.secret.empty(); }
    bool loggedIn() const { return m_loggedIn; }
    // Until a login: when the connection is closed without one.
    std::int64_t deadlineMs() const { return m_deadlineMs; }
    int failures() const { return m_failures; }

  private:
    Decision password(const RigctlCommand& command, std::int64_t nowMs);
    Decision fail(Event event);

    RigctlGateRules m_rules;
    bool m_loggedIn;
    std::int64_t m_deadlineMs;
    int m_failures = 0;
};
